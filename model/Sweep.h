// Parameter sweeps: lists of values for each of the five inputs, every
// combination of them run through the model in a fixed order, and each run
// turned into a row of results in the report's units. The inputs are held as
// segments (model/SweepAxis.h), as long as the text that gave them rather than
// the number of values, and rows come out one at a time, so a sweep of any
// size needs the memory of one row and its inputs' segments; writing the rows
// is the caller's business (report/SweepRows.h formats them as text).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/ConditionStatus.h"
#include "data/KnownFluids.h"
#include "model/InputRanges.h"
#include "model/SprayRun.h"
#include "model/SprayState.h"
#include "model/SweepAxis.h"

// A problem with the text of an input's values. The text reads on after the
// input's name, e.g. "'5000' is not a whole number in 200..2000 (micrometres)".
class SweepValueError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The values of a numeric input: a single value, a comma list, or a range
// FROM:TO:STEP that counts from FROM towards TO and stops before passing it (a
// negative step counts down). A list may hold ranges among its values. Every
// value lies within `range`; `unit` names it in the messages. A range becomes
// one segment, whatever the number of its values.
SweepAxis ParseInputValues(std::string_view text, const NumericFieldRange& range, std::string_view unit);

// Fluids as FluidIndex values: a comma list of the known fluids' numbers and
// short names (for the nine built-in ones, also the first words of their
// names), in any case; "all" stands for the nine built-in fluids in order and
// "known" for every known fluid (data/KnownFluids.h).
SweepAxis ParseFluids(std::string_view text);

// The values of each input. The sweep varies the fluid slowest, then the
// temperature, the diameter, the pressure drop, and the distance fastest.
// Each list starts as the one start value of its field.
struct SweepInputs {
  SweepAxis FluidIndices{StartFluidPosition + 1};
  SweepAxis Temperatures{TemperatureField.Start};
  SweepAxis Diameters{DiameterField.Start};
  SweepAxis PressureDrops{PressureDropField.Start};
  SweepAxis Distances{DistanceField.Start};
};

// The known fluids a list of fluids holds, each once, in FluidIndex order:
// what a column of its rows can show.
std::vector<int32_t> DistinctFluids(const SweepAxis& fluids);

// Every value of each input's field, by its arrow step: every known fluid,
// -40..130 C by 10, 200..2000 micrometres by 50, 1..15 bar by 1, 20..50 mm by 5.
SweepInputs WholeSearchSpace();

// The five inputs of a sweep, in its order.
enum class SweepInput { Fluid, Temperature, Diameter, PressureDrop, Distance };

// What makes a sweep's inputs unusable: an input with no value, or a fluid
// number that no known fluid has. A value, not a sentence: each front-end words it for its own
// options or controls.
struct SweepInputProblem {
  SweepInput Input = SweepInput::Fluid;
  bool FluidOutside = false;  // true: no known fluid is Fluid; false: Input has no value
  int32_t Fluid = 0;
  bool operator==(const SweepInputProblem&) const = default;
};

// The first problem of the inputs in sweep order; none when every input has a
// value and every fluid is known. Numbers outside their fields are no
// problem here: the model refuses them or faults on them, row by row, as it
// does for a window's typed values.
std::optional<SweepInputProblem> FindSweepInputProblem(const SweepInputs& inputs);

// Throws SweepValueError for a FindSweepInputProblem, worded as "the diameter
// list is empty; give at least one value" or "the fluid 15 is outside 1..14".
void CheckSweepInputs(const SweepInputs& inputs);

// True when some input has more than one value.
bool IsSweep(const SweepInputs& inputs);
// The number of combinations, or nullopt when it exceeds 2^64 - 1.
std::optional<uint64_t> CombinationCount(const SweepInputs& inputs);

// One combination of input values, as the window's fields would hold them.
struct SweepCombination {
  int32_t FluidIndex = StartFluidPosition + 1;
  int32_t TemperatureCelsius = TemperatureField.Start;
  int32_t DiameterMicrons = DiameterField.Start;
  int32_t PressureDropBar = PressureDropField.Start;
  int32_t DistanceMillimetres = DistanceField.Start;
};

// Combination `index` of `inputs`, 0 to CombinationCount - 1, in the sweep's order.
SweepCombination CombinationAt(const SweepInputs& inputs, uint64_t index);

// The field values and texts a window would hand over for the combination.
// A FluidIndex of no known fluid, which no fluid list can choose, throws
// std::out_of_range.
InputFields FieldsOf(const SweepCombination& combination);

// The outcome of one combination. Results are in the units the report prints
// them in, scaled exactly as the report scales them, and hold only when the
// status is "Okay"; a refused or faulting row leaves them 0.
struct SweepRow {
  SweepCombination Inputs;
  ConditionStatus Status = StatusOkay;  // Okay, Plimit, Freeze, Range, Fault or NoData
  std::string FaultText;                // the fault's text for Fault, else empty
  long double ExitVelocity = 0;         // m/s
  long double ExitWeber = 0;
  long double ExitReynolds = 0;
  long double MassFlow = 0;          // g/s
  long double VolumeFlow = 0;        // mL/s
  long double SauterDiameter = 0;    // micrometres
  long double MassFlux = 0;          // kg/(m^2 s)
  long double VolumeFlux = 0;        // mm/s
  long double CriticalHeatFlux = 0;  // W/cm^2
  long double ReferenceFlux = 0;     // W/cm^2, at 10 C superheat
  int CurvePoints = 0;               // points of the boiling curve
  CurveArray CurveSuperheat{};       // C, the first CurvePoints slots
  CurveArray CurveFlux{};            // W/cm^2, nucleate-boiling flux
};

// The results of a row, in the order the double kernel computes them.
inline constexpr long double SweepRow::* SweepRowResults[] = {
    &SweepRow::ExitVelocity, &SweepRow::ExitWeber,      &SweepRow::ExitReynolds,     &SweepRow::MassFlow,
    &SweepRow::VolumeFlow,   &SweepRow::SauterDiameter, &SweepRow::MassFlux,         &SweepRow::VolumeFlux,
    &SweepRow::CriticalHeatFlux, &SweepRow::ReferenceFlux};

// Columns for rows [first, end) of a sweep, one element per row, each pointer
// at the element of row `first`. Results are those of SweepRowResults, in its
// order; they are NaN, and CurvePoints 0, for a row that is not "Okay". A
// Fault row's text goes into Faults with its row index.
struct SweepColumns {
  uint8_t* Fluid = nullptr;  // FluidIndex
  int32_t *Temperature = nullptr, *Diameter = nullptr, *PressureDrop = nullptr, *Distance = nullptr;
  uint8_t* Status = nullptr;  // SweepStatusCode
  std::array<double*, std::size(SweepRowResults)> Results{};
  int32_t* CurvePoints = nullptr;
  std::vector<std::pair<uint64_t, std::string>>* Faults = nullptr;
};

// Runs the combination through ApplyInputs into `state` with a window that
// draws nothing, and fills `row` from the outcome. `state` must have been
// through ModelStartUp; it keeps the run's values, as after a window's input
// change. A floating-point fault gives a Fault row rather than an exception.
void EvaluateCombination(SprayState& state, const SweepCombination& combination, SweepRow& row);

// Whether every result and boiling-curve point of the row fits a double, the
// type that sweeps, design searches and Python hand results out in.
bool FitsDouble(const SweepRow& row);

// Makes an "Okay" row whose results do not fit a double a Fault row
// ("Floating point overflow"), so that no double output shows an "Okay" row
// holding an infinity. The report reads the 80-bit state, not the row, and
// keeps its numbers.
void FaultRowOutsideDouble(SweepRow& row);

// Fills `row` from a state that has just been run, with the run's status.
void RowFromState(const SprayState& state, ConditionStatus status, SweepRow& row);

// How a sweep computes its rows:
// - Extended: the model run of the window, in 80-bit reals, each operation
//   checked; the rows of the report's own numbers.
// - Double: the same formulas in double precision, several times faster,
//   every value within 1e-12 relative of Extended. A combination whose values
//   are not all finite is run again in Extended, for its Fault row.
enum class SweepPrecision { Extended, Double };

class SweepKernelCache;

// The combinations of `inputs`, each run on demand on a state of the sweep's
// own. Copies share the inputs but run independently of each other, so two
// threads may each run their share of one sweep on a copy.
class Sweep {
 public:
  // Checks the inputs (CheckSweepInputs). Throws std::overflow_error when
  // there are more than 2^64 - 1 combinations.
  // Pass the inputs with std::move to keep a single copy of them.
  explicit Sweep(SweepInputs inputs, SweepPrecision precision = SweepPrecision::Extended);
  Sweep(const Sweep& other);
  Sweep& operator=(const Sweep& other);
  ~Sweep();
  const SweepInputs& Inputs() const { return *inputs_; }
  uint64_t Count() const { return count_; }
  // Combination `index`, 0 to Count() - 1, in the sweep's order.
  SweepCombination Combination(uint64_t index) const;
  // Runs combination `index` into `row`.
  void Run(uint64_t index, SweepRow& row);
  // Runs combinations [first, end) into `columns`; in Double, straight from
  // the kernel's blocks, without a row in between.
  void RunColumns(uint64_t first, uint64_t end, const SweepColumns& columns);

 private:
  std::shared_ptr<const SweepInputs> inputs_;  // one copy, shared by the sweep's copies
  uint64_t count_;
  SweepPrecision precision_;
  SprayState state_;
  std::unique_ptr<SweepKernelCache> cache_;  // Double only; a copy starts its own
  std::vector<uint8_t> finite_;               // RunColumns: which rows of a block are finite
};
