#include "model/DesignSearch.h"

#include <algorithm>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <utility>

#include "data/ConditionStatus.h"
#include "model/DesignGridCache.h"
#include "model/SprayFormulas.h"
#include "model/SprayKernel.h"
#include "model/SprayRun.h"
#include "model/SweepRunner.h"

namespace {

// The requirement as the kernel tests it for a cell's saturation temperature.
KernelDesignTest TestAt(const DesignRequirement& r, const KernelCell& cell) {
  return {r.HeatFlux, r.SafetyFactor, AllowedSuperheat(r, cell.TemperatureCelsius)};
}

// The design quantities of kernel pair i; false when a value the search uses
// is not finite.
bool QuantitiesOf(const SprayKernel& k, size_t i, DesignQuantities& d) {
  d.NucleateFluxAt1C = k.FluxAt1C[i];
  d.OperatingSuperheat = k.OperatingSuperheat[i];
  d.WallTemperature = k.Cell().TemperatureCelsius + d.OperatingSuperheat;
  d.ChfMargin = k.ChfMargin[i];
  d.PumpPower = k.PumpPower[i];
  d.HeatRemoved = k.HeatRemoved[i];
  const uint8_t flags = k.DesignFlags[i];
  d.MeetsMargin = (flags & KernelMeetsMargin) != 0;
  d.MeetsWall = (flags & KernelMeetsWall) != 0;
  return (flags & KernelFinite) != 0;
}

// What one thread of a search gathers: its counts, the best Top designs of
// the ranking so far, and the highest CHF of the designs that miss.
struct SearchShare {
  DesignCounts counts;
  std::vector<DesignCandidate> top;  // a heap, the lowest-ranked first; all when Top is 0
  bool missFound = false;
  double missChf = 0;
  uint64_t missIndex = 0;
};

// The candidates for the front, which every thread adds to.
struct SharedFront {
  std::mutex lock;
  std::vector<DesignCandidate> designs;
  size_t thinned = 0;     // the size after it was last thinned
  ParetoScratch scratch;  // for thinning, kept so that its memory is touched once
};

struct SearchSpace {
  SweepInputs values;
  const DesignGridCache* gridCache = nullptr;  // when it covers the values
  uint64_t pairs = 0;    // pressure drops x distances
  uint64_t perCell = 0;  // diameters x pairs
  size_t cells = 0;      // fluids x temperatures
  // The ranking holds every design that beats a design it holds, so the
  // front among the ranked designs alone gives their Pareto flags: no
  // search-wide front is gathered then.
  bool frontFromRanking = false;
};

// True when every design that beats a ranked design is ranked too. In pump
// power order a design that beats another ranks before it: its power is
// lower, or equal with more margin, or equal power and margin with less
// superheat. Every meeting design is ranked when Top is 0.
bool RankingHoldsItsBeaters(const DesignSearchOptions& options) {
  return !options.ParetoOnly && (options.Top == 0 || options.RankBy == DesignRank::PumpPower);
}

// Keeps `c` when it ranks among the best `top` so far (every one for top 0).
void Offer(std::vector<DesignCandidate>& heap, const DesignCandidate& c, uint64_t top, DesignRank rank) {
  const auto before = [rank](const DesignCandidate& a, const DesignCandidate& b) { return RanksBefore(a, b, rank); };
  if (top == 0) {
    heap.push_back(c);
  } else if (heap.size() < top) {
    heap.push_back(c);
    std::push_heap(heap.begin(), heap.end(), before);
  } else if (before(c, heap.front())) {
    std::pop_heap(heap.begin(), heap.end(), before);
    heap.back() = c;
    std::push_heap(heap.begin(), heap.end(), before);
  }
}

// Sorts `ranked` and keeps its first `top` (all for top 0).
template <class Before>
void KeepBest(std::vector<DesignCandidate>& ranked, uint64_t top, Before before) {
  if (top != 0 && top < ranked.size()) {
    const auto end = ranked.begin() + static_cast<ptrdiff_t>(top);
    std::partial_sort(ranked.begin(), end, ranked.end(), before);
    ranked.erase(end, ranked.end());
  } else {
    std::sort(ranked.begin(), ranked.end(), before);
  }
}

// Moves the designs of `group`, which share one pump power, that none of
// the group beats in superheat and margin to `out`.
void KeepUnbeaten(std::vector<DesignCandidate>& group, std::vector<DesignCandidate>& out) {
  for (const DesignCandidate& p : group) {
    bool beaten = false;
    for (const DesignCandidate& q : group)
      beaten = beaten || (q.OperatingSuperheat <= p.OperatingSuperheat && q.ChfMargin >= p.ChfMargin &&
                          (q.OperatingSuperheat < p.OperatingSuperheat || q.ChfMargin > p.ChfMargin));
    if (!beaten) out.push_back(p);
  }
  group.clear();
}

// Adds a cell's combinations to the search's progress when the cell is done.
struct CellProgress {
  std::atomic<uint64_t>* progress;
  uint64_t combinations;
  ~CellProgress() {
    if (progress) progress->fetch_add(combinations, std::memory_order_relaxed);
  }
};

void SearchCells(const SearchSpace& space, const DesignRequirement& r, const DesignSearchOptions& options,
                 std::atomic<size_t>& nextCell, SharedFront& front, SearchShare& share) {
  const SweepInputs& v = space.values;
  SprayKernel kernel;
  // A nozzle and pressure drop give one pump power for every distance: those
  // meeting designs, next to each other, are compared among themselves first
  // (`group`); the ones left (`local`) are the cell's candidates for the front.
  std::vector<DesignCandidate> group, local;
  DesignCounts counts;
  bool missFound = false;
  double missChf = 0;
  uint64_t missIndex = 0;
  for (;;) {
    const size_t c = nextCell.fetch_add(1, std::memory_order_relaxed);
    if (c >= space.cells) break;
    const CellProgress done{options.Progress, space.perCell};
    const int32_t fluid = v.FluidIndices[c / v.Temperatures.Size()];
    const int32_t temperature = v.Temperatures[c % v.Temperatures.Size()];
    const KernelCell madeCell = space.gridCache ? KernelCell{} : MakeKernelCell(fluid, temperature);
    const KernelCell& cell = space.gridCache ? space.gridCache->Cell(fluid, temperature) : madeCell;
    if (cell.Status != StatusOkay) continue;
    const KernelDesignTest test = TestAt(r, cell);
    const uint64_t cellBase = c * space.perCell;
    local.clear();
    for (size_t di = 0; di < v.Diameters.Size(); ++di) {
      const DesignGridCache::Block kept =
          space.gridCache ? space.gridCache->At(fluid, temperature, v.Diameters[di]) : DesignGridCache::Block{};
      for (uint64_t first = 0; first < space.pairs; first += SprayKernel::MaxPairs) {
        // Checked for every kernel block, so that a search stops within
        // microseconds however long its lists are.
        if (options.Cancel && options.Cancel->load(std::memory_order_relaxed)) return;
        const uint64_t end = std::min<uint64_t>(first + SprayKernel::MaxPairs, space.pairs);
        if (space.gridCache)
          kernel.RunDesign(cell, v.Diameters[di], v.Distances, first, end, kept.FluxAt1C + first, kept.Chf + first,
                           kept.Flow, kept.Power, test);
        else
          kernel.Run(cell, v.Diameters[di], v.PressureDrops, v.Distances, first, end, &test);
        const uint64_t base = cellBase + di * space.pairs + first;
        const uint8_t* flags = kernel.DesignFlags.data();
        for (size_t i = 0; i < kernel.Size(); ++i) {
          const unsigned f = flags[i];
          if (!(f & KernelFinite)) {
            ++counts.Faulted;
            continue;
          }
          counts.FailedMargin += !(f & KernelMeetsMargin);
          counts.FailedWall += !(f & KernelMeetsWall);
          if ((f & (KernelMeetsMargin | KernelMeetsWall)) == (KernelMeetsMargin | KernelMeetsWall)) {
            const DesignCandidate m{base + i,          kernel.VolumeFlow[i], kernel.PumpPower[i],
                                    kernel.OperatingSuperheat[i], kernel.ChfMargin[i], false};
            ++counts.Meeting;
            if (!options.ParetoOnly) Offer(share.top, m, options.Top, options.RankBy);
            if (space.frontFromRanking) continue;
            if (!group.empty() && group.back().PumpPower != m.PumpPower) KeepUnbeaten(group, local);
            group.push_back(m);
            continue;
          }
          const double chf = kernel.CriticalHeatFlux[i];
          if (!missFound || chf > missChf) {
            missFound = true;
            missChf = chf;
            missIndex = base + i;
          }
        }
        counts.Accepted += kernel.Size();
      }
    }
    if (space.frontFromRanking) continue;
    KeepUnbeaten(group, local);
    const std::lock_guard<std::mutex> hold(front.lock);
    front.designs.insert(front.designs.end(), local.begin(), local.end());
    // Thinned now and then, the candidates for the front stay few.
    if (front.designs.size() > 2 * front.thinned + 65536) {
      MarkParetoFront(front.designs, front.scratch);
      std::erase_if(front.designs, [](const DesignCandidate& d) { return !d.Pareto; });
      front.thinned = front.designs.size();
    }
  }
  counts.Accepted -= counts.Faulted;
  share.counts = counts;
  share.missFound = missFound;
  share.missChf = missChf;
  share.missIndex = missIndex;
}

}  // namespace

bool RanksBefore(const DesignCandidate& a, const DesignCandidate& b, DesignRank rank) {
  switch (rank) {
    case DesignRank::PumpPower:
      if (a.PumpPower != b.PumpPower) return a.PumpPower < b.PumpPower;
      break;
    case DesignRank::VolumeFlow:
      if (a.VolumeFlow != b.VolumeFlow) return a.VolumeFlow < b.VolumeFlow;
      break;
    case DesignRank::Superheat:
      if (a.OperatingSuperheat != b.OperatingSuperheat) return a.OperatingSuperheat < b.OperatingSuperheat;
      break;
    case DesignRank::Margin:
      break;
  }
  if (a.ChfMargin != b.ChfMargin) return a.ChfMargin > b.ChfMargin;
  if (a.OperatingSuperheat != b.OperatingSuperheat) return a.OperatingSuperheat < b.OperatingSuperheat;
  return a.SweepIndex < b.SweepIndex;
}

DesignSearchResult SearchDesigns(const SweepInputs& inputs, const DesignRequirement& requirement,
                                 const DesignSearchOptions& options) {
  if (const std::string problem = RequirementProblem(requirement); !problem.empty())
    throw std::invalid_argument(problem);
  CheckSweepInputs(inputs);
  const std::optional<uint64_t> count = CombinationCount(inputs);
  if (!count) throw std::overflow_error("more than 18446744073709551615 combinations");

  DesignSearchResult result;
  result.Space = inputs;
  result.Requirement = requirement;
  result.Options = options;
  result.Options.Cancel = nullptr;
  result.Options.Progress = nullptr;
  result.Counts.Combinations = *count;
  if (*count == 0) return result;

  SearchSpace space;
  space.values = inputs;
  space.pairs = space.values.PressureDrops.Size() * space.values.Distances.Size();
  space.perCell = space.values.Diameters.Size() * space.pairs;
  space.cells = space.values.FluidIndices.Size() * space.values.Temperatures.Size();
  if (options.GridCache && options.GridCache->Covers(space.values)) space.gridCache = options.GridCache;
  space.frontFromRanking = RankingHoldsItsBeaters(options);

  const unsigned threads = static_cast<unsigned>(std::min<size_t>(ThreadCount(options.Threads), space.cells));
  std::vector<SearchShare> shares(threads);
  SharedFront shared;
  if (!space.frontFromRanking) shared.designs.reserve(1 << 14);  // reserved, not touched: no copies as it grows
  std::atomic<size_t> nextCell{0};
  RunOnThreads(threads, [&](unsigned t) { SearchCells(space, requirement, options, nextCell, shared, shares[t]); });
  if (options.Cancel && options.Cancel->load()) {
    result.Cancelled = true;
    return result;
  }

  const SearchShare* miss = nullptr;
  std::vector<DesignCandidate>& front = shared.designs;
  std::vector<DesignCandidate> ranked;
  for (SearchShare& share : shares) {
    result.Counts.Accepted += share.counts.Accepted;
    result.Counts.Meeting += share.counts.Meeting;
    result.Counts.FailedMargin += share.counts.FailedMargin;
    result.Counts.FailedWall += share.counts.FailedWall;
    result.Counts.Faulted += share.counts.Faulted;
    if (share.missFound && (!miss || share.missChf > miss->missChf ||
                            (share.missChf == miss->missChf && share.missIndex < miss->missIndex)))
      miss = &share;
    ranked.insert(ranked.end(), share.top.begin(), share.top.end());
    std::vector<DesignCandidate>().swap(share.top);
  }
  if (miss) {
    result.NearestMiss = EvaluateDesign(CombinationAt(inputs, miss->missIndex), requirement);
    result.NearestMiss->SweepIndex = miss->missIndex;
  }

  const auto before = [rank = options.RankBy](const DesignCandidate& a, const DesignCandidate& b) {
    return RanksBefore(a, b, rank);
  };
  if (space.frontFromRanking) {
    KeepBest(ranked, options.Top, before);
    MarkParetoFront(ranked, shared.scratch);
    result.Ranked = std::move(ranked);
    return result;
  }

  // The search-wide front among the cells' candidates.
  MarkParetoFront(front, shared.scratch);
  std::erase_if(front, [](const DesignCandidate& c) { return !c.Pareto; });
  if (options.ParetoOnly) {
    ranked = std::move(front);
  } else {
    std::sort(front.begin(), front.end(),
              [](const DesignCandidate& a, const DesignCandidate& b) { return a.SweepIndex < b.SweepIndex; });
    for (DesignCandidate& c : ranked)
      c.Pareto = std::binary_search(
          front.begin(), front.end(), c,
          [](const DesignCandidate& a, const DesignCandidate& b) { return a.SweepIndex < b.SweepIndex; });
  }
  KeepBest(ranked, options.Top, before);
  result.Ranked = std::move(ranked);
  return result;
}

DesignRow RankedRow(const DesignSearchResult& result, size_t place) {
  const DesignCandidate& c = result.Ranked.at(place);
  DesignRow row = EvaluateDesign(CombinationAt(result.Space, c.SweepIndex), result.Requirement);
  row.Rank = place + 1;
  row.SweepIndex = c.SweepIndex;
  row.Pareto = c.Pareto;
  return row;
}

DesignRow EvaluateDesign(const SweepCombination& combination, const DesignRequirement& requirement) {
  if (const std::string problem = RequirementProblem(requirement); !problem.empty())
    throw std::invalid_argument(problem);
  DesignRow out;
  out.Row.Inputs = combination;
  const KernelCell cell = MakeKernelCell(combination.FluidIndex, combination.TemperatureCelsius);
  if (cell.Status == StatusOkay) {
    SprayKernel kernel;
    const KernelDesignTest test = TestAt(requirement, cell);
    kernel.Run(cell, combination.DiameterMicrons, SweepAxis{combination.PressureDropBar},
               SweepAxis{combination.DistanceMillimetres}, 0, 1, &test);
    if (kernel.RowFinite(0) && QuantitiesOf(kernel, 0, out.Design)) {
      kernel.FillRow(0, out.Row);
      if (FitsDouble(out.Row)) return out;
    }
  }
  // Refused, or not finite in double: the 80-bit run gives the row's status
  // (a Fault with its text).
  SprayState state;
  ModelStartUp(state);
  EvaluateCombination(state, combination, out.Row);
  FaultRowOutsideDouble(out.Row);
  out.Design = {};
  return out;
}

void EvaluateDesigns(const SweepInputs& space, const DesignRequirement& requirement,
                     const std::function<void(uint64_t index, const DesignRow& row)>& visit) {
  if (const std::string problem = RequirementProblem(requirement); !problem.empty())
    throw std::invalid_argument(problem);
  CheckSweepInputs(space);
  if (!CombinationCount(space)) throw std::overflow_error("more than 18446744073709551615 combinations");
  const SweepInputs& v = space;
  const uint64_t pairs = v.PressureDrops.Size() * v.Distances.Size();
  SprayKernel kernel;
  DesignRow out;
  uint64_t index = 0;
  for (const int32_t fluid : v.FluidIndices)
    for (const int32_t temperature : v.Temperatures) {
      const KernelCell cell = MakeKernelCell(fluid, temperature);
      const KernelDesignTest test = TestAt(requirement, cell);
      for (const int32_t diameter : v.Diameters)
        for (uint64_t first = 0; first < pairs; first += SprayKernel::MaxPairs) {
          const uint64_t end = std::min<uint64_t>(first + SprayKernel::MaxPairs, pairs);
          if (cell.Status == StatusOkay)
            kernel.Run(cell, diameter, v.PressureDrops, v.Distances, first, end, &test);
          for (uint64_t pair = first; pair < end; ++pair, ++index) {
            const SweepCombination c{fluid, temperature, diameter, v.PressureDrops[pair / v.Distances.Size()],
                                     v.Distances[pair % v.Distances.Size()]};
            const size_t i = pair - first;
            out.Rank = 0;
            out.SweepIndex = index;
            out.Pareto = false;
            out.Row.Inputs = c;
            if (cell.Status != StatusOkay) {
              RowFromState(SprayState{}, cell.Status, out.Row);
              out.Design = {};
            } else {
              // The double row, unless it is not finite or does not fit a
              // double: then the 80-bit run's.
              bool inDouble = kernel.RowFinite(i) && QuantitiesOf(kernel, i, out.Design);
              if (inDouble) {
                kernel.FillRow(i, out.Row);
                inDouble = FitsDouble(out.Row);
              }
              if (!inDouble) {
                out = EvaluateDesign(c, requirement);
                out.SweepIndex = index;
              }
            }
            visit(index, out);
          }
        }
    }
}
