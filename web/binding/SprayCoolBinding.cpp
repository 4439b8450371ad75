// The core for a browser page and for Node: the model run with its report,
// the properties of a cell, sweeps and the design search, with every range,
// start value, column and message taken from the core. Values come in as the
// command line's or the window's texts, so that the core's parsers check them
// and their messages read as spray-eval's or the window's. A refused input
// throws a JavaScript Error with the core's message.
#include <emscripten/bind.h>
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

#include "data/ConditionStatus.h"
#include "data/FluidFile.h"
#include "data/FluidPropertyTables.h"
#include "data/KnownFluids.h"
#include "model/CheckedReal.h"
#include "model/DesignGridCache.h"
#include "model/DesignRequirement.h"
#include "model/DesignSearch.h"
#include "model/FieldTexts.h"
#include "model/FieldUnits.h"
#include "model/InputRanges.h"
#include "model/ReportUnits.h"
#include "model/SprayRun.h"
#include "model/SprayState.h"
#include "model/Sweep.h"
#include "model/WholeNumber.h"
#include "model/WindowOperations.h"
#include "report/DesignRows.h"
#include "report/DesignSettings.h"
#include "report/DesignTabColumns.h"
#include "report/DesignTabTexts.h"
#include "report/FormatFixed.h"
#include "report/RegionalSettings.h"
#include "report/ReportLines.h"
#include "report/ResultsFile.h"
#include "report/RowColumns.h"
#include "report/SweepRows.h"

using emscripten::val;

namespace {

// A refused input or request of the binding's own.
class BindingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowError(const std::string& message) { throw BindingError(message); }

// Runs `work`, turning the core's exceptions into JavaScript errors with
// their text, once the C++ frames have been left.
template <typename Work>
auto Guarded(Work work) -> decltype(work()) {
  std::string message;
  try {
    return work();
  } catch (const std::bad_alloc&) {
    message = "Not enough memory";
  } catch (const std::exception& e) {
    message = e.what();
  }
  val::global("Error").new_(val(message)).throw_();
}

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

std::string Text(const val& v, const char* key, const std::string& otherwise = {}) {
  const val x = v[key];
  if (x.isUndefined() || x.isNull()) return otherwise;
  if (x.isString()) return x.as<std::string>();
  return x.call<std::string>("toString");
}

bool Has(const val& v, const char* key) { return !v.isUndefined() && !v.isNull() && !v[key].isUndefined() && !v[key].isNull(); }

val Array(const std::vector<double>& values) {
  val out = val::array();
  for (size_t i = 0; i < values.size(); ++i) out.set(i, values[i]);
  return out;
}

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
  const char* name;  // as spray-eval's CSV column and Python's keyword
  NumericFieldRange range;
  std::string_view unit;  // as spray-eval's messages name it
};

// The numeric inputs in the sweep's order, named by the core's columns.
std::vector<NumericInput> NumericInputs() {
  const NumericFieldRange ranges[] = {TemperatureField, DiameterField, PressureDropField, DistanceField};
  const std::string_view units[] = {TemperatureUnit, DiameterUnit, PressureDropUnit, DistanceUnit};
  std::vector<NumericInput> inputs;
  static const std::vector<std::string> names = [] {
    std::vector<std::string> keys;
    for (size_t c = 0; c < InputColumns().size(); ++c) keys.push_back(Key(c));
    return keys;
  }();
  for (size_t c = 0; c < names.size(); ++c) inputs.push_back({names[c].c_str(), ranges[c], units[c]});
  return inputs;
}

const NumericInput& InputNamed(const std::string& name) {
  static const std::vector<NumericInput> inputs = NumericInputs();
  for (const NumericInput& input : inputs)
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
    field.set("name", std::string(input.name));
    field.set("minimum", input.range.Minimum);
    field.set("maximum", input.range.Maximum);
    field.set("increment", input.range.Increment);
    field.set("start", input.range.Start);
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
  bool statusShown = false, plotted = false, filled = false;
  void ClearChartSeries() override {}
  void ClearReportBox() override {}
  void ShowConditionStatus(ConditionStatus shown) override {
    status = shown;
    statusShown = true;
  }
  void PlotBoilingCurve(const SprayState&) override { plotted = true; }
  void FillDetailsReport(const SprayState&) override { filled = true; }
  void EnablePrintGraph() override {}
};

std::string StatusName(ConditionStatus status) { return std::string(ConditionStatusWord(status)); }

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
      ApplyInputs(state_, f, window);
    } catch (const FloatingPointFault& fault) {
      out.set("fault", std::string(fault.what()));
    }
    out.set("statusShown", window.statusShown);
    out.set("status", StatusName(window.status));
    out.set("statusText", std::string(ConditionStatusText(window.status)));
    out.set("accepted", window.plotted);
    out.set("footText", state_.ChartFootText);
    if (window.plotted) {
      val chart = val::object();
      chart.set("superheat", Array(state_.CurveSuperheat));
      chart.set("nucleateFlux", Array(state_.CurveNucleateFlux));
      chart.set("chf", Array(state_.CurveChf));
      chart.set("goalX", Array(state_.GoalX));
      chart.set("goalY", Array(state_.GoalY));
      out.set("chart", chart);
    }
    if (window.filled) out.set("memo", ReportText(state_, SettingsFrom(settings), ReportForm::Memo));
    return out;
  }

  // The report of the state as it is now, in either form: the file form is
  // what an append adds to the results file.
  std::string Report(const std::string& form, const val& settings) const {
    return ReportText(state_, SettingsFrom(settings), form == "file" ? ReportForm::File : ReportForm::Memo);
  }

 private:
  SprayState state_;
};

// ---------------------------------------------------------------------------
// The command line's and Python's functions, on its texts.

SweepAxis ParseNumeric(const NumericInput& input, const std::string& text) {
  try {
    return ParseInputValues(text, input.range, input.unit);
  } catch (const SweepValueError& error) {
    ThrowError(std::string(input.name) + " " + error.what());
  }
}

SweepAxis ParseFluidText(const std::string& text) {
  try {
    return ParseFluids(text);
  } catch (const SweepValueError& error) {
    ThrowError(std::string("fluid ") + error.what());
  }
}

// The five inputs from an object of texts named as the CSV columns ("fluid",
// "temperature_C", ...); one not given keeps `start`'s.
SweepInputs ParseInputs(const val& v, SweepInputs in) {
  if (Has(v, "fluid")) in.FluidIndices = ParseFluidText(Text(v, "fluid"));
  SweepAxis* axes[] = {&in.Temperatures, &in.Diameters, &in.PressureDrops, &in.Distances};
  size_t c = 0;
  for (const NumericInput& input : NumericInputs()) {
    if (Has(v, input.name)) *axes[c] = ParseNumeric(input, Text(v, input.name));
    ++c;
  }
  return in;
}

int32_t OnlyValue(const char* name, const SweepAxis& values) {
  if (values.Size() != 1)
    ThrowError(std::string(name) + " takes one value here, not " + std::to_string(values.Size()) + "; sweep() takes several");
  return values.Front();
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
  const SweepInputs in = ParseInputs(texts, SweepInputs{});
  SweepCombination c;
  c.FluidIndex = OnlyValue("fluid", in.FluidIndices);
  c.TemperatureCelsius = OnlyValue(NumericInputs()[0].name, in.Temperatures);
  c.DiameterMicrons = OnlyValue(NumericInputs()[1].name, in.Diameters);
  c.PressureDropBar = OnlyValue(NumericInputs()[2].name, in.PressureDrops);
  c.DistanceMillimetres = OnlyValue(NumericInputs()[3].name, in.Distances);
  SprayState state;
  ModelStartUp(state);
  SweepRow row;
  EvaluateCombination(state, c, row);
  if (row.Status == StatusFault) ThrowError(row.FaultText);
  val out = RowObject(row);
  out.set("status_text", std::string(ConditionStatusText(row.Status)));
  if (row.Status == StatusOkay) {
    const RegionalSettings s = SettingsFrom(settings);
    out.set("report_memo", ReportText(state, s, ReportForm::Memo));
    out.set("report_file", ReportText(state, s, ReportForm::File));
  }
  return out;
}

// The status and the eleven saturated properties of the cell the model
// selects for a temperature, in the report's units.
val Properties(const std::string& fluid, const std::string& temperature) {
  const int32_t fluidIndex = OnlyValue("fluid", ParseFluidText(fluid));
  const int32_t celsius = OnlyValue(NumericInputs()[0].name, ParseNumeric(NumericInputs()[0], temperature));
  const int32_t row = TempRowOf(celsius);
  val out = val::object();
  out.set("fluid", std::string(TrimmedFluidShortName(fluidIndex)));
  out.set("temperature_C", celsius);
  if (!IsTableCell(fluidIndex, row)) {
    out.set("status", std::string(ConditionStatusWord(StatusTemperatureRange)));
    return out;
  }
  out.set("status", std::string(ConditionStatusWord(LookupStatus(fluidIndex, row))));
  const SaturatedProperties p = SelectProperties(fluidIndex, row);
  for (const PropertyColumn& column : PropertyColumns()) {
    if (IsPropertyKnown(fluidIndex, row, column.Member))
      out.set(std::string(column.Name), static_cast<double>(p.*column.Member * column.Factor));
    else
      out.set(std::string(column.Name), val::null());  // not in the fluid's file
  }
  return out;
}

SweepFormat FormatNamed(const std::string& name) {
  if (name == "csv") return SweepFormat::Csv;
  if (name == "jsonl") return SweepFormat::JsonLines;
  if (name == "table") return SweepFormat::Table;
  ThrowError("format " + name + " is none of csv, jsonl, table");
}

// Every combination, in spray-eval's order and double precision, as the text
// of `spray-eval --format` (csv, jsonl or table).
std::string SweepText(const val& texts, const std::string& format, const std::string& decimalSeparator) {
  const SweepFormat f = FormatNamed(format);
  const SweepInputs inputs = ParseInputs(texts, SweepInputs{});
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

template <typename Parse>
auto DesignSetting(const char* name, const std::string& text, Parse parse) {
  try {
    return parse(text);
  } catch (const SweepValueError& error) {
    ThrowError(std::string(name) + " " + error.what());
  }
}

// The design search as spray-eval --design runs it, settings as its texts
// (heat_flux_W_per_cm2, max_superheat_C or max_wall_temperature_C,
// safety_factor, rank_by, top, pareto_only, and the inputs; one not given
// spans its whole field). Returns the rows as the text of `format`, the
// requirement, the counts and the summary or the reason nothing meets.
val Design(const val& settings, const std::string& format) {
  const SweepFormat f = FormatNamed(format);
  const SweepInputs space = ParseInputs(settings, WholeSearchSpace());
  DesignRequirement requirement;
  requirement.HeatFlux = DesignSetting("heat_flux_W_per_cm2", Text(settings, "heat_flux_W_per_cm2"), ParseHeatFluxSetting);
  const bool superheat = Has(settings, "max_superheat_C"), wall = Has(settings, "max_wall_temperature_C");
  if (superheat && wall) ThrowError("max_superheat_C and max_wall_temperature_C exclude each other; give one");
  if (wall) {
    requirement.Limit = WallLimit::MaxTemperature;
    requirement.LimitValue = DesignSetting("max_wall_temperature_C", Text(settings, "max_wall_temperature_C"),
                                           ParseMaxWallTemperatureSetting);
  } else if (superheat) {
    requirement.LimitValue = DesignSetting("max_superheat_C", Text(settings, "max_superheat_C"), ParseMaxSuperheatSetting);
  }
  if (Has(settings, "safety_factor"))
    requirement.SafetyFactor = DesignSetting("safety_factor", Text(settings, "safety_factor"), ParseSafetyFactorSetting);
  if (const std::string problem = RequirementProblem(requirement); !problem.empty()) ThrowError(problem);
  DesignSearchOptions options;
  if (Has(settings, "rank_by")) options.RankBy = DesignSetting("rank_by", Text(settings, "rank_by"), ParseRankSetting);
  if (Has(settings, "top")) options.Top = DesignSetting("top", Text(settings, "top"), ParseTopSetting);
  options.ParetoOnly = Has(settings, "pareto_only") && settings["pareto_only"].as<bool>();
  options.Threads = 1;
  if (!CombinationCount(space)) ThrowError("the inputs give more than 18446744073709551615 combinations");
  const DesignSearchResult result = SearchDesigns(space, requirement, options);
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

// A search that failed: the tab's words and the failure's text.
val DesignTabFailed(const std::string& explanation) {
  val out = val::object();
  out.set("state", std::string("failed"));
  out.set("summary", std::string(DesignTabFailedText));
  out.set("explanation", explanation);
  out.set("nothingShown", std::string(DesignTabFailedText));
  return out;
}

DesignRequirement RequirementFrom(const val& request) {
  DesignRequirement r;
  r.HeatFlux = request["heatFlux"].as<double>();
  r.Limit = Text(request, "wallLimit") == "temperature" ? WallLimit::MaxTemperature : WallLimit::MaxSuperheat;
  r.LimitValue = request["limitValue"].as<double>();
  r.SafetyFactor = request["safetyFactor"].as<double>();
  return r;
}

// The Design tab's search space: the ticked fluids and the table
// temperatures from the lowest to the highest.
SweepInputs TabSpace(const val& request) {
  SweepInputs space = WholeSearchSpace();
  space.FluidIndices = SweepAxis();
  const val fluids = request["fluids"];
  for (size_t i = 0; i < fluids["length"].as<size_t>(); ++i) space.FluidIndices.Append(fluids[i].as<int32_t>());
  const int lowest = request["lowest"].as<int>(), highest = request["highest"].as<int>();
  SweepAxis temperatures;
  for (const int32_t t : WholeSearchSpace().Temperatures)
    if (t >= lowest && t <= highest) temperatures.Append(t);
  space.Temperatures = std::move(temperatures);
  return space;
}

val DesignRowObject(const DesignRow& row, const DesignRequirement& requirement) {
  val out = val::object();
  val cells = val::object();
  for (const DesignTabColumn& c : DesignTabColumns()) {
    const std::string key(c.Column->Name);
    if (c.Column->Kind == ColumnKind::Fluid)
      cells.set(key, std::string(TrimmedFluidShortName(row.Row.Inputs.FluidIndex)));
    else if (c.Column->Kind == ColumnKind::Pareto)
      cells.set(key, row.Pareto);
    else
      cells.set(key, DesignTabValue(c, row));
  }
  out.set("cells", cells);
  val inputs = val::object();
  inputs.set("fluidIndex", row.Row.Inputs.FluidIndex);
  for (const RowColumn* column : InputColumns()) inputs.set(std::string(column->Name), row.Row.Inputs.*column->Input);
  out.set("inputs", inputs);
  out.set("rank", static_cast<double>(row.Rank));
  out.set("curveSuperheat", Array(row.Row.CurveSuperheat, static_cast<size_t>(row.Row.CurvePoints)));
  out.set("curveFlux", Array(row.Row.CurveFlux, static_cast<size_t>(row.Row.CurvePoints)));
  out.set("chf", static_cast<double>(row.Row.CriticalHeatFlux));
  out.set("allowedSuperheat", AllowedSuperheat(requirement, row.Row.Inputs.TemperatureCelsius));
  return out;
}

// The ranked rows of the Design tab's last search, for "Save Table As…".
std::vector<DesignRow>& LastTabRows() {
  static std::vector<DesignRow> rows;
  return rows;
}

// The last search's rows as "Save Table As…" writes them: spray-eval
// --design --format csv's columns.
std::string DesignTabCsv() {
  std::string csv = DesignHeader(SweepFormat::Csv);
  for (const DesignRow& row : LastTabRows()) AppendDesignRow(csv, row, SweepFormat::Csv);
  return csv;
}

// One search of the Design tab, as the window runs it on each change: the
// problem that stops it, or the best rows and the summary, or why nothing
// meets.
val DesignTabSearch(const val& request) {
  LastTabRows().clear();
  const std::string separator = Has(request, "decimalSeparator") ? Text(request, "decimalSeparator") : ".";
  val out = val::object();
  try {
    const DesignRequirement requirement = RequirementFrom(request);
    const SweepInputs space = TabSpace(request);
    if (const std::optional<DesignProblem> problem = FindDesignProblem(requirement, space)) {
      out.set("state", std::string("problem"));
      out.set("summary", std::string(DesignTabCannotSearchText));
      out.set("explanation",
              DesignTabProblemText(*problem, request["lowest"].as<int>(), request["highest"].as<int>(), separator));
      out.set("nothingShown", out["explanation"]);
      return out;
    }
    DesignSearchOptions options;
    options.Top = DesignTabTableRows;
    options.Threads = 1;
    // What the whole field's searches compute before the requirement, kept
    // as the window keeps it (one thread: a page has no others).
    const std::shared_ptr<const DesignGridCache> field = KeptWholeDesignGridCache(1);
    options.GridCache = field.get();
    const DesignSearchResult result = SearchDesigns(space, requirement, options);
    if (result.Counts.Meeting == 0) {
      out.set("state", std::string("nothing"));
      out.set("summary", std::string(DesignTabNothingMeetsLine));
      out.set("explanation", DesignTabNothingMeetsText(result, separator));
      out.set("nothingShown", std::string(DesignTabNothingMeetsLine));
      return out;
    }
    val rows = val::array();
    std::vector<DesignRow>& kept = LastTabRows();
    for (size_t place = 0; place < result.Ranked.size(); ++place) {
      kept.push_back(RankedRow(result, place));
      rows.set(place, DesignRowObject(kept.back(), requirement));
    }
    out.set("state", std::string("rows"));
    out.set("summary", DesignTabSummaryText(result, separator));
    out.set("nothingShown", std::string(DesignTabSelectDesignText));
    out.set("rows", rows);
    out.set("requirementText", DesignTabRequirementText(requirement, separator));
    return out;
  } catch (const std::invalid_argument& e) {
    std::string s = e.what();
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    out.set("state", std::string("problem"));
    out.set("summary", std::string(DesignTabCannotSearchText));
    out.set("explanation", s);
    out.set("nothingShown", s);
  } catch (const std::bad_alloc&) {
    return DesignTabFailed(std::string(DesignTabNoMemoryText));
  } catch (const std::exception& e) {
    return DesignTabFailed(e.what());
  }
  return out;
}

// The CHF margin of a design's fluid, temperature and distance over every
// nozzle diameter and pressure drop of the field, and whether each meets
// the requirement: the Design tab's map.
val DesignMap(const val& request) {
  return Guarded([&] {
    const DesignRequirement requirement = RequirementFrom(request);
    SweepInputs space = WholeSearchSpace();
    space.FluidIndices = {request["fluidIndex"].as<int32_t>()};
    space.Temperatures = {request["temperature"].as<int32_t>()};
    space.Distances = {request["distance"].as<int32_t>()};
    std::vector<double> diameters, drops;
    for (const int32_t d : space.Diameters) diameters.push_back(d);
    for (const int32_t p : space.PressureDrops) drops.push_back(p);
    std::vector<double> margins(diameters.size() * drops.size(), std::nan(""));
    std::vector<double> meets(margins.size(), 0);
    EvaluateDesigns(space, requirement, [&](uint64_t index, const DesignRow& row) {
      // Sweep order: the diameter slower than the pressure drop.
      const size_t i = static_cast<size_t>(index);
      const double margin = row.Design.ChfMargin;
      if (row.Row.Status != StatusOkay || !std::isfinite(margin) || margin <= 0) return;
      margins[i] = margin;
      meets[i] = row.Design.Meets() ? 1 : 0;
    });
    val out = val::object();
    out.set("diameters", Array(diameters));
    out.set("pressureDrops", Array(drops));
    out.set("margins", Array(margins));
    out.set("meets", Array(meets));
    return out;
  });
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
  function("designTabSearch", +[](const val& request) { return Guarded([&] { return DesignTabSearch(request); }); });
  function("designTabCsv", +[] { return Guarded(DesignTabCsv); });
  function("designTabFailed", &DesignTabFailed);
  function("designMap", &DesignMap);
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
