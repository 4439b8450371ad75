// Time of one accepted model run with a window that does nothing.
#include <benchmark/benchmark.h>

#include "model/SprayRun.h"

namespace {

class NoWindow : public WindowOperations {
  void ClearChartSeries() override {}
  void ClearReportBox() override {}
  void ShowConditionStatus(ConditionStatus) override {}
  void PlotBoilingCurve(const SprayState&) override {}
  void FillDetailsReport(const SprayState&) override {}
  void EnablePrintGraph() override {}
};

void EvaluateOnce(benchmark::State& bench, int32_t fluid, int32_t diameter, int32_t pressureDrop,
                  int32_t distance) {
  SprayState state;
  ModelStartUp(state);
  InputFields fields;
  fields.FluidPosition = fluid - 1;
  fields.DiameterMicrons = diameter;
  fields.PressureDropBar = pressureDrop;
  fields.DistanceMillimetres = distance;
  NoWindow window;
  ApplyInputs(state, fields, window);  // sets the inputs once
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
