#include "ui/DesignMap.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "data/FluidPropertyTables.h"
#include "ui/ChartStyle.h"
#include "ui/Contrast.h"

using namespace ChartStyle;

namespace {

// The field of the map: every diameter and pressure drop by the fields' arrow steps.
const SweepInputs& NozzleField() {
  static const SweepInputs field = WholeFieldInputs();
  return field;
}

constexpr unsigned char DimmedAlpha = 60;  // cells that miss the requirement

}  // namespace

DesignMap::DesignMap(QWidget* parent) : QCustomPlot(parent) {
  setInteractions({});
  // A replot draws into the plot's buffers and leaves the painting to the
  // window's next paint cycle, with the rest of the tab, instead of painting
  // and flushing the window at once.
  setPlottingHint(QCP::phImmediateRefresh, false);
  const SweepAxis& diameters = NozzleField().Diameters;
  const SweepAxis& drops = NozzleField().PressureDrops;

  title_ = new QCPTextElement(this, QStringLiteral("CHF margin"), ChartFont(TextPixels, true));
  plotLayout()->insertRow(0);
  plotLayout()->addElement(0, 0, title_);

  xAxis->setLabel(QStringLiteral("Nozzle diameter (\u00b5m)"));
  yAxis->setLabel(QStringLiteral("Pressure drop (bar)"));
  for (QCPAxis* axis : {xAxis, yAxis}) {
    axis->setLabelFont(ChartFont(TextPixels));
    axis->setTickLabelFont(ChartFont(TextPixels));
  }
  // Cells are centred on the field's values: the axes reach half a step beyond.
  const double dStep = diameters[1] - diameters[0], pStep = drops[1] - drops[0];
  xAxis->setRange(diameters.front() - dStep / 2, diameters.back() + dStep / 2);
  yAxis->setRange(drops.front() - pStep / 2, drops.back() + pStep / 2);

  marginCells = new QCPColorMap(xAxis, yAxis);
  marginCells->data()->setSize(static_cast<int>(diameters.size()), static_cast<int>(drops.size()));
  marginCells->data()->setRange(QCPRange(diameters.front(), diameters.back()), QCPRange(drops.front(), drops.back()));
  marginCells->data()->fill(std::numeric_limits<double>::quiet_NaN());
  marginCells->setInterpolate(false);
  QCPColorGradient gradient(QCPColorGradient::gpJet);
  gradient.setNanHandling(QCPColorGradient::nhTransparent);
  marginCells->setGradient(gradient);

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

  selectedMark = addGraph();
  selectedMark->setLineStyle(QCPGraph::lsNone);
  selectedMark->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::black, 2), Qt::NoBrush, 12));
  FollowPalette();
}

bool DesignMap::CellOf(int diameterMicrons, int pressureDropBar, int& key, int& value) const {
  const SweepAxis& diameters = NozzleField().Diameters;
  const SweepAxis& drops = NozzleField().PressureDrops;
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
  return marginCells->data()->cell(key, value);
}

bool DesignMap::MeetsAt(int diameterMicrons, int pressureDropBar) const {
  int key = 0, value = 0;
  if (!CellOf(diameterMicrons, pressureDropBar, key, value)) return false;
  return !std::isnan(marginCells->data()->cell(key, value)) && marginCells->data()->alpha(key, value) == 255;
}

void DesignMap::ShowDesign(const DesignRow& design, const DesignRequirement& requirement) {
  const SweepCombination& c = design.Row.Inputs;
  SweepInputs space = NozzleField();
  space.FluidIndices = {c.FluidIndex};
  space.Temperatures = {c.TemperatureCelsius};
  space.Distances = {c.DistanceMillimetres};
  QCPColorMapData* cells = marginCells->data();
  cells->fill(std::numeric_limits<double>::quiet_NaN());
  cells->clearAlpha();
  double low = std::numeric_limits<double>::infinity(), high = 0;
  EvaluateDesigns(space, requirement, [&](uint64_t, const DesignRow& row) {
    int key = 0, value = 0;
    if (!CellOf(row.Row.Inputs.DiameterMicrons, row.Row.Inputs.PressureDropBar, key, value)) return;
    const double margin = row.Design.ChfMargin;
    if (row.Row.Status != StatusOkay || !std::isfinite(margin) || margin <= 0) return;
    cells->setCell(key, value, margin);
    if (!row.Design.Meets()) cells->setAlpha(key, value, DimmedAlpha);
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
  selectedMark->setData(QVector<double>{double(c.DiameterMicrons)}, QVector<double>{double(c.PressureDropBar)});
  title_->setText(QStringLiteral("CHF margin, %1 %2 \u00b0C, %3 mm (pale: misses)")
                      .arg(QString::fromUtf8(TrimmedFluidShortName(c.FluidIndex)))
                      .arg(c.TemperatureCelsius)
                      .arg(c.DistanceMillimetres));
  replot(rpQueuedReplot);
}

void DesignMap::Clear() {
  marginCells->data()->fill(std::numeric_limits<double>::quiet_NaN());
  marginCells->data()->clearAlpha();
  selectedMark->data()->clear();
  title_->setText(QStringLiteral("CHF margin"));
  replot(rpQueuedReplot);
}

void DesignMap::FollowPalette() {
  const QColor background = FollowPaletteOnAxes(*this, {xAxis, yAxis, marginScale->axis()});
  title_->setTextColor(ReadableOn(palette().color(QPalette::WindowText), background));
}

void DesignMap::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) {
    FollowPalette();
    replot(rpQueuedReplot);
  }
  QCustomPlot::changeEvent(event);
}
