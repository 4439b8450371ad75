// The core for a browser page and for Node: the model run with its report,
// the properties of a cell, sweeps and the design search, with every range,
// start value, column and message taken from the core. Values come in as the
// command line's or the window's texts, so that the core's parsers check them
// and their messages read as spray-eval's or the window's. A refused input
// throws a JavaScript Error with the core's message.
#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/FluidFile.h"
#include "data/FluidPropertyTables.h"
#include "data/KnownFluids.h"
#include "model/CheckedReal.h"
#include "model/DesignSearch.h"
#include "model/FieldTexts.h"
#include "model/InputRanges.h"
#include "model/WindowOperations.h"
#include "data/ConditionStatus.h"
#include "model/ReportUnits.h"
#include "model/SprayRun.h"
#include "model/SprayState.h"
#include "model/Sweep.h"
#include "model/WholeNumber.h"
#include "report/DesignRows.h"
#include "report/ExportContext.h"
#include "report/Study.h"
#include "report/Requests.h"
#include "report/DesignTabColumns.h"
#include "report/DesignTabTexts.h"
#include "report/FormatFixed.h"
#include "report/RegionalSettings.h"
#include "report/ReportLines.h"
#include "report/ResultsFile.h"
#include "report/RowColumns.h"
#include "report/SweepRows.h"
#include "web/binding/Values.h"

using binding::Guarded;
using binding::Has;
using binding::RequirementFrom;
using binding::Text;
using emscripten::val;

// The Design tab's rows made into JavaScript objects from the numbers of
// DesignRowNumbers, laid out as `layout` says. One crossing into JavaScript
// for the whole table: built a property at a time through `val`, its 200
// rows took the page's worker about a third of a search's time.
using emscripten::EM_VAL;

EM_JS(EM_VAL, DesignRowsFromNumbers, (EM_VAL layoutHandle, const double* numbers), {
  const layout = Emval.toValue(layoutHandle);
  const f = HEAPF64;
  let at = numbers >> 3;
  const rows = new Array(layout.rows);
  for (let r = 0; r < layout.rows; ++r) {
    const cells = {};
    for (const cell of layout.cells) {
      const x = f[at++];
      cells[cell.key] = cell.kind === 'fluid' ? layout.fluidNames[x] : cell.kind === 'flag' ? x !== 0 : x;
    }
    const inputs = { fluidIndex: f[at++] };
    for (const key of layout.inputs) inputs[key] = f[at++];
    const rank = f[at++];
    const points = f[at++];
    const curveSuperheat = new Array(points);
    for (let i = 0; i < points; ++i) curveSuperheat[i] = f[at++];
    const curveFlux = new Array(points);
    for (let i = 0; i < points; ++i) curveFlux[i] = f[at++];
    const chf = f[at++];
    const allowedSuperheat = f[at++];
    rows[r] = { cells, inputs, rank, curveSuperheat, curveFlux, chf, allowedSuperheat };
  }
  return Emval.toHandle(rows);
});

namespace {

// A refused input or request of the binding's own.
class BindingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowError(const std::string& message) { throw BindingError(message); }

// The core's numeric input columns in the sweep's order (temperature,
// diameter, pressure drop, distance).
const std::vector<const RowColumn*>& InputColumns() {
  static const std::vector<const RowColumn*> columns = [] {
    std::vector<const RowColumn*> found;
    for (const RowColumn& column : RowColumns())
      if (column.Kind == ColumnKind::Input) found.push_back(&column);
    return found;
  }();
  return columns;
}

// The name of numeric input column `c`.
std::string Key(size_t c) { return std::string(InputColumns().at(c)->Name); }


val Array(const CurveArray& values, size_t count = CurveSlots) {
  val out = val::array();
  for (size_t i = 0; i < count; ++i) out.set(i, static_cast<double>(values[i]));
  return out;
}

// The regional settings the page reads from the browser (Intl), as the
// desktop reads them from the system; a missing entry keeps the C locale's.
RegionalSettings SettingsFrom(const val& v) {
  RegionalSettings s;
  if (v.isUndefined() || v.isNull()) return s;
  const auto text = [&](const char* key, std::string& out) {
    if (Has(v, key)) out = Text(v, key);
  };
  const auto flag = [&](const char* key, bool& out) {
    if (Has(v, key)) out = v[key].as<bool>();
  };
  const auto names = [&](const char* key, auto& out) {
    if (!Has(v, key)) return;
    const val list = v[key];
    for (size_t i = 0; i < out.size() && i < list["length"].as<size_t>(); ++i) out[i] = list[i].as<std::string>();
  };
  text("decimalSeparator", s.DecimalSeparator);
  text("shortDatePattern", s.ShortDatePattern);
  names("shortMonthNames", s.ShortMonthNames);
  names("longMonthNames", s.LongMonthNames);
  names("shortDayNames", s.ShortDayNames);
  names("longDayNames", s.LongDayNames);
  flag("twelveHourClock", s.TwelveHourClock);
  flag("hourLeadingZero", s.HourLeadingZero);
  text("timeSeparator", s.TimeSeparator);
  text("morningText", s.MorningText);
  text("afternoonText", s.AfternoonText);
  flag("dayPeriodBeforeTime", s.DayPeriodBeforeTime);
  return s;
}

// ---------------------------------------------------------------------------
// The inputs: the fluid list and the four numeric fields.

struct NumericInput {
  std::string name;  // as spray-eval's CSV column and Python's keyword
  NumericFieldRange range;
};

// The numeric inputs in the sweep's order, named by their keywords.
const std::vector<NumericInput>& NumericInputs() {
  static const std::vector<NumericInput> inputs = [] {
    std::vector<NumericInput> out;
    for (const NumericRequestInput& numeric : NumericRequestInputs)
      out.push_back({std::string(RequestInputKeyword(numeric.Input)), numeric.Range});
    return out;
  }();
  return inputs;
}

const NumericInput& InputNamed(const std::string& name) {
  for (const NumericInput& input : NumericInputs())
    if (name == input.name) return input;
  ThrowError("no numeric input is named " + name);
}

val Strings(std::span<const std::string> texts) {
  val out = val::array();
  for (size_t i = 0; i < texts.size(); ++i) out.set(i, texts[i]);
  return out;
}

// Every known fluid in the list's order: the nine built-in ones, the
// shipped ones, then those loaded.
val Fluids() {
  val out = val::array();
  for (int32_t f = 1; f <= KnownFluidCount(); ++f) {
    val fluid = val::object();
    fluid.set("number", f);
    fluid.set("index", f);  // the number's name before fluids came from files, which scripts may read
    fluid.set("shortName", std::string(TrimmedFluidShortName(f)));
    fluid.set("displayName", std::string(FluidDisplayName(f)));
    fluid.set("origin", std::string(FluidOriginName(FluidOriginOf(f))));
    fluid.set("sources", Strings(FluidSources(f)));
    fluid.set("sourcesText", FluidSourcesText(f));  // the list's note on the entry, a line each
    fluid.set("listLabel", FluidListLabel(f));      // the list's entry
    out.set(f - 1, fluid);
  }
  return out;
}

// A fluid file's text (a JavaScript string, or its bytes as they are in the
// file) added to the known fluids; the file's name names it in messages. A
// refused file throws with the core's message, "NAME:LINE:COLUMN: problem".
val LoadFluid(const std::string& text, const std::string& fileName) {
  const FluidAdded added = AddFluidText(text, fileName, FluidOrigin::File);
  val out = val::object();
  out.set("number", added.FluidIndex);
  out.set("shortName", std::string(TrimmedFluidShortName(added.FluidIndex)));
  out.set("displayName", std::string(FluidDisplayName(added.FluidIndex)));
  out.set("isNew", added.New);
  val warnings = val::array();
  for (size_t i = 0; i < added.Warnings.size(); ++i) warnings.set(i, added.Warnings[i].Message);
  out.set("warnings", warnings);
  return out;
}

// Each numeric input's range, arrow step and start value, and the fluid list's start.
val Inputs() {
  val out = val::object();
  val numeric = val::array();
  int i = 0;
  for (const NumericInput& input : NumericInputs()) {
    val field = val::object();
    field.set("name", input.name);
    field.set("minimum", input.range.Minimum);
    field.set("maximum", input.range.Maximum);
    field.set("increment", input.range.Increment);
    field.set("start", input.range.Start);
    field.set("maxLength", LongestValueChars(input.range.Minimum, input.range.Maximum, 0));
    numeric.set(i++, field);
  }
  out.set("numeric", numeric);
  out.set("startFluidPosition", StartFluidPosition);
  return out;
}

// The numeric fields' rules, the window's: a text's value, an arrow step
// and the correction when a field is left.
int32_t FieldValue(const NumericInput& input, const std::string& text) { return FieldValueOf(input.range, text); }

val NumericFieldValue(const std::string& name, const std::string& text) { return val(FieldValue(InputNamed(name), text)); }

std::string SteppedText(const std::string& name, const std::string& text, int direction) {
  const NumericInput& input = InputNamed(name);
  return std::to_string(SteppedFieldValue(input.range, text, int64_t{direction} * input.range.Increment));
}

std::string CorrectedText(const std::string& name, const std::string& text) {
  const std::optional<int32_t> corrected = CorrectedFieldValue(InputNamed(name).range, text);
  return corrected ? std::to_string(*corrected) : text;
}

// ---------------------------------------------------------------------------
// The window's model run, for the page's Evaluate and Report.

// What a run shows: the window's operations, recorded.
class RecordedWindow : public WindowOperations {
 public:
  ConditionStatus status = StatusOkay;
  bool statusShown = false, plotted = false, filled = false, withdrawn = false;
  std::string fieldRefusal;  // the caption of a typed value the model does not run
  void ClearChartSeries() override {}
  void ClearReportBox() override {}
  void ShowConditionStatus(ConditionStatus shown) override {
    status = shown;
    statusShown = true;
  }
  void PlotBoilingCurve(const SprayState&) override { plotted = true; }
  void FillDetailsReport(const SprayState&) override { filled = true; }
  void EnablePrintGraph() override {}
  void ShowFieldRefusal(std::string_view caption) override {
    fieldRefusal = caption;
    statusShown = true;
  }
  void WithdrawResults() override { withdrawn = true; }
};

std::string StatusName(ConditionStatus status) {
  return std::string(ConditionStatusWord(status));
}

// The window's state across input changes: the report after a refused run
// still carries the last accepted run's results, as the desktop's does.
class Session {
 public:
  Session() { ModelStartUp(state_); }

  // One input change: the fluid list's position and the four fields' texts
  // as shown. Returns what the window shows after the run.
  val Apply(const val& fields, const val& settings) {
    InputFields f;
    f.FluidPosition = fields["fluidPosition"].as<int32_t>();
    if (!IsKnownFluid(f.FluidPosition + 1)) ThrowError("no fluid at list position " + std::to_string(f.FluidPosition));
    f.FluidEntryText = std::string(FluidDisplayName(f.FluidPosition + 1));
    f.TemperatureText = Text(fields, Key(0).c_str());
    f.DiameterText = Text(fields, Key(1).c_str());
    f.PressureDropText = Text(fields, Key(2).c_str());
    f.DistanceText = Text(fields, Key(3).c_str());
    f.TemperatureCelsius = FieldValue(InputNamed(Key(0)), f.TemperatureText);
    f.DiameterMicrons = FieldValue(InputNamed(Key(1)), f.DiameterText);
    f.PressureDropBar = FieldValue(InputNamed(Key(2)), f.PressureDropText);
    f.DistanceMillimetres = FieldValue(InputNamed(Key(3)), f.DistanceText);

    RecordedWindow window;
    val out = val::object();
    try {
      ApplyFieldInputs(state_, f, window);
    } catch (const FloatingPointFault& fault) {
      out.set("fault", std::string(fault.what()));
    }
    out.set("statusShown", window.statusShown);
    if (window.fieldRefusal.empty()) {
      out.set("status", StatusName(window.status));
      out.set("statusText", std::string(ConditionStatusText(window.status)));
    } else {
      out.set("statusText", window.fieldRefusal);  // no condition status: the model did not run
    }
    out.set("withdrawn", window.withdrawn);
    out.set("accepted", window.plotted);
    out.set("footText", state_.ChartFootText);
    if (window.plotted) {
      val chart = val::object();
      chart.set("superheat", Array(state_.CurveSuperheat));
      chart.set("nucleateFlux", Array(state_.CurveNucleateFlux));
      chart.set("chf", Array(state_.CurveChf));
      chart.set("goalX", Array(state_.GoalX));
      chart.set("goalY", Array(state_.GoalY));
      chart.set("temperature", static_cast<double>(state_.SaturationTemp));
      out.set("chart", chart);
    }
    if (window.filled) out.set("memo", ReportText(state_, SettingsFrom(settings), ReportForm::Memo));
    return out;
  }

  // The report of the state as it is now, in either form: the file form is
  // what an append adds to the results file.
  std::string Report(const std::string& form, const val& settings) const {
    return ReportText(state_, SettingsFrom(settings), ParseReportForm(form));
  }

 private:
  SprayState state_;
};

// ---------------------------------------------------------------------------
// The command line's and Python's functions, on its texts.

// The five inputs from an object of texts named by their keywords
// ("fluid", "temperature_C", ...); one not given keeps the call's default.
InputTexts TextsOf(const val& v) {
  InputTexts texts;
  for (const RequestInput input : {RequestInput::Fluid, RequestInput::Temperature, RequestInput::Diameter,
                                   RequestInput::PressureDrop, RequestInput::Distance}) {
    const std::string keyword(RequestInputKeyword(input));
    if (Has(v, keyword.c_str())) texts.Of(input) = Text(v, keyword.c_str());
  }
  return texts;
}

// A text of `v` at `input`'s keyword, where given.
std::optional<std::string> OptionalText(const val& v, RequestInput input) {
  const std::string keyword(RequestInputKeyword(input));
  if (!Has(v, keyword.c_str())) return std::nullopt;
  return Text(v, keyword.c_str());
}

val RowObject(const SweepRow& row) {
  val out = val::object();
  const bool okay = row.Status == StatusOkay;
  for (const RowColumn& column : RowColumns()) {
    const std::string name(column.Name);
    switch (column.Kind) {
      case ColumnKind::Fluid:
        out.set(name, std::string(TrimmedFluidShortName(row.Inputs.FluidIndex)));
        break;
      case ColumnKind::Input:
        out.set(name, row.Inputs.*column.Input);
        break;
      case ColumnKind::Status:
        out.set(name, StatusName(row.Status));
        break;
      case ColumnKind::Fault:
        out.set(name, row.FaultText);
        break;
      case ColumnKind::Result:
        out.set(name, okay ? static_cast<double>(row.*column.Result) : std::nan(""));
        break;
      case ColumnKind::CurvePoints:
        out.set(name, row.CurvePoints);
        break;
      case ColumnKind::Curve:
        out.set(name, Array(row.*column.Curve, static_cast<size_t>(row.CurvePoints)));
        break;
      case ColumnKind::Rank:
      case ColumnKind::Design:
      case ColumnKind::Pareto:
        break;  // design rows only
    }
  }
  return out;
}

// One combination, as spray-eval runs it: the results of a CSV row, the
// curve, the status and its text, and the report in both forms.
val Evaluate(const val& texts, const val& settings) {
  const Evaluation e = Evaluate(ParseCombination(TextsOf(texts)));
  if (e.Faulted()) ThrowError(e.Row.FaultText);
  val out = RowObject(e.Row);
  out.set("status_text", std::string(ConditionStatusText(e.Row.Status)));
  if (e.Okay()) {
    const RegionalSettings s = SettingsFrom(settings);
    out.set("report_memo", EvaluationReport(e, s, ReportForm::Memo));
    out.set("report_file", EvaluationReport(e, s, ReportForm::File));
  }
  return out;
}

// The status and the eleven saturated properties of the cell the model
// selects for a temperature, in the report's units.
val Properties(const std::string& fluid, const std::string& temperature) {
  const CellPropertiesResult cell = CellProperties(fluid, temperature);
  val out = val::object();
  out.set("fluid", std::string(TrimmedFluidShortName(cell.FluidIndex)));
  out.set("temperature_C", cell.TemperatureCelsius);
  out.set("status", std::string(ConditionStatusWord(cell.Status)));
  if (!cell.InTables) return out;
  size_t i = 0;
  for (const PropertyColumn& column : PropertyColumns()) {
    const std::optional<double>& value = cell.Values.at(i++);
    out.set(std::string(column.Name), value ? val(*value) : val::null());  // null: not in the fluid's file
  }
  return out;
}

// Every combination, in spray-eval's order and double precision, as the text
// of `spray-eval --format` (csv, jsonl or table).
std::string SweepText(const val& texts, const std::string& format, const std::string& decimalSeparator) {
  const SweepFormat f = ParseSweepFormat(format);
  const SweepInputs inputs = ParseInputTexts(TextsOf(texts));
  // The table's fluid column as wide as the longest short name shown, as spray-eval's.
  const int fluidWidth = f == SweepFormat::Table ? TableFluidWidth(inputs.FluidIndices) : 0;
  Sweep sweep(inputs, SweepPrecision::Double);
  std::string out = SweepHeader(f, fluidWidth);
  SweepRow row;
  for (uint64_t i = 0; i < sweep.Count(); ++i) {
    sweep.Run(i, row);
    AppendSweepRow(out, row, f, decimalSeparator.empty() ? "." : decimalSeparator, fluidWidth);
  }
  return out;
}

// The column names of spray-eval's sweep and design CSV, in order: the
// core's column table.
val Columns() {
  const auto names = [](const std::vector<std::string_view>& list) {
    val out = val::array();
    for (size_t i = 0; i < list.size(); ++i) out.set(i, std::string(list[i]));
    return out;
  };
  val out = val::object();
  out.set("sweep", names(SweepColumnNames()));
  out.set("design", names(DesignColumnNames()));
  return out;
}

// The design search as spray-eval --design runs it, settings as its texts
// (heat_flux_W_per_cm2, max_superheat_C or max_wall_temperature_C,
// safety_factor, rank_by, top, pareto_only, and the inputs; one not given
// spans its whole field). Returns the rows as the text of `format`, the
// requirement, the counts and the summary or the reason nothing meets.
val Design(const val& settings, const std::string& format) {
  const SweepFormat f = ParseSweepFormat(format);
  DesignTexts texts;
  texts.Space = TextsOf(settings);
  texts.HeatFlux = Text(settings, std::string(RequestInputKeyword(RequestInput::HeatFlux)).c_str());
  texts.MaxSuperheat = OptionalText(settings, RequestInput::MaxSuperheat);
  texts.MaxWallTemperature = OptionalText(settings, RequestInput::MaxWallTemperature);
  texts.SafetyFactor = OptionalText(settings, RequestInput::SafetyFactor);
  texts.RankBy = OptionalText(settings, RequestInput::RankBy);
  texts.Top = OptionalText(settings, RequestInput::Top);
  texts.ParetoOnly = Has(settings, "pareto_only") && settings["pareto_only"].as<bool>();
  DesignRequest request = ParseDesignRequest(texts);
  request.Options.Threads = 1;
  const DesignRequirement& requirement = request.Requirement;
  const DesignSearchResult result = SearchDesigns(request.Space, requirement, request.Options);
  const int fluidWidth = f == SweepFormat::Table ? DesignTableFluidWidth(result) : 0;
  std::string text = DesignHeader(f, fluidWidth);
  for (size_t place = 0; place < result.Ranked.size(); ++place)
    AppendDesignRow(text, RankedRow(result, place), f, ".", fluidWidth);
  val counts = val::object();
  counts.set("combinations", static_cast<double>(result.Counts.Combinations));
  counts.set("accepted", static_cast<double>(result.Counts.Accepted));
  counts.set("meeting", static_cast<double>(result.Counts.Meeting));
  counts.set("failed_margin", static_cast<double>(result.Counts.FailedMargin));
  counts.set("failed_wall", static_cast<double>(result.Counts.FailedWall));
  counts.set("faulted", static_cast<double>(result.Counts.Faulted));
  val out = val::object();
  out.set("rows", text);
  out.set("requirement", RequirementText(requirement));
  out.set("counts", counts);
  out.set("summary", result.Counts.Meeting ? DesignSummaryLine(result) : NothingMeetsText(result));
  return out;
}

// ---------------------------------------------------------------------------
// The Design tab: its requirement, search, table, map and curves.

// The Design tab's fields: each requirement number's range, step, decimals
// and start (the core's SettingFieldOf), the temperature span's fields over
// the table temperatures, and the table's length.
val RequirementFields() {
  const SweepAxis& temperatures = WholeSearchSpace().Temperatures;
  const auto field = [](double minimum, double maximum, double step, int decimals, double value) {
    val f = val::object();
    f.set("minimum", minimum);
    f.set("maximum", maximum);
    f.set("step", step);
    f.set("decimals", decimals);
    f.set("start", value);
    f.set("maxLength", LongestValueChars(minimum, maximum, decimals));
    return f;
  };
  const auto setting = [&field](DesignInput input) {
    const SettingField f = SettingFieldOf(input);
    return field(f.Range.Minimum, f.Range.Maximum, f.Step, f.Decimals, f.Start);
  };
  val out = val::object();
  out.set("heatFlux", setting(DesignInput::HeatFlux));
  out.set("maxSuperheat", setting(DesignInput::MaxSuperheat));
  out.set("maxWallTemperature", setting(DesignInput::MaxWallTemperature));
  out.set("safetyFactor", setting(DesignInput::SafetyFactor));
  out.set("temperatures", field(temperatures.Front(), temperatures.Back(),
                                temperatures.Size() > 1 ? temperatures[1] - temperatures[0] : 1, 0, temperatures.Front()));
  out.set("lowestStart", temperatures.Front());
  out.set("highestStart", temperatures.Back());
  out.set("tableRows", static_cast<double>(DesignTabTableRows));
  // The field's steps, keyed as the inputs are ("diameter_um"), in the core's order.
  val steps = val::array();
  size_t i = 0;
  for (const DesignTabStepSetting& s : DesignTabStepSettings) {
    val f = field(s.Range.Minimum, s.Range.Maximum, 1, 0, s.Range.Start);
    f.set("key", std::string(RequestInputKeyword(s.Input)));
    f.set("unit", std::string(s.Unit));
    f.set("name", std::string(s.Name));
    steps.set(i++, f);
  }
  out.set("steps", steps);
  return out;
}

// The Design tab table's columns (the core's), each keyed by the name of the
// row column it shows, as the rows' cells are.
val TableColumns() {
  val out = val::array();
  int i = 0;
  for (const DesignTabColumn& c : DesignTabColumns()) {
    val column = val::object();
    column.set("key", std::string(c.Column->Name));
    column.set("heading", std::string(c.Heading));
    column.set("name", std::string(c.Name));
    column.set("unit", std::string(c.Unit));
    column.set("decimals", c.Decimals);
    out.set(i++, column);
  }
  return out;
}

// The tab's outcome as the page shows it.
val OutcomeObject(const DesignTabOutcome& outcome) {
  static const char* const states[] = {"problem", "failed", "nothing", "rows"};
  val out = val::object();
  out.set("state", std::string(states[static_cast<int>(outcome.State)]));
  out.set("summary", outcome.Summary);
  if (outcome.State != DesignTabState::Rows) out.set("explanation", outcome.Explanation);
  out.set("nothingShown", outcome.NothingShown);
  return out;
}

// A search that failed (the worker's, say): the tab's words for it.
val DesignTabFailed(const std::string& fault) { return OutcomeObject(DesignTabFailure(fault)); }

// Appends one row's numbers in DesignRowsFromNumbers' order: its cells by
// column (a fluid by its index, a flag as 0 or 1), its fluid index and
// inputs, its rank, its curve's point count and points, its CHF and its
// allowed superheat.
void DesignRowNumbers(std::vector<double>& out, const DesignRow& row, const DesignRequirement& requirement) {
  for (const DesignTabColumn& c : DesignTabColumns()) {
    if (c.Column->Kind == ColumnKind::Fluid)
      out.push_back(row.Row.Inputs.FluidIndex);
    else if (c.Column->Kind == ColumnKind::Pareto)
      out.push_back(row.Pareto ? 1 : 0);
    else
      out.push_back(DesignTabValue(c, row));
  }
  out.push_back(row.Row.Inputs.FluidIndex);
  for (const RowColumn* column : InputColumns()) out.push_back(row.Row.Inputs.*column->Input);
  out.push_back(static_cast<double>(row.Rank));
  const size_t points = static_cast<size_t>(std::max(row.Row.CurvePoints, 0));
  out.push_back(static_cast<double>(points));
  for (size_t i = 0; i < points; ++i) out.push_back(static_cast<double>(row.Row.CurveSuperheat[i]));
  for (size_t i = 0; i < points; ++i) out.push_back(static_cast<double>(row.Row.CurveFlux[i]));
  out.push_back(static_cast<double>(row.Row.CriticalHeatFlux));
  out.push_back(AllowedSuperheat(requirement, row.Row.Inputs.TemperatureCelsius));
}

// The Design tab's rows as the page reads them: each {cells by column name,
// inputs, rank, curveSuperheat, curveFlux, chf, allowedSuperheat}.
val DesignRowsValue(const std::vector<DesignRow>& rows, const DesignRequirement& requirement) {
  val layout = val::object();
  layout.set("rows", rows.size());
  val cells = val::array();
  for (const DesignTabColumn& c : DesignTabColumns()) {
    val cell = val::object();
    cell.set("key", std::string(c.Column->Name));
    const ColumnKind kind = c.Column->Kind;
    cell.set("kind", std::string(kind == ColumnKind::Fluid ? "fluid" : kind == ColumnKind::Pareto ? "flag" : "number"));
    cells.call<void>("push", cell);
  }
  layout.set("cells", cells);
  val inputs = val::array();
  for (const RowColumn* column : InputColumns()) inputs.call<void>("push", std::string(column->Name));
  layout.set("inputs", inputs);
  val fluidNames = val::array();
  std::vector<double> numbers;
  for (const DesignRow& row : rows) {
    const int32_t fluid = row.Row.Inputs.FluidIndex;
    if (fluidNames[fluid].isUndefined()) fluidNames.set(fluid, std::string(TrimmedFluidShortName(fluid)));
    DesignRowNumbers(numbers, row, requirement);
  }
  layout.set("fluidNames", fluidNames);
  return val::take_ownership(DesignRowsFromNumbers(layout.as_handle(), numbers.data()));
}

// The ranked rows of the Design tab's last search, for "Save Table As…".
std::vector<DesignRow>& LastTabRows() {
  static std::vector<DesignRow> rows;
  return rows;
}

// The last search, for the context lines at the head of its CSV.
DesignSearchResult& LastTabResult() {
  static DesignSearchResult result;
  return result;
}

// The last search's rows as "Save Table As…" writes them: its context as
// "# " lines, then spray-eval --design --format csv's columns.
std::string DesignTabCsv() {
  std::string csv = DesignContextLines(LastTabResult(), UtcTimeText()) + DesignHeader(SweepFormat::Csv);
  for (const DesignRow& row : LastTabRows()) AppendDesignRow(csv, row, SweepFormat::Csv);
  return csv;
}

// A study file's text read strictly by the core and written again in its
// one form (report/Study.h); `open` also checks its texts against the known
// fluids (its fluid files loaded first, by the page, through its list).
std::string StudyText(const std::string& text, bool open) {
  const Study study = ParseStudy(text);
  if (open) CheckStudy(study);
  return StudyJson(study);
}

// What the page's controls take of a checked study: the User Input fluid's
// number and the four numbers (each input's first value), and, for a design
// search, the fluids ticked and the temperatures from and to.
val StudyControls(const std::string& text) {
  const Study study = ParseStudy(text);
  CheckStudy(study);
  val out = val::object();
  const SweepInputs inputs = ParseInputTexts(study.Inputs);
  out.set("fluid", *inputs.FluidIndices.begin());
  out.set("temperature_C", *inputs.Temperatures.begin());
  out.set("diameter_um", *inputs.Diameters.begin());
  out.set("pressure_drop_bar", *inputs.PressureDrops.begin());
  out.set("distance_mm", *inputs.Distances.begin());
  if (study.Design) {
    const DesignRequest request = ParseDesignRequest(*study.Design);
    val d = val::object();
    d.set("heatFlux", request.Requirement.HeatFlux);
    d.set("wallLimit", std::string(request.Requirement.Limit == WallLimit::MaxSuperheat ? "superheat" : "temperature"));
    d.set("limitValue", request.Requirement.LimitValue);
    d.set("safetyFactor", request.Requirement.SafetyFactor);
    val fluids = val::array();
    size_t i = 0;
    for (const int32_t fluid : DistinctFluids(request.Space.FluidIndices)) fluids.set(i++, fluid);
    d.set("fluids", fluids);
    int32_t lowest = *request.Space.Temperatures.begin(), highest = lowest;
    for (const int32_t t : request.Space.Temperatures) lowest = std::min(lowest, t), highest = std::max(highest, t);
    d.set("lowest", lowest);
    d.set("highest", highest);
    d.set("notKept", DesignFieldNotKeptText(study));
    // The tab's steps that search the study's field, where they can.
    if (const std::optional<DesignTabSteps> steps = DesignTabStepsOf(*study.Design)) {
      val s = val::object();
      s.set(std::string(RequestInputKeyword(RequestInput::Diameter)), steps->Diameter);
      s.set(std::string(RequestInputKeyword(RequestInput::PressureDrop)), steps->PressureDrop);
      s.set(std::string(RequestInputKeyword(RequestInput::Distance)), steps->Distance);
      s.set(std::string(RequestInputKeyword(RequestInput::Temperature)), steps->Temperature);
      d.set("steps", s);
    }
    out.set("design", d);
  }
  return out;
}

// The Design tab's request as the page's worker gets it.
struct TabRequest {
  DesignRequirement requirement;
  std::vector<int32_t> fluids;
  int lowest = 0, highest = 0;
  DesignSearchOptions options;
  DesignTabSteps steps;
};

TabRequest TabRequestFrom(const val& request) {
  TabRequest t;
  t.requirement = RequirementFrom(request);
  const val ticked = request["fluids"];
  for (size_t i = 0; i < ticked["length"].as<size_t>(); ++i) t.fluids.push_back(ticked[i].as<int32_t>());
  t.lowest = request["lowest"].as<int>();
  t.highest = request["highest"].as<int>();
  t.options.Top = DesignTabTableRows;
  t.options.Threads = 1;  // a worker has no others
  // The field's steps, each the tab's start one when not given; a text
  // that is no number reads as NaN, which the core refuses.
  const val given = request["steps"];
  if (!given.isUndefined())
    for (const DesignTabStepSetting& setting : DesignTabStepSettings) {
      const val step = given[std::string(RequestInputKeyword(setting.Input))];
      if (!step.isUndefined()) t.steps.*setting.Step = step.as<double>();
    }
  return t;
}

// How many parts the request's search is cut into, where `workers` workers
// may search at once.
size_t DesignTabPartCountOf(const val& request, size_t workers) {
  const TabRequest t = TabRequestFrom(request);
  return DesignTabPartCount(t.fluids, t.lowest, t.highest, t.steps, workers);
}

// Part `part` of `parts` of the request's search, as bytes for the worker
// that merges the parts.
val DesignTabSearchPartOf(const val& request, size_t part, size_t parts) {
  const TabRequest t = TabRequestFrom(request);
  const std::string bytes =
      DesignTabSearchPart(t.requirement, t.fluids, t.lowest, t.highest, t.options, t.steps, part, parts);
  return val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data())))
      .call<val>("slice");
}

// One search of the Design tab, as the window runs it on each change: the
// problem that stops it, or the best rows and the summary, or why nothing
// meets. The search whole, or merged from `parts` (the bytes of every part,
// DesignTabSearchPartOf's) where given.
val DesignTabSearch(const val& request, const val& parts) {
  LastTabRows().clear();
  const std::string separator = Has(request, "decimalSeparator") ? Text(request, "decimalSeparator") : ".";
  DesignTabOutcome outcome;
  try {
    const TabRequest t = TabRequestFrom(request);
    DesignSearchFunction search = SearchDesigns;
    if (!parts.isUndefined()) {
      std::vector<std::string> bytes;
      for (size_t i = 0; i < parts["length"].as<size_t>(); ++i) {
        const std::vector<uint8_t> b = emscripten::convertJSArrayToNumberVector<uint8_t>(parts[i]);
        bytes.emplace_back(b.begin(), b.end());
      }
      search = MergedDesignTabSearch(std::move(bytes));
    }
    outcome = RunDesignTabSearch(t.requirement, t.fluids, t.lowest, t.highest, t.options, separator, search, t.steps);
  } catch (const std::bad_alloc&) {
    outcome = DesignTabFailure(DesignTabNoMemoryText);
  } catch (const std::exception& e) {
    outcome = DesignTabFailure(e.what());
  }
  val out = OutcomeObject(outcome);
  if (outcome.State != DesignTabState::Rows) return out;
  const DesignRequirement& requirement = outcome.Result.Requirement;
  std::vector<DesignRow>& kept = LastTabRows();
  kept = std::move(outcome.Rows);
  LastTabResult() = outcome.Result;
  out.set("rows", DesignRowsValue(kept, requirement));
  out.set("requirementText", outcome.RequirementText);
  return out;
}

// The window's field texts for a combination: "Use this design".
val FieldsOfCombination(const val& combination) {
  return Guarded([&] {
    SweepCombination c;
    c.FluidIndex = combination["fluidIndex"].as<int32_t>();
    c.TemperatureCelsius = combination[Key(0)].as<int32_t>();
    c.DiameterMicrons = combination[Key(1)].as<int32_t>();
    c.PressureDropBar = combination[Key(2)].as<int32_t>();
    c.DistanceMillimetres = combination[Key(3)].as<int32_t>();
    const InputFields f = FieldsOf(c);
    val out = val::object();
    out.set("fluidPosition", f.FluidPosition);
    out.set(Key(0), f.TemperatureText);
    out.set(Key(1), f.DiameterText);
    out.set(Key(2), f.PressureDropText);
    out.set(Key(3), f.DistanceText);
    return out;
  });
}

// The report's number text, for numbers the page shows as the report does.
std::string FormatFixedText(double value, int decimals, const std::string& separator) {
  return FormatFixed(value, decimals, separator);
}

val Constants() {
  val out = val::object();
  out.set("versionText", std::string(VersionText));
  out.set("resultsFileName", std::string(ResultsFileName));
  out.set("memoLineCount", MemoLineCount);
  out.set("fileLineCount", FileLineCount);
  out.set("curveSlots", CurveSlots);
  val statuses = val::object();
  for (const ConditionStatusEntry& s : ConditionStatuses) statuses.set(std::string(s.Word), std::string(s.Caption));
  out.set("statusTexts", statuses);
  out.set("startStatusText", std::string(ConditionStatusText(StatusOkay)));
  // A fluid file's largest size: the page reads one byte more of a file, so
  // that the core refuses a larger one with its message.
  out.set("fluidFileSizeLimit", static_cast<double>(FluidFileSizeLimit));
  return out;
}

}  // namespace

EMSCRIPTEN_BINDINGS(spraycool) {
  using namespace emscripten;
  // The fluids shipped with the program, as every front-end knows them at
  // its start; a page has no user folder.
  LoadShippedFluids();
  function("fluids", +[] { return Guarded(Fluids); });
  function("loadFluid", +[](const std::string& text, const std::string& fileName) {
    return Guarded([&] { return LoadFluid(text, fileName); });
  });
  function("inputs", +[] { return Guarded(Inputs); });
  function("constants", +[] { return Guarded(Constants); });
  function("numericFieldValue", +[](const std::string& name, const std::string& text) {
    return Guarded([&] { return NumericFieldValue(name, text); });
  });
  function("steppedText", +[](const std::string& name, const std::string& text, int direction) {
    return Guarded([&] { return SteppedText(name, text, direction); });
  });
  function("fieldTakesTyped", +[](const std::string& typed, const std::string& decimalSeparator) {
    return Guarded([&] { return FieldTakesTyped(typed, decimalSeparator); });
  });
  function("correctedText", +[](const std::string& name, const std::string& text) {
    return Guarded([&] { return CorrectedText(name, text); });
  });
  function("evaluate", +[](const val& texts, const val& settings) { return Guarded([&] { return Evaluate(texts, settings); }); });
  function("properties", +[](const std::string& fluid, const std::string& temperature) {
    return Guarded([&] { return Properties(fluid, temperature); });
  });
  function("sweep", +[](const val& texts, const std::string& format, const std::string& separator) {
    return Guarded([&] { return SweepText(texts, format, separator); });
  });
  function("design", +[](const val& settings, const std::string& format) {
    return Guarded([&] { return Design(settings, format); });
  });
  function("columns", +[] { return Guarded(Columns); });
  function("requirementFields", +[] { return Guarded(RequirementFields); });
  function("tableColumns", +[] { return Guarded(TableColumns); });
  function("designTabSearch", +[](const val& request) {
    return Guarded([&] { return DesignTabSearch(request, val::undefined()); });
  });
  function("designTabMergedSearch", +[](const val& request, const val& parts) {
    return Guarded([&] { return DesignTabSearch(request, parts); });
  });
  function("designTabPartCount", +[](const val& request, size_t workers) {
    return Guarded([&] { return DesignTabPartCountOf(request, workers); });
  });
  function("designTabSearchPart", +[](const val& request, size_t part, size_t parts) {
    return Guarded([&] { return DesignTabSearchPartOf(request, part, parts); });
  });
  function("designTabCsv", +[] { return Guarded(DesignTabCsv); });
  function("studyText", +[](const std::string& text, bool open) { return Guarded([&] { return StudyText(text, open); }); });
  function("studyControls", +[](const std::string& text) { return Guarded([&] { return StudyControls(text); }); });
  function("studyProgram", +[] { return Guarded(StudyProgram); });
  function("utcTimeText", +[] { return Guarded(UtcTimeText); });
  function("designTabFailed", &DesignTabFailed);
  function("fieldsOf", &FieldsOfCombination);
  function("formatFixed", +[](double value, int decimals, const std::string& separator) {
    return Guarded([&] { return FormatFixedText(value, decimals, separator); });
  });
  class_<Session>("Session")
      .constructor<>()
      .function("apply", +[](Session& s, const val& fields, const val& settings) {
        return Guarded([&] { return s.Apply(fields, settings); });
      })
      .function("report", +[](const Session& s, const std::string& form, const val& settings) {
        return Guarded([&] { return s.Report(form, settings); });
      });
}
