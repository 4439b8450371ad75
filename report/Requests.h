// What every front-end asks of the core, from its input texts to the run:
// spray-eval's options, the Python module's keywords, the browser page's
// fields and the window's Design tab all come through here, so that each
// input is read, checked and refused once, with one wording. A front-end
// converts its own types to these texts and the results back, and names the
// inputs its own way (an option, a keyword, a control) in the messages.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/DesignSearch.h"
#include "model/FieldUnits.h"
#include "model/InputRanges.h"
#include "model/SprayState.h"
#include "model/Sweep.h"
#include "report/RegionalSettings.h"
#include "report/ReportLines.h"
#include "report/SweepRows.h"

// The inputs a request can name in a refusal.
enum class RequestInput {
  Fluid,
  Temperature,
  Diameter,
  PressureDrop,
  Distance,
  HeatFlux,
  MaxSuperheat,
  MaxWallTemperature,
  SafetyFactor,
  RankBy,
  Top,
  Form,    // the report's form
  Format,  // the rows' text format
  Inputs,  // the five inputs together (their number of combinations)
};

// The name of an input in the Python module and on the page: the keyword,
// which is also the CSV column's name ("temperature_C"), or "the inputs".
std::string_view RequestInputKeyword(RequestInput input);

// An input the core refuses. The core's text reads on after the name of the
// input, or of the two inputs joined by " and " ("max_superheat_C and
// max_wall_temperature_C exclude each other; give one"); what() holds it
// with the keywords. A refusal that concerns no single input (a refused
// condition's report) has none, and its text stands alone.
class RequestError : public std::invalid_argument {
 public:
  RequestError(std::optional<RequestInput> input, std::string text,
               std::optional<RequestInput> other = std::nullopt);
  std::optional<RequestInput> Input() const { return input_; }
  std::optional<RequestInput> Other() const { return other_; }
  const std::string& Text() const { return text_; }
  // The message with the front-end's own names for the inputs.
  std::string Message(const std::function<std::string(RequestInput)>& nameOf) const;

 private:
  std::optional<RequestInput> input_, other_;
  std::string text_;
};

// The range, unit and list of a numeric input (Temperature, Diameter,
// PressureDrop or Distance).
struct NumericRequestInput {
  RequestInput Input;
  NumericFieldRange Range;
  std::string_view Unit;
  SweepAxis SweepInputs::*Values;
  std::string_view Description;  // what the input is, for help texts
};
inline constexpr NumericRequestInput NumericRequestInputs[] = {
    {RequestInput::Temperature, TemperatureField, TemperatureUnit, &SweepInputs::Temperatures, "saturation temperature"},
    {RequestInput::Diameter, DiameterField, DiameterUnit, &SweepInputs::Diameters, "nozzle diameter"},
    {RequestInput::PressureDrop, PressureDropField, PressureDropUnit, &SweepInputs::PressureDrops, "nozzle pressure drop"},
    {RequestInput::Distance, DistanceField, DistanceUnit, &SweepInputs::Distances, "nozzle-to-target distance"},
};

// "-40..130": a numeric input's range.
std::string NumericRangeText(const NumericFieldRange& range);
// The whole field of the numeric inputs by their arrow steps, "-40..130 by
// 10, 200..2000 by 50, 1..15 by 1, 20..50 by 5": what a design search spans.
std::string WholeFieldText();

// The values a text gives one of the five inputs (a list or a range for the
// numbers, names and numbers for the fluid); RequestError for a text it does
// not take.
SweepAxis ParseInputValues(RequestInput input, std::string_view text);

// The five inputs as texts; one not given keeps the call's default.
struct InputTexts {
  std::optional<std::string> Fluid{}, Temperature{}, Diameter{}, PressureDrop{}, Distance{};
  const std::optional<std::string>& Of(RequestInput input) const;
  std::optional<std::string>& Of(RequestInput input);
};

// The inputs the texts give, each not given kept from `defaults` (the start
// values, or the whole search space of a design search).
SweepInputs ParseInputTexts(const InputTexts& texts, SweepInputs defaults = {});

// One combination: every given input must give exactly one value.
SweepCombination ParseCombination(const InputTexts& texts);

// Refuses more than 2^64 - 1 combinations ("the inputs give more than ...").
void CheckCombinationCount(const SweepInputs& inputs);

// One evaluated combination: the model's state after the run, for the
// report, and the row of results drawn from it.
struct Evaluation {
  SprayState State;
  SweepRow Row;
  bool Okay() const { return Row.Status == StatusOkay; }
  bool Faulted() const { return Row.Status == StatusFault; }
};

// Runs one combination as the window runs it. A fault is the row's status,
// with its text; the caller raises it in its own way.
Evaluation Evaluate(const SweepCombination& combination);

// "memo" or "file".
ReportForm ParseReportForm(std::string_view text);
// The report of an accepted evaluation; RequestError with the status panel's
// text for a refused one, which has no report.
std::string EvaluationReport(const Evaluation& evaluation, const RegionalSettings& settings, ReportForm form);

// "csv", "jsonl" or "table".
SweepFormat ParseSweepFormat(std::string_view text);
// As ParseSweepFormat, or "report" (nullopt): spray-eval's --format.
std::optional<SweepFormat> ParseOutputFormat(std::string_view text);

// The saturated properties of the table cell the model selects for a fluid
// and temperature, in the report's units, in the order of PropertyColumns();
// none where the fluid's data do not give one. A cell outside the tables has
// the status "Range" and no values.
struct CellPropertiesResult {
  int32_t FluidIndex = 0;
  int32_t TemperatureCelsius = 0;
  ConditionStatus Status = StatusOkay;
  bool InTables = false;
  std::vector<std::optional<double>> Values;
};
CellPropertiesResult CellProperties(std::string_view fluid, std::string_view temperature);

// A design search's settings as texts; the space's inputs not given span
// the whole field.
struct DesignTexts {
  std::string HeatFlux{};
  std::optional<std::string> MaxSuperheat{}, MaxWallTemperature{}, SafetyFactor{}, RankBy{}, Top{};
  bool ParetoOnly = false;
  InputTexts Space{};
};

// A design search ready to run.
struct DesignRequest {
  SweepInputs Space;
  DesignRequirement Requirement;
  DesignSearchOptions Options;
};

// Refuses a superheat limit and a wall temperature limit given together.
void CheckOneWallLimit(bool superheatGiven, bool wallTemperatureGiven);

// The design setting a text gives (HeatFlux, MaxSuperheat,
// MaxWallTemperature, SafetyFactor as numbers; RankBy; Top); RequestError
// for a text it does not take.
double ParseRequirementNumber(RequestInput input, std::string_view text);
DesignRank ParseRank(std::string_view text);
uint64_t ParseTop(std::string_view text);

// Reads the space, then the requirement and the options, in that order.
DesignRequest ParseDesignRequest(const DesignTexts& texts);

// The combinations the texts give, each not given spanning the whole field.
uint64_t DesignCombinationCount(const InputTexts& space);

// The first sentence-case form of a message: trimmed, its first letter a capital.
std::string SentenceText(std::string_view text);

// The Design tab's steps through the field: the diameter (micrometres), the
// pressure drop (bar), the distance (mm) and the temperature (C). Each axis
// runs from its field's minimum by its step up to the field's maximum; the
// start is the field's arrow step, today's field.
struct DesignTabSteps {
  double Diameter = DiameterField.Increment;
  double PressureDrop = PressureDropField.Increment;
  double Distance = DistanceField.Increment;
  double Temperature = TemperatureField.Increment;
};

// One step setting: its input, its range (a whole number from 1 to its
// field's span; Start is today's step), the unit the tab shows and its member.
struct DesignTabStepSetting {
  RequestInput Input;
  NumericFieldRange Range;
  std::string_view Unit;  // UTF-8, as the tab shows it
  double DesignTabSteps::*Step;
  std::string_view Name;  // "diameter step"
};
inline constexpr DesignTabStepSetting DesignTabStepSettings[] = {
    {RequestInput::Diameter, {1, DiameterField.Maximum - DiameterField.Minimum, 1, DiameterField.Increment},
     "\u00b5m", &DesignTabSteps::Diameter, "diameter step"},
    {RequestInput::PressureDrop,
     {1, PressureDropField.Maximum - PressureDropField.Minimum, 1, PressureDropField.Increment}, "bar",
     &DesignTabSteps::PressureDrop, "pressure drop step"},
    {RequestInput::Distance, {1, DistanceField.Maximum - DistanceField.Minimum, 1, DistanceField.Increment}, "mm",
     &DesignTabSteps::Distance, "distance step"},
    {RequestInput::Temperature,
     {1, TemperatureField.Maximum - TemperatureField.Minimum, 1, TemperatureField.Increment}, "\u00b0C",
     &DesignTabSteps::Temperature, "temperature step"},
};

// The first step outside its range (or not a whole number), as the tab says
// it: "The distance step must be a whole number from 1 to 30 mm."; none when
// every step is one the tab takes.
std::optional<std::string> DesignTabStepsProblem(const DesignTabSteps& steps);

// The Design tab's search: the ticked fluids, the field's temperatures by
// the temperature step from the lowest to the highest of the tab's span, and
// the nozzle axes by their steps, as the window's and the page's tabs offer
// them. std::invalid_argument for steps DesignTabStepsProblem refuses.
SweepInputs DesignTabSpace(const std::vector<int32_t>& fluids, int lowest, int highest,
                           const DesignTabSteps& steps = {});

// What the Design tab shows after one search: a problem that stops it, a
// search that failed, nothing that meets the requirement, or rows.
enum class DesignTabState { Problem, Failed, Nothing, Rows };
struct DesignTabOutcome {
  DesignTabState State = DesignTabState::Problem;
  std::string Summary;       // the line above the table
  std::string Explanation;   // what the box shows in the table's place
  std::string NothingShown;  // what the map and the curves say while they show nothing
  std::string Fault;         // the failure's own text (Failed)
  std::string RequirementText;
  DesignSearchResult Result;
  std::vector<DesignRow> Rows;  // the ranked rows (Rows)
};

using DesignSearchFunction = std::function<DesignSearchResult(const SweepInputs&, const DesignRequirement&,
                                                              const DesignSearchOptions&)>;

// One search of the tab: `options` as the tab runs it (rows kept, threads,
// cancel); `search` is the core's search unless a test stands in.
// A cancelled search gives its outcome with no rows.
// Steps the tab refuses are its problem, worded by DesignTabStepsProblem.
DesignTabOutcome RunDesignTabSearch(const DesignRequirement& requirement, const std::vector<int32_t>& fluids,
                                    int lowest, int highest, DesignSearchOptions options,
                                    std::string_view decimalSeparator,
                                    const DesignSearchFunction& search = SearchDesigns,
                                    const DesignTabSteps& steps = {});

// The tab's search cut into parts for a front-end that searches each part
// apart, the page's workers (which share no memory) each one part: one part
// for a field one worker searches in some milliseconds, else one for each
// DesignTabPartCombinations combinations, up to `workers`. One for a field
// the tab cannot search (RunDesignTabSearch says why).
inline constexpr uint64_t DesignTabPartCombinations = 20'000'000;
size_t DesignTabPartCount(const std::vector<int32_t>& fluids, int lowest, int highest, const DesignTabSteps& steps,
                          size_t workers);

// Part `part` of `parts` of the tab's search, as bytes
// (model/DesignSearchPartBytes.h). Throws as SearchDesignsPart does.
std::string DesignTabSearchPart(const DesignRequirement& requirement, const std::vector<int32_t>& fluids, int lowest,
                                int highest, const DesignSearchOptions& options, const DesignTabSteps& steps,
                                size_t part, size_t parts);

// A search for RunDesignTabSearch that merges the bytes of every part of
// it, each DesignTabSearchPart's, with the same requirement, field and options.
DesignSearchFunction MergedDesignTabSearch(std::vector<std::string> partBytes);

// The outcome of a search that failed with `fault` (its own text, shown in
// the error box; the tab's box shows it as a sentence).
DesignTabOutcome DesignTabFailure(std::string_view fault);
