// Time of the model: the three correlation steps of an accepted run on
// their own, and the whole run with a window that does nothing. The whole
// run also stamps the report time (a clock read and a local-time
// conversion), so its names say it includes the clock.
#include <benchmark/benchmark.h>

#include "model/Correlations.h"
#include "model/SprayRun.h"
#include "model/WindowOperations.h"
#include "model/testing/ModelTestSupport.h"

namespace {

// Hydrodynamics, critical heat flux and boiling curve of a state whose
// properties an accepted run has already selected.
void Correlations(benchmark::State& bench, int32_t fluid, int32_t diameter, int32_t pressureDrop,
                  int32_t distance) {
  SprayState state = RunSpray(fluid, 30, diameter, pressureDrop, distance);
  for (auto _ : bench) {
    ComputeHydrodynamics(state);
    ComputeCriticalHeatFlux(state);
    ComputeBoilingCurve(state);
    benchmark::DoNotOptimize(state.ReferenceFlux);
  }
}

void EvaluateSprayWithClock(benchmark::State& bench, int32_t fluid, int32_t diameter, int32_t pressureDrop,
                            int32_t distance) {
  SprayState state = RunSpray(fluid, 30, diameter, pressureDrop, distance);
  QuietWindow window;
  for (auto _ : bench) {
    EvaluateSpray(state, window);
    benchmark::DoNotOptimize(state.ReferenceFlux);
  }
}

void BM_CorrelationsDefault(benchmark::State& bench) { Correlations(bench, 7, 400, 3, 30); }
void BM_CorrelationsNh3ElevenPoints(benchmark::State& bench) { Correlations(bench, 9, 2000, 1, 50); }
void BM_EvaluateSprayWithClockDefault(benchmark::State& bench) { EvaluateSprayWithClock(bench, 7, 400, 3, 30); }
void BM_EvaluateSprayWithClockNh3ElevenPoints(benchmark::State& bench) {
  EvaluateSprayWithClock(bench, 9, 2000, 1, 50);
}

}  // namespace

BENCHMARK(BM_CorrelationsDefault);
BENCHMARK(BM_CorrelationsNh3ElevenPoints);
BENCHMARK(BM_EvaluateSprayWithClockDefault);
BENCHMARK(BM_EvaluateSprayWithClockNh3ElevenPoints);
BENCHMARK_MAIN();
