// One design search as a whole process, for design_search_side_by_side.py:
// the search over runs of distances (`runs`) or the per-combination one
// (`each`), on the fluids spray-eval knows, with the ranked rows computed
// again as spray-eval writes them. Prints the counts and the ranked sweep
// indices, so that the script can check that both found the same.
//
// Usage: design_search_process runs|each THREADS HEAT-FLUX FLUID TEMPERATURE DIAMETER PRESSURE-DROP DISTANCE
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/KnownFluids.h"
#include "model/DesignSearch.h"
#include "report/Requests.h"

int main(int argc, char** argv) {
  if (argc != 9) {
    std::fprintf(stderr, "usage: %s runs|each THREADS HEAT-FLUX FLUID TEMPERATURE DIAMETER PRESSURE-DROP DISTANCE\n",
                 argv[0]);
    return 2;
  }
  const std::string which = argv[1];
  LoadStandardFluids();
  DesignTexts texts;
  texts.HeatFlux = argv[3];
  texts.Space.Fluid = argv[4];
  texts.Space.Temperature = argv[5];
  texts.Space.Diameter = argv[6];
  texts.Space.PressureDrop = argv[7];
  texts.Space.Distance = argv[8];
  DesignRequest request = ParseDesignRequest(texts);
  request.Options.Threads = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
  const DesignRequest& q = request;
  const DesignSearchResult result = which == "each" ? SearchDesignsEachCombination(q.Space, q.Requirement, q.Options)
                                                    : SearchDesigns(q.Space, q.Requirement, q.Options);
  double sum = 0;
  std::string ranked;
  for (size_t place = 0; place < result.Ranked.size(); ++place) {
    const DesignRow row = RankedRow(result, place);
    sum += row.Design.PumpPower;
    ranked += " " + std::to_string(row.SweepIndex) + (row.Pareto ? "p" : "");
  }
  std::printf("combinations %llu accepted %llu meeting %llu faulted %llu miss %lld rows%s sum %.17g\n",
              static_cast<unsigned long long>(result.Counts.Combinations),
              static_cast<unsigned long long>(result.Counts.Accepted),
              static_cast<unsigned long long>(result.Counts.Meeting),
              static_cast<unsigned long long>(result.Counts.Faulted),
              result.NearestMiss ? static_cast<long long>(result.NearestMiss->SweepIndex) : -1LL, ranked.c_str(), sum);
  return 0;
}
