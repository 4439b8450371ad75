#include "ui/DesignCurves.h"

#include "ui/ChartStyle.h"

using namespace ChartStyle;

DesignCurves::DesignCurves(QWidget* parent) : QCustomPlot(parent) {
  setInteractions({});
  // A replot draws into the plot's buffers and leaves the painting to the
  // window's next paint cycle, with the rest of the tab, instead of painting
  // and flushing the window at once.
  setPlottingHint(QCP::phImmediateRefresh, false);
  chart_ = Charts::DescribeNoDesignCurves({});
  StyleBoilingAxes(*this, chart_.Superheat, chart_.Flux);

  // Rows: title, plot area, legend, the designs not drawn.
  title_ = new QCPTextElement(this, Text(chart_.Title), ChartFont(Charts::TextPixels, true));
  plotLayout()->insertRow(0);
  plotLayout()->addElement(0, 0, title_);

  legend->setFont(ChartFont(Charts::TextPixels));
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
  notDrawn_ = new QCPTextElement(this, QString(), ChartFont(Charts::TextPixels));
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

QString DesignCurves::DesignName(const DesignRow& design) { return Text(Charts::DesignLegendName(design)); }

QColor DesignCurves::DesignColour(int i) const {
  return ShadeOn(Charts::DesignShade(static_cast<std::size_t>(i)), palette());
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
  chart_ = Charts::DescribeNoDesignCurves(why.toStdString());
  legend->setVisible(false);
  notDrawn_->setText(QString());
  nothing_->setText(Text(chart_.Nothing));
  nothing_->setVisible(true);
  FollowPalette();
  replot(rpQueuedReplot);
}

void DesignCurves::ShowDesigns(const std::vector<const DesignRow*>& designs, const DesignRequirement& requirement) {
  RemoveDesigns();
  chart_ = Charts::DescribeDesignCurves(designs, requirement, LocaleNumbers());
  const std::vector<Charts::Series>& lines = chart_.Lines;
  const auto points = [](QCPGraph* graph, const Charts::Series& series) {
    QVector<double> x, y;
    for (const Charts::Point& p : series.Points) {
      x.append(p.X);
      y.append(p.Y);
    }
    graph->setData(x, y, true);
  };
  const auto added = [&](std::size_t i) {
    QCPGraph* graph = addGraph();
    points(graph, lines[i]);
    if (lines[i].OnTop) graph->setLayer(QStringLiteral("requirement"));
    if (lines[i].Name.empty()) graph->removeFromLegend();
    return graph;
  };
  for (const Charts::DrawnDesign& d : chart_.Designs) {
    QCPGraph* curve = added(d.Curve);
    QCPGraph* chf = added(d.Chf);
    curveGraphs_.push_back(curve);
    chfGraphs_.push_back(chf);
    designMarks_.push_back(d.RequirementMark ? added(*d.RequirementMark) : nullptr);
  }
  points(requirementMark, lines[chart_.Requirement]);
  for (const Charts::LegendEntry& entry : chart_.Legend) {
    if (entry.Series == chart_.Requirement) requirementMark->setName(Text(entry.Text));
    for (std::size_t i = 0; i < chart_.Designs.size(); ++i)
      if (entry.Series == chart_.Designs[i].Curve) curveGraphs_[i]->setName(Text(entry.Text));
  }
  notDrawn_->setText(Text(chart_.NotDrawn));
  nothing_->setVisible(false);
  legend->setVisible(true);
  FollowPalette();
  replot(rpQueuedReplot);
}

void DesignCurves::FollowPalette() {
  FollowPaletteOnAxes(*this, {xAxis, yAxis, xAxis2, yAxis2});
  const QColor text = ShadeOn(Charts::TextShade, palette());
  title_->setTextColor(ShadeOn(chart_.TitleColour, palette()));
  notDrawn_->setTextColor(text);
  nothing_->setColor(text);
  legend->setTextColor(text);
  for (std::size_t i = 0; i < curveGraphs_.size(); ++i) {
    const Charts::DrawnDesign& d = chart_.Designs[i];
    StyleSeries(curveGraphs_[i], chart_.Lines[d.Curve], palette());
    StyleSeries(chfGraphs_[i], chart_.Lines[d.Chf], palette());
    if (designMarks_[i] != nullptr) StyleSeries(designMarks_[i], chart_.Lines[*d.RequirementMark], palette());
  }
  StyleSeries(requirementMark, chart_.Lines[chart_.Requirement], palette());
}

void DesignCurves::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) {
    FollowPalette();
    replot(rpQueuedReplot);
  }
  QCustomPlot::changeEvent(event);
}
