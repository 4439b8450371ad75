// The colour map of the Design tab, drawn as the core describes it
// (report/ChartDescriptions.h): for one fluid, saturation temperature and
// distance, the CHF margin over every nozzle diameter (200..2000 um by 50)
// and pressure drop (1..15 bar by 1), on a logarithmic colour scale with its
// legend. Cells that miss the requirement are grey, a colour the scale never
// uses; the selected design is marked by a ring, black on a white halo, so
// that one of the two stands out on any cell and background.
#pragma once

#include <qcustomplot.h>

#include "model/DesignRequirement.h"
#include "model/DesignSearch.h"
#include "report/ChartDescriptions.h"

class DesignMap : public QCustomPlot {
  Q_OBJECT

 public:
  // The colour of a cell that misses the requirement, under any palette.
  static const QColor MissedColour;

  explicit DesignMap(QWidget* parent = nullptr);

  // Evaluates the field around `design` and draws it.
  void ShowDesign(const DesignRow& design, const DesignRequirement& requirement);
  // An empty map, no colour scale, and in the plot a line saying why.
  void ShowNothing(const QString& why);

  // The margin drawn at a diameter and pressure drop of the field; NaN for a
  // refused combination or outside the field.
  double MarginAt(int diameterMicrons, int pressureDropBar) const;
  // True when the cell is drawn as meeting the requirement (not grey).
  bool MeetsAt(int diameterMicrons, int pressureDropBar) const;
  // The line shown in place of the map; empty while a map is shown.
  QString NothingText() const;
  QString TitleText() const;

  // Public for the tests, which read what is drawn.
  QCPColorMap* marginCells = nullptr;  // the cells that meet, on the colour scale
  QCPColorScale* marginScale = nullptr;
  QCPGraph* selectedMark = nullptr;  // one point: the selected design's ring

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // Background and axes from the palette, legible on it.
  void FollowPalette();
  bool CellOf(int diameterMicrons, int pressureDropBar, int& key, int& value) const;
  QCPColorMap* missedCells_ = nullptr;  // the cells that miss, all grey (their margins kept)
  QCPGraph* selectedHalo_ = nullptr;    // the white ring under the selected design's
  QCPTextElement* title_ = nullptr;
  QCPItemText* nothing_ = nullptr;
  Charts::MapChart map_;  // what is drawn
};
