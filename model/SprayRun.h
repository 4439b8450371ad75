// Turning the window's field values into the state, and the model run that
// every input change triggers. The run reaches the window only through
// WindowOperations, so a test or the command-line tool can stand in for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/KnownFluids.h"
#include "model/SprayState.h"

// A temperature whose row lies outside the tables is refused with this
// status, before any table is read.
inline constexpr ConditionStatus StatusTemperatureRange = "Range";

// The status panel's caption for a condition status.
std::string_view ConditionStatusText(ConditionStatus status);

class WindowOperations {
 public:
  virtual ~WindowOperations() = default;
  // Empty the chart's series: nucleate boiling, CHF, goal.
  virtual void ClearChartSeries() = 0;
  // Empty the report text box.
  virtual void ClearReportBox() = 0;
  // The panel's accepted look for "Okay", else its refusal look.
  virtual void ShowConditionStatus(ConditionStatus status) = 0;
  // Add the 15 slots of the curve and goal arrays, set the caption, show and repaint the chart.
  virtual void PlotBoilingCurve(const SprayState& state) = 0;
  // Write the memo form of the report and enable "Append Results to file".
  virtual void FillDetailsReport(const SprayState& state) = 0;
  // Enable "Print Graph".
  virtual void EnablePrintGraph() = 0;
};

// A window that draws nothing and keeps the last status shown: for runs
// without a window (sweeps, spray-eval, tests and benchmarks).
class QuietWindow : public WindowOperations {
 public:
  ConditionStatus status = StatusOkay;
  void ClearChartSeries() override {}
  void ClearReportBox() override {}
  void ShowConditionStatus(ConditionStatus shown) override { status = shown; }
  void PlotBoilingCurve(const SprayState&) override {}
  void FillDetailsReport(const SprayState&) override {}
  void EnablePrintGraph() override {}
};

// The numeric input fields: their limits, arrow step and start value.
struct NumericFieldRange {
  int32_t Minimum, Maximum, Increment, Start;
};
inline constexpr NumericFieldRange DiameterField{200, 2000, 50, 400};   // micrometres
inline constexpr NumericFieldRange PressureDropField{1, 15, 1, 3};      // bar
inline constexpr NumericFieldRange DistanceField{20, 50, 5, 30};        // millimetres
inline constexpr NumericFieldRange TemperatureField{-40, 130, 10, 30};  // C
inline constexpr int32_t StartFluidPosition = 6;                        // Water

// How a numeric field reads, steps and corrects its text, the window's and
// the browser page's alike. The value of a text is the whole number it holds,
// or the field's minimum for a text that holds none.
int32_t FieldValueOf(const NumericFieldRange& range, std::string_view text);
// An arrow step by `delta` from the text's value, kept within the range.
int32_t SteppedFieldValue(const NumericFieldRange& range, std::string_view text, int64_t delta);
// The value that replaces a whole number outside the range when the field is
// left, the nearer end; none when the text stays (a value in the range, or
// no whole number at all).
std::optional<int32_t> CorrectedFieldValue(const NumericFieldRange& range, std::string_view text);

// What the window hands over on an input change: each numeric field's integer
// value, the fluid list position, and the texts as shown for the caption.
struct InputFields {
  int32_t DiameterMicrons = 0;
  int32_t PressureDropBar = 0;
  int32_t DistanceMillimetres = 0;
  int32_t TemperatureCelsius = 0;
  int32_t FluidPosition = 0;  // 0-based list position
  std::string DiameterText;
  std::string PressureDropText;
  std::string DistanceText;
  std::string TemperatureText;
  std::string FluidEntryText;
};

// The input fields at their start values, with texts matching the values.
InputFields StartInputFields();

// The model's start-up step: the defaults of a fresh run of the program, the
// inputs of the fields' start values (as ApplyInputs converts them) and the
// discharge coefficient; no caption, no run.
void ModelStartUp(SprayState& state);
// The model's shut-down step: releases the caption text.
void ModelShutDown(SprayState& state);

// The chart's foot caption composed from the fields' texts and the chosen entry.
std::string BuildChartFootText(const InputFields& fields);

// Converts the fields into the state, builds the caption, then runs EvaluateSpray.
void ApplyInputs(SprayState& state, const InputFields& fields, WindowOperations& window);

// The model run. A refused condition is shown and ends the run; a
// FloatingPointFault ends it at the faulting step, the steps before it done.
void EvaluateSpray(SprayState& state, WindowOperations& window);
