#include "ui/SprayChart.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <utility>

#include "ui/ChartExport.h"
#include "ui/Contrast.h"
#include "ui/ErrorBox.h"

namespace {

const QString ChartTitle = QStringLiteral("Heat Flux versus Wall Superheat for Saturated Sprays");
const QString StartFootText = QStringLiteral("Fluid");

const QColor ClRed(255, 0, 0);
const QColor ClGreen(0, 128, 0);
const QColor ClYellow(255, 255, 0);
const QColor ClBlue(0, 0, 255);

// Fonts are sized in pixels (points at 96 dots per inch), so that every
// output device draws them at the same size relative to the chart.
const QString ChartFontFamily = QStringLiteral("Arial");
constexpr int TitlePixels = 13;  // 10 points
constexpr int TextPixels = 11;   // 8 points: foot, axes, legend
constexpr double MarkerPixels = 8;

constexpr double SuperheatMinimum = 1, SuperheatMaximum = 100, SuperheatLabelStep = 10;
constexpr double FluxMinimum = 1, FluxMaximum = 1000;

QFont ChartFont(int pixels, bool bold = false) {
  QFont font(ChartFontFamily);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// Whole numbers with the locale's thousands separator, even where the locale
// leaves it out by default (the C locale): 1000 is "1,000" or "1.000".
QString LabelText(int value) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return locale.toString(value);
}

// Labelled ticks at chosen values, and unlabelled minor ticks at 2..9 times
// each power of ten in the axis range that are not labelled ticks already.
// Labels are placed from the axis maximum downwards; a label that would
// overlap the last one placed is left out, its tick kept.
class LogTicker : public QCPAxisTickerText {
 public:
  LogTicker(QCPAxis* axis, double minimum, double maximum)
      : axis_(axis), minimum_(minimum), maximum_(maximum) {}

 protected:
  QVector<double> createSubTickVector(int, const QVector<double>& ticks) override {
    QVector<double> minor;
    for (double decade = std::pow(10.0, std::floor(std::log10(minimum_))); decade < maximum_;
         decade *= 10)
      for (int m = 2; m <= 9; ++m) {
        const double v = m * decade;
        if (v > minimum_ && v < maximum_ && !ticks.contains(v)) minor.append(v);
      }
    return minor;
  }

  QVector<QString> createLabelVector(const QVector<double>& ticks, const QLocale& locale,
                                     QChar formatChar, int precision) override {
    QVector<QString> labels =
        QCPAxisTickerText::createLabelVector(ticks, locale, formatChar, precision);
    // Positions come from the axis's current layout, which is the screen's:
    // the chart is always laid out at its own size.
    const bool horizontal = axis_->orientation() == Qt::Horizontal;
    const QFontMetricsF metrics(axis_->tickLabelFont());
    const double top = axis_->coordToPixel(maximum_);
    // Distance from the maximum covered by the labels placed so far.
    double taken = -std::numeric_limits<double>::infinity();
    for (qsizetype i = ticks.size() - 1; i >= 0; --i) {
      if (labels[i].isEmpty()) continue;
      const double half =
          (horizontal ? metrics.horizontalAdvance(labels[i]) : metrics.height()) / 2;
      const double distance = std::abs(axis_->coordToPixel(ticks[i]) - top);
      if (distance - half < taken + LabelGap)
        labels[i].clear();
      else
        taken = distance + half;
    }
    return labels;
  }

 private:
  static constexpr double LabelGap = 3;  // pixels between neighbouring labels
  QCPAxis* axis_;
  double minimum_, maximum_;
};

// A caption's lines as the foot shows them: CR LF, CR or LF (pasted into a
// field) start a new line.
QString CaptionLines(const std::string& text) {
  QString lines = QString::fromStdString(text);
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return lines;
}

void StyleAxis(QCPAxis* axis, double minimum, double maximum, const QString& title,
               const QVector<int>& labels) {
  axis->setScaleType(QCPAxis::stLogarithmic);
  axis->setRange(minimum, maximum);
  axis->setLabel(title);
  axis->setLabelFont(ChartFont(TextPixels));
  axis->setTickLabelFont(ChartFont(TextPixels));
  axis->setTickLength(0, 4);
  axis->setSubTickLength(0, 2);
  auto ticker = QSharedPointer<LogTicker>::create(axis, minimum, maximum);
  for (int v : labels) ticker->addTick(v, LabelText(v));
  axis->setTicker(ticker);
}

// The top and right axes only close the frame around the plot area.
void FrameOnly(QCPAxis* axis) {
  axis->setVisible(true);
  axis->setTicks(false);
  axis->setTickLabels(false);
  axis->grid()->setVisible(false);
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

  QVector<int> superheatLabels;
  for (double v = SuperheatMaximum; v >= SuperheatLabelStep; v -= SuperheatLabelStep)
    superheatLabels.prepend(static_cast<int>(v));
  StyleAxis(xAxis, SuperheatMinimum, SuperheatMaximum, QStringLiteral("Wall Superheat (C)"),
            superheatLabels);
  StyleAxis(yAxis, FluxMinimum, FluxMaximum, QStringLiteral("Heat Flux (W/cm^2)"),
            {1, 10, 100, 1000});
  FrameOnly(xAxis2);
  FrameOnly(yAxis2);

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
// legend keeps its own white box with black text.
void SprayChart::FollowPalette() {
  const QColor background = palette().color(QPalette::Window);
  setBackground(background);
  const QColor text = ReadableOn(palette().color(QPalette::WindowText), background);
  for (QCPAxis* axis : {xAxis, yAxis, xAxis2, yAxis2}) {
    axis->setLabelColor(text);
    axis->setTickLabelColor(text);
    for (auto [pen, setPen] : {std::pair{axis->basePen(), &QCPAxis::setBasePen},
                               std::pair{axis->tickPen(), &QCPAxis::setTickPen},
                               std::pair{axis->subTickPen(), &QCPAxis::setSubTickPen}}) {
      pen.setColor(text);
      (axis->*setPen)(pen);
    }
  }
  title_->setTextColor(ReadableOn(ClBlue, background));
  foot_->setTextColor(ReadableOn(ClBlue, background));
}

void SprayChart::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) {
    FollowPalette();
    replot(rpQueuedReplot);
  }
  QCustomPlot::changeEvent(event);
}
