#include "model/DesignSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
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

// Every meeting design of a search that ranks them all, counted before the
// search: one array of the exact size that the threads fill in chunks, where
// arrays growing by doubling would hold up to twice the ranking as they copy.
struct EveryDesign {
  std::vector<DesignCandidate> designs;
  std::atomic<size_t> filled{0};
};

// The designs of one window of a ranking made in windows, which every
// thread adds to in chunks.
struct GatheredWindow {
  std::mutex lock;
  std::vector<DesignCandidate> designs;
};

// What one thread of a search gathers: its counts, the best Top designs of
// the ranking so far, and the highest CHF of the designs that miss.
struct SearchShare {
  DesignCounts counts;
  std::vector<DesignCandidate> top;  // a heap, the lowest-ranked first; all when Top is 0
  EveryDesign* every = nullptr;      // where given (Top 0), `top` is moved there in chunks
  GatheredWindow* window = nullptr;  // where given (a window's pass), `top` is moved there in chunks
  std::vector<uint64_t> histogram;   // a survey's counts by key
  std::vector<uint64_t> candidateHistogram;  // and of the candidates for the front by pump power
  std::vector<char> fluidMeets;      // per position in the fluid list: some design of the fluid meets
  bool missFound = false;
  double missChf = 0;
  uint64_t missIndex = 0;
};

// Moves a share's designs to its window.
void MoveToWindow(SearchShare& share) {
  const std::lock_guard<std::mutex> hold(share.window->lock);
  share.window->designs.insert(share.window->designs.end(), share.top.begin(), share.top.end());
  share.top.clear();
}

// Moves a share's designs to the search's array of every design.
void MoveToEvery(SearchShare& share) {
  const size_t at = share.every->filled.fetch_add(share.top.size(), std::memory_order_relaxed);
  if (at + share.top.size() > share.every->designs.size())
    throw std::logic_error("more meeting designs than the search counted");
  std::copy(share.top.begin(), share.top.end(), share.every->designs.begin() + static_cast<ptrdiff_t>(at));
  share.top.clear();
}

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
// superheat. When Top is 0 the ranking holds every meeting design, but the
// front is gathered as the search goes all the same: a front computed over
// the whole ranking would need working memory the size of the ranking again.
bool RankingHoldsItsBeaters(const DesignSearchOptions& options) {
  return !options.ParetoOnly && options.Top != 0 && options.RankBy == DesignRank::PumpPower;
}

// Keeps `c` when it ranks among the best `top` so far (every one for top 0).
// Returns whether it was kept.
bool Offer(std::vector<DesignCandidate>& heap, const DesignCandidate& c, uint64_t top, DesignRank rank) {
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
  } else {
    return false;
  }
  return true;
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
            if (!options.ParetoOnly) {
              Offer(share.top, m, options.Top, options.RankBy);
              if (share.every && share.top.size() >= 4096) MoveToEvery(share);
            }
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
  if (share.every) MoveToEvery(share);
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

namespace {

// Checks the search and sets up `result` and `space`; false when the space
// has no combination.
bool BeginSearch(const SweepInputs& inputs, const DesignRequirement& requirement, const DesignSearchOptions& options,
                 DesignSearchResult& result, SearchSpace& space) {
  if (const std::string problem = RequirementProblem(requirement); !problem.empty())
    throw std::invalid_argument(problem);
  CheckSweepInputs(inputs);
  const std::optional<uint64_t> count = CombinationCount(inputs);
  if (!count) throw std::overflow_error("more than 18446744073709551615 combinations");

  result.Space = inputs;
  result.Requirement = requirement;
  result.Options = options;
  result.Options.Cancel = nullptr;
  result.Options.Progress = nullptr;
  result.Counts.Combinations = *count;
  if (*count == 0) return false;

  space.values = inputs;
  space.pairs = space.values.PressureDrops.Size() * space.values.Distances.Size();
  space.perCell = space.values.Diameters.Size() * space.pairs;
  space.cells = space.values.FluidIndices.Size() * space.values.Temperatures.Size();
  space.frontFromRanking = RankingHoldsItsBeaters(options);
  return true;
}

// Adds the threads' counts to `counts`; the share holding the nearest miss
// (the highest CHF, the earliest of equal ones), or none.
const SearchShare* AddCounts(const std::vector<SearchShare>& shares, DesignCounts& counts) {
  const SearchShare* miss = nullptr;
  for (const SearchShare& share : shares) {
    counts.Accepted += share.counts.Accepted;
    counts.Meeting += share.counts.Meeting;
    counts.FailedMargin += share.counts.FailedMargin;
    counts.FailedWall += share.counts.FailedWall;
    counts.Faulted += share.counts.Faulted;
    if (share.missFound && (!miss || share.missChf > miss->missChf ||
                            (share.missChf == miss->missChf && share.missIndex < miss->missIndex)))
      miss = &share;
  }
  return miss;
}

// Adds the threads' counts to `result`, and its nearest miss.
void MergeCounts(const std::vector<SearchShare>& shares, DesignSearchResult& result) {
  if (const SearchShare* miss = AddCounts(shares, result.Counts)) {
    result.NearestMiss = EvaluateDesign(CombinationAt(result.Space, miss->missIndex), result.Requirement);
    result.NearestMiss->SweepIndex = miss->missIndex;
  }
}

// Merges the threads' shares into `result`: the counts, the nearest miss,
// the ranking and its Pareto flags.
void EndSearch(std::vector<SearchShare>& shares, SharedFront& shared, const SearchSpace& space,
               const DesignSearchOptions& options, DesignSearchResult& result, EveryDesign* every = nullptr) {
  MergeCounts(shares, result);
  std::vector<DesignCandidate>& front = shared.designs;
  std::vector<DesignCandidate> ranked;
  if (every) {
    if (every->filled.load() != every->designs.size())
      throw std::logic_error("fewer meeting designs than the search counted");
    ranked = std::move(every->designs);
  }
  size_t held = ranked.size();
  for (const SearchShare& share : shares) held += share.top.size();
  ranked.reserve(held);  // each share freed as it is moved in: no copy as it grows
  for (SearchShare& share : shares) {
    ranked.insert(ranked.end(), share.top.begin(), share.top.end());
    std::vector<DesignCandidate>().swap(share.top);
  }

  const auto before = [rank = options.RankBy](const DesignCandidate& a, const DesignCandidate& b) {
    return RanksBefore(a, b, rank);
  };
  if (space.frontFromRanking) {
    KeepBest(ranked, options.Top, before);
    MarkParetoFront(ranked, shared.scratch);
    result.Ranked = std::move(ranked);
    return;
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
}

}  // namespace

DesignSearchResult SearchDesignsEachCombination(const SweepInputs& inputs, const DesignRequirement& requirement,
                                                const DesignSearchOptions& options) {
  DesignSearchResult result;
  SearchSpace space;
  if (!BeginSearch(inputs, requirement, options, result, space)) return result;
  if (options.GridCache && options.GridCache->Covers(space.values)) space.gridCache = options.GridCache;

  const unsigned threads = static_cast<unsigned>(std::min<size_t>(ThreadCount(options.Threads), space.cells));
  std::vector<SearchShare> shares(threads);
  // Every meeting design ranked: the search over runs of distances counts
  // them first (a small part of this search's time).
  EveryDesign every;
  const bool rankingEvery = options.Top == 0 && !options.ParetoOnly;
  if (rankingEvery) {
    DesignSearchOptions counting;
    counting.Top = 1;
    counting.Threads = options.Threads;
    counting.Cancel = options.Cancel;
    const DesignSearchResult counted = SearchDesigns(inputs, requirement, counting);
    if (counted.Cancelled) {
      result.Cancelled = true;
      return result;
    }
    every.designs.resize(counted.Counts.Meeting);
    for (SearchShare& share : shares) share.every = &every;
  }
  SharedFront shared;
  if (!space.frontFromRanking) shared.designs.reserve(1 << 14);  // reserved, not touched: no copies as it grows
  std::atomic<size_t> nextCell{0};
  RunOnThreads(threads, [&](unsigned t) { SearchCells(space, requirement, options, nextCell, shared, shares[t]); });
  if (options.Cancel && options.Cancel->load()) {
    result.Cancelled = true;
    return result;
  }
  EndSearch(shares, shared, space, options, result, rankingEvery ? &every : nullptr);
  return result;
}

namespace {

// The search over runs of distances. For one cell, diameter and pressure
// drop (a group) every quantity the search tests and ranks on is a power of
// the target distance H (model/SprayFormulas.h): the margin and the CHF fall
// as H grows, the operating superheat rises, the pump power and the volume
// flow stay. So the distances that meet the requirement are the shortest
// ones, up to a bound for each limit that a closed form gives from the
// group's shortest distance; the first of them is the group's one candidate
// for the Pareto front (it beats the others in superheat and margin at the
// same power), they rank in order of distance under every key, and the
// first distance past the bound is the group's highest-CHF miss. The values
// are powers of the diameter and the pressure drop too, so one anchor per
// cell, computed by the kernel, gives every group's values at its shortest
// distance in closed form, to some 1e-13. The kernel then computes exactly
// the distances within a hair of a bound, the first designs the front or the
// best Top may want, the ranked designs that enter the best Top, and the
// misses that may be the nearest: every value the search keeps is the
// kernel's; the counts come from the bounds. A group whose values are not
// all finite and moderate is searched one combination at a time, as
// SearchCells does.
static_assert(SprayFormulas::ChfDropExponent > 0 && SprayFormulas::SuperheatDropExponent < 0,
              "the margin rises and the superheat falls with the pressure drop");
static_assert(SprayFormulas::ChfDistanceExponent < 0 && SprayFormulas::SuperheatDistanceExponent > 0 &&
                  SprayFormulas::FluxAt1CDistanceExponent < 0 && SprayFormulas::HeatRemovedDistanceExponent > 0,
              "the margin falls and the superheat rises with the distance");

// The distances in order of value, equal values in list order.
struct DistanceOrder {
  std::vector<int32_t> values;      // ascending
  std::vector<uint32_t> positions;  // each value's place in the list
  std::vector<uint32_t> runEnd;     // past the last of the values equal to values[k]
  // (values[k] / values[0]) to the distance exponents of the CHF (and the
  // margin) and of the operating superheat, when every distance is above 0.
  std::vector<double> chfFactor, superheatFactor;
  // From the shortest distance to the longest.
  struct Stretch {
    double chf = 1, superheat = 1, fluxAt1C = 1, heat = 1;
  } longest;
};

DistanceOrder OrderDistances(const SweepAxis& distances) {
  DistanceOrder o;
  const size_t n = distances.Size();
  std::vector<std::pair<int32_t, uint32_t>> sorted;
  sorted.reserve(n);
  uint32_t at = 0;
  for (const int32_t h : distances) sorted.emplace_back(h, at++);
  std::sort(sorted.begin(), sorted.end());
  o.values.resize(n);
  o.positions.resize(n);
  o.runEnd.resize(n);
  for (size_t k = 0; k < n; ++k) {
    o.values[k] = sorted[k].first;
    o.positions[k] = sorted[k].second;
  }
  for (size_t k = n; k-- > 0;)
    o.runEnd[k] = k + 1 < n && o.values[k + 1] == o.values[k] ? o.runEnd[k + 1] : static_cast<uint32_t>(k + 1);
  if (n == 0 || o.values[0] <= 0) return o;
  using namespace SprayFormulas;
  const auto power = [&o](size_t k, long double exponent) {
    return std::pow(static_cast<double>(o.values[k]) / o.values[0], static_cast<double>(exponent));
  };
  o.chfFactor.resize(n);
  o.superheatFactor.resize(n);
  for (size_t k = 0; k < n; ++k) {
    o.chfFactor[k] = power(k, ChfDistanceExponent);
    o.superheatFactor[k] = power(k, SuperheatDistanceExponent);
  }
  o.longest = {o.chfFactor[n - 1], o.superheatFactor[n - 1], power(n - 1, FluxAt1CDistanceExponent),
               power(n - 1, HeatRemovedDistanceExponent)};
  return o;
}

// A relative width around a closed-form bound within which a distance is
// decided by the kernel: far beyond the rounding of the values (some 1e-13).
constexpr double BoundWidth = 1e-9;
// Values beyond these take the one-by-one search: nothing can overflow
// or vanish between a group's shortest and longest distances.
constexpr double Smallest = 1e-280, Largest = 1e280;

bool Moderate(double x) { return x >= Smallest && x <= Largest; }

// A design's value under the rank key.
double KeyValue(const DesignCandidate& c, DesignRank rank) {
  switch (rank) {
    case DesignRank::PumpPower:
      return c.PumpPower;
    case DesignRank::VolumeFlow:
      return c.VolumeFlow;
    case DesignRank::Superheat:
      return c.OperatingSuperheat;
    case DesignRank::Margin:
      break;
  }
  return c.ChfMargin;
}

// A value of the rank key as an integer in ranking order: a design whose
// integer is smaller ranks first, and equal integers are equal values (0
// and -0 alike), ranked by RanksBefore's ties. The bits of a double, the
// sign bit flipped for values above 0 and every bit for those below, are in
// the order of the values; the margin ranks largest first.
uint64_t RankKey(double value, DesignRank rank) {
  if (value == 0) value = 0;
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const uint64_t ordered = bits >> 63 ? ~bits : bits | (uint64_t{1} << 63);
  return rank == DesignRank::Margin ? ~ordered : ordered;
}

// The least and largest keys a closed-form value above 0 may stand for.
std::pair<uint64_t, uint64_t> KeySpan(double value, DesignRank rank) {
  const uint64_t a = RankKey(value * (1 - BoundWidth), rank), b = RankKey(value * (1 + BoundWidth), rank);
  return std::minmax(a, b);
}

// What a pass of the search over runs gathers beside its counts and nearest
// miss: the best Top, or for a ranking made in windows of the rank key
// (WindowedRanking) a survey of the meeting designs' keys, or the designs
// whose keys lie in one window.
struct RunPass {
  enum class Kind { Ranking, Survey, Window } kind = Kind::Ranking;
  bool front = false;  // Ranking: the candidates for the front gathered
  // What a Survey counts and a Window keeps: the meeting designs, or the
  // candidates for the front alone (a group's designs at its shortest
  // distance, each meeting design of a group searched one by one), by
  // their values under `key`.
  bool candidates = false;
  DesignRank key = DesignRank::PumpPower;
  // The keys counted or kept, both ends included.
  uint64_t from = 0, last = UINT64_MAX;
  // Survey: a key's bucket in the histogram, (key - base) >> shift, those
  // before the first bucket in it, those past the last in the last; no
  // histogram without buckets.
  uint64_t base = 0;
  unsigned shift = 0;
  size_t buckets = 0;
  // Survey: where it has buckets, a histogram of the candidates by pump
  // power too, with the same base and shift.
  size_t candidateBuckets = 0;
  // Window: where given, the sweep indices of the front's designs in
  // order, for the kept designs' Pareto flags.
  const std::vector<uint64_t>* paretoIndices = nullptr;
};

// One group's values at its shortest distance, and what is found of it.
struct Group {
  // By the closed form from the anchor; the flow and power the kernel's
  // once its first design is computed.
  double flow, power, superheat, margin, chf, fluxAt1C, heat;
  bool oneByOne;
  uint32_t meetsMargin, meetsWall;  // the shortest distances meeting each limit
  uint32_t marginEnd, wallEnd;  // the kernel decides from meetsMargin (meetsWall) to these
  uint32_t meets;  // the shortest distances meeting both
};

// A point for the kernel: group (pressure-drop position) and sorted distance.
struct Point {
  uint32_t group, sorted;
};

class RunSearch {
  // A group's values over another's, by the closed form.
  struct DropFactors {
    double flow, power, chf, superheat, fluxAt1C;
  };

 public:
  RunSearch(const SearchSpace& space, const DesignRequirement& r, const DesignSearchOptions& options,
            const DistanceOrder& order, SharedFront& front, SearchShare& share, const RunPass& pass)
      : space_(space),
        v_(space.values),
        r_(r),
        options_(options),
        order_(order),
        front_(front),
        share_(share),
        pass_(pass),
        ranking_(pass.kind == RunPass::Kind::Ranking) {
    drops_ = v_.PressureDrops.Size();
    nh_ = v_.Distances.Size();
    dropsPositive_ = true;
    for (const int32_t dp : v_.PressureDrops) dropsPositive_ = dropsPositive_ && dp > 0;
    groups_.resize(drops_);
    // Each pressure drop's values over the first one's, by the closed form.
    using namespace SprayFormulas;
    // Each diameter's values over the first one's, by the closed form.
    diametersPositive_ = true;
    for (const int32_t d : v_.Diameters) diametersPositive_ = diametersPositive_ && d > 0;
    if (diametersPositive_) {
      const double first = v_.Diameters[0];
      for (const int32_t d : v_.Diameters) {
        const auto power = [ratio = d / first](long double exponent) {
          return std::pow(ratio, static_cast<double>(exponent));
        };
        diameterFactors_.push_back({power(FlowDiameterExponent), power(PowerDiameterExponent),
                                    power(ChfDiameterExponent), power(SuperheatDiameterExponent),
                                    power(FluxAt1CDiameterExponent)});
      }
    }
    dropFactors_.resize(drops_);
    dropOrder_.resize(drops_);
    std::iota(dropOrder_.begin(), dropOrder_.end(), 0u);
    std::stable_sort(dropOrder_.begin(), dropOrder_.end(),
                     [this](uint32_t a, uint32_t b) { return v_.PressureDrops[a] < v_.PressureDrops[b]; });
    if (dropsPositive_) {
      const double first = v_.PressureDrops[0];
      uint32_t j = 0;
      for (const int32_t dp : v_.PressureDrops) {
        const auto power = [ratio = dp / first](long double exponent) {
          return std::pow(ratio, static_cast<double>(exponent));
        };
        dropFactors_[j++] = {power(FlowDropExponent), power(PowerDropExponent), power(ChfDropExponent),
                             power(SuperheatDropExponent), power(FluxAt1CDropExponent)};
      }
      dropLeast_ = dropLargest_ = dropFactors_[0];
      for (const DropFactors& f : dropFactors_) {
        for (auto field : {&DropFactors::flow, &DropFactors::power, &DropFactors::chf, &DropFactors::superheat,
                           &DropFactors::fluxAt1C}) {
          dropLeast_.*field = std::min(dropLeast_.*field, f.*field);
          dropLargest_.*field = std::max(dropLargest_.*field, f.*field);
        }
      }
    }
  }

  // Searches cells as they come from `nextCell`, the k-th being cell
  // first + k x stride; false when cancelled.
  bool Run(std::atomic<size_t>& nextCell, size_t first = 0, size_t stride = 1) {
    for (;;) {
      const size_t k = nextCell.fetch_add(1, std::memory_order_relaxed);
      if (k >= space_.cells) break;
      const size_t c = first + k * stride;
      if (c >= space_.cells) break;
      const CellProgress done{options_.Progress, space_.perCell};
      const int32_t fluid = v_.FluidIndices[c / v_.Temperatures.Size()];
      const int32_t temperature = v_.Temperatures[c % v_.Temperatures.Size()];
      cell_ = MakeKernelCell(fluid, temperature);
      nozzleFor_ = NoNozzle;
      misses_.clear();
      bestGuess_ = 0;
      if (cell_.Status != StatusOkay) continue;
      test_ = TestAt(r_, cell_);
      local_.clear();
      const uint64_t meetingBefore = counts_.Meeting;
      // With every diameter above 0 one anchor serves the cell: each
      // diameter's follows in closed form.
      const bool oneAnchor = diametersPositive_ && dropsPositive_ && order_.values[0] > 0;
      const Anchor cellAnchor = oneAnchor ? KernelAnchor(v_.Diameters[0]) : Anchor{};
      for (size_t di = 0; di < v_.Diameters.Size(); ++di) {
        if (options_.Cancel && options_.Cancel->load(std::memory_order_relaxed)) return false;
        Diameter(v_.Diameters[di], c * space_.perCell + di * space_.pairs, oneAnchor ? &cellAnchor : nullptr,
                 oneAnchor ? &diameterFactors_[di] : nullptr);
      }
      Misses();
      if (!share_.fluidMeets.empty() && counts_.Meeting > meetingBefore)
        share_.fluidMeets[c / v_.Temperatures.Size()] = true;
      if (!pass_.front) continue;
      const std::lock_guard<std::mutex> hold(front_.lock);
      front_.designs.insert(front_.designs.end(), local_.begin(), local_.end());
      if (front_.designs.size() > 2 * front_.thinned + 65536) {
        MarkParetoFront(front_.designs, front_.scratch);
        std::erase_if(front_.designs, [](const DesignCandidate& d) { return !d.Pareto; });
        front_.thinned = front_.designs.size();
      }
    }
    if (share_.window) MoveToWindow(share_);
    counts_.Accepted -= counts_.Faulted;
    share_.counts = counts_;
    share_.missFound = missFound_;
    share_.missChf = missChf_;
    share_.missIndex = missIndex_;
    return true;
  }

 private:
  uint64_t IndexOf(uint64_t base, uint32_t group, uint32_t sorted) const {
    return base + group * nh_ + order_.positions[sorted];
  }

  // The kernel over `points`.
  void Evaluate(int32_t diameter, const std::vector<Point>& points) {
    pointDrops_.resize(points.size());
    pointDistances_.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      pointDrops_[i] = points[i].group;
      pointDistances_[i] = order_.values[points[i].sorted];
    }
    const bool kept = nozzleFor_ == diameter;
    kernel_.RunPoints(cell_, diameter, v_.PressureDrops, 0, drops_, pointDrops_.data(), pointDistances_.data(),
                      points.size(), &test_, kept);
    nozzleFor_ = diameter;
  }

  // Offers the designs of sorted distances [from, end) of a group, whose
  // values are kernel point i's; true when every one was kept.
  bool OfferRun(uint64_t base, uint32_t group, uint32_t from, uint32_t end, size_t i) {
    const Group& g = groups_[group];
    bool kept = true;
    for (uint32_t k = from; k < end && kept; ++k) {
      const DesignCandidate m{IndexOf(base, group, k), g.flow, g.power, kernel_.OperatingSuperheat[i],
                              kernel_.ChfMargin[i], false};
      kept = Offer(share_.top, m, options_.Top, options_.RankBy);
    }
    return kept;
  }

  // The sorted distances [sure, undecidedEnd) are decided by the kernel:
  // below `sure` the closed form's value surely passes the limit, from
  // `undecidedEnd` on it surely fails. `passes(k, w)` tells whether sorted
  // distance k's value passes with the limit moved by a part w its way.
  template <class Passes>
  void Bounds(uint32_t known, Passes passes, uint32_t& sure, uint32_t& undecidedEnd) const {
    // From `known`, which surely passes: the groups come in order of
    // pressure drop, and a larger drop passes each limit further.
    uint32_t at = known;
    while (at < nh_ && passes(at, BoundWidth)) ++at;
    sure = at;
    // The ones within a hair of the bound: rarely any.
    while (at < nh_ && passes(at, -BoundWidth)) at = order_.runEnd[at];
    undecidedEnd = at;
  }

  // True unless the group's first design, by its closed-form values,
  // surely ranks after the worst of a full best Top.
  bool MayEnter(const Group& g) const {
    if (options_.ParetoOnly) return false;
    if (share_.top.size() < options_.Top) return true;
    const DesignCandidate& worst = share_.top.front();
    switch (options_.RankBy) {
      case DesignRank::PumpPower:
        return !(g.power > worst.PumpPower * (1 + BoundWidth));
      case DesignRank::VolumeFlow:
        return !(g.flow > worst.VolumeFlow * (1 + BoundWidth));
      case DesignRank::Superheat:
        return !(g.superheat > worst.OperatingSuperheat * (1 + BoundWidth));
      case DesignRank::Margin:
        return !(g.margin < worst.ChfMargin * (1 - BoundWidth));
    }
    return true;
  }

  // A design's values at one diameter, first pressure drop and shortest distance.
  struct Anchor {
    bool finite = false;
    double flow = 0, power = 0, superheat = 0, margin = 0, chf = 0, fluxAt1C = 0, heat = 0;
  };

  // The anchor by the kernel: point 0 of a run of the first pressure drop alone.
  Anchor KernelAnchor(int32_t diameter) {
    const uint32_t drop = 0;
    const int32_t distance = order_.values[0];
    kernel_.RunPoints(cell_, diameter, v_.PressureDrops, 0, 1, &drop, &distance, 1, &test_);
    nozzleFor_ = NoNozzle;  // the first pressure drop's alone
    return {(kernel_.DesignFlags[0] & KernelFinite) != 0,
            kernel_.VolumeFlow[0],
            kernel_.PumpPower[0],
            kernel_.OperatingSuperheat[0],
            kernel_.ChfMargin[0],
            kernel_.CriticalHeatFlux[0],
            kernel_.FluxAt1C[0],
            kernel_.HeatRemoved[0]};
  }

  // The diameter's anchor from the cell's (the first diameter's) in closed form.
  Anchor ScaledAnchor(const Anchor& first, const DropFactors& f) const {
    return {first.finite,           first.flow * f.flow, first.power * f.power, first.superheat * f.superheat,
            first.margin * f.chf,   first.chf * f.chf,   first.fluxAt1C * f.fluxAt1C, first.heat};
  }

  // `cellAnchor`: the cell's anchor with the diameter's factors, or none for
  // the kernel to compute the diameter's own.
  void Diameter(int32_t diameter, uint64_t base, const Anchor* cellAnchor, const DropFactors* factors) {
    const bool positive = diameter > 0 && dropsPositive_ && order_.values[0] > 0;
    // The anchor: the first pressure drop at the shortest distance. Every
    // group's values at its shortest distance follow from it in closed form.
    Anchor anchor;
    if (positive) anchor = cellAnchor ? ScaledAnchor(*cellAnchor, *factors) : KernelAnchor(diameter);
    const double anchorFlow = anchor.flow, anchorPower = anchor.power, anchorSuperheat = anchor.superheat,
                 anchorMargin = anchor.margin, anchorChf = anchor.chf, anchorFlux = anchor.fluxAt1C,
                 anchorHeat = anchor.heat;
    const bool anchored = positive && anchor.finite;
    points_.clear();
    pointForWall_.clear();
    const double safety = test_.SafetyFactor, allowed = test_.AllowedSuperheat;
    const double *chfFactor = order_.chfFactor.data(), *superheatFactor = order_.superheatFactor.data();
    const DistanceOrder::Stretch& far = order_.longest;
    // Every group's values moderate, from the anchor's and the drops' least
    // and largest factors (each value is monotonic in its factor)? Then no
    // group needs its own check.
    const DropFactors &low = dropLeast_, &high = dropLargest_;
    const bool allModerate =
        anchored && Moderate(anchorFlow * low.flow) && Moderate(anchorFlow * high.flow) &&
        Moderate(anchorPower * low.power) && Moderate(anchorPower * high.power) &&
        Moderate(anchorSuperheat * low.superheat) && Moderate(anchorSuperheat * high.superheat * far.superheat) &&
        Moderate(anchorMargin * low.chf * far.chf) && Moderate(anchorMargin * high.chf) &&
        Moderate(anchorChf * low.chf * far.chf) && Moderate(anchorChf * high.chf) &&
        Moderate(anchorFlux * low.fluxAt1C * far.fluxAt1C) && Moderate(anchorFlux * high.fluxAt1C) &&
        Moderate(anchorHeat) && Moderate(anchorHeat * far.heat);
    uint32_t marginFrom = 0, wallFrom = 0;
    for (const uint32_t j : dropOrder_) {
      Group& g = groups_[j];
      g.oneByOne = !anchored;
      if (g.oneByOne) continue;
      const DropFactors& f = dropFactors_[j];
      g.flow = anchorFlow * f.flow;
      g.power = anchorPower * f.power;
      g.superheat = anchorSuperheat * f.superheat;
      g.margin = anchorMargin * f.chf;
      g.chf = anchorChf * f.chf;
      g.fluxAt1C = anchorFlux * f.fluxAt1C;
      g.heat = anchorHeat;
      g.oneByOne = !allModerate &&
                   (!Moderate(g.flow) || !Moderate(g.power) || !Moderate(g.superheat) || !Moderate(g.margin) ||
                    !Moderate(g.chf) || !Moderate(g.fluxAt1C) || !Moderate(g.heat) ||
                    !Moderate(g.margin * far.chf) || !Moderate(g.chf * far.chf) ||
                    !Moderate(g.superheat * far.superheat) || !Moderate(g.fluxAt1C * far.fluxAt1C) ||
                    !Moderate(g.heat * far.heat));
      if (g.oneByOne) continue;
      // The margin falls with the distance, the superheat rises.
      const double margin = g.margin, superheat = g.superheat;
      Bounds(marginFrom, [&](uint32_t k, double w) { return margin * chfFactor[k] >= safety * (1 + w); },
             g.meetsMargin, g.marginEnd);
      Bounds(wallFrom, [&](uint32_t k, double w) { return superheat * superheatFactor[k] <= allowed * (1 - w); },
             g.meetsWall, g.wallEnd);
      marginFrom = g.meetsMargin;
      wallFrom = g.meetsWall;
      for (uint32_t k = g.meetsMargin; k < g.marginEnd; k = order_.runEnd[k]) {
        points_.push_back({j, k});
        pointForWall_.push_back(false);
      }
      for (uint32_t k = g.meetsWall; k < g.wallEnd; k = order_.runEnd[k]) {
        points_.push_back({j, k});
        pointForWall_.push_back(true);
      }
    }
    // The distances near a bound, by the kernel.
    if (!points_.empty()) {
      Evaluate(diameter, points_);
      for (size_t i = 0; i < points_.size(); ++i) {
        Group& g = groups_[points_[i].group];
        const uint32_t k = points_[i].sorted, equal = order_.runEnd[k] - k;
        const uint8_t f = kernel_.DesignFlags[i];
        if (!pointForWall_[i] && (f & KernelMeetsMargin)) g.meetsMargin += equal;
        if (pointForWall_[i] && (f & KernelMeetsWall)) g.meetsWall += equal;
      }
    }

    // Counts and the misses; the groups whose first design is wanted exactly:
    // each one for the front, or the ones that may enter the best Top.
    points_.clear();
    for (uint32_t j = 0; j < drops_; ++j) {
      Group& g = groups_[j];
      if (g.oneByOne) {
        OneByOne(diameter, base, j);
        continue;
      }
      const uint32_t meets = std::min(g.meetsMargin, g.meetsWall);
      g.meets = meets;
      counts_.Accepted += nh_;
      counts_.FailedMargin += nh_ - g.meetsMargin;
      counts_.FailedWall += nh_ - g.meetsWall;
      counts_.Meeting += meets;
      if (meets > 0 && (pass_.front || (ranking_ && MayEnter(g)))) points_.push_back({j, 0});
      if (meets < nh_) {
        const double chf = g.chf * chfFactor[meets];
        // Kept while it may be the cell's highest and beat the best so far.
        if (chf >= bestGuess_ * (1 - 2 * BoundWidth) && (!missFound_ || chf * (1 + BoundWidth) >= missChf_)) {
          misses_.push_back({chf, diameter, base, {j, meets}});
          bestGuess_ = std::max(bestGuess_, chf);
        }
      }
    }

    // The first designs, then the ranking's further ones, one distance
    // further at a time while each enters the best Top.
    chain_.clear();
    if (!points_.empty()) {
      Evaluate(diameter, points_);
      const uint32_t firstEnd = order_.runEnd[0];
      for (size_t i = 0; i < points_.size(); ++i) {
        const uint32_t j = points_[i].group;
        Group& g = groups_[j];
        g.flow = kernel_.VolumeFlow[i];
        g.power = kernel_.PumpPower[i];
        bool kept = true;
        for (uint32_t k = 0; k < firstEnd; ++k) {
          const DesignCandidate m{IndexOf(base, j, k), g.flow, g.power, kernel_.OperatingSuperheat[i],
                                  kernel_.ChfMargin[i], false};
          if (pass_.front) local_.push_back(m);
          if (ranking_ && !options_.ParetoOnly && kept) kept = Offer(share_.top, m, options_.Top, options_.RankBy);
        }
        if (ranking_ && !options_.ParetoOnly && kept && firstEnd < g.meets) chain_.push_back({j, firstEnd});
      }
    }
    while (!chain_.empty()) {
      Evaluate(diameter, chain_);
      next_.clear();
      for (size_t i = 0; i < chain_.size(); ++i) {
        const uint32_t j = chain_[i].group, k = chain_[i].sorted;
        const uint32_t meets = groups_[j].meets, end = std::min(order_.runEnd[k], meets);
        if (OfferRun(base, j, k, end, i) && end < meets) next_.push_back({j, end});
      }
      chain_.swap(next_);
    }
    if (pass_.kind == RunPass::Kind::Survey) CountKeys();
    if (pass_.kind == RunPass::Kind::Window) KeepWindow(diameter, base);
  }

  // A group's value under the pass's key at sorted distance k, by the
  // closed form (the flow and power the kernel's once its first design is
  // computed).
  double GroupKeyValue(const Group& g, uint32_t k) const {
    switch (pass_.key) {
      case DesignRank::PumpPower:
        return g.power;
      case DesignRank::VolumeFlow:
        return g.flow;
      case DesignRank::Superheat:
        return g.superheat * order_.superheatFactor[k];
      case DesignRank::Margin:
        break;
    }
    return g.margin * order_.chfFactor[k];
  }

  // Adds `n` designs of key `key` to a survey's histogram.
  void Count(std::vector<uint64_t>& histogram, uint64_t key, uint64_t n) const {
    if (key < pass_.from || key > pass_.last) return;
    const uint64_t bucket = key <= pass_.base ? 0 : (key - pass_.base) >> pass_.shift;
    histogram[std::min<uint64_t>(bucket, histogram.size() - 1)] += n;
  }

  // A meeting design of a group searched one by one in the survey's
  // histograms: a candidate for the front, whatever its distance.
  void CountDesign(const DesignCandidate& m) {
    if (pass_.buckets > 0) Count(share_.histogram, RankKey(KeyValue(m, pass_.key), pass_.key), 1);
    if (pass_.candidateBuckets > 0)
      Count(share_.candidateHistogram, RankKey(m.PumpPower, DesignRank::PumpPower), 1);
  }

  // The survey's histograms of the diameter's groups searched by runs,
  // their keys by the closed form: a few designs within a hair of a
  // bucket's edge may be counted in the bucket beside theirs, which only
  // moves a window's size.
  void CountKeys() {
    const bool constant = pass_.key == DesignRank::PumpPower || pass_.key == DesignRank::VolumeFlow;
    const uint32_t firstEnd = order_.runEnd[0];
    for (uint32_t j = 0; j < drops_; ++j) {
      const Group& g = groups_[j];
      if (g.oneByOne || g.meets == 0) continue;
      if (pass_.candidateBuckets > 0)
        Count(share_.candidateHistogram, RankKey(g.power, DesignRank::PumpPower), firstEnd);
      if (pass_.buckets == 0) continue;
      if (pass_.candidates || constant) {
        Count(share_.histogram, RankKey(GroupKeyValue(g, 0), pass_.key), pass_.candidates ? firstEnd : g.meets);
        continue;
      }
      for (uint32_t k = 0; k < g.meets; k = order_.runEnd[k])
        Count(share_.histogram, RankKey(GroupKeyValue(g, k), pass_.key), std::min(order_.runEnd[k], g.meets) - k);
    }
  }

  // Keeps a design whose key lies in the window, with its flag.
  void KeepInWindow(DesignCandidate m) {
    const uint64_t key = RankKey(KeyValue(m, pass_.key), pass_.key);
    if (key < pass_.from || key > pass_.last) return;
    if (pass_.paretoIndices)
      m.Pareto = std::binary_search(pass_.paretoIndices->begin(), pass_.paretoIndices->end(), m.SweepIndex);
    share_.top.push_back(m);
    if (share_.top.size() >= 4096) MoveToWindow(share_);
  }

  // The window's designs of the diameter's groups searched by runs. The
  // key rises with the distance (the superheat rises, the margin falls) or
  // stays (power and flow): the closed form gives the run of distances
  // whose keys may lie in the window, and the kernel their values.
  void KeepWindow(int32_t diameter, uint64_t base) {
    points_.clear();
    const DesignRank key = pass_.key;
    const auto before = [&](const Group& g, uint32_t k) {
      return KeySpan(GroupKeyValue(g, k), key).second < pass_.from;
    };
    const auto past = [&](const Group& g, uint32_t k) {
      return KeySpan(GroupKeyValue(g, k), key).first > pass_.last;
    };
    for (uint32_t j = 0; j < drops_; ++j) {
      const Group& g = groups_[j];
      if (g.oneByOne || g.meets == 0) continue;
      if (pass_.candidates) {
        if (!before(g, 0) && !past(g, 0)) points_.push_back({j, 0});
        continue;
      }
      // The first distance not surely before the window.
      uint32_t low = 0, high = g.meets;
      while (low < high) {
        const uint32_t mid = low + (high - low) / 2;
        if (before(g, mid))
          low = mid + 1;
        else
          high = mid;
      }
      for (uint32_t k = low; k < g.meets && !past(g, k); k = order_.runEnd[k]) points_.push_back({j, k});
    }
    if (points_.empty()) return;
    Evaluate(diameter, points_);
    for (size_t i = 0; i < points_.size(); ++i) {
      const uint32_t j = points_[i].group, k = points_[i].sorted;
      const uint32_t end = std::min(order_.runEnd[k], groups_[j].meets);
      for (uint32_t at = k; at < end; ++at)
        KeepInWindow({IndexOf(base, j, at), kernel_.VolumeFlow[i], kernel_.PumpPower[i],
                      kernel_.OperatingSuperheat[i], kernel_.ChfMargin[i], false});
    }
  }

  // The cell's misses that may have the highest CHF, by the kernel, a
  // diameter at a time.
  void Misses() {
    std::erase_if(misses_, [this](const Miss& m) {
      return m.guess < bestGuess_ * (1 - 2 * BoundWidth) || (missFound_ && m.guess * (1 + BoundWidth) < missChf_);
    });
    std::stable_sort(misses_.begin(), misses_.end(),
                     [](const Miss& a, const Miss& b) { return a.diameter < b.diameter; });
    for (size_t from = 0; from < misses_.size();) {
      size_t to = from;
      points_.clear();
      while (to < misses_.size() && misses_[to].diameter == misses_[from].diameter)
        points_.push_back(misses_[to++].point);
      Evaluate(misses_[from].diameter, points_);
      for (size_t i = 0; i < points_.size(); ++i) {
        const double chf = kernel_.CriticalHeatFlux[i];
        const uint64_t index = IndexOf(misses_[from + i].base, points_[i].group, points_[i].sorted);
        if (!missFound_ || chf > missChf_ || (chf == missChf_ && index < missIndex_)) {
          missFound_ = true;
          missChf_ = chf;
          missIndex_ = index;
        }
      }
      from = to;
    }
    misses_.clear();
  }

  // One group, combination by combination, as SearchCells does; every meeting
  // design is a candidate for the front.
  void OneByOne(int32_t diameter, uint64_t base, uint32_t group) {
    const uint64_t first = group * nh_;
    kernel_.Run(cell_, diameter, v_.PressureDrops, v_.Distances, first, first + nh_, &test_);
    nozzleFor_ = NoNozzle;
    const uint64_t groupBase = base + first;
    for (size_t i = 0; i < kernel_.Size(); ++i) {
      const unsigned f = kernel_.DesignFlags[i];
      if (!(f & KernelFinite)) {
        ++counts_.Faulted;
        continue;
      }
      counts_.FailedMargin += !(f & KernelMeetsMargin);
      counts_.FailedWall += !(f & KernelMeetsWall);
      if ((f & (KernelMeetsMargin | KernelMeetsWall)) == (KernelMeetsMargin | KernelMeetsWall)) {
        const DesignCandidate m{groupBase + i,          kernel_.VolumeFlow[i], kernel_.PumpPower[i],
                                kernel_.OperatingSuperheat[i], kernel_.ChfMargin[i], false};
        ++counts_.Meeting;
        if (ranking_ && !options_.ParetoOnly) Offer(share_.top, m, options_.Top, options_.RankBy);
        if (pass_.front) local_.push_back(m);
        if (pass_.kind == RunPass::Kind::Survey) CountDesign(m);
        if (pass_.kind == RunPass::Kind::Window) KeepInWindow(m);
        continue;
      }
      const double chf = kernel_.CriticalHeatFlux[i];
      const uint64_t index = groupBase + i;
      if (!missFound_ || chf > missChf_ || (chf == missChf_ && index < missIndex_)) {
        missFound_ = true;
        missChf_ = chf;
        missIndex_ = index;
      }
    }
    counts_.Accepted += kernel_.Size();
  }

  const SearchSpace& space_;
  const SweepInputs& v_;
  const DesignRequirement& r_;
  const DesignSearchOptions& options_;
  const DistanceOrder& order_;
  SharedFront& front_;
  SearchShare& share_;
  const RunPass& pass_;
  const bool ranking_;  // the pass ranks the best Top
  uint32_t drops_ = 0;
  uint64_t nh_ = 0;
  bool dropsPositive_ = true;
  KernelCell cell_;
  KernelDesignTest test_;
  SprayKernel kernel_;
  std::vector<Group> groups_;
  std::vector<DropFactors> dropFactors_, diameterFactors_;
  bool diametersPositive_ = true;
  std::vector<uint32_t> dropOrder_;  // the groups in order of pressure drop
  DropFactors dropLeast_{}, dropLargest_{};  // each factor's least and largest over the drops
  std::vector<Point> points_, chain_, next_;
  // A group's first miss, its CHF guessed by the closed form.
  struct Miss {
    double guess;
    int32_t diameter;
    uint64_t base;
    Point point;
  };
  std::vector<Miss> misses_;
  double bestGuess_ = 0;  // the highest guess of the cell
  static constexpr int64_t NoNozzle = INT64_MIN;
  int64_t nozzleFor_ = NoNozzle;  // the diameter of the kernel's nozzle quantities
  std::vector<bool> pointForWall_;  // per point near a bound: the wall's bound, else the margin's
  std::vector<uint32_t> pointDrops_;
  std::vector<int32_t> pointDistances_;
  std::vector<DesignCandidate> local_;
  DesignCounts counts_;
  bool missFound_ = false;
  double missChf_ = 0;
  uint64_t missIndex_ = 0;
};

}  // namespace

DesignSearchResult SearchDesigns(const SweepInputs& inputs, const DesignRequirement& requirement,
                                 const DesignSearchOptions& options) {
  // Every meeting design ranked: a ranking in one window holding them all.
  if (options.Top == 0) {
    WindowedRanking ranking(inputs, requirement, options, SIZE_MAX);
    DesignSearchResult result = ranking.Result();
    std::vector<DesignCandidate> window;
    while (ranking.Next(window)) {
      if (result.Ranked.empty())
        result.Ranked.swap(window);
      else
        result.Ranked.insert(result.Ranked.end(), window.begin(), window.end());
    }
    if (ranking.Result().Cancelled) {
      result.Cancelled = true;
      result.Ranked.clear();
    }
    return result;
  }
  DesignSearchResult result;
  SearchSpace space;
  if (!BeginSearch(inputs, requirement, options, result, space)) return result;
  const DistanceOrder order = OrderDistances(space.values.Distances);
  const unsigned threads = static_cast<unsigned>(std::min<size_t>(ThreadCount(options.Threads), space.cells));
  std::vector<SearchShare> shares(threads);
  SharedFront shared;
  if (!space.frontFromRanking) shared.designs.reserve(1 << 14);
  std::atomic<size_t> nextCell{0};
  const RunPass ranking{.kind = RunPass::Kind::Ranking, .front = !space.frontFromRanking};
  RunOnThreads(threads, [&](unsigned t) {
    RunSearch search(space, requirement, options, order, shared, shares[t], ranking);
    search.Run(nextCell);
  });
  if (options.Cancel && options.Cancel->load()) {
    result.Cancelled = true;
    return result;
  }
  EndSearch(shares, shared, space, options, result);
  return result;
}

namespace {

void CheckParts(const DesignSearchOptions& options, size_t part, size_t parts) {
  if (parts == 0 || part >= parts) throw std::invalid_argument("a search part outside its parts");
  if (options.Top == 0) throw std::invalid_argument("a search in parts ranks at most Top designs, not every one");
}

}  // namespace

DesignSearchPart SearchDesignsPart(const SweepInputs& inputs, const DesignRequirement& requirement,
                                   const DesignSearchOptions& options, size_t part, size_t parts) {
  CheckParts(options, part, parts);
  DesignSearchPart out;
  DesignSearchResult result;
  SearchSpace space;
  if (!BeginSearch(inputs, requirement, options, result, space)) return out;
  const size_t cells = part < space.cells ? (space.cells - part + parts - 1) / parts : 0;
  if (cells == 0) return out;
  const DistanceOrder order = OrderDistances(space.values.Distances);
  const unsigned threads = static_cast<unsigned>(std::min<size_t>(ThreadCount(options.Threads), cells));
  std::vector<SearchShare> shares(threads);
  SharedFront shared;
  std::atomic<size_t> nextCell{0};
  const RunPass ranking{.kind = RunPass::Kind::Ranking, .front = !space.frontFromRanking};
  RunOnThreads(threads, [&](unsigned t) {
    RunSearch search(space, requirement, options, order, shared, shares[t], ranking);
    search.Run(nextCell, part, parts);
  });
  if (options.Cancel && options.Cancel->load()) {
    out.Cancelled = true;
    return out;
  }
  if (const SearchShare* miss = AddCounts(shares, out.Counts)) {
    out.MissFound = true;
    out.MissChf = miss->missChf;
    out.MissIndex = miss->missIndex;
  }
  for (const SearchShare& share : shares) out.Top.insert(out.Top.end(), share.top.begin(), share.top.end());
  KeepBest(out.Top, options.Top, [rank = options.RankBy](const DesignCandidate& a, const DesignCandidate& b) {
    return RanksBefore(a, b, rank);
  });
  // The part's front: a design beaten within the part is beaten in the whole.
  out.Front = std::move(shared.designs);
  MarkParetoFront(out.Front, shared.scratch);
  std::erase_if(out.Front, [](const DesignCandidate& c) { return !c.Pareto; });
  return out;
}

DesignSearchResult MergeDesignSearchParts(const SweepInputs& inputs, const DesignRequirement& requirement,
                                          const DesignSearchOptions& options, std::vector<DesignSearchPart> parts) {
  CheckParts(options, 0, std::max<size_t>(parts.size(), 1));
  DesignSearchResult result;
  SearchSpace space;
  if (!BeginSearch(inputs, requirement, options, result, space)) return result;
  std::vector<SearchShare> shares(parts.size());
  SharedFront shared;
  for (size_t k = 0; k < parts.size(); ++k) {
    DesignSearchPart& part = parts[k];
    if (part.Cancelled) {
      result.Cancelled = true;
      return result;
    }
    shares[k].counts = part.Counts;
    shares[k].top = std::move(part.Top);
    shares[k].missFound = part.MissFound;
    shares[k].missChf = part.MissChf;
    shares[k].missIndex = part.MissIndex;
    shared.designs.insert(shared.designs.end(), part.Front.begin(), part.Front.end());
    std::vector<DesignCandidate>().swap(part.Front);
  }
  EndSearch(shares, shared, space, options, result);
  return result;
}

// A ranking made in windows of the rank key. Every window is a range of
// keys (RankKey); the windows follow one another in key order and together
// take every key, so each design lies in one, and a key value in one alone:
// the designs of a window ranked by RanksBefore, window after window, are
// the whole ranking. The windows' ranges come from histograms of the keys:
// the first pass's over every key by their top bits, and where a bucket
// holds more designs than a window, a pass of its own over that bucket by
// the next bits, and so on down to single key values.
//
// The Pareto flags come first, the same way: the candidates for the front
// (each group's designs at its shortest distance: the others are beaten at
// the same power) taken in windows of pump power, in order. A candidate is
// beaten by one of lower power, which an earlier window took, when one of
// those has at most its superheat and at least its margin: the staircase
// of the earlier candidates' least superheats for their margins, kept as
// designs of a power below any, stands for them all beside the window's
// own candidates when the window's front is marked.
struct WindowedRanking::State {
  DesignSearchResult result;
  SearchSpace space;
  DistanceOrder order;
  DesignSearchOptions options;  // those of the passes after the first: no progress
  size_t windowDesigns = 0;
  unsigned threads = 0;
  uint64_t rankedCount = 0;
  std::vector<int32_t> fluids;
  // The sweep indices of the front's designs, in order, for the windows'
  // Pareto flags.
  std::vector<uint64_t> front;
  // The ranking given as one window (a best Top, or the front alone).
  bool oneWindow = false;
  std::vector<DesignCandidate> whole;
  // A range of keys to take as a window, or to survey for windows.
  struct Range {
    bool survey = false;
    uint64_t from = 0, last = 0;  // both included
    uint64_t designs = 0;         // about how many designs it holds
    uint64_t base = 0;            // a survey's first bucket and its width, as RunPass has them
    unsigned shift = 0;
  };
  std::deque<Range> pending;  // the ranking's ranges still to take, in key order

  static constexpr unsigned BucketBits = 12;
  static constexpr size_t Buckets = size_t{1} << BucketBits;

  // One pass over the space on the threads, from fresh shares (with the
  // fluids that meet where `fluids`); false when cancelled.
  bool Pass(const RunPass& pass, const DesignSearchOptions& passOptions, std::vector<SearchShare>& shares,
            GatheredWindow* window, bool fluids = false) {
    shares = std::vector<SearchShare>(threads);
    for (SearchShare& share : shares) {
      share.histogram.assign(pass.buckets, 0);
      share.candidateHistogram.assign(pass.candidateBuckets, 0);
      if (fluids) share.fluidMeets.assign(space.values.FluidIndices.Size(), 0);
      share.window = window;
    }
    SharedFront none;
    std::atomic<size_t> nextCell{0};
    RunOnThreads(threads, [&](unsigned t) {
      RunSearch search(space, result.Requirement, passOptions, order, none, shares[t], pass);
      search.Run(nextCell);
    });
    if (passOptions.Cancel && passOptions.Cancel->load()) result.Cancelled = true;
    return !result.Cancelled;
  }

  // The ranges of [from, last] from a survey's histogram, in key order:
  // runs of buckets holding at most a window's designs (a bucket of one
  // key value holding more, alone), and the fuller buckets to survey by
  // finer buckets.
  std::vector<Range> Plan(uint64_t from, uint64_t last, uint64_t base, unsigned shift,
                          const std::vector<uint64_t>& histogram) const {
    std::vector<Range> ranges;
    uint64_t start = from, held = 0;
    for (size_t b = 0; b < histogram.size(); ++b) {
      const uint64_t n = histogram[b];
      if (n == 0) continue;  // an empty bucket joins the range it lies in
      const uint64_t bucketFrom = b == 0 ? from : base + (uint64_t{b} << shift);
      const uint64_t bucketLast = b + 1 == histogram.size() ? last : base + (uint64_t{b + 1} << shift) - 1;
      if (held > 0 && held + n > windowDesigns) {
        ranges.push_back({false, start, bucketFrom - 1, held});
        start = bucketFrom;
        held = 0;
      }
      if (n > windowDesigns && shift > 0) {
        ranges.push_back({true, start, bucketLast, n, base + (uint64_t{b} << shift),
                          shift > BucketBits ? shift - BucketBits : 0});
        if (bucketLast == last) return ranges;
        start = bucketLast + 1;
        continue;
      }
      held += n;
    }
    if (held > 0 || ranges.empty())
      ranges.push_back({false, start, last, held});
    else
      ranges.back().last = last;
    return ranges;
  }

  // Takes `pending`'s ranges in order until the next window's designs are
  // in `window`, unsorted: a range to survey is replaced by the ranges its
  // histogram gives. `total`: about how many designs all the ranges hold.
  // False once none is left, or when cancelled.
  bool NextWindow(std::deque<Range>& pending, bool candidates, DesignRank key, uint64_t total,
                  std::vector<DesignCandidate>& window) {
    std::vector<SearchShare> shares;
    while (!pending.empty()) {
      const Range range = pending.front();
      pending.pop_front();
      if (range.survey) {
        const RunPass survey{.kind = RunPass::Kind::Survey,
                             .candidates = candidates,
                             .key = key,
                             .from = range.from,
                             .last = range.last,
                             .base = range.base,
                             .shift = range.shift,
                             .buckets = Buckets};
        if (!Pass(survey, options, shares, nullptr)) return false;
        std::vector<Range> ranges = Plan(range.from, range.last, range.base, range.shift, Merged(shares, false));
        // The bucket's last window and the next one taken as one where they fit.
        if (!pending.empty() && !ranges.back().survey && !pending.front().survey &&
            ranges.back().designs + pending.front().designs <= windowDesigns) {
          ranges.back().last = pending.front().last;
          ranges.back().designs += pending.front().designs;
          pending.pop_front();
        }
        pending.insert(pending.begin(), ranges.begin(), ranges.end());
        continue;
      }
      // The window's designs gathered in `window`, its memory kept from
      // one window to the next: room for a full window (and a little more,
      // as the histogram's counts are close but not exact) from the first
      // on, so that it is not moved as windows differ in size.
      GatheredWindow gathered;
      gathered.designs.swap(window);
      gathered.designs.clear();
      const uint64_t room = std::max<uint64_t>(range.designs, std::min<uint64_t>(windowDesigns, total));
      gathered.designs.reserve(room + room / 64 + 4096 * size_t{threads});
      const RunPass pass{.kind = RunPass::Kind::Window,
                         .candidates = candidates,
                         .key = key,
                         .from = range.from,
                         .last = range.last,
                         .paretoIndices = candidates ? nullptr : &front};
      const bool done = Pass(pass, options, shares, &gathered);
      window.swap(gathered.designs);
      if (!done) return false;
      if (!window.empty()) return true;
    }
    return false;
  }

  // The sum of the shares' histograms (of the candidates' where `candidates`).
  static std::vector<uint64_t> Merged(const std::vector<SearchShare>& shares, bool candidates) {
    std::vector<uint64_t> counts((candidates ? shares[0].candidateHistogram : shares[0].histogram).size(), 0);
    for (const SearchShare& share : shares) {
      const std::vector<uint64_t>& h = candidates ? share.candidateHistogram : share.histogram;
      for (size_t b = 0; b < counts.size(); ++b) counts[b] += h[b];
    }
    return counts;
  }

  // The front, from the candidates in windows of pump power: its sweep
  // indices in `front`, and with ParetoOnly its designs in `whole`.
  void MarkFront(std::deque<Range> ranges, uint64_t candidates) {
    std::vector<DesignCandidate> window, staircase;
    ParetoScratch scratch;
    while (NextWindow(ranges, true, DesignRank::PumpPower, candidates, window)) {
      const size_t n = window.size();
      for (DesignCandidate lower : staircase) {
        lower.PumpPower = -INFINITY;
        window.push_back(lower);
      }
      MarkParetoFront(window, scratch);
      // The staircase of every candidate so far, the least superheat for
      // each margin: a candidate beaten by another has at least its
      // superheat and at most its margin, so the front's candidates and
      // the earlier steps stand for the others.
      window.resize(n);
      std::erase_if(window, [](const DesignCandidate& c) { return !c.Pareto; });
      for (const DesignCandidate& c : window) {
        front.push_back(c.SweepIndex);
        if (options.ParetoOnly) whole.push_back(c);
      }
      window.insert(window.end(), staircase.begin(), staircase.end());
      std::sort(window.begin(), window.end(), [](const DesignCandidate& a, const DesignCandidate& b) {
        return a.OperatingSuperheat != b.OperatingSuperheat ? a.OperatingSuperheat < b.OperatingSuperheat
                                                            : a.ChfMargin > b.ChfMargin;
      });
      staircase.clear();
      for (const DesignCandidate& c : window)
        if (staircase.empty() || c.ChfMargin > staircase.back().ChfMargin) staircase.push_back(c);
    }
    std::sort(front.begin(), front.end());
  }
};

namespace {

// The fluids of `designs`, each once, in order of index.
std::vector<int32_t> FluidsOf(const SweepInputs& space, const std::vector<DesignCandidate>& designs) {
  std::vector<int32_t> fluids;
  for (const DesignCandidate& c : designs) fluids.push_back(CombinationAt(space, c.SweepIndex).FluidIndex);
  std::sort(fluids.begin(), fluids.end());
  fluids.erase(std::unique(fluids.begin(), fluids.end()), fluids.end());
  return fluids;
}

}  // namespace

WindowedRanking::WindowedRanking(const SweepInputs& space, const DesignRequirement& requirement,
                                 const DesignSearchOptions& options, size_t windowDesigns)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.windowDesigns = std::max<size_t>(windowDesigns, 1);
  if (options.Top != 0) {
    s.result = SearchDesigns(space, requirement, options);
    s.oneWindow = true;
    s.whole.swap(s.result.Ranked);
    s.rankedCount = s.whole.size();
    s.fluids = FluidsOf(s.result.Space, s.whole);
    return;
  }
  if (!BeginSearch(space, requirement, options, s.result, s.space)) return;
  s.order = OrderDistances(s.space.values.Distances);
  s.threads = static_cast<unsigned>(std::min<size_t>(ThreadCount(options.Threads), s.space.cells));
  s.options = options;
  s.options.Progress = nullptr;

  // The first pass: the counts, the nearest miss, the fluids that meet, and
  // the histograms of the ranking's keys and of the candidates' powers.
  const bool ranking = !options.ParetoOnly, windowed = s.windowDesigns != SIZE_MAX;
  const RunPass survey{.kind = RunPass::Kind::Survey,
                       .key = options.RankBy,
                       .shift = 64 - State::BucketBits,
                       .buckets = ranking && windowed ? State::Buckets : 0,
                       .candidateBuckets = windowed ? State::Buckets : 0};
  std::vector<SearchShare> shares;
  if (!s.Pass(survey, options, shares, nullptr, true)) return;
  MergeCounts(shares, s.result);
  if (s.result.Counts.Meeting == 0) return;
  const auto plan = [&s, &shares](bool candidates, uint64_t designs) {
    std::deque<State::Range> ranges;
    if (designs <= s.windowDesigns) {
      ranges.push_back({false, 0, UINT64_MAX, designs});
    } else {
      const std::vector<uint64_t> counts = State::Merged(shares, candidates);
      for (const State::Range& r : s.Plan(0, UINT64_MAX, 0, 64 - State::BucketBits, counts)) ranges.push_back(r);
    }
    return ranges;
  };
  uint64_t candidates = 0;
  for (const uint64_t n : State::Merged(shares, true)) candidates += n;
  s.pending = ranking ? plan(false, s.result.Counts.Meeting) : std::deque<State::Range>{};
  std::vector<bool> fluidMeets(s.space.values.FluidIndices.Size(), false);
  for (const SearchShare& share : shares)
    for (size_t f = 0; f < fluidMeets.size(); ++f) fluidMeets[f] = fluidMeets[f] || share.fluidMeets[f];
  {
    const std::deque<State::Range> ranges = plan(true, candidates);
    shares.clear();
    s.MarkFront(ranges, candidates);
  }
  if (s.result.Cancelled) {
    s.pending.clear();
    return;
  }
  if (options.ParetoOnly) {
    std::sort(s.whole.begin(), s.whole.end(),
              [rank = options.RankBy](const DesignCandidate& a, const DesignCandidate& b) {
                return RanksBefore(a, b, rank);
              });
    std::vector<uint64_t>().swap(s.front);
    s.oneWindow = true;
    s.rankedCount = s.whole.size();
    s.fluids = FluidsOf(s.result.Space, s.whole);
    return;
  }
  s.rankedCount = s.result.Counts.Meeting;
  for (size_t f = 0; f < fluidMeets.size(); ++f)
    if (fluidMeets[f]) s.fluids.push_back(s.space.values.FluidIndices[f]);
  std::sort(s.fluids.begin(), s.fluids.end());
  s.fluids.erase(std::unique(s.fluids.begin(), s.fluids.end()), s.fluids.end());
}

WindowedRanking::~WindowedRanking() = default;

const DesignSearchResult& WindowedRanking::Result() const { return state_->result; }

uint64_t WindowedRanking::RankedCount() const { return state_->rankedCount; }

const std::vector<int32_t>& WindowedRanking::RankedFluids() const { return state_->fluids; }

bool WindowedRanking::Next(std::vector<DesignCandidate>& window) {
  State& s = *state_;
  if (s.oneWindow) {
    window.clear();
    window.swap(s.whole);
    return !window.empty();
  }
  if (s.result.Cancelled || !s.NextWindow(s.pending, false, s.options.RankBy, s.rankedCount, window)) {
    window.clear();
    return false;
  }
  std::sort(window.begin(), window.end(),
            [rank = s.options.RankBy](const DesignCandidate& a, const DesignCandidate& b) {
              return RanksBefore(a, b, rank);
            });
  return true;
}

DesignRow CandidateRow(const DesignSearchResult& result, const DesignCandidate& c, uint64_t rank) {
  DesignRow row = EvaluateDesign(CombinationAt(result.Space, c.SweepIndex), result.Requirement);
  row.Rank = rank;
  row.SweepIndex = c.SweepIndex;
  row.Pareto = c.Pareto;
  return row;
}

DesignRow RankedRow(const DesignSearchResult& result, size_t place) {
  return CandidateRow(result, result.Ranked.at(place), place + 1);
}

DesignRow EvaluateDesign(const SweepCombination& combination, const DesignRequirement& requirement) {
  if (const std::string problem = RequirementProblem(requirement); !problem.empty())
    throw std::invalid_argument(problem);
  DesignRow out;
  out.Row.Inputs = combination;
  const KernelCell cell = MakeKernelCell(combination.FluidIndex, combination.TemperatureCelsius);
  if (cell.Status == StatusOkay) {
    // One kernel per thread, its arrays kept from call to call: a search's
    // rows are made one by one.
    thread_local SprayKernel kernel;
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
