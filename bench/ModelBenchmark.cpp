// Time of one accepted model run with a window that does nothing.
#include <benchmark/benchmark.h>

#include "model/SprayRun.h"
#include "model/testing/ModelTestSupport.h"

namespace {

void EvaluateOnce(benchmark::State& bench, int32_t fluid, int32_t diameter, int32_t pressureDrop,
                  int32_t distance) {
  SprayState state = RunSpray(fluid, 30, diameter, pressureDrop, distance);
  NullWindow window;
  for (auto _ : bench) {
    EvaluateSpray(state, window);
    benchmark::DoNotOptimize(state.ReferenceFlux);
  }
}

void BM_EvaluateSprayDefault(benchmark::State& bench) { EvaluateOnce(bench, 7, 400, 3, 30); }
void BM_EvaluateSprayNh3ElevenPoints(benchmark::State& bench) { EvaluateOnce(bench, 9, 2000, 1, 50); }

}  // namespace

BENCHMARK(BM_EvaluateSprayDefault);
BENCHMARK(BM_EvaluateSprayNh3ElevenPoints);
BENCHMARK_MAIN();
