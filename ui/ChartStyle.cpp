#include "ui/ChartStyle.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <utility>

#include "ui/Contrast.h"

namespace ChartStyle {

namespace {

// Labelled ticks at chosen values, and unlabelled minor ticks at 2..9 times
// each power of ten in the axis range that are not labelled ticks already.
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
      if (distance - half < taken + LabelGap)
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

  static constexpr double LabelGap = 3;  // pixels between neighbouring labels
  QCPAxis* axis_;
  double minimum_, maximum_;
  int laidOutLength_ = -1;
};

}  // namespace

QFont ChartFont(int pixels, bool bold) {
  QFont font(ChartFontFamily);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QString LabelText(int value) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return locale.toString(value);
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
  // Labels chosen for a length the axis no longer has would crowd or leave
  // gaps: replot once more, now at the new length.
  QObject::connect(axis->parentPlot(), &QCustomPlot::afterLayout, axis,
                   [axis, chosen = ticker.toWeakRef()] {
                     const QSharedPointer<LogTicker> t = chosen.toStrongRef();
                     if (t && axis->ticker() == t && t->LaidOutSinceLabels())
                       axis->parentPlot()->replot(QCustomPlot::rpQueuedReplot);
                   });
}

void FrameOnly(QCPAxis* axis) {
  axis->setVisible(true);
  axis->setTicks(false);
  axis->setTickLabels(false);
  axis->grid()->setVisible(false);
}

void StyleBoilingAxes(QCustomPlot& plot, const QString& superheatTitle, const QString& fluxTitle) {
  QVector<int> superheatLabels;
  for (double v = SuperheatMaximum; v >= SuperheatLabelStep; v -= SuperheatLabelStep)
    superheatLabels.prepend(static_cast<int>(v));
  StyleAxis(plot.xAxis, SuperheatMinimum, SuperheatMaximum, superheatTitle, superheatLabels);
  StyleAxis(plot.yAxis, FluxMinimum, FluxMaximum, fluxTitle, {1, 10, 100, 1000});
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
  note->setFont(ChartFont(TextPixels));
  note->setVisible(false);
  return note;
}

}  // namespace ChartStyle
