#include "ui/DesignCurves.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>

#include "data/FluidPropertyTables.h"
#include "ui/ChartStyle.h"
#include "ui/Contrast.h"

using namespace ChartStyle;

namespace {

// One colour per design, told apart on screen and in grey print; each
// contrasts at least 4.5 : 1 with a light window colour, and is lightened
// on a dark one.
const QColor DesignColours[DesignCurves::MaxDesigns] = {
    QColor(200, 0, 0), QColor(0, 0, 230), QColor(0, 120, 0), QColor(150, 0, 190), QColor(160, 80, 0)};

const QColor RequirementYellow(255, 255, 0);

QString Degrees(double value) { return QLocale().toString(value, 'g', 4) + QStringLiteral(" \u00b0C"); }

// Where a superheat lies on the chart's axis, its ends included; none off
// it. An allowed superheat may lie a rounding past an end (a wall limit
// exactly 100 C above the saturation temperature allows 100 and a last bit):
// it is drawn at the end.
std::optional<double> OnChart(double superheat) {
  const double drawn = std::clamp(superheat, SuperheatMinimum, SuperheatMaximum);
  if (!(std::fabs(superheat - drawn) <= drawn * 1e-12)) return std::nullopt;
  return drawn;
}

}  // namespace

DesignCurves::DesignCurves(QWidget* parent) : QCustomPlot(parent) {
  setInteractions({});
  // A replot draws into the plot's buffers and leaves the painting to the
  // window's next paint cycle, with the rest of the tab, instead of painting
  // and flushing the window at once.
  setPlottingHint(QCP::phImmediateRefresh, false);
  StyleBoilingAxes(*this, QStringLiteral("Wall superheat (\u00b0C)"), QStringLiteral("Heat flux (W/cm\u00b2)"));

  // Rows: title, plot area, legend, the designs not drawn.
  title_ = new QCPTextElement(this, QStringLiteral("Boiling curves of the selected designs"),
                              ChartFont(TextPixels, true));
  plotLayout()->insertRow(0);
  plotLayout()->addElement(0, 0, title_);

  legend->setFont(ChartFont(TextPixels));
  legend->setBrush(Qt::NoBrush);
  legend->setBorderPen(Qt::NoPen);
  legend->setRowSpacing(0);
  legend->setIconSize(20, 9);  // a line's height: the legend leaves the plot what room it can
  legend->setMargins(QMargins(4, 2, 4, 2));
  axisRect()->insetLayout()->take(legend);
  legendRow_ = new QCPLayoutGrid;
  plotLayout()->addElement(2, 0, legendRow_);
  legendRow_->addElement(0, 0, legend);
  legendRow_->setMargins(QMargins(0, 0, 0, 0));
  notDrawn_ = new QCPTextElement(this, QString(), ChartFont(TextPixels));
  plotLayout()->addElement(3, 0, notDrawn_);
  plotLayout()->setRowStretchFactors({0.001, 1, 0.001, 0.001});
  plotLayout()->setRowSpacing(0);

  // The requirement's points on a layer above the curves, which never hide them.
  addLayer(QStringLiteral("requirement"), layer(QStringLiteral("main")), limAbove);
  requirementMark = addGraph();
  requirementMark->setLineStyle(QCPGraph::lsNone);
  requirementMark->setLayer(QStringLiteral("requirement"));

  nothing_ = AddCentredNote(*this);
  FollowPalette();
  ShowNothing(QString());
}

QString DesignCurves::DesignName(const DesignRow& design) {
  const SweepCombination& c = design.Row.Inputs;
  return QStringLiteral("Rank %1: %2, %3 \u00b0C, %4 \u00b5m, %5 bar, %6 mm")
      .arg(design.Rank)
      .arg(QString::fromUtf8(TrimmedFluidShortName(c.FluidIndex)))
      .arg(c.TemperatureCelsius)
      .arg(c.DiameterMicrons)
      .arg(c.PressureDropBar)
      .arg(c.DistanceMillimetres);
}

QColor DesignCurves::DesignColour(int i) const {
  return ReadableOn(DesignColours[i % MaxDesigns], palette().color(QPalette::Window));
}

QString DesignCurves::NotDrawnText() const { return notDrawn_->text(); }

QString DesignCurves::NothingText() const { return nothing_->visible() ? nothing_->text() : QString(); }

void DesignCurves::RemoveDesigns() {
  for (std::vector<QCPGraph*>* graphs : {&curveGraphs_, &chfGraphs_, &designMarks_}) {
    for (QCPGraph* graph : *graphs)
      if (graph != nullptr) removeGraph(graph);
    graphs->clear();
  }
  requirementMark->data()->clear();
}

void DesignCurves::ShowNothing(const QString& why) {
  RemoveDesigns();
  legend->setVisible(false);
  notDrawn_->setText(QString());
  nothing_->setText(why);
  nothing_->setVisible(true);
  replot(rpQueuedReplot);
}

void DesignCurves::ShowDesigns(const std::vector<const DesignRow*>& designs, const DesignRequirement& requirement) {
  RemoveDesigns();
  const bool perDesign = perDesign_ = requirement.Limit == WallLimit::MaxTemperature;
  const size_t shown = std::min<size_t>(designs.size(), MaxDesigns);
  for (size_t i = 0; i < shown; ++i) {
    const DesignRow& d = *designs[i];
    QCPGraph* curve = addGraph();
    QString name = DesignName(d);
    QVector<double> x, y;
    for (int p = 0; p < d.Row.CurvePoints; ++p) {
      const auto slot = static_cast<size_t>(p);
      x.append(static_cast<double>(d.Row.CurveSuperheat[slot]));
      y.append(static_cast<double>(d.Row.CurveFlux[slot]));
    }
    curve->setData(x, y, true);
    // The CHF line across the chart, dashed in the design's colour.
    QCPGraph* chf = addGraph();
    const double level = static_cast<double>(d.Row.CriticalHeatFlux);
    chf->setData(QVector<double>{SuperheatMinimum, SuperheatMaximum}, QVector<double>{level, level}, true);
    chf->removeFromLegend();
    QCPGraph* mark = nullptr;
    if (perDesign) {
      // The wall may reach the limit: the superheat allowed at this design's
      // saturation temperature.
      const double allowed = AllowedSuperheat(requirement, d.Row.Inputs.TemperatureCelsius);
      // On a line of its own: the legend is no wider than the chart.
      name += QStringLiteral("\n    allowed superheat ") + Degrees(allowed);
      if (const std::optional<double> drawn = OnChart(allowed)) {
        mark = addGraph();
        mark->setLineStyle(QCPGraph::lsNone);
        mark->setLayer(QStringLiteral("requirement"));
        mark->setData(QVector<double>{*drawn}, QVector<double>{requirement.HeatFlux}, true);
        mark->removeFromLegend();
      } else {
        name += QStringLiteral(", off the chart");
      }
    }
    curve->setName(name);
    curveGraphs_.push_back(curve);
    chfGraphs_.push_back(chf);
    designMarks_.push_back(mark);
  }

  const QString flux = QLocale().toString(requirement.HeatFlux, 'g', 6) + QStringLiteral(" W/cm\u00b2");
  if (perDesign) {
    requirementMark->setName(QStringLiteral("Requirement: %1, wall at most %2 (diamonds)")
                                 .arg(flux, Degrees(requirement.LimitValue)));
  } else {
    const double allowed = AllowedSuperheat(requirement, 0);  // the same at every saturation temperature
    const std::optional<double> drawn = OnChart(allowed);
    if (drawn) requirementMark->addData(*drawn, requirement.HeatFlux);
    requirementMark->setName(QStringLiteral("Requirement: %1 at a superheat of at most %2%3")
                                 .arg(flux, Degrees(allowed), drawn ? QString() : QStringLiteral(", off the chart")));
  }

  QStringList notDrawn;
  for (size_t i = shown; i < designs.size(); ++i) notDrawn << QString::number(designs[i]->Rank);
  notDrawn_->setText(notDrawn.isEmpty() ? QString()
                                        : QStringLiteral("Not drawn, five at most: rank%1 %2")
                                              .arg(notDrawn.size() > 1 ? QStringLiteral("s") : QString(),
                                                   notDrawn.join(QStringLiteral(", "))));
  nothing_->setVisible(false);
  legend->setVisible(true);
  FollowPalette();
  replot(rpQueuedReplot);
}

void DesignCurves::FollowPalette() {
  const QColor background = FollowPaletteOnAxes(*this, {xAxis, yAxis, xAxis2, yAxis2});
  const QColor text = ReadableOn(palette().color(QPalette::WindowText), background);
  title_->setTextColor(ReadableOn(QColor(0, 0, 255), background));
  notDrawn_->setTextColor(text);
  nothing_->setColor(text);
  legend->setTextColor(text);
  for (size_t i = 0; i < curveGraphs_.size(); ++i) {
    const QColor colour = DesignColour(static_cast<int>(i));
    curveGraphs_[i]->setPen(QPen(colour, 1.5));
    curveGraphs_[i]->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(colour), colour, 4));
    chfGraphs_[i]->setPen(QPen(colour, 1, Qt::DashLine));
    if (designMarks_[i] != nullptr)
      designMarks_[i]->setScatterStyle(
          QCPScatterStyle(QCPScatterStyle::ssDiamond, QPen(text, 1), colour, MarkerPixels + 3));
  }
  // The one requirement point as the User Input chart's goal: yellow in a
  // black outline, one of which stands out on any background. The legend's
  // diamond of the per-design points is drawn in the text colour.
  requirementMark->setScatterStyle(
      !perDesign_
          ? QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(Qt::black, 1), RequirementYellow, MarkerPixels)
          : QCPScatterStyle(QCPScatterStyle::ssDiamond, QPen(text, 1), Qt::NoBrush, MarkerPixels + 3));
}

void DesignCurves::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) {
    FollowPalette();
    replot(rpQueuedReplot);
  }
  QCustomPlot::changeEvent(event);
}
