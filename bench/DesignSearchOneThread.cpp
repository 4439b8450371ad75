// The native peer of the browser page's design search: the whole search space
// of the built-in and shipped fluids for 200 W/cm^2 at 20 C superheat, the best 200 rows, on one thread, as the
// page's worker runs it: the first search with the grid cache's values computed
// and kept, then searches of the requirement's part alone. Prints the median of
// each in milliseconds (bench/web_benchmark.mjs reads them).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "data/KnownFluids.h"
#include "model/DesignGridCache.h"
#include "model/DesignRequirement.h"
#include "model/DesignSearch.h"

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
  return 0;
}
