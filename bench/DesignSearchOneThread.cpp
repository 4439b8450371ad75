// The native peer of the browser page's design search: the whole search space
// of the built-in and shipped fluids for 200 W/cm^2 at 20 C superheat, the best 200 rows, on one thread, as the
// page's worker runs it: the first search with the grid cache's values computed
// and kept, then searches of the requirement's part alone. Prints the median of
// each in milliseconds (bench/web_benchmark.mjs reads them). Then the Design
// tab's own search as the page's worker runs it (every known fluid, no kept
// field), at today's steps and at the finest (1 um, 1 bar, 1 mm, 1 C).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "data/KnownFluids.h"
#include "model/DesignGridCache.h"
#include "model/DesignRequirement.h"
#include "model/DesignSearch.h"
#include "report/DesignTabTexts.h"
#include "report/Requests.h"

namespace {

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  // The fluids the page knows and searches: the built-in and shipped ones.
  LoadShippedFluids();
  const SweepInputs space = WholeSearchSpace();
  DesignSearchOptions options;
  options.Top = 200;
  options.Threads = 1;
  std::vector<double> first, later;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const DesignGridCache kept(space, 1);
    options.GridCache = &kept;
    const DesignSearchResult result = SearchDesigns(space, DesignRequirement{}, options);
    first.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
    for (int k = 0; k < 5; ++k) {
      DesignRequirement r;
      r.HeatFlux = 200 + 10 * (k + 1);
      const auto t = std::chrono::steady_clock::now();
      const DesignSearchResult again = SearchDesigns(space, r, options);
      later.push_back(Milliseconds(std::chrono::steady_clock::now() - t));
      if (again.Counts.Accepted != result.Counts.Accepted) return 1;
    }
  }
  std::printf("native_first_search_ms %.1f\nnative_later_search_ms %.1f\nnative_fluids %llu\n", Median(first),
              Median(later), static_cast<unsigned long long>(space.FluidIndices.Size()));
  // The tab's search over the heat fluxes its keystroke figures type, with
  // the fluids the page knows (the built-in and the shipped ones).
  LoadShippedFluids();
  std::vector<int32_t> fluids;
  for (int32_t f = 1; f <= KnownFluidCount(); ++f) fluids.push_back(f);
  std::printf("native_tab_fluids %d\n", KnownFluidCount());
  const struct {
    const char* name;
    DesignTabSteps steps;
  } fields[] = {{"native_tab_search_ms", {}}, {"native_tab_finest_search_ms", {1, 1, 1, 1}}};
  for (const auto& field : fields) {
    const SweepInputs tab = DesignTabSpace(fluids, -40, 130, field.steps);
    DesignSearchOptions tabOptions;
    tabOptions.Top = DesignTabTableRows;
    tabOptions.Threads = 1;
    std::vector<double> times;
    for (int run = 0; run < 3; ++run)
      for (const double flux : {20.0, 35.0, 50.0, 75.0, 100.0, 120.0, 150.0, 180.0, 200.0}) {
        DesignRequirement r;
        r.HeatFlux = flux;
        const auto t = std::chrono::steady_clock::now();
        const DesignSearchResult found = SearchDesigns(tab, r, tabOptions);
        times.push_back(Milliseconds(std::chrono::steady_clock::now() - t));
        if (found.Counts.Accepted == 0) return 1;
      }
    std::printf("%s %.1f\n", field.name, Median(times));
  }
  return 0;
}
