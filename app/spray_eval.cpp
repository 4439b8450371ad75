// spray-eval: the spray model and its report on the command line, for scripts,
// checks and batch runs. It runs the same input conversion and model run as
// the window and writes the report to standard output.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/SystemRegionalSettings.h"
#include "data/FluidPropertyTables.h"
#include "model/CheckedReal.h"
#include "model/SprayRun.h"
#include "report/ReportLines.h"
#include "report/ResultsFile.h"

namespace {

enum ExitCode { Accepted = 0, Refused = 1, UsageError = 2, Fault = 3 };

const char* const Usage = R"(Usage: spray-eval [OPTION]...
Evaluate the spray cooling of a heated target by a saturated liquid sprayed
from a pressure nozzle, and write the results report to standard output.

  --fluid F            working fluid: its number 1..9, its short name or the
                       first word of its name, in any case (default Water):
                       1 FC-87, 2 FC-72, 3 FC-84, 4 FC-77, 5 OS-10, 6 R134a,
                       7 Water, 8 R113, 9 NH3
  --temperature C      saturation temperature, -40..130 C (default 30)
  --diameter UM        nozzle diameter, 200..2000 micrometres (default 400)
  --pressure-drop BAR  nozzle pressure drop, 1..15 bar (default 3)
  --distance MM        nozzle-to-target distance, 20..50 mm (default 30)
  --form file|memo     report form: file (default) is byte for byte what the
                       append writes (CR LF line ends, closing form feed);
                       memo is the report box's form
  --append             also append the report to SprayResults.txt in the
                       working directory
  --help               show this text

Numbers are whole numbers within the ranges above. Dates, times and the
decimal separator follow the system locale (LC_ALL, LC_NUMERIC, LANG).

Exit status: 0 condition accepted, 1 condition refused (the reason on
standard error), 2 usage error, 3 model fault or results-file error.
)";

struct Options {
  InputFields fields = StartInputFields();
  ReportForm form = ReportForm::File;
  bool append = false;
  bool help = false;
};

// The numeric options, each standing for one of the window's fields.
struct NumericOption {
  std::string_view name;
  NumericFieldRange range;
  const char* unit;
  int32_t InputFields::*value;
  std::string InputFields::*text;
};
const NumericOption NumericOptions[] = {
    {"--temperature", TemperatureField, "C", &InputFields::TemperatureCelsius, &InputFields::TemperatureText},
    {"--diameter", DiameterField, "micrometres", &InputFields::DiameterMicrons, &InputFields::DiameterText},
    {"--pressure-drop", PressureDropField, "bar", &InputFields::PressureDropBar, &InputFields::PressureDropText},
    {"--distance", DistanceField, "mm", &InputFields::DistanceMillimetres, &InputFields::DistanceText},
};

struct UsageProblem {
  std::string text;
};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

std::optional<int32_t> WholeNumber(std::string_view text) {
  int32_t value = 0;
  const char* first = text.data();
  if (!text.empty() && text[0] == '+') ++first;
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || first == text.data() + text.size())
    return std::nullopt;
  return value;
}

// Sets the option's field to a whole number within the field's range, and
// the field's text to that number.
void SetNumber(const NumericOption& option, std::string_view text, InputFields& fields) {
  const std::optional<int32_t> value = WholeNumber(text);
  const NumericFieldRange& r = option.range;
  if (!value || *value < r.Minimum || *value > r.Maximum)
    throw UsageProblem{std::string(option.name) + " '" + std::string(text) + "' is not a whole number in " +
                       std::to_string(r.Minimum) + ".." + std::to_string(r.Maximum) + " (" + option.unit + ")"};
  fields.*option.value = *value;
  fields.*option.text = std::to_string(*value);
}

const NumericOption* FindNumericOption(std::string_view name) {
  for (const NumericOption& option : NumericOptions)
    if (option.name == name) return &option;
  return nullptr;
}

// FluidIndex from a number, a short name or the first word of a display name.
int32_t FluidFrom(std::string_view text) {
  if (const std::optional<int32_t> n = WholeNumber(text); n && *n >= 1 && *n <= FluidCount) return *n;
  const std::string wanted = Lower(text);
  for (int32_t i = 0; i < FluidCount; ++i) {
    std::string_view shortName = FluidShortNames[i];
    shortName = shortName.substr(0, shortName.find_last_not_of(' ') + 1);
    const std::string_view display = FluidDisplayNames[i];
    const std::string_view firstWord = display.substr(0, display.find(' '));
    if (wanted == Lower(shortName) || wanted == Lower(firstWord)) return i + 1;
  }
  throw UsageProblem{"--fluid '" + std::string(text) +
                     "' names no fluid (1..9, FC-87, FC-72, FC-84, FC-77, OS-10, R134a, Water, R113, NH3)"};
}

Options Parse(const std::vector<std::string_view>& args) {
  Options o;
  InputFields& f = o.fields;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view option = args[i];
    std::optional<std::string_view> inlineValue;
    if (const size_t eq = option.find('='); option.substr(0, 2) == "--" && eq != std::string_view::npos) {
      inlineValue = option.substr(eq + 1);
      option = option.substr(0, eq);
    }
    const auto value = [&]() -> std::string_view {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) throw UsageProblem{std::string(option) + " needs a value"};
      return args[++i];
    };
    if (option == "--help") {
      o.help = true;
    } else if (option == "--append") {
      o.append = true;
    } else if (option == "--fluid") {
      f.FluidPosition = FluidFrom(value()) - 1;
      f.FluidEntryText = std::string(FluidDisplayNames[f.FluidPosition]);
    } else if (const NumericOption* numeric = FindNumericOption(option)) {
      SetNumber(*numeric, value(), f);
    } else if (option == "--form") {
      const std::string_view form = value();
      if (form == "file") o.form = ReportForm::File;
      else if (form == "memo") o.form = ReportForm::Memo;
      else throw UsageProblem{"--form '" + std::string(form) + "' is neither file nor memo"};
    } else {
      throw UsageProblem{"unknown option '" + std::string(args[i]) + "'"};
    }
  }
  return o;
}

// The run's view of the window: only the condition status matters here; the
// report is written once the run is over.
class CommandLineWindow : public WindowOperations {
 public:
  ConditionStatus status;
  void ClearChartSeries() override {}
  void ClearReportBox() override {}
  void ShowConditionStatus(ConditionStatus s) override { status = s; }
  void PlotBoilingCurve(const SprayState&) override {}
  void FillDetailsReport(const SprayState&) override {}
  void EnablePrintGraph() override {}
};

void WriteReport(const std::vector<std::string>& lines, ReportForm form) {
  const char* end = form == ReportForm::File ? "\r\n" : "\n";
  std::string text;
  for (const std::string& line : lines) text.append(line).append(end);
  std::fwrite(text.data(), 1, text.size(), stdout);
}

SprayState State;  // the program's one record

}  // namespace

int main(int argc, char** argv) {
  FailWritesPastFileSizeLimit();
  Options options;
  try {
    options = Parse(std::vector<std::string_view>(argv + 1, argv + argc));
  } catch (const UsageProblem& problem) {
    std::fprintf(stderr, "spray-eval: %s\nTry 'spray-eval --help'.\n", problem.text.c_str());
    return UsageError;
  }
  if (options.help) {
    std::fputs(Usage, stdout);
    return Accepted;
  }

  ModelStartUp(State);
  const RegionalSettings settings = SystemRegionalSettings();
  CommandLineWindow window;
  int code = Accepted;
  try {
    ApplyInputs(State, options.fields, window);
    if (window.status != StatusOkay) {
      std::fprintf(stderr, "%s\n", std::string(ConditionStatusText(window.status)).c_str());
      code = Refused;
    } else {
      WriteReport(ReportLines(State, settings, options.form), options.form);
      if (std::fflush(stdout) != 0) {
        std::perror("spray-eval: standard output");
        code = Fault;
      } else if (options.append) {
        AppendResultsToFile(State, settings);
      }
    }
  } catch (const FloatingPointFault& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    code = Fault;
  } catch (const ResultsFileError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    code = Fault;
  }
  ModelShutDown(State);
  return code;
}
