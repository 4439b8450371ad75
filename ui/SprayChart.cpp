#include "ui/SprayChart.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <utility>

#include "ui/ChartExport.h"
#include "ui/ChartStyle.h"
#include "ui/Contrast.h"
#include "ui/ErrorBox.h"

using namespace ChartStyle;

namespace {

const QString ChartTitle = QStringLiteral("Heat Flux versus Wall Superheat for Saturated Sprays");
const QString StartFootText = QStringLiteral("Fluid");

const QColor ClRed(255, 0, 0);
const QColor ClGreen(0, 128, 0);
const QColor ClYellow(255, 255, 0);
const QColor ClBlue(0, 0, 255);

// A caption's lines as the foot shows them: CR LF, CR or LF (pasted into a
// field) start a new line.
QString CaptionLines(const std::string& text) {
  QString lines = QString::fromStdString(text);
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return lines;
}

}  // namespace

SprayChart::SprayChart(QWidget* parent) : QCustomPlot(parent) {
  resize(ChartWidth, ChartHeight);
  setViewport(rect());
  SetUpFixedParts();
  reportError_ = [this](const QString& text) { ErrorBox(text, window()).exec(); };
}

void SprayChart::SetUpFixedParts() {
  setFocusPolicy(Qt::NoFocus);
  setInteractions({});  // no dragging, zooming or selecting: the axes stay fixed

  StyleBoilingAxes(*this, QStringLiteral("Wall Superheat (C)"), QStringLiteral("Heat Flux (W/cm^2)"));

  // Rows: title, plot area, legend, foot.
  title_ = new QCPTextElement(this, ChartTitle, ChartFont(TitlePixels, true));
  plotLayout()->insertRow(0);
  plotLayout()->addElement(0, 0, title_);

  legend->setVisible(true);
  legend->setFont(ChartFont(TextPixels));
  legend->setFillOrder(QCPLegend::foColumnsFirst);
  axisRect()->insetLayout()->take(legend);
  auto* legendRow = new QCPLayoutGrid;
  plotLayout()->addElement(2, 0, legendRow);
  legendRow->addElement(0, 0, new QCPLayoutElement(this));
  legendRow->addElement(0, 1, legend);
  legendRow->addElement(0, 2, new QCPLayoutElement(this));
  legendRow->setColumnStretchFactors({1, 0.001, 1});

  foot_ = new QCPTextElement(this, StartFootText, ChartFont(TextPixels));
  plotLayout()->addElement(3, 0, foot_);
  plotLayout()->setRowStretchFactors({0.001, 1, 0.001, 0.001});

  const QPen markerPen(Qt::black, 1);
  nucleateSeries = new ChartSeries(xAxis, yAxis);
  nucleateSeries->setName(QStringLiteral("Nucleate Boiling"));
  nucleateSeries->setPen(QPen(ClRed, 1, Qt::SolidLine, Qt::FlatCap));
  nucleateSeries->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, markerPen, ClRed, MarkerPixels));

  chfSeries = new ChartSeries(xAxis, yAxis);
  chfSeries->setName(QStringLiteral("Critical Heat Flux"));
  chfSeries->setPen(QPen(ClGreen, 1, Qt::SolidLine, Qt::FlatCap));

  goalSeries = new ChartSeries(xAxis, yAxis);
  goalSeries->setName(QStringLiteral("Goal (20C, 200W/cm^2)"));
  goalSeries->setPen(QPen(ClYellow, 1));
  goalSeries->setLineStyle(QCPGraph::lsNone);
  goalSeries->setScatterStyle(
      QCPScatterStyle(QCPScatterStyle::ssSquare, markerPen, ClYellow, MarkerPixels));

  for (int i = 0; i < legend->itemCount(); ++i) legend->item(i)->setFont(ChartFont(TextPixels));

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

void SprayChart::AddRun(const SprayState& state) {
  for (int i = 0; i < CurveSlots; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    nucleateSeries->Add(static_cast<double>(state.CurveSuperheat[slot]),
                 static_cast<double>(state.CurveNucleateFlux[slot]));
    chfSeries->Add(static_cast<double>(state.CurveSuperheat[slot]),
                 static_cast<double>(state.CurveChf[slot]));
    goalSeries->Add(static_cast<double>(state.GoalX[slot]), static_cast<double>(state.GoalY[slot]));
  }
  foot_->setText(CaptionLines(state.ChartFootText));
  // The buffers are drawn now; the owner's repaint() then shows them at once.
  replotPending_ = false;
  replot(rpQueuedRefresh);
}

QString SprayChart::FootText() const { return foot_->text(); }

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
// colour and the title and foot their blue, each made lighter or darker
// where needed to stay legible on that background (a dark palette). The
// curve and the CHF line keep their red and green on a light background and
// take a lighter shade on a dark one where theirs would not stand out; the
// markers' black outline and the goal's yellow carry them on either. The
// legend keeps its own white box with black text, where the colours are the
// fixed ones.
void SprayChart::FollowPalette() {
  const QColor background = FollowPaletteOnAxes(*this, {xAxis, yAxis, xAxis2, yAxis2});
  title_->setTextColor(ReadableOn(ClBlue, background));
  foot_->setTextColor(ReadableOn(ClBlue, background));
  const QColor red = FixedColourOn(ClRed, background);
  QPen pen = nucleateSeries->pen();
  pen.setColor(red);
  nucleateSeries->setPen(pen);
  QCPScatterStyle markers = nucleateSeries->scatterStyle();
  markers.setBrush(red);
  nucleateSeries->setScatterStyle(markers);
  pen = chfSeries->pen();
  pen.setColor(FixedColourOn(ClGreen, background));
  chfSeries->setPen(pen);
}

void SprayChart::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) {
    FollowPalette();
    replot(rpQueuedReplot);
  }
  QCustomPlot::changeEvent(event);
}
