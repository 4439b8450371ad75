#include "ui/DesignMap.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <tuple>

#include "data/ConditionStatus.h"
#include "data/FluidPropertyTables.h"
#include "ui/ChartStyle.h"

using namespace ChartStyle;

namespace {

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

QCPColorGradient Described(const std::vector<Charts::GradientStop>& stops) {
  QMap<double, QColor> colours;
  for (const Charts::GradientStop& s : stops) colours.insert(s.Position, ToQColor(s.Stop));
  QCPColorGradient gradient;
  gradient.setColorStops(colours);
  gradient.setColorInterpolation(QCPColorGradient::ciRGB);
  gradient.setNanHandling(QCPColorGradient::nhTransparent);
  return gradient;
}

void FillNaN(QCPColorMap* map) { map->data()->fill(std::numeric_limits<double>::quiet_NaN()); }

}  // namespace

const QColor DesignMap::MissedColour = ToQColor(Charts::MissedCellColour);

DesignMap::DesignMap(QWidget* parent) : QCustomPlot(parent) {
  setInteractions({});
  // A replot draws into the plot's buffers and leaves the painting to the
  // window's next paint cycle, with the rest of the tab, instead of painting
  // and flushing the window at once.
  setPlottingHint(QCP::phImmediateRefresh, false);
  map_ = Charts::DescribeNoDesignMap({}, LocaleNumbers());
  const std::vector<int32_t>& diameters = map_.Diameters;
  const std::vector<int32_t>& drops = map_.PressureDrops;

  title_ = new QCPTextElement(this, Text(map_.Title), ChartFont(Charts::TextPixels, true));
  plotLayout()->insertRow(0);
  plotLayout()->addElement(0, 0, title_);
  StyleAxis(xAxis, map_.Diameter);
  StyleAxis(yAxis, map_.PressureDrop);

  const int keys = static_cast<int>(diameters.size()), values = static_cast<int>(drops.size());
  const QCPRange keyRange(diameters.front(), diameters.back()), valueRange(drops.front(), drops.back());
  marginCells = new QCPColorMap(xAxis, yAxis);
  missedCells_ = new QCPColorMap(xAxis, yAxis);
  for (QCPColorMap* cells : {marginCells, missedCells_}) {
    cells->data()->setSize(keys, values);
    cells->data()->setRange(keyRange, valueRange);
    FillNaN(cells);
    cells->setInterpolate(false);
  }
  marginCells->setGradient(Described(map_.Gradient));
  missedCells_->setGradient(Uniform(ToQColor(map_.Missed)));
  missedCells_->setDataRange(QCPRange(0, 1));

  marginScale = new QCPColorScale(this);
  marginScale->setType(QCPAxis::atRight);
  marginScale->setDataScaleType(map_.Scale.Logarithmic ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
  marginScale->axis()->setTicker(QSharedPointer<QCPAxisTickerLog>::create());
  marginScale->axis()->setLabel(Text(map_.Scale.Title));
  marginScale->axis()->setLabelFont(ChartFont(Charts::TextPixels));
  marginScale->axis()->setTickLabelFont(ChartFont(Charts::TextPixels));
  marginScale->setBarWidth(10);
  plotLayout()->addElement(1, 1, marginScale);
  marginCells->setColorScale(marginScale);
  // A map takes its scale's gradient once linked: the described one, set on the scale.
  marginScale->setGradient(Described(map_.Gradient));
  // The scale's bar lines up with the plot area.
  auto* margins = new QCPMarginGroup(this);
  axisRect()->setMarginGroup(QCP::msBottom | QCP::msTop, margins);
  marginScale->setMarginGroup(QCP::msBottom | QCP::msTop, margins);

  selectedHalo_ = new UnclippedGraph(xAxis, yAxis);
  selectedMark = new UnclippedGraph(xAxis, yAxis);
  for (auto [ring, colour, width] : {std::tuple{selectedHalo_, map_.Halo, map_.HaloWidth},
                                     std::tuple{selectedMark, map_.Ring, map_.RingWidth}}) {
    ring->setLineStyle(QCPGraph::lsNone);
    ring->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(ToQColor(colour), width), Qt::NoBrush,
                                          map_.RingPixels));
    ring->removeFromLegend();
  }

  nothing_ = AddCentredNote(*this);
  FollowPalette();
}

bool DesignMap::CellOf(int diameterMicrons, int pressureDropBar, int& key, int& value) const {
  const std::vector<int32_t>& diameters = map_.Diameters;
  const std::vector<int32_t>& drops = map_.PressureDrops;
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
  map_ = Charts::DescribeDesignMap(design, requirement, LocaleNumbers());
  QCPColorMapData* cells = marginCells->data();
  QCPColorMapData* missed = missedCells_->data();
  FillNaN(marginCells);
  FillNaN(missedCells_);
  const std::size_t drops = map_.PressureDrops.size();
  for (std::size_t i = 0; i < map_.Margins.size(); ++i) {
    const double margin = map_.Margins[i];
    if (std::isnan(margin)) continue;
    const int key = static_cast<int>(i / drops), value = static_cast<int>(i % drops);
    (map_.Meets[i] ? cells : missed)->setCell(key, value, margin);
  }
  if (map_.High > 0) marginCells->setDataRange(QCPRange(map_.Low, map_.High));
  for (QCPColorMap* map : {marginCells, missedCells_}) map->setVisible(true);
  marginScale->setVisible(true);
  nothing_->setVisible(false);
  for (QCPGraph* ring : {selectedHalo_, selectedMark})
    ring->setData(QVector<double>{map_.Selected->X}, QVector<double>{map_.Selected->Y});
  title_->setText(Text(map_.Title));
  replot(rpQueuedReplot);
}

void DesignMap::ShowNothing(const QString& why) {
  map_ = Charts::DescribeNoDesignMap(why.toStdString(), LocaleNumbers());
  FillNaN(marginCells);
  FillNaN(missedCells_);
  for (QCPGraph* ring : {selectedHalo_, selectedMark}) ring->data()->clear();
  // Hidden as well as emptied: a colour map of no value at all is drawn as
  // one dark block.
  for (QCPColorMap* map : {marginCells, missedCells_}) map->setVisible(false);
  marginScale->setVisible(false);
  nothing_->setText(Text(map_.Nothing));
  nothing_->setVisible(true);
  title_->setText(Text(map_.Title));
  replot(rpQueuedReplot);
}

void DesignMap::FollowPalette() {
  FollowPaletteOnAxes(*this, {xAxis, yAxis, marginScale->axis()});
  const QColor text = ShadeOn(map_.TitleColour, palette());
  title_->setTextColor(text);
  nothing_->setColor(ShadeOn(Charts::TextShade, palette()));
}

void DesignMap::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) {
    FollowPalette();
    replot(rpQueuedReplot);
  }
  QCustomPlot::changeEvent(event);
}
