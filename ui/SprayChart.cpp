#include "ui/SprayChart.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

#include "model/ChartFootText.h"

#include "ui/ChartExport.h"
#include "ui/ChartStyle.h"
#include "ui/ErrorBox.h"

using namespace ChartStyle;

SprayChart::SprayChart(QWidget* parent) : QCustomPlot(parent) {
  resize(ChartWidth, ChartHeight);
  setViewport(rect());
  SetUpFixedParts();
  reportError_ = [this](const QString& text) { ErrorBox(text, window()).exec(); };
  // QCustomPlot's constructor has asked for a replot at the next turn of the
  // event loop (a posted call, and its flag that one is due), which would
  // draw the chart before the window first appears, though the chart stays
  // hidden until the first run draws it: 2 to 3 ms of the start. Of that
  // replot only its layout is done, now.
  QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
  mReplotQueued = false;
  updateLayout();
}

void SprayChart::SetUpFixedParts() {
  setFocusPolicy(Qt::NoFocus);
  setInteractions({});  // no dragging, zooming or selecting: the axes stay fixed

  const Charts::BoilingChart chart = Charts::DescribeBoilingChart(nullptr, LocaleNumbers());
  StyleBoilingAxes(*this, chart.Superheat, chart.Flux);

  // Rows: title, plot area, legend, foot.
  title_ = new QCPTextElement(this, Text(chart.Title), ChartFont(Charts::TitlePixels, true));
  plotLayout()->insertRow(0);
  plotLayout()->addElement(0, 0, title_);

  legend->setVisible(true);
  legend->setFont(ChartFont(Charts::TextPixels));
  legend->setBrush(ToQColor(chart.LegendBox));
  legend->setFillOrder(QCPLegend::foColumnsFirst);
  axisRect()->insetLayout()->take(legend);
  auto* legendRow = new QCPLayoutGrid;
  plotLayout()->addElement(2, 0, legendRow);
  legendRow->addElement(0, 0, new QCPLayoutElement(this));
  legendRow->addElement(0, 1, legend);
  legendRow->addElement(0, 2, new QCPLayoutElement(this));
  legendRow->setColumnStretchFactors({1, 0.001, 1});

  foot_ = new QCPTextElement(this, Text(chart.Foot), ChartFont(Charts::TextPixels));
  plotLayout()->addElement(3, 0, foot_);
  plotLayout()->setRowStretchFactors({0.001, 1, 0.001, 0.001});

  nucleateSeries = new ChartSeries(xAxis, yAxis);
  chfSeries = new ChartSeries(xAxis, yAxis);
  goalSeries = new ChartSeries(xAxis, yAxis);
  for (const Charts::LegendEntry& entry : chart.Legend) Series(entry.Series)->setName(Text(entry.Text));
  legend->setTextColor(ToQColor(chart.LegendText));
  for (int i = 0; i < legend->itemCount(); ++i) legend->item(i)->setFont(ChartFont(Charts::TextPixels));

  saveChartAction = new QAction(QStringLiteral("Save Chart As\u2026"), this);
  copyCurveDataAction = new QAction(QStringLiteral("Copy Curve Data"), this);
  connect(saveChartAction, &QAction::triggered, this, [this] { SaveChartAs(*this, reportError_); });
  connect(copyCurveDataAction, &QAction::triggered, this, [this] { CopyCurveData(*this); });
  addAction(saveChartAction);
  addAction(copyCurveDataAction);
  setContextMenuPolicy(Qt::ActionsContextMenu);

  FollowPalette();
  // A first layout, so that label placement starts from the real geometry.
  updateLayout();
}

void SprayChart::ClearSeries() {
  nucleateSeries->Clear();
  chfSeries->Clear();
  goalSeries->Clear();
  // Redrawn once control is back in the event loop, unless AddRun redraws
  // first (QCustomPlot's own queued replot would draw a second time then).
  if (!replotPending_) {
    replotPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (replotPending_) replot();
          replotPending_ = false;
        },
        Qt::QueuedConnection);
  }
}

ChartSeries* SprayChart::Series(std::size_t i) const {
  ChartSeries* const series[] = {nucleateSeries, chfSeries, goalSeries};
  return series[i];
}

void SprayChart::SetRequirement(const DesignRequirement& requirement) {
  const auto same = [](const DesignRequirement& a, const DesignRequirement& b) {
    return a.HeatFlux == b.HeatFlux && a.Limit == b.Limit && a.LimitValue == b.LimitValue;
  };
  if (same(requirement, requirement_)) return;
  requirement_ = requirement;
  if (!shownRun_ || goalSeries->Points().empty()) {
    // Nothing drawn: the legend takes the requirement for the next run.
    goalSeries->setName(Text(Charts::DescribeBoilingChart(nullptr, LocaleNumbers(), requirement_).Lines[2].Name));
    replot(rpQueuedReplot);
    return;
  }
  const Charts::BoilingChart chart = Charts::DescribeBoilingChart(&*shownRun_, LocaleNumbers(), requirement_);
  goalSeries->Clear();
  for (const Charts::Point& p : chart.Lines[2].Points) goalSeries->Add(p.X, p.Y);
  goalSeries->setName(Text(chart.Lines[2].Name));
  replot(rpQueuedReplot);
}

void SprayChart::AddRun(const SprayState& state) {
  shownRun_ = state;
  const Charts::BoilingChart chart = Charts::DescribeBoilingChart(&state, LocaleNumbers(), requirement_);
  // Slot by slot, as the run fills them.
  for (std::size_t slot = 0; slot < chart.Lines.front().Points.size(); ++slot)
    for (std::size_t i = 0; i < chart.Lines.size(); ++i) {
      const Charts::Point& p = chart.Lines[i].Points[slot];
      Series(i)->Add(p.X, p.Y);
    }
  foot_->setText(FittedFoot(chart.Foot));
  // The buffers are drawn now; the owner's repaint() then shows them at once.
  replotPending_ = false;
  replot(rpQueuedRefresh);
}

QString SprayChart::FootText() const { return foot_->text(); }

QString SprayChart::FittedFoot(const std::string& foot) const {
  const QString whole = Text(foot);
  const QFontMetricsF metrics(foot_->font());
  const double room = ChartWidth - 2 * FootMarginPixels;
  const std::optional<FootPart> name = FootFluidName(foot);
  if (!name || whole.contains(QLatin1Char('\n')) || metrics.horizontalAdvance(whole) <= room) return whole;
  const QString before = Text(foot.substr(0, name->Offset)), fluid = Text(foot.substr(name->Offset, name->Length)),
                after = Text(foot.substr(name->Offset + name->Length));
  const double left = room - metrics.horizontalAdvance(before) - metrics.horizontalAdvance(after);
  return before + metrics.elidedText(fluid, Qt::ElideRight, std::max(left, metrics.horizontalAdvance(QChar(0x2026)))) +
         after;
}

void SprayChart::ClearFoot() {
  foot_->setText(QString());
  replot(rpQueuedReplot);
}

QString SprayChart::TitleText() const { return title_->text(); }

void SprayChart::Render(QCPPainter& painter, const QRectF& target) {
  // toPainter lays the chart out at the given size and puts its viewport
  // back afterwards; drawn at the screen size, the layout is the screen's.
  const bool vector = painter.paintEngine()->type() != QPaintEngine::Raster;
  const QCPPainter::PainterModes modes = painter.modes();
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / width(), target.height() / height());
  // On pages and in vector files, every line width scales with the chart.
  painter.setMode(QCPPainter::pmVectorized, vector);
  painter.setMode(QCPPainter::pmNonCosmetic, vector);
  toPainter(&painter, width(), height());
  painter.restore();
  painter.setModes(modes);
}

QImage SprayChart::ToImage() {
  QImage image(size(), QImage::Format_RGB32);
  QCPPainter painter(&image);
  Render(painter, QRectF(image.rect()));
  painter.end();
  return image;
}

void SprayChart::SetErrorReporter(std::function<void(const QString&)> reporter) {
  reportError_ = std::move(reporter);
}

// The background is the window's colour; the axes take the palette's text
// colour and the title, foot, lines and marks the description's colours on
// that background (a lighter shade on a dark palette where one would not
// stand out). The legend keeps its own white box with black text, where the
// colours are the fixed ones.
void SprayChart::FollowPalette() {
  const Charts::BoilingChart chart = Charts::DescribeBoilingChart(nullptr, Charts::Numbers());
  FollowPaletteOnAxes(*this, {xAxis, yAxis, xAxis2, yAxis2});
  title_->setTextColor(ShadeOn(chart.TitleColour, palette()));
  foot_->setTextColor(ShadeOn(chart.TitleColour, palette()));
  // Lines end flat at their points.
  for (std::size_t i = 0; i < chart.Lines.size(); ++i)
    StyleSeries(Series(i), chart.Lines[i], palette(),
                chart.Lines[i].Style == Charts::Line::None ? Qt::SquareCap : Qt::FlatCap);
}

void SprayChart::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) {
    FollowPalette();
    replot(rpQueuedReplot);
  }
  QCustomPlot::changeEvent(event);
}
