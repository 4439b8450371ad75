// The colour map of the Design tab: for one fluid, saturation temperature and
// distance, the CHF margin over every nozzle diameter (200..2000 um by 50)
// and pressure drop (1..15 bar by 1), on a logarithmic colour scale with its
// legend. Cells that miss the requirement are dimmed; the selected design is
// marked by a ring.
#pragma once

#include <qcustomplot.h>

#include "model/DesignSearch.h"

class DesignMap : public QCustomPlot {
  Q_OBJECT

 public:
  explicit DesignMap(QWidget* parent = nullptr);

  // Evaluates the field around `design` and draws it.
  void ShowDesign(const DesignRow& design, const DesignRequirement& requirement);
  // An empty map: no cells, no mark.
  void Clear();

  // The margin drawn at a diameter and pressure drop of the field; NaN for a
  // refused combination or outside the field.
  double MarginAt(int diameterMicrons, int pressureDropBar) const;
  // True when the cell is drawn as meeting the requirement (not dimmed).
  bool MeetsAt(int diameterMicrons, int pressureDropBar) const;

  QCPColorMap* marginCells = nullptr;
  QCPColorScale* marginScale = nullptr;
  QCPGraph* selectedMark = nullptr;  // one point: the selected design

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // Background and axes from the palette, legible on it.
  void FollowPalette();
  bool CellOf(int diameterMicrons, int pressureDropBar, int& key, int& value) const;
  QCPTextElement* title_ = nullptr;
};
