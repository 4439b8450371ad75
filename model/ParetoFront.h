// The Pareto front of the designs that meet a requirement: those that no
// other design equals or beats in all of pump power, operating superheat and
// CHF margin while beating it in one.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A meeting design in the ranking, as compact as the ranking needs.
struct DesignCandidate {
  uint64_t SweepIndex = 0;        // the combination's place in the sweep's order
  double VolumeFlow = 0;          // m^3/s
  double PumpPower = 0;           // W
  double OperatingSuperheat = 0;  // C
  double ChfMargin = 0;
  bool Pareto = false;  // no other meeting design equals or beats it in all of
                        // pump power, operating superheat and margin while
                        // beating it in one
};

// Working memory of MarkParetoFront, kept from one call to the next.
struct ParetoScratch {
  struct Point {
    double power, superheat, margin;
    uint32_t at;    // position in the candidates
    uint32_t step;  // 1 + the number of smaller superheats among the candidates
  };
  std::vector<Point> points;
  std::vector<double> best;  // a Fenwick tree of the largest margin up to a superheat step
};

// Sets Pareto on each candidate, over the candidates given.
void MarkParetoFront(std::span<DesignCandidate> candidates);
// The same, with working memory kept from an earlier call.
void MarkParetoFront(std::span<DesignCandidate> candidates, ParetoScratch& scratch);
