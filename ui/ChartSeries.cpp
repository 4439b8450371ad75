#include "ui/ChartSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// An infinite value lies beyond every edge; the largest finite one does too.
double Finite(double v) {
  constexpr double largest = std::numeric_limits<double>::max();
  return std::clamp(v, -largest, largest);
}

// Cuts segment a-b to the rectangle (Liang-Barsky). False when nothing is left.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& r) {
  const QPointF start = a;
  const QPointF delta = b - a;
  double enter = 0, leave = 1;
  // Keeps the part where p * t <= q.
  auto keep = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > leave) return false;
      enter = std::max(enter, t);
    } else {
      if (t < enter) return false;
      leave = std::min(leave, t);
    }
    return true;
  };
  if (!keep(-delta.x(), start.x() - r.left()) || !keep(delta.x(), r.right() - start.x()) ||
      !keep(-delta.y(), start.y() - r.top()) || !keep(delta.y(), r.bottom() - start.y()))
    return false;
  if (enter > 0) a = start + enter * delta;
  if (leave < 1) b = start + leave * delta;
  return true;
}

// The polyline through the points cut to the rectangle; where it leaves the
// rectangle and comes back, a NaN point makes the gap.
QVector<QPointF> ClippedPolyline(const QVector<QPointF>& points, const QRectF& r) {
  QVector<QPointF> out;
  bool joined = false;  // the last point written is the previous segment's own end
  for (qsizetype i = 1; i < points.size(); ++i) {
    QPointF a = points[i - 1], b = points[i];
    if (!ClipSegment(a, b, r)) {
      joined = false;
      continue;
    }
    if (!joined) {
      if (!out.isEmpty()) out.append(QPointF(qQNaN(), qQNaN()));
      out.append(a);
    }
    out.append(b);
    joined = b == points[i];
  }
  return out;
}

}  // namespace

ChartSeries::ChartSeries(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPGraph(keyAxis, valueAxis) {}

void ChartSeries::Clear() { points_.clear(); }

void ChartSeries::Add(double x, double y) {
  // A missing x (NaN) sorts after every number, so the order stays total.
  const auto after = std::upper_bound(
      points_.begin(), points_.end(), x, [](double v, const ChartPoint& p) {
        return v < p.X || (std::isnan(p.X) && !std::isnan(v));
      });
  points_.insert(after, ChartPoint{x, y});
}

std::size_t ChartSeries::FirstDrawnIndex() const {
  const double minimum = keyAxis()->range().lower;
  std::size_t i = 0;
  while (i < points_.size() && !(points_[i].X >= minimum)) ++i;
  return i;
}

std::vector<ChartPoint> ChartSeries::DrawnPoints() const {
  const double yLow = valueAxis()->range().lower;
  std::vector<ChartPoint> drawn;
  for (std::size_t i = FirstDrawnIndex(); i < points_.size(); ++i) {
    ChartPoint p = points_[i];
    if (std::isnan(p.X) || std::isnan(p.Y)) continue;
    // x is at or above the bottom axis minimum from here on, the order ascending.
    if (p.Y <= 0) p.Y = yLow;
    drawn.push_back(p);
  }
  return drawn;
}

void ChartSeries::draw(QCPPainter* painter) {
  QCPAxis* x = keyAxis();
  QCPAxis* y = valueAxis();
  if (!x || !y) return;
  const std::vector<ChartPoint> drawn = DrawnPoints();
  if (drawn.empty()) return;

  // Every value here is positive, so the logarithmic mapping is exact.
  QVector<QPointF> pixels;
  pixels.reserve(static_cast<qsizetype>(drawn.size()));
  for (const ChartPoint& p : drawn)
    pixels.append(QPointF(x->coordToPixel(Finite(p.X)), y->coordToPixel(Finite(p.Y))));
  // Everything is cut to the plot area here rather than left to the painter's
  // clip, which an SVG file does not keep: lines end at the edge, a marker on
  // the edge keeps only its inside part, and nothing far off reaches the painter.
  const QRectF area(clipRect());
  if (lineStyle() != lsNone) {
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    drawLinePlot(painter, ClippedPolyline(pixels, area));
  }
  if (!scatterStyle().isNone()) {  // square markers
    applyScattersAntialiasingHint(painter);
    scatterStyle().applyTo(painter, pen());
    const double half = scatterStyle().size() / 2;
    for (const QPointF& p : pixels) {
      const QRectF shown = QRectF(p.x() - half, p.y() - half, 2 * half, 2 * half) & area;
      if (!shown.isEmpty()) painter->drawRect(shown);
    }
  }
}
