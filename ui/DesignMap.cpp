#include "ui/DesignMap.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "data/ConditionStatus.h"
#include "data/FluidPropertyTables.h"
#include "ui/ChartStyle.h"
#include "ui/Contrast.h"

using namespace ChartStyle;

namespace {

// The grid of the map: every diameter and pressure drop by the fields' arrow
// steps. Only these two axes are read; the fluid, temperature and distance
// are the design's own (ShowDesign), so a fluid loaded after the first call
// is drawn as any other.
const SweepInputs& NozzleGrid() {
  static const SweepInputs space = WholeSearchSpace();
  return space;
}

// A mark drawn whole where it overlaps the plot's edge: a graph clips to its
// axis rect, this one to the plot.
class UnclippedGraph : public QCPGraph {
 public:
  using QCPGraph::QCPGraph;

 protected:
  QRect clipRect() const override { return parentPlot()->viewport(); }
};

// One gradient colour over the whole range: every cell alike.
QCPColorGradient Uniform(const QColor& colour) {
  QCPColorGradient gradient;
  gradient.setColorStops({{0, colour}, {1, colour}});
  gradient.setNanHandling(QCPColorGradient::nhTransparent);
  return gradient;
}

constexpr double RingPixels = 12;

}  // namespace

// A neutral grey: the scale's colours are all saturated, and it stands apart
// from a light and a dark window colour alike (about 3 : 1 from each).
const QColor DesignMap::MissedColour(128, 128, 128);

DesignMap::DesignMap(QWidget* parent) : QCustomPlot(parent) {
  setInteractions({});
  // A replot draws into the plot's buffers and leaves the painting to the
  // window's next paint cycle, with the rest of the tab, instead of painting
  // and flushing the window at once.
  setPlottingHint(QCP::phImmediateRefresh, false);
  const SweepAxis& diameters = NozzleGrid().Diameters;
  const SweepAxis& drops = NozzleGrid().PressureDrops;

  title_ = new QCPTextElement(this, QStringLiteral("CHF margin"), ChartFont(TextPixels, true));
  plotLayout()->insertRow(0);
  plotLayout()->addElement(0, 0, title_);

  xAxis->setLabel(QStringLiteral("Nozzle diameter (\u00b5m)"));
  yAxis->setLabel(QStringLiteral("Pressure drop (bar)"));
  for (QCPAxis* axis : {xAxis, yAxis}) {
    axis->setLabelFont(ChartFont(TextPixels));
    axis->setTickLabelFont(ChartFont(TextPixels));
  }
  // Cells are centred on the grid's values: the axes reach half a step beyond.
  const double dStep = diameters[1] - diameters[0], pStep = drops[1] - drops[0];
  xAxis->setRange(diameters.Front() - dStep / 2, diameters.Back() + dStep / 2);
  yAxis->setRange(drops.Front() - pStep / 2, drops.Back() + pStep / 2);

  marginCells = new QCPColorMap(xAxis, yAxis);
  marginCells->data()->setSize(static_cast<int>(diameters.Size()), static_cast<int>(drops.Size()));
  marginCells->data()->setRange(QCPRange(diameters.Front(), diameters.Back()), QCPRange(drops.Front(), drops.Back()));
  marginCells->data()->fill(std::numeric_limits<double>::quiet_NaN());
  marginCells->setInterpolate(false);
  QCPColorGradient gradient(QCPColorGradient::gpJet);
  gradient.setNanHandling(QCPColorGradient::nhTransparent);
  marginCells->setGradient(gradient);
  missedCells_ = new QCPColorMap(xAxis, yAxis);
  missedCells_->data()->setSize(static_cast<int>(diameters.Size()), static_cast<int>(drops.Size()));
  missedCells_->data()->setRange(QCPRange(diameters.Front(), diameters.Back()), QCPRange(drops.Front(), drops.Back()));
  missedCells_->data()->fill(std::numeric_limits<double>::quiet_NaN());
  missedCells_->setInterpolate(false);
  missedCells_->setGradient(Uniform(MissedColour));
  missedCells_->setDataRange(QCPRange(0, 1));

  marginScale = new QCPColorScale(this);
  marginScale->setType(QCPAxis::atRight);
  marginScale->setDataScaleType(QCPAxis::stLogarithmic);
  marginScale->axis()->setTicker(QSharedPointer<QCPAxisTickerLog>::create());
  marginScale->axis()->setLabel(QStringLiteral("CHF / q"));
  marginScale->axis()->setLabelFont(ChartFont(TextPixels));
  marginScale->axis()->setTickLabelFont(ChartFont(TextPixels));
  marginScale->setBarWidth(10);
  plotLayout()->addElement(1, 1, marginScale);
  marginCells->setColorScale(marginScale);
  // The scale's bar lines up with the plot area.
  auto* margins = new QCPMarginGroup(this);
  axisRect()->setMarginGroup(QCP::msBottom | QCP::msTop, margins);
  marginScale->setMarginGroup(QCP::msBottom | QCP::msTop, margins);

  selectedHalo_ = new UnclippedGraph(xAxis, yAxis);
  selectedHalo_->setLineStyle(QCPGraph::lsNone);
  selectedHalo_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::white, 4), Qt::NoBrush, RingPixels));
  selectedMark = new UnclippedGraph(xAxis, yAxis);
  selectedMark->setLineStyle(QCPGraph::lsNone);
  selectedMark->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::black, 2), Qt::NoBrush, RingPixels));
  for (QCPGraph* ring : {selectedHalo_, selectedMark}) ring->removeFromLegend();

  nothing_ = AddCentredNote(*this);
  FollowPalette();
}

bool DesignMap::CellOf(int diameterMicrons, int pressureDropBar, int& key, int& value) const {
  const SweepAxis& diameters = NozzleGrid().Diameters;
  const SweepAxis& drops = NozzleGrid().PressureDrops;
  const auto d = std::find(diameters.begin(), diameters.end(), diameterMicrons);
  const auto p = std::find(drops.begin(), drops.end(), pressureDropBar);
  if (d == diameters.end() || p == drops.end()) return false;
  key = static_cast<int>(std::distance(diameters.begin(), d));
  value = static_cast<int>(std::distance(drops.begin(), p));
  return true;
}

double DesignMap::MarginAt(int diameterMicrons, int pressureDropBar) const {
  int key = 0, value = 0;
  if (!CellOf(diameterMicrons, pressureDropBar, key, value)) return std::numeric_limits<double>::quiet_NaN();
  const double meets = marginCells->data()->cell(key, value);
  return std::isnan(meets) ? missedCells_->data()->cell(key, value) : meets;
}

bool DesignMap::MeetsAt(int diameterMicrons, int pressureDropBar) const {
  int key = 0, value = 0;
  if (!CellOf(diameterMicrons, pressureDropBar, key, value)) return false;
  return !std::isnan(marginCells->data()->cell(key, value));
}

QString DesignMap::NothingText() const { return nothing_->visible() ? nothing_->text() : QString(); }

QString DesignMap::TitleText() const { return title_->text(); }

void DesignMap::ShowDesign(const DesignRow& design, const DesignRequirement& requirement) {
  const SweepCombination& c = design.Row.Inputs;
  SweepInputs space = NozzleGrid();
  space.FluidIndices = {c.FluidIndex};
  space.Temperatures = {c.TemperatureCelsius};
  space.Distances = {c.DistanceMillimetres};
  QCPColorMapData* cells = marginCells->data();
  QCPColorMapData* missed = missedCells_->data();
  cells->fill(std::numeric_limits<double>::quiet_NaN());
  missed->fill(std::numeric_limits<double>::quiet_NaN());
  double low = std::numeric_limits<double>::infinity(), high = 0;
  EvaluateDesigns(space, requirement, [&](uint64_t, const DesignRow& row) {
    int key = 0, value = 0;
    if (!CellOf(row.Row.Inputs.DiameterMicrons, row.Row.Inputs.PressureDropBar, key, value)) return;
    const double margin = row.Design.ChfMargin;
    if (row.Row.Status != StatusOkay || !std::isfinite(margin) || margin <= 0) return;
    if (!row.Design.Meets()) {
      missed->setCell(key, value, margin);
      return;
    }
    cells->setCell(key, value, margin);
    low = std::min(low, margin);
    high = std::max(high, margin);
  });
  if (high > 0) {
    // A decade at least, so that a nearly even field still shows its colours.
    if (high / low < 10) {
      const double middle = std::sqrt(high * low);
      low = middle / std::sqrt(10.0);
      high = middle * std::sqrt(10.0);
    }
    marginCells->setDataRange(QCPRange(low, high));
  }
  for (QCPColorMap* map : {marginCells, missedCells_}) map->setVisible(true);
  marginScale->setVisible(true);
  nothing_->setVisible(false);
  for (QCPGraph* ring : {selectedHalo_, selectedMark})
    ring->setData(QVector<double>{double(c.DiameterMicrons)}, QVector<double>{double(c.PressureDropBar)});
  title_->setText(QStringLiteral("CHF margin, %1 %2 \u00b0C, %3 mm (grey: misses)")
                      .arg(QString::fromUtf8(TrimmedFluidShortName(c.FluidIndex)))
                      .arg(c.TemperatureCelsius)
                      .arg(c.DistanceMillimetres));
  replot(rpQueuedReplot);
}

void DesignMap::ShowNothing(const QString& why) {
  marginCells->data()->fill(std::numeric_limits<double>::quiet_NaN());
  missedCells_->data()->fill(std::numeric_limits<double>::quiet_NaN());
  for (QCPGraph* ring : {selectedHalo_, selectedMark}) ring->data()->clear();
  // Hidden as well as emptied: a colour map of no value at all is drawn as
  // one dark block.
  for (QCPColorMap* map : {marginCells, missedCells_}) map->setVisible(false);
  marginScale->setVisible(false);
  nothing_->setText(why);
  nothing_->setVisible(true);
  title_->setText(QStringLiteral("CHF margin"));
  replot(rpQueuedReplot);
}

void DesignMap::FollowPalette() {
  const QColor background = FollowPaletteOnAxes(*this, {xAxis, yAxis, marginScale->axis()});
  const QColor text = ReadableOn(palette().color(QPalette::WindowText), background);
  title_->setTextColor(text);
  nothing_->setColor(text);
}

void DesignMap::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) {
    FollowPalette();
    replot(rpQueuedReplot);
  }
  QCustomPlot::changeEvent(event);
}
