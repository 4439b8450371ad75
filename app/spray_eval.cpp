// spray-eval: the spray model and its report on the command line, for scripts,
// checks and batch runs. It runs the same input conversion and model run as
// the window and writes the report to standard output, or, for a sweep over
// lists of input values, one row per combination as CSV, JSON Lines or a table.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <map>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/SystemRegionalSettings.h"
#include "data/FluidPropertyTables.h"
#include "model/DesignSearch.h"
#include "model/QuotedText.h"
#include "model/SprayRun.h"
#include "model/Sweep.h"
#include "model/SweepRunner.h"
#include "model/WholeNumber.h"
#include "report/ProgramVersion.h"
#include "report/ReportLines.h"
#include "report/DesignRows.h"
#include "report/ExportContext.h"
#include "report/Study.h"
#include "report/Requests.h"
#include "report/ResultsFile.h"
#include "report/RowColumns.h"
#include "report/SweepRows.h"

namespace {

// Each input the core may refuse, by its option.
struct OptionName {
  RequestInput input;
  const char* name;
  const char* valueName;  // the value's name in the help
};
const OptionName OptionNames[] = {
    {RequestInput::Fluid, "--fluid", "F"},
    {RequestInput::Temperature, "--temperature", "C"},
    {RequestInput::Diameter, "--diameter", "UM"},
    {RequestInput::PressureDrop, "--pressure-drop", "BAR"},
    {RequestInput::Distance, "--distance", "MM"},
    {RequestInput::HeatFlux, "--heat-flux", "Q"},
    {RequestInput::MaxSuperheat, "--max-superheat", "C"},
    {RequestInput::MaxWallTemperature, "--max-wall-temperature", "C"},
    {RequestInput::SafetyFactor, "--safety-factor", "S"},
    {RequestInput::RankBy, "--rank-by", "KEY"},
    {RequestInput::Top, "--top", "N"},
    {RequestInput::Form, "--form", "file|memo"},
    {RequestInput::Format, "--format", "FORMAT"},
    {RequestInput::Inputs, "the options", ""},
};

std::string OptionOf(RequestInput input) {
  for (const OptionName& option : OptionNames)
    if (option.input == input) return option.name;
  throw std::logic_error("an input without an option");
}

std::string_view OptionValueName(RequestInput input) {
  for (const OptionName& option : OptionNames)
    if (option.input == input) return option.valueName;
  throw std::logic_error("an input without an option");
}

// The input an option gives; none for the options that give no input.
std::optional<RequestInput> OptionInput(std::string_view name) {
  for (const OptionName& option : OptionNames)
    if (option.name == name) return option.input;
  return std::nullopt;
}

RequestInput InputOfOption(std::string_view name) { return OptionInput(name).value(); }

enum ExitCode { Accepted = 0, Refused = 1, UsageError = 2, Fault = 3 };

// Greedy line breaks: the words of `text` on lines of at most `width`
// characters, the first line after `first`, the others after `indent` blanks.
std::string Wrapped(std::string_view text, std::string first, size_t indent, size_t width = 77) {
  std::string out, line = std::move(first);
  bool lineEmpty = true;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(' ', start), text.size());
    const std::string_view word = text.substr(start, end - start);
    start = end + 1;
    if (!lineEmpty && line.size() + 1 + word.size() > width) {
      out.append(line).push_back('\n');
      line.assign(indent, ' ');
      lineEmpty = true;
    }
    if (!lineEmpty) line.push_back(' ');
    line.append(word);
    lineEmpty = false;
  }
  return out.append(line).append("\n");
}

// An option's lines of the help: its name, and its description from column
// 24, under the name when the name is longer than the room before it.
std::string OptionHelp(std::string_view name, std::string_view description) {
  constexpr size_t Column = 23;
  const std::string named = "  " + std::string(name);
  if (named.size() + 2 > Column) return named + "\n" + Wrapped(description, std::string(Column, ' '), Column);
  return Wrapped(description, named + std::string(Column - named.size(), ' '), Column);
}

std::string Number(double value) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

const char* UserFolderText() {
  return "the user's folder ($XDG_DATA_HOME/spraycool/fluids, by default ~/.local/share/spraycool/fluids)";
}

// The --fluid and --fluid-file lines. A number stays with its fluid's name
// on one line: they are joined by a unit separator until the lines are made.
std::string FluidOptionHelp() {
  std::string list;
  for (int32_t f = 1; f <= KnownFluidCount(); ++f)
    list.append(f == 1 ? "" : ", ").append(std::to_string(f)).append("\x1f").append(TrimmedFluidShortName(f));
  std::string help =
      OptionHelp("--fluid F", "working fluid: its number 1.." + std::to_string(KnownFluidCount()) +
                                  ", its short name or, for the nine built-in fluids, the first word of its name, "
                                  "in any case (default Water): " +
                                  list + "; a comma list of these, all (the nine built-in fluids) or known (every "
                                  "fluid listed here); the end of this text says where each fluid's data come from") +
      OptionHelp("--fluid-file PATH",
                 std::string("load a fluid file (docs/fluid-files.md), whose fluid is numbered after those "
                             "above and chosen by its short name; repeatable, read in the order given before "
                             "the other options. The fluids shipped with the program and the *.csv files of ") +
                     UserFolderText() + " are always loaded");
  std::replace(help.begin(), help.end(), '\x1f', ' ');
  return help;
}

// Where each known fluid's data come from, from column 15 after its number
// and short name (under them for a long name): a built-in fluid's source
// lines, which only the program holds, one a line; for a fluid file, the
// file that holds its source lines.
std::string FluidDataHelp() {
  constexpr size_t Column = 14;
  std::string help = "Where each fluid's data come from:\n";
  for (int32_t f = 1; f <= KnownFluidCount(); ++f) {
    std::string named = "  " + std::to_string(f) + " " + std::string(TrimmedFluidShortName(f));
    if (named.size() + 1 > Column) {
      help += named + "\n";
      named.clear();
    }
    std::vector<std::string> lines(FluidSources(f).begin(), FluidSources(f).end());
    if (FluidOriginOf(f) != FluidOrigin::BuiltIn)
      lines = {"the source lines of " + std::string(FluidPath(f)) +
               (FluidOriginOf(f) == FluidOrigin::Shipped ? " (shipped)" : "")};
    for (const std::string& line : lines) {
      help += Wrapped(line, named + std::string(Column - named.size(), ' '), Column);
      named.clear();
    }
  }
  return help;
}

// The lines of the four numeric options: what each is, its range and start value.
std::string NumericOptionsHelp() {
  std::string help;
  for (const NumericRequestInput& numeric : NumericRequestInputs)
    help += OptionHelp(OptionOf(numeric.Input) + " " + std::string(OptionValueName(numeric.Input)),
                       std::string(numeric.Description) + ", " + NumericRangeText(numeric.Range) + " " +
                           std::string(numeric.Unit) + " (default " + std::to_string(numeric.Range.Start) + ")");
  return help;
}

// The help text. Where it names the requirement's ranges, the fluids and the
// columns of csv and jsonl, it takes them from where the program does.
std::string UsageText() {
  const DesignRequirement start;
  std::string columns;
  for (const RowColumn& column : RowColumns()) {
    if (!IsCsvColumn(column) || IsDesignColumn(column)) continue;
    if (column.Kind == ColumnKind::Result) break;
    if (!columns.empty()) columns += ", ";
    columns += column.Name;
    if (column.Kind == ColumnKind::Status) {
      columns += " (";
      for (size_t i = 0; i < std::size(ConditionStatuses); ++i)
        columns += std::string(i == 0 ? "" : i + 1 == std::size(ConditionStatuses) ? " or " : ", ") +
                   std::string(ConditionStatuses[i].Word);
      columns += ")";
    }
    if (column.Kind == ColumnKind::Fault) columns += " (the fault's text)";
  }
  return R"(Usage: spray-eval [OPTION]...
Evaluate the spray cooling of a heated target by a saturated liquid sprayed
from a pressure nozzle, and write the results report to standard output; or
compare many combinations of inputs, one row each, as CSV, JSON Lines or a
table.

)" +
         FluidOptionHelp() +
         NumericOptionsHelp() +
         R"(  --format FORMAT      report (the default for one combination), csv (the
                       default for several), jsonl or table
  --form file|memo     report form: file (default) is byte for byte what the
                       append writes (CR LF line ends, closing form feed);
                       memo is the report box's form
  --append             also append the report to SprayResults.txt in the
                       working directory, before writing it; waits up to
                       10 s while another program appends to the file
  --help               show this text
  --version            show the program's version
  --study FILE         run a study file: its report (its rows, for inputs
                       of several values), then its design search when it
                       holds one (docs/studies.md); --format, --form,
                       --append and --with-context go with it
  --save-study FILE    write the study of the other options given (their
                       inputs, or the design search, and the --fluid-file
                       files' texts), then run as without it

Design search, from a heat flux to the spray designs that remove it:
)" +
         OptionHelp("--design", "search the combinations of the five inputs above; an input not given spans its "
                                "whole field (every known fluid, " +
                                    WholeFieldText() + "), one given narrows the search to its values") +
         OptionHelp("--heat-flux Q", "heat flux to remove, W/cm^2, " + RangeText(HeatFluxRange) +
                                         " (needed with --design)") +
         OptionHelp("--max-superheat C", "largest operating wall superheat, C, " + RangeText(MaxSuperheatRange) +
                                             " (default " + Number(start.LimitValue) + ")") +
         OptionHelp("--max-wall-temperature C", "largest wall temperature, C, " + RangeText(MaxWallTemperatureRange) +
                                                    " (instead of --max-superheat)") +
         OptionHelp("--safety-factor S", "CHF over the heat flux must be at least S, " +
                                             RangeText(SafetyFactorRange) + " (default " +
                                             Number(start.SafetyFactor) + ")") +
         R"(  --rank-by KEY        power (pump power, least first; the default), flow
                       (volume flow, least first), superheat (operating
                       superheat, least first) or margin (largest first)
)" +
         OptionHelp("--top N", "rows to write, the best ranked first (default " +
                                   std::to_string(DesignSearchOptions{}.Top) + "; 0 for all)") +
         R"(  --pareto-only        only designs on the Pareto front of pump power,
                       operating superheat and CHF margin
  --with-context       begin with "# " comment lines (a first JSON record
                       for jsonl): the version, requirement, ranking, the
                       same search as options, each fluid's sources, time

)" +
         Wrapped("Numbers are whole numbers within the ranges above. Each numeric option also takes a comma list "
                 "(--pressure-drop 1,3,5) or a range FROM:TO:STEP (--diameter 200:2000:50), or a list of both; a "
                 "negative step counts down, and a range stops before passing TO. With several values there is one "
                 "row per combination, the fluid changing slowest, then temperature, diameter and pressure drop, the "
                 "distance fastest. The report takes one combination only, and --form and --append apply to it "
                 "alone. Columns of csv and jsonl: " +
                     columns +
                     ", then the results in the report's units; refused rows leave the results empty. Their "
                     "numbers always have a full stop as decimal separator and read back exactly; the report's and "
                     "the table's dates, times and decimal separator follow the system locale (LC_ALL, LC_NUMERIC, "
                     "LANG).",
                 "", 0) +
         R"(
A design is the combination's sweep row with its rank, CHF margin (CHF over
the heat flux), operating superheat (the nucleate-boiling correlation solved
for the heat flux), wall temperature, pump power (pressure drop times volume
flow) and heat removed over the target, and whether it lies on the Pareto
front. It meets the requirement when its margin is at least the safety
factor and its superheat (or wall temperature) at most the limit. Format
table (the default for --design), csv or jsonl; the table starts with a line
naming the requirement and how many combinations meet it.

)" + FluidDataHelp() +
         R"(
Exit status: 0 condition accepted, or every row written (whatever the rows'
statuses; for --design, some design meets the requirement); 1 condition
refused, or no design meets the requirement (the reason on standard error);
2 usage error;
3 model fault, results-file error, or standard output could not be written.
Nothing is written to standard output when the status is not 0, unless
standard output failed in the middle of a sweep.
)";
}

enum class OutputFormat { Report, Csv, JsonLines, Table };

struct DesignOptions {
  bool on = false;
  // The last text of each design option given.
  std::map<RequestInput, std::optional<std::string>> texts = {
      {RequestInput::HeatFlux, {}},     {RequestInput::MaxSuperheat, {}}, {RequestInput::MaxWallTemperature, {}},
      {RequestInput::SafetyFactor, {}}, {RequestInput::RankBy, {}},       {RequestInput::Top, {}}};
  bool paretoOnly = false;
  bool withContext = false;
  std::vector<std::string> given;  // the design options given, for a usage error without --design
};

struct Options {
  SweepInputs inputs;
  InputTexts inputTexts;  // the last text of each input given
  DesignOptions design;
  OutputFormat format = OutputFormat::Report;
  ReportForm form = ReportForm::File;
  bool append = false;
  bool help = false;
  bool version = false;
};

struct UsageProblem {
  std::string text;
};

const char* const Flags[] = {"--append", "--help", "--version", "--design", "--pareto-only", "--with-context"};
const char* const DesignValueOptions[] = {"--heat-flux",     "--max-superheat", "--max-wall-temperature",
                                          "--safety-factor", "--rank-by",       "--top"};

// A refusal of the core, worded with the options' names.
UsageProblem UsageOf(const RequestError& error) {
  return UsageProblem{error.Message([](RequestInput input) { return OptionOf(input); })};
}

// Sets what a design option's value says; every value given is checked, in
// the order given, and the last one counts.
void ApplyDesignOption(const std::string& name, const std::string& text, DesignOptions& d) {
  try {
    const RequestInput input = InputOfOption(name);
    if (input == RequestInput::RankBy)
      ParseRank(text);
    else if (input == RequestInput::Top)
      ParseTop(text);
    else
      ParseRequirementNumber(input, text);
    d.texts.at(input) = text;
  } catch (const RequestError& error) {
    throw UsageOf(error);
  }
}

// The arguments as CLI11 takes them: last first. CLI11 2.1 reads "--name=" as
// "--name" followed by the next argument, and lets a flag take "=true"; here
// an empty inline value stays an (empty) value, and a flag refuses any
// inline value.
std::vector<std::string> ParserArguments(const std::vector<std::string_view>& args) {
  std::vector<std::string> out;
  for (const std::string_view arg : args) {
    const size_t eq = arg.find('=');
    if (arg.substr(0, 2) == "--" && eq != std::string_view::npos) {
      const std::string_view name = arg.substr(0, eq);
      for (const char* flag : Flags)
        if (name == flag)
          throw UsageProblem{std::string(name) + " takes no value (" + QuotedText(arg) + ")"};
      if (eq + 1 == arg.size()) {
        out.emplace_back(name);
        out.emplace_back();
        continue;
      }
    }
    out.emplace_back(arg);
  }
  std::reverse(out.begin(), out.end());
  return out;
}

// The option name at the start of a CLI11 message such as "--diameter: 1 required TEXT missing".
std::string OptionNamed(const std::string& message) { return message.substr(0, message.find_first_of(": ")); }

// Sets what one option's value says; a value that does not fit is a usage error.
void ApplyOption(const std::string& name, const std::string& text, Options& o,
                 std::optional<OutputFormat>& format, bool& formGiven) {
  if (name == "--fluid-file") return;  // loaded before the other options (LoadFluidFiles)
  for (const char* option : DesignValueOptions)
    if (name == option) {
      o.design.given.push_back(name);
      ApplyDesignOption(name, text, o.design);
      return;
    }
  try {
    const std::optional<RequestInput> input = OptionInput(name);
    if (input && input <= RequestInput::Distance) {
      ParseInputValues(*input, text);
      o.inputTexts.Of(*input) = text;
      return;
    }
    if (name == "--format") {
      const std::optional<SweepFormat> sweepFormat = ParseOutputFormat(text);
      format = !sweepFormat                              ? OutputFormat::Report
               : *sweepFormat == SweepFormat::Csv       ? OutputFormat::Csv
               : *sweepFormat == SweepFormat::JsonLines ? OutputFormat::JsonLines
                                                        : OutputFormat::Table;
      return;
    }
    if (name == "--form") {
      o.form = ParseReportForm(text);
      formGiven = true;
      return;
    }
  } catch (const RequestError& error) {
    throw UsageOf(error);
  }
  if (name == "--append") {
    o.append = true;
  } else if (name == "--help") {
    o.help = true;
  } else if (name == "--version") {
    o.version = true;
  } else if (name == "--design") {
    o.design.on = true;
  } else if (name == "--pareto-only") {
    o.design.paretoOnly = true;
    o.design.given.push_back(name);
  } else if (name == "--with-context") {
    o.design.withContext = true;
    o.design.given.push_back(name);
  }
}

// The fluid files named by --fluid-file, in the order given, before any other
// option is read, so that --fluid may choose their fluids wherever they stand.
// A refused file is a usage error; a file's warnings go to standard error.
void LoadFluidFiles(const CLI::Option& option) {
  for (const std::string& path : option.results()) {
    if (path.empty()) throw UsageProblem{"--fluid-file needs a value"};
    try {
      const FluidAdded added = AddFluidFile(path, FluidOrigin::File);
      for (const FluidFileWarning& warning : added.Warnings)
        std::fprintf(stderr, "spray-eval: %s\n", warning.Message.c_str());
    } catch (const FluidFileError& error) {
      throw UsageProblem{std::string("--fluid-file ") + error.what()};
    }
  }
}

Options Parse(const std::vector<std::string_view>& args) {
  CLI::App app("spray-eval", "spray-eval");
  app.set_help_flag();  // --help is ours, with the text above
  app.allow_extras();   // unknown arguments get our own message
  // Every value of a repeated option is checked, in the order given; the last one counts.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("--fluid");
  const CLI::Option* fluidFiles = app.add_option("--fluid-file");
  for (const NumericRequestInput& numeric : NumericRequestInputs) app.add_option(OptionOf(numeric.Input));
  app.add_option("--format");
  app.add_option("--form");
  for (const char* option : DesignValueOptions) app.add_option(option);
  for (const char* flag : Flags) app.add_flag(flag)->disable_flag_override();

  std::vector<std::string> parserArgs = ParserArguments(args);
  try {
    app.parse(parserArgs);
  } catch (const CLI::ArgumentMismatch& mismatch) {
    throw UsageProblem{OptionNamed(mismatch.what()) + " needs a value"};
  } catch (const CLI::ParseError& error) {
    throw UsageProblem{error.what()};
  }
  if (const std::vector<std::string> unknown = app.remaining(); !unknown.empty())
    throw UsageProblem{"unknown option " + QuotedText(unknown.front())};

  LoadFluidFiles(*fluidFiles);

  Options o;
  std::optional<OutputFormat> format;
  bool formGiven = false;
  std::map<const CLI::Option*, size_t> taken;  // values of each option applied so far
  for (const CLI::Option* option : app.parse_order())
    ApplyOption(option->get_name(), option->results().at(taken[option]++), o, format, formGiven);

  if (!o.design.on && !o.design.given.empty())
    throw UsageProblem{o.design.given.front() + " applies to --design only"};
  try {
    // For a design search, inputs not given span their whole field.
    o.inputs = ParseInputTexts(o.inputTexts, o.design.on ? WholeSearchSpace() : SweepInputs{});
    if (o.design.on) {
      if (!o.design.texts.at(RequestInput::HeatFlux)) throw UsageProblem{"--design needs --heat-flux Q (W/cm^2)"};
      CheckOneWallLimit(o.design.texts.at(RequestInput::MaxSuperheat).has_value(),
                        o.design.texts.at(RequestInput::MaxWallTemperature).has_value());
    }
  } catch (const RequestError& error) {
    throw UsageOf(error);
  }
  if (o.design.on) {
    if (format == OutputFormat::Report)
      throw UsageProblem{"--format report writes one combination; --design writes table, csv or jsonl"};
    if (formGiven) throw UsageProblem{"--form applies to --format report only"};
    if (o.append) throw UsageProblem{"--append applies to --format report only"};
    o.format = format.value_or(OutputFormat::Table);
  }
  try {
    CheckCombinationCount(o.inputs);
  } catch (const RequestError& error) {
    throw UsageOf(error);
  }
  if (o.design.on) return o;
  const bool sweep = IsSweep(o.inputs);
  o.format = format.value_or(sweep ? OutputFormat::Csv : OutputFormat::Report);
  if (o.format == OutputFormat::Report && sweep)
    throw UsageProblem{
        "--format report writes one combination, but the options give several;"
        " use --format csv, jsonl or table"};
  if (o.format != OutputFormat::Report && formGiven)
    throw UsageProblem{"--form applies to --format report only"};
  if (o.format != OutputFormat::Report && o.append)
    throw UsageProblem{"--append applies to --format report only"};
  return o;
}

int UsageErrorExit(const std::string& text) {
  std::fprintf(stderr, "spray-eval: %s\nTry 'spray-eval --help'.\n", text.c_str());
  return UsageError;
}

// Writes to standard output; false, with the reason on standard error, when
// it fails. The stream's own error flag catches a failure of an earlier write.
bool WriteOut(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && !std::ferror(stdout)) return true;
  std::perror("spray-eval: standard output");
  return false;
}

// Flushes standard output; false, with the reason on standard error, when it fails.
bool FlushOut() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  std::perror("spray-eval: standard output");
  return false;
}

// One combination's report: the append first, so that a failed append leaves
// standard output empty.
int RunReport(const Options& options) {
  const RegionalSettings settings = SystemRegionalSettings();
  Evaluation evaluation = Evaluate(CombinationAt(options.inputs, 0));
  const SweepRow& row = evaluation.Row;
  SprayState& state = evaluation.State;
  int code = Accepted;
  if (row.Status == StatusFault) {
    std::fprintf(stderr, "%s\n", row.FaultText.c_str());
    code = Fault;
  } else if (row.Status != StatusOkay) {
    std::fprintf(stderr, "%s\n", std::string(ConditionStatusText(row.Status)).c_str());
    code = Refused;
  } else {
    try {
      if (options.append) AppendResultsToFile(state, settings);
      if (!WriteOut(ReportText(state, settings, options.form)) || !FlushOut())
        code = Fault;
    } catch (const ResultsFileError& error) {
      std::fprintf(stderr, "spray-eval: %s\n", error.what());
      code = Fault;
    }
  }
  ModelShutDown(state);
  return code;
}

SweepFormat SweepFormatOf(OutputFormat format) {
  return format == OutputFormat::Csv         ? SweepFormat::Csv
         : format == OutputFormat::JsonLines ? SweepFormat::JsonLines
                                             : SweepFormat::Table;
}

// Every combination, one row each, in order. Rows are made in blocks of a
// fixed size, so memory does not grow with the sweep: every core's thread
// takes pieces of a block, each made and formatted into its own text, and
// the block's texts are written in order.
int RunSweep(Options options) {
  const SweepFormat format = SweepFormatOf(options.format);
  const std::string decimalSeparator =
      format == SweepFormat::Table ? SystemRegionalSettings().DecimalSeparator : std::string(".");
  // Double rows are quick to make: pieces large enough that taking one
  // costs little beside it, and blocks of several pieces a thread.
  const SweepRunOptions run{.BlockRows = 16384, .PieceRows = 1024, .Threads = 0};
  const int fluidWidth = TableFluidWidth(options.inputs.FluidIndices);
  const Sweep sweep(std::move(options.inputs), SweepPrecision::Double);
  std::vector<std::string> texts(SweepPiecesPerBlock(run));
  if (!WriteOut(SweepHeader(format, fluidWidth))) return Fault;
  const bool written = RunSweepInBlocks(
      sweep,
      [&](unsigned piece, Sweep& s, uint64_t first, uint64_t end) {
        std::string& text = texts[piece];
        SweepRow row;
        text.clear();
        for (uint64_t i = first; i < end; ++i) {
          s.Run(i, row);
          AppendSweepRow(text, row, format, decimalSeparator, fluidWidth);
        }
      },
      [&](uint64_t first, uint64_t end) {
        const uint64_t pieces = (end - first + run.PieceRows - 1) / run.PieceRows;
        for (uint64_t piece = 0; piece < pieces; ++piece)
          if (!WriteOut(texts[piece])) return false;
        return true;
      },
      run);
  return written && FlushOut() ? Accepted : Fault;
}

// Ranked rows from 1-based place `first` on, one window of a ranking. Every
// ranked row is evaluated again, so with every meeting design ranked (--top
// 0) the rows are many: they are made in blocks, every thread taking pieces
// of a block, each made and formatted into its own text (`texts`, kept from
// one window to the next), and the block's texts written in order. Memory
// for the text does not grow with the rows.
bool WriteRankedRows(const DesignSearchResult& result, std::span<const DesignCandidate> window, uint64_t first,
                     SweepFormat format, const std::string& decimalSeparator, int fluidWidth,
                     std::vector<std::string>& texts) {
  constexpr size_t pieceRows = 1024;
  constexpr size_t blockPieces = 32;
  const size_t rows = window.size();
  const size_t pieces = (rows + pieceRows - 1) / pieceRows;
  const unsigned threads = static_cast<unsigned>(std::min<size_t>(ThreadCount(0), std::min(pieces, blockPieces)));
  if (texts.size() < std::min(pieces, blockPieces)) texts.resize(std::min(pieces, blockPieces));
  for (size_t firstPiece = 0; firstPiece < pieces; firstPiece += blockPieces) {
    const size_t blockEnd = std::min(pieces, firstPiece + blockPieces);
    std::atomic<size_t> next{firstPiece};
    RunOnThreads(threads, [&](unsigned) {
      for (size_t piece; (piece = next.fetch_add(1)) < blockEnd;) {
        std::string& text = texts[piece - firstPiece];
        text.clear();
        const size_t end = std::min(rows, (piece + 1) * pieceRows);
        for (size_t place = piece * pieceRows; place < end; ++place)
          AppendDesignRow(text, CandidateRow(result, window[place], first + place), format, decimalSeparator,
                          fluidWidth);
      }
    });
    for (size_t piece = firstPiece; piece < blockEnd; ++piece)
      if (!WriteOut(texts[piece - firstPiece])) return false;
  }
  return true;
}

// The design search: its ranked rows, or exit 1 with the reason when nothing
// meets the requirement. The ranking comes in windows, each written before
// the next is made, so that with every meeting design ranked the memory
// does not grow with the rows.
int RunDesign(const Options& options) {
  const DesignOptions& d = options.design;
  DesignTexts texts;
  texts.HeatFlux = d.texts.at(RequestInput::HeatFlux).value();
  texts.MaxSuperheat = d.texts.at(RequestInput::MaxSuperheat);
  texts.MaxWallTemperature = d.texts.at(RequestInput::MaxWallTemperature);
  texts.SafetyFactor = d.texts.at(RequestInput::SafetyFactor);
  texts.RankBy = d.texts.at(RequestInput::RankBy);
  texts.Top = d.texts.at(RequestInput::Top);
  texts.ParetoOnly = d.paretoOnly;
  texts.Space = options.inputTexts;
  DesignRequest request;
  try {
    request = ParseDesignRequest(texts);
  } catch (const RequestError& error) {
    return UsageErrorExit(UsageOf(error).text);
  }
  WindowedRanking ranking(request.Space, request.Requirement, request.Options);
  const DesignSearchResult& result = ranking.Result();
  if (result.Counts.Meeting == 0) {
    std::fprintf(stderr, "spray-eval: %s", NothingMeetsText(result).c_str());
    return Refused;
  }
  const SweepFormat format = SweepFormatOf(options.format);
  const std::string decimalSeparator =
      format == SweepFormat::Table ? SystemRegionalSettings().DecimalSeparator : std::string(".");
  const int fluidWidth = format == SweepFormat::Table ? DesignTableFluidWidth(ranking.RankedFluids()) : 0;
  std::string text;
  if (options.design.withContext)
    text = format == SweepFormat::JsonLines ? DesignContextJson(result, UtcTimeText())
                                            : DesignContextLines(result, UtcTimeText());
  if (format == SweepFormat::Table) text += DesignSummaryLine(result, ranking.RankedCount());
  text += DesignHeader(format, fluidWidth);
  if (!WriteOut(text)) return Fault;
  std::vector<DesignCandidate> window;
  std::vector<std::string> rowTexts;
  uint64_t written = 0;
  while (ranking.Next(window)) {
    if (!WriteRankedRows(result, window, written + 1, format, decimalSeparator, fluidWidth, rowTexts)) return Fault;
    written += window.size();
  }
  return FlushOut() ? Accepted : Fault;
}

// The value of `--name VALUE` or `--name=VALUE` among the arguments, taken
// out of them; none when the option is not given.
std::optional<std::string> TakeOption(std::vector<std::string_view>& args, std::string_view name) {
  std::optional<std::string> value;
  for (size_t i = 0; i < args.size();) {
    if (args[i] == name) {
      if (i + 1 >= args.size()) throw UsageProblem{std::string(name) + " needs a value"};
      value = std::string(args[i + 1]);
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    } else if (args[i].starts_with(std::string(name) + "=")) {
      value = std::string(args[i].substr(name.size() + 1));
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  if (value && value->empty()) throw UsageProblem{std::string(name) + " needs a value"};
  return value;
}

std::string ReadStudyText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw UsageProblem{"--study " + QuotedText(path) + ": cannot be read"};
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The options of a study's texts, as --name=TEXT.
void AppendInputOptions(std::vector<std::string>& args, const InputTexts& texts) {
  for (const RequestInput input : {RequestInput::Fluid, RequestInput::Temperature, RequestInput::Diameter,
                                   RequestInput::PressureDrop, RequestInput::Distance})
    if (texts.Of(input)) args.push_back(OptionOf(input) + "=" + *texts.Of(input));
}

Options ParseStrings(const std::vector<std::string>& args) {
  return Parse(std::vector<std::string_view>(args.begin(), args.end()));
}

// The output options that go with --study: --format for both parts (a
// "report" format for the report part only), --form and --append for the
// report part, --with-context for the design search.
struct StudyOutput {
  std::optional<std::string> format, form;
  bool append = false, withContext = false;
};

StudyOutput TakeStudyOutput(std::vector<std::string_view>& args) {
  StudyOutput out;
  out.format = TakeOption(args, "--format");
  out.form = TakeOption(args, "--form");
  for (size_t i = 0; i < args.size();) {
    if (args[i] == "--append") {
      out.append = true;
    } else if (args[i] == "--with-context") {
      out.withContext = true;
    } else {
      ++i;
      continue;
    }
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (!args.empty())
    throw UsageProblem{"--study FILE takes no other option than --format, --form, --append and --with-context (" +
                       QuotedText(args.front()) + ")"};
  return out;
}

// --study FILE: the study's fluid files loaded, its report (or its rows, for
// inputs of several values), then its design search when it holds one.
int RunStudy(const std::string& path, const StudyOutput& output) {
  Study study;
  try {
    study = ParseStudy(ReadStudyText(path));
    LoadStudyFluids(study);
    CheckStudy(study);
  } catch (const StudyError& error) {
    throw UsageProblem{"--study " + QuotedText(path) + ": " + error.what()};
  }
  std::vector<std::string> inputs;
  AppendInputOptions(inputs, study.Inputs);
  if (output.format) inputs.push_back("--format=" + *output.format);
  if (output.form) inputs.push_back("--form=" + *output.form);
  if (output.append) inputs.emplace_back("--append");
  if (output.withContext && !study.Design)
    throw UsageProblem{"--with-context applies to a study holding a design search only"};
  Options report = ParseStrings(inputs);
  const int code = report.format == OutputFormat::Report ? RunReport(report) : RunSweep(std::move(report));
  if (code != Accepted || !study.Design) return code;
  const DesignTexts& d = *study.Design;
  std::vector<std::string> design = {"--design", "--heat-flux=" + d.HeatFlux};
  const std::pair<const char*, const std::optional<std::string>*> optional[] = {
      {"--max-superheat", &d.MaxSuperheat}, {"--max-wall-temperature", &d.MaxWallTemperature},
      {"--safety-factor", &d.SafetyFactor}, {"--rank-by", &d.RankBy}, {"--top", &d.Top}};
  for (const auto& [name, text] : optional)
    if (*text) design.push_back(std::string(name) + "=" + **text);
  if (d.ParetoOnly) design.emplace_back("--pareto-only");
  AppendInputOptions(design, d.Space);
  if (output.format && *output.format != "report") design.push_back("--format=" + *output.format);
  if (output.withContext) design.emplace_back("--with-context");
  return RunDesign(ParseStrings(design));
}

// --save-study FILE: the study of the options given (the inputs, or the
// design search's requirement and field), with the fluid files named by
// --fluid-file carried by their content.
void SaveStudy(const std::string& path, const Options& options, const std::vector<std::string_view>& args) {
  Study study;
  study.Program = StudyProgram();
  study.Saved = UtcTimeText();
  if (options.design.on) {
    DesignTexts d;
    d.HeatFlux = options.design.texts.at(RequestInput::HeatFlux).value();
    d.MaxSuperheat = options.design.texts.at(RequestInput::MaxSuperheat);
    d.MaxWallTemperature = options.design.texts.at(RequestInput::MaxWallTemperature);
    d.SafetyFactor = options.design.texts.at(RequestInput::SafetyFactor);
    d.RankBy = options.design.texts.at(RequestInput::RankBy);
    d.Top = options.design.texts.at(RequestInput::Top);
    d.ParetoOnly = options.design.paretoOnly;
    d.Space = options.inputTexts;
    study.Design = d;
  } else {
    study.Inputs = options.inputTexts;
  }
  std::vector<std::string_view> rest = args;
  for (size_t i = 0; i < rest.size(); ++i) {
    std::string fluidFile;
    if (rest[i] == "--fluid-file" && i + 1 < rest.size())
      fluidFile = std::string(rest[++i]);
    else if (rest[i].starts_with("--fluid-file="))
      fluidFile = std::string(rest[i].substr(13));
    else
      continue;
    study.FluidFiles.push_back(
        {std::filesystem::path(fluidFile).filename().string(), ReadFluidFileText(fluidFile)});
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  const std::string text = StudyJson(study);
  if (!file || !file.write(text.data(), static_cast<std::streamsize>(text.size())) || !file.flush())
    throw std::runtime_error("--save-study " + QuotedText(path) + ": cannot be written");
}

int Run(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (const std::optional<std::string> study = TakeOption(args, "--study")) {
    const StudyOutput output = TakeStudyOutput(args);
    return RunStudy(*study, output);
  }
  const std::optional<std::string> saveStudy = TakeOption(args, "--save-study");
  Options options = Parse(args);
  if (saveStudy && !options.help && !options.version) SaveStudy(*saveStudy, options, args);
  if (options.help) return WriteOut(UsageText()) && FlushOut() ? Accepted : Fault;
  if (options.version)
    return WriteOut(std::string("spray-eval ") + ProgramVersion + "\n") && FlushOut() ? Accepted : Fault;
  if (options.design.on) return RunDesign(options);
  return options.format == OutputFormat::Report ? RunReport(options) : RunSweep(std::move(options));
}

}  // namespace

// Every exception that leaves a run ends it with its text on standard error:
// inputs the core refuses (their values, a requirement it cannot search, too
// many combinations) as a usage error, anything else (no memory, say) as a
// fault.
int main(int argc, char** argv) {
  FailWritesPastFileSizeLimit();
  try {
    // The shipped fluids and the user's folder; a file of the folder that is
    // refused is said and left out, and the run goes on without it.
    for (const FluidLoadMessage& message : LoadStandardFluids())
      std::fprintf(stderr, "spray-eval: %s%s\n", message.Text.c_str(), message.Refused ? " (not loaded)" : "");
    return Run(argc, argv);
  } catch (const UsageProblem& problem) {
    return UsageErrorExit(problem.text);
  } catch (const RequestError& error) {
    return UsageErrorExit(UsageOf(error).text);
  } catch (const std::invalid_argument& error) {  // SweepValueError among them
    return UsageErrorExit(error.what());
  } catch (const std::overflow_error& error) {
    return UsageErrorExit(error.what());
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "spray-eval: out of memory\n");
    return Fault;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "spray-eval: %s\n", error.what());
    return Fault;
  } catch (...) {
    std::fprintf(stderr, "spray-eval: unknown fault\n");
    return Fault;
  }
}
