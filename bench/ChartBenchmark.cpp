// Times of the chart on the offscreen platform: a model run's chart part
// (ClearSeries, AddRun, repaint), "Save Chart As…" to each file type, and
// the drawing alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QTemporaryDir>

#include "model/testing/ModelTestSupport.h"
#include "ui/FontSetup.h"
#include "ui/ChartExport.h"
#include "ui/SprayChart.h"

namespace {

// The chart's part of one accepted run, as the window does it, then the
// event loop's turn that follows the run.
void ChartRun(benchmark::State& bench, const SprayState& state) {
  SprayChart chart;
  chart.show();
  QCoreApplication::processEvents();
  for (auto _ : bench) {
    chart.ClearSeries();
    chart.AddRun(state);
    chart.repaint();
    QCoreApplication::processEvents();
  }
}

void BM_ChartRunDefault(benchmark::State& bench) { ChartRun(bench, RunSpray(7, 30)); }
void BM_ChartRunNh3ElevenPoints(benchmark::State& bench) {
  ChartRun(bench, RunSpray(9, 30, 2000, 1, 50));
}

void SaveChart(benchmark::State& bench, const char* file) {
  QTemporaryDir dir;
  SprayChart chart;
  chart.AddRun(RunSpray(7, 30));
  const QString path = dir.filePath(QString::fromLatin1(file));
  for (auto _ : bench) SaveChart(chart, path);
}

void BM_SaveChartPdf(benchmark::State& bench) { SaveChart(bench, "chart.pdf"); }
void BM_SaveChartPng(benchmark::State& bench) { SaveChart(bench, "chart.png"); }
void BM_SaveChartSvg(benchmark::State& bench) { SaveChart(bench, "chart.svg"); }

// Drawing alone, without encoding or writing a file.
void BM_RenderToImage(benchmark::State& bench) {
  SprayChart chart;
  chart.AddRun(RunSpray(7, 30));
  for (auto _ : bench) benchmark::DoNotOptimize(chart.ToImage());
}

}  // namespace

BENCHMARK(BM_ChartRunDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartRunNh3ElevenPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveChartPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveChartPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveChartSvg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderToImage)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir runtimeDir;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
  QApplication app(argc, argv);
  InstallFontSubstitutions();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
