// Per-row costs of a sweep over the whole field of inputs, on one thread:
// the model run as the sweep makes it (input conversion, model run, row), and
// the same with the row formatted as CSV. bench/sweep_benchmark.py times the
// program itself.
#include <benchmark/benchmark.h>

#include <string>

#include "model/Sweep.h"
#include "report/SweepRows.h"

namespace {

Sweep WholeField() {
  return Sweep(SweepInputs{ParseFluids("all"), ParseFieldValues("-40:130:10", TemperatureField, "C"),
                           ParseFieldValues("200:2000:50", DiameterField, "micrometres"),
                           ParseFieldValues("1:15:1", PressureDropField, "bar"),
                           ParseFieldValues("20:50:5", DistanceField, "mm")});
}

// Rows in the sweep's order, starting over at the end of the field, so the
// mean covers every kind of combination.
void BM_SweepRowsOverTheField(benchmark::State& bench) {
  Sweep sweep = WholeField();
  SweepRow row;
  uint64_t index = 0;
  for (auto _ : bench) {
    sweep.Run(index, row);
    benchmark::DoNotOptimize(row.CriticalHeatFlux);
    if (++index == sweep.Count()) index = 0;
  }
  bench.SetItemsProcessed(bench.iterations());
}

void BM_SweepCsvRowsOverTheField(benchmark::State& bench) {
  Sweep sweep = WholeField();
  SweepRow row;
  std::string text;
  uint64_t index = 0;
  for (auto _ : bench) {
    sweep.Run(index, row);
    AppendSweepRow(text, row, SweepFormat::Csv);
    if (text.size() > 65536) text.clear();
    if (++index == sweep.Count()) index = 0;
  }
  bench.SetItemsProcessed(bench.iterations());
}

}  // namespace

BENCHMARK(BM_SweepRowsOverTheField)->MinTime(1.0);
BENCHMARK(BM_SweepCsvRowsOverTheField)->MinTime(1.0);
BENCHMARK_MAIN();
