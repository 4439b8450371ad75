// The chart: the nucleate-boiling curve, the CHF line and the design goal on fixed
// log-log axes, with the inputs of the last accepted run as its foot caption,
// drawn as the core describes it (report/ChartDescriptions.h).
// Screen, printer and export files (ui/ChartPrinting.h, ui/ChartExport.h) are
// all drawn by Render, at the chart's screen size and scaled, so a page or a
// file looks like the chart on screen.
#pragma once

#include <qcustomplot.h>

#include <functional>
#include <optional>

#include "model/DesignRequirement.h"
#include "model/SprayState.h"
#include "ui/ChartSeries.h"

class SprayChart : public QCustomPlot {
  Q_OBJECT

 public:
  // The chart's size in the window, and the size it is drawn at for every output.
  static constexpr int ChartWidth = 497;
  static constexpr int ChartHeight = 505;

  explicit SprayChart(QWidget* parent = nullptr);

  // Empties nucleateSeries, chfSeries and goalSeries, in this order, and
  // marks the chart for repainting. Axes, title, legend and foot caption stay.
  void ClearSeries();
  // Adds the 15 slots of the curve and goal arrays to the three series and
  // takes the run's foot caption. The owner then shows and repaints the chart.
  void AddRun(const SprayState& state);
  // The requirement the goal marks (the Design tab's); the start one until
  // set. The goal of a run shown is redrawn at once.
  void SetRequirement(const DesignRequirement& requirement);

  // The foot caption, its lines separated by "\n".
  QString FootText() const;
  // Empties the foot caption: nothing shown names a run's inputs.
  void ClearFoot();

  // The title above the plot area.
  QString TitleText() const;

  // Draws the chart laid out at its screen size, scaled to fill the target
  // rectangle without keeping proportions. Not const: QCustomPlot lays the
  // chart out again for the painter's device and puts its viewport back.
  void Render(QCPPainter& painter, const QRectF& target);
  // The chart as on screen, pixel for pixel.
  QImage ToImage();

  // Where a failed context-menu action reports its text (without a closing
  // full stop). Unless replaced, the program's error box shows it.
  void SetErrorReporter(std::function<void(const QString&)> reporter);

  ChartSeries* nucleateSeries = nullptr;  // "Nucleate Boiling"
  ChartSeries* chfSeries = nullptr;  // "Critical Heat Flux"
  ChartSeries* goalSeries = nullptr;  // the design goal
  QAction* saveChartAction = nullptr;      // context menu: "Save Chart As…"
  QAction* copyCurveDataAction = nullptr;  // context menu: "Copy Curve Data"

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void SetUpFixedParts();
  void FollowPalette();
  // The series of the description's i-th line: nucleate, CHF, goal.
  ChartSeries* Series(std::size_t i) const;

  // The caption as it fits the chart's width: a fluid name too long for it
  // shortened with an ellipsis, the inputs' numbers kept whole.
  QString FittedFoot(const std::string& foot) const;
  static constexpr double FootMarginPixels = 6;

  QCPTextElement* title_ = nullptr;
  QCPTextElement* foot_ = nullptr;
  std::function<void(const QString&)> reportError_;
  bool replotPending_ = false;
  DesignRequirement requirement_;
  std::optional<SprayState> shownRun_;  // the run whose points are shown  // ClearSeries asked for a redraw that has not happened yet
};
