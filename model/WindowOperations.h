// What the model run does to the window, and a window that draws nothing.
// The run reaches the window only through WindowOperations, so a test or the
// command-line tool can stand in for it.
#pragma once

#include "data/ConditionStatus.h"
#include "model/SprayState.h"

#include <string_view>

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
  // The panel's refusal look with this caption: a typed value that the
  // model does not run (model/SprayRun.h, FieldRefusal).
  virtual void ShowFieldRefusal(std::string_view caption) = 0;
  // Disable "Append Results to file" and "Print Graph" and clear the chart's
  // foot caption: a refused run leaves nothing to append or print.
  virtual void WithdrawResults() = 0;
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
  void ShowFieldRefusal(std::string_view) override {}
  void WithdrawResults() override {}
};
