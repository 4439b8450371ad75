// One series of the boiling chart: its points kept in ascending x, and the
// drawing rules for fixed logarithmic axes. QCustomPlot only paints the lines
// and square markers these rules produce, already cut to the plot area; it never
// sees a point at or below zero.
#pragma once

#include <qcustomplot.h>

#include <cstddef>
#include <vector>

struct ChartPoint {
  double X = 0;
  double Y = 0;
  friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

class ChartSeries : public QCPGraph {
  Q_OBJECT

 public:
  ChartSeries(QCPAxis* keyAxis, QCPAxis* valueAxis);

  // Removes every point.
  void Clear();
  // Inserts the point after every point whose x is smaller than or equal to its own.
  void Add(double x, double y);

  // All points, in series order.
  const std::vector<ChartPoint>& Points() const { return points_; }
  // Index of the first point drawn: the first whose x is not below the bottom
  // axis minimum. Points before it get no marker and no line.
  std::size_t FirstDrawnIndex() const;
  // The points as drawn: from FirstDrawnIndex on, a point with a missing
  // (NaN) coordinate left out, a value of 0 or less placed at the axis's low end.
  std::vector<ChartPoint> DrawnPoints() const;

 protected:
  void draw(QCPPainter* painter) override;

 private:
  std::vector<ChartPoint> points_;
};
