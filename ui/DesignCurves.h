// The curves chart of the Design tab: the nucleate-boiling curves and CHF
// lines of up to five designs on the User Input chart's log-log axes, each
// design in its own colour with a legend naming its inputs, and the
// requirement point (allowed superheat, heat flux) marked.
#pragma once

#include <qcustomplot.h>

#include <vector>

#include "model/DesignSearch.h"

class DesignCurves : public QCustomPlot {
  Q_OBJECT

 public:
  static constexpr int MaxDesigns = 5;

  explicit DesignCurves(QWidget* parent = nullptr);

  // Draws the designs (the first MaxDesigns) and the requirement point. For
  // a wall-temperature limit the point's superheat is the first design's.
  void ShowDesigns(const std::vector<const DesignRow*>& designs, const DesignRequirement& requirement);
  void Clear();

  // The legend's text for a design, naming its inputs.
  static QString DesignName(const DesignRow& design);

  QCPGraph* requirementMark = nullptr;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // Background and axes from the palette, legible on it.
  void FollowPalette();
  QCPTextElement* title_ = nullptr;
  std::vector<QCPGraph*> designGraphs_;  // curve and CHF line per design
};
