/*
 * Turns the window's field values into working units and drives a model run from them. An input
 * change enters through ApplyFieldInputs, which either refuses it or goes on through ApplyInputs
 * to EvaluateSpray. One SprayState carries inputs, properties and results between the steps, and
 * the window is cleared, filled or withdrawn to match. ModelStartUp has to come before the first
 * run, because the discharge coefficient is set there and no input change sets it.
 */
#include "model/SprayRun.h"

#include <algorithm>

#include "data/ConditionStatus.h"
#include "data/KnownFluids.h"
#include "model/ChartFootText.h"
#include "model/SaturatedCell.h"
#include "model/Correlations.h"
#include "model/InputRanges.h"
#include "model/ReportTime.h"
#include "model/ReportUnits.h"

InputFields StartInputFields() {
  InputFields f;
  f.DiameterMicrons = DiameterField.Start;
  f.PressureDropBar = PressureDropField.Start;
  f.DistanceMillimetres = DistanceField.Start;
  f.TemperatureCelsius = TemperatureField.Start;
  f.FluidPosition = StartFluidPosition;
  f.DiameterText = std::to_string(f.DiameterMicrons);
  f.PressureDropText = std::to_string(f.PressureDropBar);
  f.DistanceText = std::to_string(f.DistanceMillimetres);
  f.TemperatureText = std::to_string(f.TemperatureCelsius);
  f.FluidEntryText = std::string(FluidDisplayName(f.FluidPosition + 1));
  return f;
}

namespace {

// The fields' values into the state, in working units. All in 80-bit reals,
// so no product of a large typed value can wrap.
void StoreInputs(SprayState& state, const InputFields& fields) {
  state.NozzleDiameter = static_cast<long double>(fields.DiameterMicrons) / MicrometresPerMetre;
  state.PressureDrop = static_cast<long double>(fields.PressureDropBar) * PascalsPerBar;
  state.TargetDistance = static_cast<long double>(fields.DistanceMillimetres) / MillimetresPerMetre;
  // List position 0 becomes fluid index 1, the numbering that FluidDisplayName and SaturatedCellAt
  // are also given.
  state.FluidIndex = fields.FluidPosition + 1;
  state.SaturationTemp = fields.TemperatureCelsius;
  state.TempIndex = TempRowOf(state.SaturationTemp);
}

}  // namespace

void ModelStartUp(SprayState& state) {
  StoreInputs(state, StartInputFields());
  state.DischargeCoefficient = NozzleDischargeCoefficient;
}

void ModelShutDown(SprayState& state) {
  state.ChartFootText.clear();
  state.ChartFootText.shrink_to_fit();
}

std::optional<std::string> FieldRefusal(const InputFields& fields) {
  const struct {
    int32_t value;
    const NumericFieldRange& range;
    const char* name;
    const char* unit;
  } numeric[] = {{fields.DiameterMicrons, DiameterField, "Diameter", "micro-m"},
                 {fields.PressureDropBar, PressureDropField, "Pressure drop", "bar"},
                 {fields.DistanceMillimetres, DistanceField, "Distance", "mm"}};
  // Both limits are allowed values: with a range of 200 to 2000, 200 passes and 199 is refused.
  // The loop returns at the first failure, so the table's order decides which field is named.
  for (const auto& n : numeric)
    if (n.value < n.range.Minimum || n.value > n.range.Maximum)
      return std::string(n.name) + " out of range (" + std::to_string(n.range.Minimum) + " to " +
             std::to_string(n.range.Maximum) + " " + n.unit + ")";
  return std::nullopt;
}

void ApplyFieldInputs(SprayState& state, const InputFields& fields, WindowOperations& window) {
  const std::optional<std::string> refusal = FieldRefusal(fields);
  if (!refusal) return ApplyInputs(state, fields, window);
  // Refused values still replace the inputs in the state; results computed earlier stay there.
  StoreInputs(state, fields);
  state.ChartFootText.clear();
  window.ClearChartSeries();
  window.ClearReportBox();
  window.ShowFieldRefusal(*refusal);
  window.WithdrawResults();
}

void ApplyInputs(SprayState& state, const InputFields& fields, WindowOperations& window) {
  StoreInputs(state, fields);
  // Built before the run because EvaluateSpray clears it when the condition is refused; built
  // afterwards, a refused input would keep a caption.
  state.ChartFootText = BuildChartFootText(fields);
  EvaluateSpray(state, window);
}

namespace {

void CopyProperties(SprayState& s, const SaturatedProperties& p) {
  s.LiquidDensity = p.LiquidDensity;
  s.VaporDensity = p.VaporDensity;
  s.LiquidSpecificHeat = p.LiquidSpecificHeat;
  s.VaporSpecificHeat = p.VaporSpecificHeat;
  s.LiquidViscosity = p.LiquidViscosity;
  s.VaporViscosity = p.VaporViscosity;
  s.LiquidConductivity = p.LiquidConductivity;
  s.VaporConductivity = p.VaporConductivity;
  s.SurfaceTension = p.SurfaceTension;
  s.SaturationPressure = p.SaturationPressure;
  s.LatentHeat = p.LatentHeat;
}

}  // namespace

void EvaluateSpray(SprayState& state, WindowOperations& window) {
  window.ClearChartSeries();
  window.ClearReportBox();

  // The fluid list always names a known fluid; a typed temperature may lie
  // outside the tables.
  const SaturatedCell cell = SaturatedCellAt(state.FluidIndex, state.SaturationTemp);
  // Returning before CopyProperties leaves the previous run's properties beside the new inputs, so
  // the window's results are withdrawn.
  if (cell.Status != StatusOkay) {
    window.ShowConditionStatus(cell.Status);
    state.ChartFootText.clear();
    window.WithdrawResults();
    return;
  }
  window.ShowConditionStatus(StatusOkay);
  CopyProperties(state, cell.Properties);

  // These steps are handed nothing but the state, so the inputs and properties have to be in it
  // first.
  ComputeHydrodynamics(state);
  ComputeCriticalHeatFlux(state);
  ComputeBoilingCurve(state);

  window.PlotBoilingCurve(state);
  // Stamped only on accepted runs, and before FillDetailsReport, which receives the time through
  // the state.
  state.ReportTime = CurrentReportTime();
  window.FillDetailsReport(state);
  window.EnablePrintGraph();
}
