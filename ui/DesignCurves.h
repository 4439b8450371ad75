// The curves chart of the Design tab, drawn as the core describes it
// (report/ChartDescriptions.h): the nucleate-boiling curves and CHF
// lines of up to five designs on the User Input chart's log-log axes, each
// design in its own colour, with the requirement marked: one point at the
// allowed superheat and the heat flux, or for a wall-temperature limit one
// point per design in the design's colour (the allowed superheat depends on
// its saturation temperature). The legend, below the plot so that it covers
// nothing, names each drawn design by its rank and inputs; further designs
// are named as not drawn.
#pragma once

#include <qcustomplot.h>

#include <vector>

#include "model/DesignRequirement.h"
#include "model/DesignSearch.h"
#include "report/ChartDescriptions.h"

class DesignCurves : public QCustomPlot {
  Q_OBJECT

 public:
  static constexpr int MaxDesigns = static_cast<int>(Charts::MaxDrawnDesigns);

  explicit DesignCurves(QWidget* parent = nullptr);

  // Draws the first MaxDesigns of `designs` and the requirement; the others
  // are named under the legend as not drawn.
  void ShowDesigns(const std::vector<const DesignRow*>& designs, const DesignRequirement& requirement);
  // No curves, no legend, and in the plot a line saying why.
  void ShowNothing(const QString& why);

  // The legend's text for a design: its rank and inputs.
  static QString DesignName(const DesignRow& design);
  // The colour of the i-th drawn design (0-based) on the current background.
  QColor DesignColour(int i) const;

  // The line under the legend naming the designs not drawn; empty when all are.
  QString NotDrawnText() const;
  // The line shown in place of the curves; empty while curves are shown.
  QString NothingText() const;
  // The drawn designs' curves, in the legend's order.
  const std::vector<QCPGraph*>& CurveGraphs() const { return curveGraphs_; }
  // For a wall-temperature limit, the requirement point of each drawn design,
  // in the legend's order (empty where the allowed superheat is off the
  // chart); for a superheat limit none: requirementMark holds the one point.
  const std::vector<QCPGraph*>& DesignRequirementMarks() const { return designMarks_; }

  // Public for the tests: the requirement point of a superheat limit.
  QCPGraph* requirementMark = nullptr;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // Background, axes, legend and curve colours from the palette, legible on it.
  void FollowPalette();
  void RemoveDesigns();
  QCPTextElement* title_ = nullptr;
  QCPTextElement* notDrawn_ = nullptr;
  QCPLayoutGrid* legendRow_ = nullptr;
  QCPItemText* nothing_ = nullptr;
  std::vector<QCPGraph*> curveGraphs_, chfGraphs_, designMarks_;
  Charts::CurvesChart chart_;  // what is drawn
};
