#include "model/ParetoFront.h"

#include <algorithm>
#include <cmath>

// Marks the designs no other one beats. In order of power, each design is
// compared with those of lower power through the tree, which gives the
// largest margin among them at a superheat of at most its own; designs of
// equal power are compared among themselves.
void MarkParetoFront(std::span<DesignCandidate> c, ParetoScratch& scratch) {
  using Point = ParetoScratch::Point;
  std::vector<Point>& points = scratch.points;
  points.resize(c.size());
  for (size_t i = 0; i < c.size(); ++i)
    points[i] = {c[i].PumpPower, c[i].OperatingSuperheat, c[i].ChfMargin, static_cast<uint32_t>(i), 0};
  std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.superheat < b.superheat; });
  uint32_t steps = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    if (i == 0 || points[i].superheat != points[i - 1].superheat) ++steps;
    points[i].step = steps;
  }
  // Power up, then superheat up, then margin down.
  std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) {
    if (a.power != b.power) return a.power < b.power;
    if (a.step != b.step) return a.step < b.step;
    return a.margin > b.margin;
  });
  std::vector<double>& best = scratch.best;
  best.assign(steps + 1, -INFINITY);
  for (size_t i = 0; i < points.size();) {
    size_t j = i;
    while (j < points.size() && points[j].power == points[i].power) ++j;
    // Equal power: a design is beaten by one of lower superheat and at least
    // its margin, or of equal superheat and more margin. The group is in
    // superheat order, the largest margin first within a superheat.
    double bestBefore = -INFINITY, runBest = -INFINITY;
    uint32_t runStep = 0;
    for (size_t k = i; k < j; ++k) {
      const Point& p = points[k];
      if (p.step != runStep) {
        bestBefore = std::max(bestBefore, runBest);
        runStep = p.step;
        runBest = p.margin;
      }
      double lowerPower = -INFINITY;
      for (uint32_t at = p.step; at > 0; at &= at - 1) lowerPower = std::max(lowerPower, best[at]);
      c[p.at].Pareto = lowerPower < p.margin && bestBefore < p.margin && !(runBest > p.margin);
    }
    for (size_t k = i; k < j; ++k)
      for (uint32_t at = points[k].step; at <= steps; at += at & (~at + 1))
        best[at] = std::max(best[at], points[k].margin);
    i = j;
  }
}

void MarkParetoFront(std::span<DesignCandidate> c) {
  ParetoScratch scratch;
  MarkParetoFront(c, scratch);
}
