#include "report/Requests.h"

#include <cctype>
#include <cmath>
#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include "data/KnownFluids.h"
#include "model/DesignSearchPartBytes.h"
#include "model/SaturatedCell.h"
#include "model/QuotedText.h"
#include "model/SprayRun.h"
#include "report/DesignSettings.h"
#include "report/DesignTabTexts.h"
#include "report/RowColumns.h"

namespace {

// The name of the CSV column that holds a numeric input.
std::string_view InputColumnName(int32_t SweepCombination::*member) {
  for (const RowColumn& column : RowColumns())
    if (column.Kind == ColumnKind::Input && column.Input == member) return column.Name;
  throw std::logic_error("an input without a column");
}

const NumericRequestInput* NumericInputOf(RequestInput input) {
  for (const NumericRequestInput& numeric : NumericRequestInputs)
    if (numeric.Input == input) return &numeric;
  return nullptr;
}

// The input's value, which must be the only one.
int32_t OnlyValue(RequestInput input, const SweepAxis& values) {
  if (values.Size() != 1)
    throw RequestError(input, "takes one value here, not " + std::to_string(values.Size()) + "; sweep() takes several");
  return values.Front();
}

// A parser of the design settings' texts, its SweepValueError as a refusal of `input`.
template <typename Parse>
auto Setting(RequestInput input, std::string_view text, Parse parse) {
  try {
    return parse(text);
  } catch (const SweepValueError& error) {
    throw RequestError(input, error.what());
  }
}

}  // namespace

std::string_view RequestInputKeyword(RequestInput input) {
  switch (input) {
    case RequestInput::Fluid:
      return ColumnOf(ColumnKind::Fluid).Name;
    case RequestInput::Temperature:
      return InputColumnName(&SweepCombination::TemperatureCelsius);
    case RequestInput::Diameter:
      return InputColumnName(&SweepCombination::DiameterMicrons);
    case RequestInput::PressureDrop:
      return InputColumnName(&SweepCombination::PressureDropBar);
    case RequestInput::Distance:
      return InputColumnName(&SweepCombination::DistanceMillimetres);
    case RequestInput::HeatFlux:
      return "heat_flux_W_per_cm2";
    case RequestInput::MaxSuperheat:
      return "max_superheat_C";
    case RequestInput::MaxWallTemperature:
      return "max_wall_temperature_C";
    case RequestInput::SafetyFactor:
      return "safety_factor";
    case RequestInput::RankBy:
      return "rank_by";
    case RequestInput::Top:
      return "top";
    case RequestInput::Form:
      return "form";
    case RequestInput::Format:
      return "format";
    case RequestInput::Inputs:
      return "the inputs";
  }
  throw std::logic_error("an input without a keyword");
}

namespace {

std::string Composed(const std::optional<RequestInput>& input, const std::optional<RequestInput>& other,
                     const std::string& text, const std::function<std::string(RequestInput)>& nameOf) {
  if (!input) return text;
  std::string out = nameOf(*input);
  if (other) out.append(" and ").append(nameOf(*other));
  return out.append(" ").append(text);
}

std::string KeywordOf(RequestInput input) { return std::string(RequestInputKeyword(input)); }

}  // namespace

RequestError::RequestError(std::optional<RequestInput> input, std::string text, std::optional<RequestInput> other)
    : std::invalid_argument(Composed(input, other, text, KeywordOf)),
      input_(input),
      other_(other),
      text_(std::move(text)) {}

std::string RequestError::Message(const std::function<std::string(RequestInput)>& nameOf) const {
  return Composed(input_, other_, text_, nameOf);
}

std::string NumericRangeText(const NumericFieldRange& range) {
  return std::to_string(range.Minimum) + ".." + std::to_string(range.Maximum);
}

std::string WholeFieldText() {
  std::string out;
  for (const NumericRequestInput& numeric : NumericRequestInputs)
    out.append(out.empty() ? "" : ", ")
        .append(NumericRangeText(numeric.Range))
        .append(" by ")
        .append(std::to_string(numeric.Range.Increment));
  return out;
}

SweepAxis ParseInputValues(RequestInput input, std::string_view text) {
  try {
    if (input == RequestInput::Fluid) return ParseFluids(text);
    if (const NumericRequestInput* numeric = NumericInputOf(input))
      return ParseInputValues(text, numeric->Range, numeric->Unit);
  } catch (const SweepValueError& error) {
    throw RequestError(input, error.what());
  }
  throw std::logic_error("not one of the five inputs");
}

const std::optional<std::string>& InputTexts::Of(RequestInput input) const {
  switch (input) {
    case RequestInput::Fluid:
      return Fluid;
    case RequestInput::Temperature:
      return Temperature;
    case RequestInput::Diameter:
      return Diameter;
    case RequestInput::PressureDrop:
      return PressureDrop;
    case RequestInput::Distance:
      return Distance;
    default:
      throw std::logic_error("not one of the five inputs");
  }
}

std::optional<std::string>& InputTexts::Of(RequestInput input) {
  return const_cast<std::optional<std::string>&>(std::as_const(*this).Of(input));
}

SweepInputs ParseInputTexts(const InputTexts& texts, SweepInputs defaults) {
  if (texts.Fluid) defaults.FluidIndices = ParseInputValues(RequestInput::Fluid, *texts.Fluid);
  for (const NumericRequestInput& numeric : NumericRequestInputs)
    if (const std::optional<std::string>& text = texts.Of(numeric.Input))
      defaults.*numeric.Values = ParseInputValues(numeric.Input, *text);
  return defaults;
}

SweepCombination ParseCombination(const InputTexts& texts) {
  const SweepInputs in = ParseInputTexts(texts);
  SweepCombination c;
  c.FluidIndex = OnlyValue(RequestInput::Fluid, in.FluidIndices);
  c.TemperatureCelsius = OnlyValue(RequestInput::Temperature, in.Temperatures);
  c.DiameterMicrons = OnlyValue(RequestInput::Diameter, in.Diameters);
  c.PressureDropBar = OnlyValue(RequestInput::PressureDrop, in.PressureDrops);
  c.DistanceMillimetres = OnlyValue(RequestInput::Distance, in.Distances);
  return c;
}

void CheckCombinationCount(const SweepInputs& inputs) {
  if (!CombinationCount(inputs)) throw RequestError(RequestInput::Inputs, "give more than 18446744073709551615 combinations");
}

Evaluation Evaluate(const SweepCombination& combination) {
  Evaluation e;
  ModelStartUp(e.State);
  EvaluateCombination(e.State, combination, e.Row);
  return e;
}

ReportForm ParseReportForm(std::string_view text) {
  if (text == "file") return ReportForm::File;
  if (text == "memo") return ReportForm::Memo;
  throw RequestError(RequestInput::Form, QuotedText(text) + " is neither file nor memo");
}

std::string EvaluationReport(const Evaluation& evaluation, const RegionalSettings& settings, ReportForm form) {
  if (!evaluation.Okay()) throw RequestError(std::nullopt, std::string(ConditionStatusText(evaluation.Row.Status)));
  return ReportText(evaluation.State, settings, form);
}

namespace {

const std::pair<std::string_view, SweepFormat> SweepFormatWords[] = {
    {"csv", SweepFormat::Csv}, {"jsonl", SweepFormat::JsonLines}, {"table", SweepFormat::Table}};

std::optional<SweepFormat> SweepFormatNamed(std::string_view text) {
  for (const auto& [word, format] : SweepFormatWords)
    if (text == word) return format;
  return std::nullopt;
}

// "csv, jsonl, table"
std::string SweepFormatList() {
  std::string out;
  for (const auto& [word, format] : SweepFormatWords) out.append(out.empty() ? "" : ", ").append(word);
  return out;
}

}  // namespace

std::optional<SweepFormat> ParseOutputFormat(std::string_view text) {
  if (text == "report") return std::nullopt;
  if (const std::optional<SweepFormat> format = SweepFormatNamed(text)) return format;
  throw RequestError(RequestInput::Format, QuotedText(text) + " is none of report, " + SweepFormatList());
}

SweepFormat ParseSweepFormat(std::string_view text) {
  if (const std::optional<SweepFormat> format = SweepFormatNamed(text)) return *format;
  throw RequestError(RequestInput::Format, QuotedText(text) + " is none of " + SweepFormatList());
}

CellPropertiesResult CellProperties(std::string_view fluid, std::string_view temperature) {
  CellPropertiesResult out;
  out.FluidIndex = OnlyValue(RequestInput::Fluid, ParseInputValues(RequestInput::Fluid, fluid));
  out.TemperatureCelsius =
      OnlyValue(RequestInput::Temperature, ParseInputValues(RequestInput::Temperature, temperature));
  const SaturatedCell cell = SaturatedCellAt(out.FluidIndex, out.TemperatureCelsius);
  out.Status = cell.Status;
  out.InTables = cell.Status != StatusTemperatureRange;
  if (!out.InTables) return out;
  const SaturatedProperties& p = cell.Properties;
  for (const PropertyColumn& column : PropertyColumns()) {
    if (cell.IsKnown(column.Member))
      out.Values.emplace_back(static_cast<double>(p.*column.Member * column.Factor));
    else
      out.Values.emplace_back();
  }
  return out;
}

void CheckOneWallLimit(bool superheatGiven, bool wallTemperatureGiven) {
  if (superheatGiven && wallTemperatureGiven)
    throw RequestError(RequestInput::MaxSuperheat, "exclude each other; give one", RequestInput::MaxWallTemperature);
}

double ParseRequirementNumber(RequestInput input, std::string_view text) {
  switch (input) {
    case RequestInput::HeatFlux:
      return Setting(input, text, ParseHeatFluxSetting);
    case RequestInput::MaxSuperheat:
      return Setting(input, text, ParseMaxSuperheatSetting);
    case RequestInput::MaxWallTemperature:
      return Setting(input, text, ParseMaxWallTemperatureSetting);
    case RequestInput::SafetyFactor:
      return Setting(input, text, ParseSafetyFactorSetting);
    default:
      throw std::logic_error("not a requirement's number");
  }
}

DesignRank ParseRank(std::string_view text) { return Setting(RequestInput::RankBy, text, ParseRankSetting); }

uint64_t ParseTop(std::string_view text) { return Setting(RequestInput::Top, text, ParseTopSetting); }

DesignRequest ParseDesignRequest(const DesignTexts& texts) {
  DesignRequest r;
  r.Space = ParseInputTexts(texts.Space, WholeSearchSpace());
  r.Requirement.HeatFlux = ParseRequirementNumber(RequestInput::HeatFlux, texts.HeatFlux);
  CheckOneWallLimit(texts.MaxSuperheat.has_value(), texts.MaxWallTemperature.has_value());
  if (texts.MaxWallTemperature) {
    r.Requirement.Limit = WallLimit::MaxTemperature;
    r.Requirement.LimitValue = ParseRequirementNumber(RequestInput::MaxWallTemperature, *texts.MaxWallTemperature);
  } else if (texts.MaxSuperheat) {
    r.Requirement.LimitValue = ParseRequirementNumber(RequestInput::MaxSuperheat, *texts.MaxSuperheat);
  }
  if (texts.SafetyFactor)
    r.Requirement.SafetyFactor = ParseRequirementNumber(RequestInput::SafetyFactor, *texts.SafetyFactor);
  if (texts.RankBy) r.Options.RankBy = ParseRank(*texts.RankBy);
  if (texts.Top) r.Options.Top = ParseTop(*texts.Top);
  r.Options.ParetoOnly = texts.ParetoOnly;
  CheckCombinationCount(r.Space);
  return r;
}

uint64_t DesignCombinationCount(const InputTexts& space) {
  const SweepInputs in = ParseInputTexts(space, WholeSearchSpace());
  CheckCombinationCount(in);
  return *CombinationCount(in);
}

std::string SentenceText(std::string_view text) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  std::string s(text);
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

std::optional<std::string> DesignTabStepsProblem(const DesignTabSteps& steps) {
  for (const DesignTabStepSetting& setting : DesignTabStepSettings) {
    const double step = steps.*setting.Step;
    if (step >= setting.Range.Minimum && step <= setting.Range.Maximum && step == std::floor(step)) continue;
    std::string text = "The ";
    text.append(setting.Name).append(" must be a whole number from ").append(std::to_string(setting.Range.Minimum));
    text.append(" to ").append(std::to_string(setting.Range.Maximum)).append(" ").append(setting.Unit).append(".");
    return text;
  }
  return std::nullopt;
}

namespace {

// A field's values from its minimum by `step` up to its maximum.
SweepAxis FieldBySteps(const NumericFieldRange& field, double step) {
  const auto by = static_cast<int32_t>(step);
  return SweepAxis::FromSegments({{field.Minimum, by, static_cast<uint64_t>((field.Maximum - field.Minimum) / by + 1)}});
}

}  // namespace

SweepInputs DesignTabSpace(const std::vector<int32_t>& fluids, int lowest, int highest, const DesignTabSteps& steps) {
  if (const std::optional<std::string> problem = DesignTabStepsProblem(steps)) throw std::invalid_argument(*problem);
  SweepInputs space;
  space.FluidIndices = SweepAxis();
  for (const int32_t f : fluids) space.FluidIndices.Append(f);
  space.Temperatures = SweepAxis();
  for (const int32_t t : FieldBySteps(TemperatureField, steps.Temperature))
    if (t >= lowest && t <= highest) space.Temperatures.Append(t);
  space.Diameters = FieldBySteps(DiameterField, steps.Diameter);
  space.PressureDrops = FieldBySteps(PressureDropField, steps.PressureDrop);
  space.Distances = FieldBySteps(DistanceField, steps.Distance);
  return space;
}

DesignTabOutcome RunDesignTabSearch(const DesignRequirement& requirement, const std::vector<int32_t>& fluids,
                                    int lowest, int highest, DesignSearchOptions options,
                                    std::string_view decimalSeparator, const DesignSearchFunction& search,
                                    const DesignTabSteps& steps) {
  DesignTabOutcome out;
  const auto cancelled = [&] { return options.Cancel != nullptr && options.Cancel->load(); };
  try {
    if (const std::optional<std::string> stepProblem = DesignTabStepsProblem(steps)) {
      out.State = DesignTabState::Problem;
      out.Summary = DesignTabCannotSearchText;
      out.Explanation = *stepProblem;
      out.NothingShown = out.Explanation;
      return out;
    }
    const SweepInputs space = DesignTabSpace(fluids, lowest, highest, steps);
    if (const std::optional<DesignProblem> problem = FindDesignProblem(requirement, space)) {
      out.State = DesignTabState::Problem;
      out.Summary = DesignTabCannotSearchText;
      out.Explanation = DesignTabProblemText(*problem, lowest, highest, decimalSeparator,
                                             static_cast<int>(steps.Temperature));
      out.NothingShown = out.Explanation;
      return out;
    }
    out.Result = search(space, requirement, options);
    if (out.Result.Counts.Meeting == 0) {
      out.State = DesignTabState::Nothing;
      out.Summary = DesignTabNothingMeetsLine;
      out.Explanation = DesignTabNothingMeetsText(out.Result, decimalSeparator);
      out.NothingShown = DesignTabNothingMeetsLine;
      return out;
    }
    out.Rows.reserve(out.Result.Ranked.size());
    for (size_t place = 0; place < out.Result.Ranked.size() && !cancelled(); ++place)
      out.Rows.push_back(RankedRow(out.Result, place));
    out.State = DesignTabState::Rows;
    out.Summary = DesignTabSummaryText(out.Result, decimalSeparator);
    out.NothingShown = DesignTabSelectDesignText;
    out.RequirementText = DesignTabRequirementText(requirement, decimalSeparator);
    return out;
  } catch (const std::invalid_argument& e) {  // the inputs' problem (SweepValueError among them)
    out = DesignTabOutcome{};
    out.State = DesignTabState::Problem;
    out.Summary = DesignTabCannotSearchText;
    out.Explanation = SentenceText(e.what());
    out.NothingShown = out.Explanation;
    return out;
  } catch (const std::bad_alloc&) {
    out.Fault = DesignTabNoMemoryText;
  } catch (const std::exception& e) {
    out.Fault = e.what();
  } catch (...) {
    out.Fault = "The design search failed";
  }
  return DesignTabFailure(out.Fault);
}

size_t DesignTabPartCount(const std::vector<int32_t>& fluids, int lowest, int highest, const DesignTabSteps& steps,
                          size_t workers) {
  if (DesignTabStepsProblem(steps)) return 1;
  const std::optional<uint64_t> count = CombinationCount(DesignTabSpace(fluids, lowest, highest, steps));
  if (!count) return 1;
  return static_cast<size_t>(std::clamp<uint64_t>(*count / DesignTabPartCombinations, 1, std::max<size_t>(workers, 1)));
}

std::string DesignTabSearchPart(const DesignRequirement& requirement, const std::vector<int32_t>& fluids, int lowest,
                                int highest, const DesignSearchOptions& options, const DesignTabSteps& steps,
                                size_t part, size_t parts) {
  return DesignSearchPartBytes(
      SearchDesignsPart(DesignTabSpace(fluids, lowest, highest, steps), requirement, options, part, parts));
}

DesignSearchFunction MergedDesignTabSearch(std::vector<std::string> partBytes) {
  return [bytes = std::move(partBytes)](const SweepInputs& space, const DesignRequirement& requirement,
                                        const DesignSearchOptions& options) {
    std::vector<DesignSearchPart> parts;
    parts.reserve(bytes.size());
    // A part that does not read is a fault of its way here, not the inputs' problem.
    for (const std::string& b : bytes) try {
        parts.push_back(ReadDesignSearchPart(b));
      } catch (const std::invalid_argument& e) {
        throw std::runtime_error(e.what());
      }
    return MergeDesignSearchParts(space, requirement, options, std::move(parts));
  };
}

DesignTabOutcome DesignTabFailure(std::string_view fault) {
  DesignTabOutcome out;
  out.State = DesignTabState::Failed;
  out.Fault = fault;
  out.Summary = DesignTabFailedText;
  out.Explanation = SentenceText(fault);
  out.NothingShown = DesignTabFailedText;
  return out;
}
