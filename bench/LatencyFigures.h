// The summary the window benchmarks print for a series of measured times.
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

struct LatencyFigures {
  double median, worst, mean;
};

// Median, worst and mean of times in milliseconds; at least one time.
inline LatencyFigures Summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  return {ms[ms.size() / 2], ms.back(), sum / static_cast<double>(ms.size())};
}

// One line: the label in `labelWidth` characters, the times with `decimals`.
inline void Print(const char* what, const LatencyFigures& f, int labelWidth, int decimals) {
  std::printf("  %-*s median %*.*f ms  mean %*.*f ms  worst %*.*f ms\n", labelWidth, what, decimals + 4, decimals,
              f.median, decimals + 4, decimals, f.mean, decimals + 4, decimals, f.worst);
}
