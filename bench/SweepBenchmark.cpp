// Per-row costs of a sweep over the whole search space of inputs, on one thread:
// the rows as the sweep makes them, in double (as spray-eval does) and in
// 80-bit reals through the model run (input conversion, model run, row), and
// the same with the row formatted as CSV; then the formatting alone, per
// format, with nlohmann::json's writer beside the JSON Lines writer for
// comparison; and an argument of many long ranges, parsed into segments,
// with the bytes they hold. bench/sweep_benchmark.py times the program itself.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/ConditionStatus.h"
#include "model/InputRanges.h"
#include "model/Sweep.h"
#include "report/RowColumns.h"
#include "report/SweepRows.h"

namespace {

Sweep WholeSpace(SweepPrecision precision = SweepPrecision::Extended) {
  return Sweep(SweepInputs{ParseFluids("all"), ParseInputValues("-40:130:10", TemperatureField, "C"),
                           ParseInputValues("200:2000:50", DiameterField, "micrometres"),
                           ParseInputValues("1:15:1", PressureDropField, "bar"),
                           ParseInputValues("20:50:5", DistanceField, "mm")},
               precision);
}

// Rows in the sweep's order, starting over at the end of the space, so the
// mean covers every kind of combination.
void BM_SweepRowsOverTheField(benchmark::State& bench, SweepPrecision precision) {
  Sweep sweep = WholeSpace(precision);
  SweepRow row;
  uint64_t index = 0;
  for (auto _ : bench) {
    sweep.Run(index, row);
    benchmark::DoNotOptimize(row.CriticalHeatFlux);
    if (++index == sweep.Count()) index = 0;
  }
  bench.SetItemsProcessed(bench.iterations());
}

void BM_SweepCsvRowsOverTheField(benchmark::State& bench, SweepPrecision precision) {
  Sweep sweep = WholeSpace(precision);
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

// Every 157th row of the space: accepted and refused rows of every fluid.
const std::vector<SweepRow>& SampleRows() {
  static const std::vector<SweepRow> rows = [] {
    Sweep sweep = WholeSpace();
    std::vector<SweepRow> out;
    for (uint64_t i = 0; i < sweep.Count(); i += 157) sweep.Run(i, out.emplace_back());
    return out;
  }();
  return rows;
}

void FormatRows(benchmark::State& bench, SweepFormat format) {
  const std::vector<SweepRow>& rows = SampleRows();
  std::string text;
  size_t i = 0;
  for (auto _ : bench) {
    AppendSweepRow(text, rows[i], format);
    if (text.size() > 65536) text.clear();
    if (++i == rows.size()) i = 0;
  }
  bench.SetItemsProcessed(bench.iterations());
}

void BM_FormatCsvRow(benchmark::State& bench) { FormatRows(bench, SweepFormat::Csv); }
void BM_FormatJsonLinesRow(benchmark::State& bench) { FormatRows(bench, SweepFormat::JsonLines); }
void BM_FormatTableRow(benchmark::State& bench) { FormatRows(bench, SweepFormat::Table); }

// An argument of 10,000 ranges of a million values each: the time to parse
// it, with the bytes its segments hold (held_bytes) beside the text's
// (text_bytes) and what its values would take one by one (expanded_bytes).
std::string TenThousandRanges() {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += i == 0 ? "1:1000000:1" : ",1:1000000:1";
  return text;
}
constexpr NumericFieldRange WideField{1, 1000000, 1, 1};

void BM_ParseTenThousandRanges(benchmark::State& bench) {
  const std::string text = TenThousandRanges();
  SweepAxis axis;
  for (auto _ : bench) {
    axis = ParseInputValues(text, WideField, "unit");
    benchmark::DoNotOptimize(axis);
  }
  bench.counters["text_bytes"] = static_cast<double>(text.size());
  bench.counters["held_bytes"] = static_cast<double>(axis.HeldBytes());
  bench.counters["expanded_bytes"] = static_cast<double>(axis.Size() * sizeof(int32_t));
}

// A combination by its index, deep in those ranges (a binary search of the
// segments), stepping through the 10^10 combinations by a large prime.
void BM_CombinationInTenThousandRanges(benchmark::State& bench) {
  SweepInputs in;
  in.Distances = ParseInputValues(TenThousandRanges(), WideField, "unit");
  const uint64_t count = *CombinationCount(in);
  uint64_t index = 0;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(CombinationAt(in, index));
    index = (index + 1000000007) % count;
  }
  bench.SetItemsProcessed(bench.iterations());
}

// The same object built and written with nlohmann::json, for comparison.
void BM_FormatJsonLinesRowWithNlohmann(benchmark::State& bench) {
  const std::vector<SweepRow>& rows = SampleRows();
  std::string text;
  size_t i = 0;
  for (auto _ : bench) {
    const SweepRow& row = rows[i];
    const bool okay = row.Status == StatusOkay;
    nlohmann::ordered_json object;
    for (const RowColumn& c : RowColumns()) {
      const std::string name(c.Name);
      switch (c.Kind) {
        case ColumnKind::Fluid:
          object[name] = TrimmedFluidShortName(row.Inputs.FluidIndex);
          break;
        case ColumnKind::Input:
          object[name] = row.Inputs.*c.Input;
          break;
        case ColumnKind::Status:
          object[name] = ConditionStatusWord(row.Status);
          break;
        case ColumnKind::Fault:
          object[name] = row.Status == StatusFault ? nlohmann::ordered_json(row.FaultText) : nullptr;
          break;
        case ColumnKind::Result:
          object[name] = okay ? nlohmann::ordered_json(static_cast<double>(row.*c.Result)) : nullptr;
          break;
        case ColumnKind::CurvePoints:
          object[name] = okay ? nlohmann::ordered_json(row.CurvePoints) : nullptr;
          break;
        case ColumnKind::Curve: {
          nlohmann::ordered_json points = nullptr;
          if (okay) {
            points = nlohmann::ordered_json::array();
            for (int p = 0; p < row.CurvePoints; ++p) points.push_back(static_cast<double>((row.*c.Curve)[p]));
          }
          object[name] = std::move(points);
          break;
        }
        default:  // the design rows' own columns
          break;
      }
    }
    text.append(object.dump()).push_back('\n');
    if (text.size() > 65536) text.clear();
    if (++i == rows.size()) i = 0;
  }
  bench.SetItemsProcessed(bench.iterations());
}

}  // namespace

// The rows as spray-eval makes them (double) and as the window's model run
// makes them (80-bit).
BENCHMARK_CAPTURE(BM_SweepRowsOverTheField, Double, SweepPrecision::Double)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_SweepRowsOverTheField, Extended, SweepPrecision::Extended)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_SweepCsvRowsOverTheField, Double, SweepPrecision::Double)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_SweepCsvRowsOverTheField, Extended, SweepPrecision::Extended)->MinTime(1.0);
BENCHMARK(BM_ParseTenThousandRanges);
BENCHMARK(BM_CombinationInTenThousandRanges);
BENCHMARK(BM_FormatCsvRow);
BENCHMARK(BM_FormatJsonLinesRow);
BENCHMARK(BM_FormatJsonLinesRowWithNlohmann);
BENCHMARK(BM_FormatTableRow);
BENCHMARK_MAIN();
