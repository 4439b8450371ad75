#include "model/DesignSearch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "model/SprayFormulas.h"
#include "model/SprayKernel.h"

namespace {

std::string Number(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The requirement as the kernel tests it for a cell's saturation temperature.
KernelDesignTest TestAt(const DesignRequirement& r, const KernelCell& cell) {
  const bool temperature = r.Limit == WallLimit::MaxTemperature;
  return {r.HeatFlux, r.SafetyFactor, temperature ? static_cast<double>(cell.TemperatureCelsius) : 0.0,
          r.LimitValue};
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

// Working memory of MarkParetoFront, kept from one call to the next.
struct ParetoScratch {
  struct Point {
    double power, superheat, margin;
    size_t at;
  };
  struct Step {
    double superheat, margin;
  };
  std::vector<Point> points;
  std::vector<Step> stairs;
};

void MarkParetoFront(std::span<DesignCandidate> c, ParetoScratch& scratch) {
  using Point = ParetoScratch::Point;
  using Step = ParetoScratch::Step;
  std::vector<Point>& points = scratch.points;
  points.resize(c.size());
  for (size_t i = 0; i < c.size(); ++i) points[i] = {c[i].PumpPower, c[i].OperatingSuperheat, c[i].ChfMargin, i};
  // Power up, then superheat up, then margin down.
  std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) {
    if (a.power != b.power) return a.power < b.power;
    if (a.superheat != b.superheat) return a.superheat < b.superheat;
    return a.margin > b.margin;
  });
  // The designs of lower power seen so far, as a staircase: superheat up,
  // margin strictly up. The best margin at a superheat of at most x is that
  // of the last step at or below x.
  std::vector<Step>& stairs = scratch.stairs;
  stairs.clear();
  const auto after = [&stairs](double superheat) {
    return std::upper_bound(stairs.begin(), stairs.end(), superheat,
                            [](double s, const Step& step) { return s < step.superheat; });
  };
  const auto beatenByLowerPower = [&](const Point& p) {
    const auto it = after(p.superheat);
    return it != stairs.begin() && std::prev(it)->margin >= p.margin;
  };
  for (size_t i = 0; i < points.size();) {
    size_t j = i;
    while (j < points.size() && points[j].power == points[i].power) ++j;
    // Equal power: a design is beaten by one of lower superheat and at least
    // its margin, or of equal superheat and more margin. The group is in
    // superheat order, the largest margin first within a superheat.
    double bestBefore = -INFINITY, runBest = -INFINITY, runSuperheat = NAN;
    for (size_t k = i; k < j; ++k) {
      const Point& p = points[k];
      if (!(p.superheat == runSuperheat)) {
        bestBefore = std::max(bestBefore, runBest);
        runSuperheat = p.superheat;
        runBest = p.margin;
      }
      c[p.at].Pareto = !beatenByLowerPower(p) && bestBefore < p.margin && !(runBest > p.margin);
    }
    for (size_t k = i; k < j; ++k) {
      const Point& p = points[k];
      if (beatenByLowerPower(p)) continue;
      auto it = after(p.superheat);
      if (it != stairs.begin() && std::prev(it)->superheat == p.superheat)
        std::prev(it)->margin = p.margin;
      else
        it = stairs.insert(it, {p.superheat, p.margin}) + 1;
      auto last = it;
      while (last != stairs.end() && last->margin <= p.margin) ++last;
      stairs.erase(it, last);
    }
    i = j;
  }
}

// What one thread of a search gathers. Memory stays small: a cell's meeting
// designs only until its own Pareto front is found, then the front, and the
// best Top designs of the ranking so far.
struct SearchShare {
  DesignCounts counts;
  std::vector<DesignCandidate> front;  // the cells' fronts
  std::vector<DesignCandidate> top;    // a heap, the lowest-ranked first; all when Top is 0
  bool missFound = false;
  double missChf = 0;
  uint64_t missIndex = 0;
};

struct SearchSpace {
  SweepValues values;
  uint64_t pairs = 0;    // pressure drops x distances
  uint64_t perCell = 0;  // diameters x pairs
  size_t cells = 0;      // fluids x temperatures
};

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

void SearchCells(const SearchSpace& space, const DesignRequirement& r, const DesignSearchOptions& options,
                 std::atomic<size_t>& nextCell, SearchShare& share) {
  const SweepValues& v = space.values;
  SprayKernel kernel;
  std::vector<DesignCandidate> meeting, local;  // of the cell: all, and those not beaten at their power
  meeting.reserve(static_cast<size_t>(std::min<uint64_t>(space.perCell, 1 << 16)));
  local.reserve(meeting.capacity());
  // Reserved, not touched: no copying as the front grows.
  share.front.reserve(1 << 15);
  ParetoScratch scratch;
  scratch.points.reserve(1 << 16);
  size_t compacted = 0;  // the size of the front after it was last thinned
  DesignCounts counts;
  bool missFound = false;
  double missChf = 0;
  uint64_t missIndex = 0;
  for (;;) {
    const size_t c = nextCell.fetch_add(1, std::memory_order_relaxed);
    if (c >= space.cells) break;
    const KernelCell cell =
        MakeKernelCell(v.Fluids[c / v.Temperatures.size()], v.Temperatures[c % v.Temperatures.size()]);
    if (cell.Status != StatusOkay) continue;
    const KernelDesignTest test = TestAt(r, cell);
    const uint64_t cellBase = c * space.perCell;
    meeting.clear();
    for (size_t di = 0; di < v.Diameters.size(); ++di) {
      if (options.Cancel && options.Cancel->load(std::memory_order_relaxed)) return;
      for (uint64_t first = 0; first < space.pairs; first += SprayKernel::MaxPairs) {
        const uint64_t end = std::min<uint64_t>(first + SprayKernel::MaxPairs, space.pairs);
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
            meeting.push_back({base + i, kernel.VolumeFlow[i], kernel.PumpPower[i], kernel.OperatingSuperheat[i],
                               kernel.ChfMargin[i], false});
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
    counts.Meeting += meeting.size();
    // A design beaten within its cell is beaten overall: only the cell's own
    // front goes on to the search-wide comparison.
    if (!options.ParetoOnly)
      for (const DesignCandidate& m : meeting) Offer(share.top, m, options.Top, options.RankBy);
    // A nozzle and pressure drop give one pump power for every distance:
    // those designs, next to each other, are first compared among
    // themselves, which leaves few for the cell's front.
    local.clear();
    for (size_t i = 0; i < meeting.size();) {
      size_t j = i + 1;
      while (j < meeting.size() && meeting[j].PumpPower == meeting[i].PumpPower) ++j;
      for (size_t k = i; k < j; ++k) {
        const DesignCandidate& p = meeting[k];
        bool beaten = false;
        for (size_t l = i; l < j && !beaten; ++l) {
          const DesignCandidate& q = meeting[l];
          beaten = q.OperatingSuperheat <= p.OperatingSuperheat && q.ChfMargin >= p.ChfMargin &&
                   (q.OperatingSuperheat < p.OperatingSuperheat || q.ChfMargin > p.ChfMargin);
        }
        if (!beaten) local.push_back(p);
      }
      i = j;
    }
    MarkParetoFront(local, scratch);
    for (const DesignCandidate& m : local)
      if (m.Pareto) share.front.push_back(m);
    // Thinned among themselves now and then, the fronts stay near the size
    // of the whole front.
    if (share.front.size() > 2 * compacted + 1024) {
      MarkParetoFront(share.front, scratch);
      std::erase_if(share.front, [](const DesignCandidate& d) { return !d.Pareto; });
      compacted = share.front.size();
    }
  }
  counts.Accepted -= counts.Faulted;
  share.counts = counts;
  share.missFound = missFound;
  share.missChf = missChf;
  share.missIndex = missIndex;
}

}  // namespace

std::string RequirementProblem(const DesignRequirement& r) {
  if (!(std::isfinite(r.HeatFlux) && r.HeatFlux > 0)) return "the heat flux must be a number greater than 0 W/cm^2";
  if (r.Limit == WallLimit::MaxSuperheat && !(std::isfinite(r.LimitValue) && r.LimitValue > 0))
    return "the maximum wall superheat must be a number greater than 0 C";
  if (r.Limit == WallLimit::MaxTemperature && !std::isfinite(r.LimitValue))
    return "the maximum wall temperature must be a number";
  if (!(std::isfinite(r.SafetyFactor) && r.SafetyFactor >= 1)) return "the safety factor must be a number of at least 1";
  return {};
}

bool MeetsWallLimit(const DesignRequirement& r, double saturationTemp, double operatingSuperheat) {
  if (r.Limit == WallLimit::MaxTemperature) return saturationTemp + operatingSuperheat <= r.LimitValue;
  return operatingSuperheat <= r.LimitValue;
}

std::string RequirementText(const DesignRequirement& r) {
  std::string text = Number(r.HeatFlux) + " W/cm^2 at a wall ";
  text += r.Limit == WallLimit::MaxSuperheat ? "superheat of at most " : "temperature of at most ";
  return text + Number(r.LimitValue) + " C, CHF safety factor " + Number(r.SafetyFactor);
}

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

void MarkParetoFront(std::span<DesignCandidate> c) {
  ParetoScratch scratch;
  MarkParetoFront(c, scratch);
}

DesignSearchResult SearchDesigns(const SweepInputs& inputs, const DesignRequirement& requirement,
                                 const DesignSearchOptions& options) {
  if (const std::string problem = RequirementProblem(requirement); !problem.empty())
    throw std::invalid_argument(problem);
  const std::optional<uint64_t> count = CombinationCount(inputs);
  if (!count) throw std::overflow_error("more than 18446744073709551615 combinations");

  DesignSearchResult result;
  result.Space = inputs;
  result.Requirement = requirement;
  result.Options = options;
  result.Options.Cancel = nullptr;
  result.Counts.Combinations = *count;
  if (*count == 0) return result;

  SearchSpace space;
  space.values = ValuesOf(inputs);
  for (const int32_t fluid : space.values.Fluids)
    if (fluid < 1 || fluid > FluidCount)
      throw std::out_of_range("fluid index " + std::to_string(fluid) + " outside 1..9");
  space.pairs = space.values.PressureDrops.size() * space.values.Distances.size();
  space.perCell = space.values.Diameters.size() * space.pairs;
  space.cells = space.values.Fluids.size() * space.values.Temperatures.size();

  unsigned threads = options.Threads != 0 ? options.Threads : std::max(1U, std::thread::hardware_concurrency());
  threads = static_cast<unsigned>(std::min<size_t>(threads, space.cells));
  std::vector<SearchShare> shares(threads);
  std::atomic<size_t> nextCell{0};
  {
    std::vector<std::jthread> helpers;
    for (unsigned t = 1; t < threads; ++t) {
      try {
        helpers.emplace_back(SearchCells, std::cref(space), std::cref(requirement), std::cref(options),
                             std::ref(nextCell), std::ref(shares[t]));
      } catch (const std::system_error&) {
        break;  // no thread to be had: the others share the work
      }
    }
    SearchCells(space, requirement, options, nextCell, shares[0]);
  }
  if (options.Cancel && options.Cancel->load()) {
    result.Cancelled = true;
    return result;
  }

  const SearchShare* miss = nullptr;
  std::vector<DesignCandidate> front, ranked;
  for (SearchShare& share : shares) {
    result.Counts.Accepted += share.counts.Accepted;
    result.Counts.Meeting += share.counts.Meeting;
    result.Counts.FailedMargin += share.counts.FailedMargin;
    result.Counts.FailedWall += share.counts.FailedWall;
    result.Counts.Faulted += share.counts.Faulted;
    if (share.missFound && (!miss || share.missChf > miss->missChf ||
                            (share.missChf == miss->missChf && share.missIndex < miss->missIndex)))
      miss = &share;
    front.insert(front.end(), share.front.begin(), share.front.end());
    ranked.insert(ranked.end(), share.top.begin(), share.top.end());
    std::vector<DesignCandidate>().swap(share.front);
    std::vector<DesignCandidate>().swap(share.top);
  }
  if (miss) {
    result.NearestMiss = EvaluateDesign(CombinationAt(inputs, miss->missIndex), requirement);
    result.NearestMiss->SweepIndex = miss->missIndex;
  }

  // The search-wide front among the cells' fronts.
  MarkParetoFront(front);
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
  const auto before = [rank = options.RankBy](const DesignCandidate& a, const DesignCandidate& b) {
    return RanksBefore(a, b, rank);
  };
  if (options.Top != 0 && options.Top < ranked.size()) {
    const auto end = ranked.begin() + static_cast<ptrdiff_t>(options.Top);
    std::partial_sort(ranked.begin(), end, ranked.end(), before);
    ranked.erase(end, ranked.end());
  } else {
    std::sort(ranked.begin(), ranked.end(), before);
  }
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
    kernel.Run(cell, combination.DiameterMicrons, std::span(&combination.PressureDropBar, 1),
               std::span(&combination.DistanceMillimetres, 1), 0, 1, &test);
    if (kernel.RowFinite(0) && QuantitiesOf(kernel, 0, out.Design)) {
      kernel.FillRow(0, out.Row);
      return out;
    }
  }
  // Refused, or not finite in double: the 80-bit run gives the row's status
  // (a Fault with its text).
  SprayState state;
  ModelStartUp(state);
  EvaluateCombination(state, combination, out.Row);
  out.Design = {};
  return out;
}
