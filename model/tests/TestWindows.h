// Stand-ins for the window: one that does nothing, one that records the
// operations a run calls.
#pragma once

#include <string>
#include <vector>

#include "model/SprayRun.h"

class RecordingWindow : public WindowOperations {
 public:
  std::vector<std::string> calls;
  int plottedPoints = 0;

  void ClearChartSeries() override { calls.push_back("ClearChartSeries"); }
  void ClearReportBox() override { calls.push_back("ClearReportBox"); }
  void ShowConditionStatus(ConditionStatus status) override {
    calls.push_back("ShowConditionStatus " + std::string(status));
  }
  void PlotBoilingCurve(const SprayState& state) override {
    calls.push_back("PlotBoilingCurve " + state.ChartFootText);
  }
  void FillDetailsReport(const SprayState&) override { calls.push_back("FillDetailsReport"); }
  void EnablePrintGraph() override { calls.push_back("EnablePrintGraph"); }
};

class NullWindow : public WindowOperations {
 public:
  void ClearChartSeries() override {}
  void ClearReportBox() override {}
  void ShowConditionStatus(ConditionStatus) override {}
  void PlotBoilingCurve(const SprayState&) override {}
  void FillDetailsReport(const SprayState&) override {}
  void EnablePrintGraph() override {}
};
