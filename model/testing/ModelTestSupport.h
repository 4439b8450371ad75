// Support for tests and benchmarks of model runs: a stand-in window that
// records the operations a run calls (model/WindowOperations.h has the one that draws
// nothing), the field values a window would hand over, and a fresh state after
// one run.
#pragma once

#include <string>
#include <vector>

#include "data/ConditionStatus.h"
#include "data/KnownFluids.h"
#include "model/SprayRun.h"
#include "model/WindowOperations.h"

class RecordingWindow : public WindowOperations {
 public:
  std::vector<std::string> calls;

  void ClearChartSeries() override { calls.push_back("ClearChartSeries"); }
  void ClearReportBox() override { calls.push_back("ClearReportBox"); }
  void ShowConditionStatus(ConditionStatus status) override {
    calls.push_back("ShowConditionStatus " + std::string(ConditionStatusWord(status)));
  }
  void PlotBoilingCurve(const SprayState& state) override {
    calls.push_back("PlotBoilingCurve " + state.ChartFootText);
  }
  void FillDetailsReport(const SprayState&) override { calls.push_back("FillDetailsReport"); }
  void EnablePrintGraph() override { calls.push_back("EnablePrintGraph"); }
  void ShowFieldRefusal(std::string_view caption) override {
    calls.push_back("ShowFieldRefusal " + std::string(caption));
  }
  void WithdrawResults() override { calls.push_back("WithdrawResults"); }
};

// Field values as the window hands them over, the texts matching the values.
inline InputFields Fields(int32_t fluid, int32_t temperature, int32_t diameter = 400,
                          int32_t pressureDrop = 3, int32_t distance = 30) {
  InputFields f;
  f.FluidPosition = fluid - 1;
  f.FluidEntryText = std::string(FluidDisplayName(fluid));
  f.TemperatureCelsius = temperature;
  f.TemperatureText = std::to_string(temperature);
  f.DiameterMicrons = diameter;
  f.DiameterText = std::to_string(diameter);
  f.PressureDropBar = pressureDrop;
  f.PressureDropText = std::to_string(pressureDrop);
  f.DistanceMillimetres = distance;
  f.DistanceText = std::to_string(distance);
  return f;
}

// A state fresh from start-up after one run of those fields.
inline SprayState RunSpray(int32_t fluid, int32_t temperature, int32_t diameter = 400,
                           int32_t pressureDrop = 3, int32_t distance = 30) {
  SprayState s;
  ModelStartUp(s);
  QuietWindow window;
  ApplyInputs(s, Fields(fluid, temperature, diameter, pressureDrop, distance), window);
  return s;
}

// Number of points the last run stored on the boiling curve.
inline int CurvePoints(const SprayState& s) {
  int n = 0;
  while (n < CurveSlots && s.CurveSuperheat[n] != 0) ++n;
  return n;
}
