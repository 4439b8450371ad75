// The native peer of the browser page's design search: what the page's
// worker runs for the Design tab (the search of every known fluid, the best
// 200 rows and their texts, RunDesignTabSearch), on one thread: the
// process's first search for 200 W/cm^2 at 20 C superheat, then the
// requirement's part searched again. Then the same at the heat fluxes the
// page's keystroke figures type, at today's steps and at the finest (1 um,
// 1 bar, 1 mm, 1 C). Prints the median of each in milliseconds
// (bench/web_benchmark.mjs reads them).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "data/KnownFluids.h"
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

// The page worker's search natively: the Design tab's whole outcome (the
// search, the rows shown and their texts) for `flux` at `steps`.
DesignTabOutcome TabSearch(const std::vector<int32_t>& fluids, double flux, const DesignTabSteps& steps) {
  DesignRequirement r;
  r.HeatFlux = flux;
  DesignSearchOptions options;
  options.Top = DesignTabTableRows;
  options.Threads = 1;
  return RunDesignTabSearch(r, fluids, -40, 130, options, ".", SearchDesigns, steps);
}

}  // namespace

int main() {
  // The fluids the page knows and searches: the built-in and shipped ones.
  LoadShippedFluids();
  std::vector<int32_t> fluids;
  for (int32_t f = 1; f <= KnownFluidCount(); ++f) fluids.push_back(f);
  // The page's first search of a fresh worker, then the requirement's part
  // searched again as the page's benchmark asks (210 to 250 W/cm^2), 25 times.
  auto start = std::chrono::steady_clock::now();
  const DesignTabOutcome firstOutcome = TabSearch(fluids, 200, {});
  const double first = Milliseconds(std::chrono::steady_clock::now() - start);
  if (firstOutcome.State != DesignTabState::Rows) return 1;
  std::vector<double> later;
  for (int run = 0; run < 5; ++run)
    for (int k = 0; k < 5; ++k) {
      start = std::chrono::steady_clock::now();
      const DesignTabOutcome again = TabSearch(fluids, 200 + 10 * (k + 1), {});
      later.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
      if (again.State != DesignTabState::Rows) return 1;
    }
  std::printf("native_first_search_ms %.2f\nnative_later_search_ms %.2f\nnative_fluids %zu\n", first, Median(later),
              fluids.size());
  // The tab's search over the heat fluxes its keystroke figures type.
  std::printf("native_tab_fluids %zu\n", fluids.size());
  const struct {
    const char* name;
    DesignTabSteps steps;
  } fields[] = {{"native_tab_search_ms", {}}, {"native_tab_finest_search_ms", {1, 1, 1, 1}}};
  for (const auto& field : fields) {
    std::vector<double> times;
    for (int run = 0; run < 3; ++run)
      for (const double flux : {20.0, 35.0, 50.0, 75.0, 100.0, 120.0, 150.0, 180.0, 200.0}) {
        const auto t = std::chrono::steady_clock::now();
        const DesignTabOutcome found = TabSearch(fluids, flux, field.steps);
        times.push_back(Milliseconds(std::chrono::steady_clock::now() - t));
        if (found.State != DesignTabState::Rows) return 1;
      }
    std::printf("%s %.2f\n", field.name, Median(times));
  }
  return 0;
}
