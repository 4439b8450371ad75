// The paths that run on the core's threads (RunOnThreads), each timed on
// every core and on one thread, the two alternating run by run so that the
// machine's load weighs on both alike:
// - the whole search space (629,370 rows) into columns, as Python's sweep() makes it;
// - the whole search space as CSV text written to /dev/null, as spray-eval makes it;
// - the whole-space design search for 200 W/cm^2, as spray-eval --design and
//   Python's design() run it;
// - the same search on the kept grid cache, as the Design tab runs it per keystroke.
// Prints the median and the best of each, and the ratio of the medians.
//
// Usage: thread_benchmark [ROUNDS]   (default 15)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "model/DesignGridCache.h"
#include "model/DesignRequirement.h"
#include "model/DesignSearch.h"
#include "model/Sweep.h"
#include "model/SweepRunner.h"
#include "report/SweepRows.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Times `path` `rounds` times each way, alternating, and prints the figures.
void Compare(const char* name, int rounds, const std::function<double(unsigned threads)>& path) {
  std::vector<double> all, one;
  path(0);  // warm up: everything loaded and touched once
  for (int i = 0; i < rounds; ++i)
    for (const bool every : {i % 2 == 0, i % 2 != 0}) (every ? all : one).push_back(path(every ? 0 : 1));
  const double a = Median(all), o = Median(one);
  std::printf("%-50s every core: median %8.2f ms, best %8.2f ms;  one thread: median %8.2f ms, best %8.2f ms;"
              "  %.2f x\n",
              name, a, *std::min_element(all.begin(), all.end()), o, *std::min_element(one.begin(), one.end()),
              a / o);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  std::printf("%u cores; %d runs each way\n", ThreadCount(0), rounds);
  const SweepInputs space = WholeSearchSpace();
  const Sweep sweep(space, SweepPrecision::Double);
  const size_t n = static_cast<size_t>(sweep.Count());

  // The columns, written once before the runs: the time of faulting fresh
  // memory in is left to bench/python_benchmark.py.
  std::vector<uint8_t> fluid(n), status(n);
  std::vector<std::vector<int32_t>> inputs(5, std::vector<int32_t>(n));
  std::vector<std::vector<double>> results(std::size(SweepRowResults), std::vector<double>(n));
  Compare("whole field into columns (Python's sweep)", rounds, [&](unsigned threads) {
    const Clock::time_point start = Clock::now();
    const SweepRunOptions run{.BlockRows = n, .PieceRows = 4096, .Threads = threads};
    std::vector<std::vector<std::pair<uint64_t, std::string>>> faults(SweepPiecesPerBlock(run));
    RunSweepInBlocks(
        sweep,
        [&](unsigned piece, Sweep& s, uint64_t first, uint64_t end) {
          SweepColumns columns;
          columns.Fluid = fluid.data() + first;
          columns.Temperature = inputs[0].data() + first;
          columns.Diameter = inputs[1].data() + first;
          columns.PressureDrop = inputs[2].data() + first;
          columns.Distance = inputs[3].data() + first;
          columns.CurvePoints = inputs[4].data() + first;
          columns.Status = status.data() + first;
          for (size_t k = 0; k < results.size(); ++k) columns.Results[k] = results[k].data() + first;
          columns.Faults = &faults[piece];
          s.RunColumns(first, end, columns);
        },
        [](uint64_t, uint64_t) { return true; }, run);
    return Milliseconds(Clock::now() - start);
  });

  std::FILE* null = std::fopen("/dev/null", "wb");
  if (null == nullptr) return 1;
  Compare("whole field as CSV to /dev/null (spray-eval)", std::max(1, rounds / 3), [&](unsigned threads) {
    const Clock::time_point start = Clock::now();
    const SweepRunOptions run{.BlockRows = 16384, .PieceRows = 1024, .Threads = threads};
    std::vector<std::string> texts(SweepPiecesPerBlock(run));
    RunSweepInBlocks(
        sweep,
        [&](unsigned piece, Sweep& s, uint64_t first, uint64_t end) {
          SweepRow row;
          texts[piece].clear();
          for (uint64_t i = first; i < end; ++i) {
            s.Run(i, row);
            AppendSweepRow(texts[piece], row, SweepFormat::Csv);
          }
        },
        [&](uint64_t first, uint64_t end) {
          for (uint64_t p = 0; p * run.PieceRows < end - first; ++p)
            std::fwrite(texts[p].data(), 1, texts[p].size(), null);
          return true;
        },
        run);
    return Milliseconds(Clock::now() - start);
  });
  std::fclose(null);

  DesignRequirement requirement;
  requirement.HeatFlux = 200;
  Compare("whole-field design search (spray-eval --design)", rounds, [&](unsigned threads) {
    const Clock::time_point start = Clock::now();
    DesignSearchOptions options;
    options.Threads = threads;
    const DesignSearchResult result = SearchDesigns(space, requirement, options);
    if (result.Counts.Meeting == 0) std::abort();
    return Milliseconds(Clock::now() - start);
  });

  const DesignGridCache kept(space);
  Compare("design search on the kept field (Design tab key)", rounds * 4, [&](unsigned threads) {
    const Clock::time_point start = Clock::now();
    DesignSearchOptions options;
    options.Threads = threads;
    options.GridCache = &kept;
    const DesignSearchResult result = SearchDesigns(space, requirement, options);
    if (result.Counts.Meeting == 0) std::abort();
    return Milliseconds(Clock::now() - start);
  });
  return 0;
}
