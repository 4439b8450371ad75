#include "ui/ChartStyle.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <utility>

#include "ui/Contrast.h"

namespace ChartStyle {

namespace {

// Labelled ticks at chosen values and unlabelled minor ticks at others.
class LogTicker : public QCPAxisTickerText {
 public:
  LogTicker(QCPAxis* axis, double minimum, double maximum, QVector<double> minor)
      : axis_(axis), minimum_(minimum), maximum_(maximum), minor_(std::move(minor)) {}

 protected:
  QVector<double> createSubTickVector(int, const QVector<double>&) override { return minor_; }

  QVector<QString> createLabelVector(const QVector<double>& ticks, const QLocale& locale,
                                     QChar formatChar, int precision) override {
    QVector<QString> labels =
        QCPAxisTickerText::createLabelVector(ticks, locale, formatChar, precision);
    // Positions come from the axis's current layout, which is the screen's:
    // the chart is always laid out at its own size.
    const bool horizontal = axis_->orientation() == Qt::Horizontal;
    laidOutLength_ = AxisLength();
    const QFontMetricsF metrics(axis_->tickLabelFont());
    const double top = axis_->coordToPixel(maximum_);
    // Distance from the maximum covered by the labels placed so far.
    double taken = -std::numeric_limits<double>::infinity();
    for (qsizetype i = ticks.size() - 1; i >= 0; --i) {
      if (labels[i].isEmpty()) continue;
      const double half =
          (horizontal ? metrics.horizontalAdvance(labels[i]) : metrics.height()) / 2;
      const double distance = std::abs(axis_->coordToPixel(ticks[i]) - top);
      if (distance - half < taken + Charts::LabelGapPixels)
        labels[i].clear();
      else
        taken = distance + half;
    }
    return labels;
  }

 public:
  // True when the axis has been laid out at another length since its labels
  // were chosen. A plot chooses its labels before it lays itself out, so the
  // first replot after a resize chooses them for the old length.
  bool LaidOutSinceLabels() const { return AxisLength() != laidOutLength_; }

 private:
  int AxisLength() const {
    return axis_->orientation() == Qt::Horizontal ? axis_->axisRect()->width() : axis_->axisRect()->height();
  }

  QCPAxis* axis_;
  double minimum_, maximum_;
  QVector<double> minor_;
  int laidOutLength_ = -1;
};

}  // namespace

QFont ChartFont(int pixels, bool bold) {
  QFont font(QString::fromUtf8(Charts::FontFamily.data(), static_cast<qsizetype>(Charts::FontFamily.size())));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

Charts::Numbers LocaleNumbers() {
  const QLocale locale;
  Charts::Numbers numbers;
  numbers.Decimal = locale.decimalPoint().toStdString();
  numbers.LabelGroup = locale.groupSeparator().toStdString();
  numbers.Group = locale.numberOptions() & QLocale::OmitGroupSeparator ? std::string() : numbers.LabelGroup;
  numbers.Minus = locale.negativeSign().toStdString();
  numbers.Plus = locale.positiveSign().toStdString();
  numbers.Exponent = locale.exponential().toStdString();
  const QList<uint> zero = locale.zeroDigit().toUcs4();
  if (!zero.isEmpty()) numbers.Zero = static_cast<char32_t>(zero.front());
  return numbers;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

QColor ToQColor(Charts::Colour colour) { return QColor(colour.Red, colour.Green, colour.Blue); }

QColor ShadeOn(const Charts::Shade& shade, const QPalette& palette) {
  const QColor background = palette.color(QPalette::Window);
  switch (shade.Rule) {
    case Charts::ShadeRule::Kept:
      break;
    case Charts::ShadeRule::KeptOnLight:
      return FixedColourOn(ToQColor(shade.Light), background);
    case Charts::ShadeRule::Readable:
      return ReadableOn(ToQColor(shade.Light), background);
    case Charts::ShadeRule::Text:
      return ReadableOn(palette.color(QPalette::WindowText), background);
  }
  return ToQColor(shade.Light);
}

void StyleAxis(QCPAxis* axis, const Charts::Axis& described) {
  axis->setScaleType(described.Logarithmic ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
  axis->setRange(described.Minimum, described.Maximum);
  axis->setLabel(Text(described.Title));
  axis->setLabelFont(ChartFont(Charts::TextPixels));
  axis->setTickLabelFont(ChartFont(Charts::TextPixels));
  if (described.Labelled.empty() && described.Minor.empty()) return;  // the library's own ticks
  axis->setTickLength(0, 4);
  axis->setSubTickLength(0, 2);
  auto ticker = QSharedPointer<LogTicker>::create(axis, described.Minimum, described.Maximum,
                                                  QVector<double>(described.Minor.begin(), described.Minor.end()));
  for (const Charts::Tick& t : described.Labelled) ticker->addTick(t.Value, Text(t.Label));
  axis->setTicker(ticker);
  // Labels chosen for a length the axis no longer has would crowd or leave
  // gaps: replot once more, now at the new length.
  QObject::connect(axis->parentPlot(), &QCustomPlot::afterLayout, axis,
                   [axis, chosen = ticker.toWeakRef()] {
                     const QSharedPointer<LogTicker> t = chosen.toStrongRef();
                     if (t && axis->ticker() == t && t->LaidOutSinceLabels())
                       axis->parentPlot()->replot(QCustomPlot::rpQueuedReplot);
                   });
}

void StyleSeries(QCPGraph* graph, const Charts::Series& series, const QPalette& palette, Qt::PenCapStyle cap) {
  graph->setPen(QPen(ShadeOn(series.Stroke, palette), series.Width,
                     series.Style == Charts::Line::Dashed ? Qt::DashLine : Qt::SolidLine, cap));
  graph->setLineStyle(series.Style == Charts::Line::None ? QCPGraph::lsNone : QCPGraph::lsLine);
  if (series.Mark == Charts::Marker::None) {
    graph->setScatterStyle(QCPScatterStyle());
    return;
  }
  const QBrush fill = series.MarkFill ? QBrush(ShadeOn(*series.MarkFill, palette)) : QBrush(Qt::NoBrush);
  graph->setScatterStyle(QCPScatterStyle(
      series.Mark == Charts::Marker::Diamond ? QCPScatterStyle::ssDiamond : QCPScatterStyle::ssSquare,
      QPen(ShadeOn(series.MarkOutline, palette), series.MarkOutlineWidth), fill, series.MarkSize));
}

void FrameOnly(QCPAxis* axis) {
  axis->setVisible(true);
  axis->setTicks(false);
  axis->setTickLabels(false);
  axis->grid()->setVisible(false);
}

void StyleBoilingAxes(QCustomPlot& plot, const Charts::Axis& superheat, const Charts::Axis& flux) {
  StyleAxis(plot.xAxis, superheat);
  StyleAxis(plot.yAxis, flux);
  FrameOnly(plot.xAxis2);
  FrameOnly(plot.yAxis2);
}

QColor FollowPaletteOnAxes(QCustomPlot& plot, std::initializer_list<QCPAxis*> axes) {
  const QColor background = plot.palette().color(QPalette::Window);
  plot.setBackground(background);
  const QColor text = ReadableOn(plot.palette().color(QPalette::WindowText), background);
  for (QCPAxis* axis : axes) {
    axis->setLabelColor(text);
    axis->setTickLabelColor(text);
    for (auto [pen, setPen] : {std::pair{axis->basePen(), &QCPAxis::setBasePen},
                               std::pair{axis->tickPen(), &QCPAxis::setTickPen},
                               std::pair{axis->subTickPen(), &QCPAxis::setSubTickPen}}) {
      pen.setColor(text);
      (axis->*setPen)(pen);
    }
  }
  return background;
}

QCPItemText* AddCentredNote(QCustomPlot& plot) {
  auto* note = new QCPItemText(&plot);
  note->setClipToAxisRect(false);
  note->position->setType(QCPItemPosition::ptAxisRectRatio);
  note->position->setCoords(0.5, 0.5);
  note->setPositionAlignment(Qt::AlignCenter);
  note->setTextAlignment(Qt::AlignCenter);
  note->setFont(ChartFont(Charts::TextPixels));
  note->setVisible(false);
  return note;
}

}  // namespace ChartStyle
