#include "ui/DesignCurves.h"

#include <cmath>

#include "data/FluidPropertyTables.h"
#include "ui/ChartStyle.h"
#include "ui/Contrast.h"

using namespace ChartStyle;

namespace {

// One colour per design, told apart on screen and in grey print.
const QColor DesignColours[DesignCurves::MaxDesigns] = {
    QColor(220, 0, 0), QColor(0, 0, 230), QColor(0, 140, 0), QColor(160, 0, 200), QColor(230, 130, 0)};

}  // namespace

DesignCurves::DesignCurves(QWidget* parent) : QCustomPlot(parent) {
  setInteractions({});
  // A replot draws into the plot's buffers and leaves the painting to the
  // window's next paint cycle, with the rest of the tab, instead of painting
  // and flushing the window at once.
  setPlottingHint(QCP::phImmediateRefresh, false);
  StyleBoilingAxes(*this);

  title_ = new QCPTextElement(this, QStringLiteral("Boiling curves of the selected designs"),
                              ChartFont(TextPixels, true));
  plotLayout()->insertRow(0);
  plotLayout()->addElement(0, 0, title_);

  legend->setVisible(true);
  legend->setFont(ChartFont(TextPixels));
  legend->setBrush(QColor(255, 255, 255, 220));
  axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);

  requirementMark = addGraph();
  requirementMark->setLineStyle(QCPGraph::lsNone);
  requirementMark->setScatterStyle(
      QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(Qt::black, 1), QColor(255, 255, 0), MarkerPixels));
  requirementMark->setName(QStringLiteral("Requirement"));
  FollowPalette();
}

QString DesignCurves::DesignName(const DesignRow& design) {
  const SweepCombination& c = design.Row.Inputs;
  return QStringLiteral("%1, %2 \u00b0C, %3 \u00b5m, %4 bar, %5 mm")
      .arg(QString::fromUtf8(TrimmedFluidShortName(c.FluidIndex)))
      .arg(c.TemperatureCelsius)
      .arg(c.DiameterMicrons)
      .arg(c.PressureDropBar)
      .arg(c.DistanceMillimetres);
}

void DesignCurves::Clear() {
  for (QCPGraph* graph : designGraphs_) removeGraph(graph);
  designGraphs_.clear();
  requirementMark->data()->clear();
  replot(rpQueuedReplot);
}

void DesignCurves::ShowDesigns(const std::vector<const DesignRow*>& designs, const DesignRequirement& requirement) {
  for (QCPGraph* graph : designGraphs_) removeGraph(graph);
  designGraphs_.clear();
  const size_t shown = std::min<size_t>(designs.size(), MaxDesigns);
  for (size_t i = 0; i < shown; ++i) {
    const DesignRow& d = *designs[i];
    const QColor colour = DesignColours[i];
    QCPGraph* curve = addGraph();
    curve->setName(DesignName(d));
    curve->setPen(QPen(colour, 1.5));
    curve->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(colour), colour, 4));
    QVector<double> x, y;
    for (int p = 0; p < d.Row.CurvePoints; ++p) {
      const auto slot = static_cast<size_t>(p);
      x.append(static_cast<double>(d.Row.CurveSuperheat[slot]));
      y.append(static_cast<double>(d.Row.CurveFlux[slot]));
    }
    curve->setData(x, y, true);
    // The CHF line across the chart, dashed in the design's colour.
    QCPGraph* chf = addGraph();
    chf->setPen(QPen(colour, 1, Qt::DashLine));
    const double level = static_cast<double>(d.Row.CriticalHeatFlux);
    chf->setData(QVector<double>{SuperheatMinimum, SuperheatMaximum}, QVector<double>{level, level}, true);
    chf->removeFromLegend();
    designGraphs_.push_back(curve);
    designGraphs_.push_back(chf);
  }
  // The requirement point: the allowed superheat, for a wall-temperature
  // limit that of the first design's saturation temperature.
  double allowed = requirement.LimitValue;
  if (requirement.Limit == WallLimit::MaxTemperature && shown > 0)
    allowed = requirement.LimitValue - designs.front()->Row.Inputs.TemperatureCelsius;
  requirementMark->data()->clear();
  if (allowed > 0) requirementMark->addData(allowed, requirement.HeatFlux);
  requirementMark->setName(QStringLiteral("Requirement (%1 \u00b0C, %2 W/cm\u00b2)")
                               .arg(QLocale().toString(allowed, 'g', 4), QLocale().toString(requirement.HeatFlux, 'g', 6)));
  replot(rpQueuedReplot);
}

void DesignCurves::FollowPalette() {
  const QColor background = FollowPaletteOnAxes(*this, {xAxis, yAxis, xAxis2, yAxis2});
  title_->setTextColor(ReadableOn(QColor(0, 0, 255), background));
}

void DesignCurves::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) {
    FollowPalette();
    replot(rpQueuedReplot);
  }
  QCustomPlot::changeEvent(event);
}
