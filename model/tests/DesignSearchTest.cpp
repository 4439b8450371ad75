#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/ConditionStatus.h"
#include "data/KnownFluids.h"
#include "model/CheckedReal.h"
#include "model/DesignGridCache.h"
#include "model/DesignRequirement.h"
#include "model/DesignSearch.h"
#include "model/ParetoFront.h"
#include "model/SprayFormulas.h"
#include "model/SprayRun.h"
#include "model/Sweep.h"
#include "model/testing/SameSearch.h"

namespace {

// The start values: Water, 30 C, 400 um, 3 bar, 30 mm.
const SweepCombination Start{};

SweepInputs Only(const SweepCombination& c) {
  SweepInputs in;
  in.FluidIndices = {c.FluidIndex};
  in.Temperatures = {c.TemperatureCelsius};
  in.Diameters = {c.DiameterMicrons};
  in.PressureDrops = {c.PressureDropBar};
  in.Distances = {c.DistanceMillimetres};
  return in;
}

DesignRequirement Requirement(double heatFlux, double safety = 1, WallLimit limit = WallLimit::MaxSuperheat,
                              double limitValue = 20) {
  DesignRequirement r;
  r.HeatFlux = heatFlux;
  r.SafetyFactor = safety;
  r.Limit = limit;
  r.LimitValue = limitValue;
  return r;
}

// The design quantities of the start values at 20 W/cm^2, worked out by hand
// from the start values' hand calculation (DefaultWaterRun in
// model/testing/ReferenceRuns.h: q at 1 C, the CHF, Q and At there):
//   q1     = q(1 C)                                          = 27.04542012 W/cm^2
//   dT_op  = (20 / q1)^(1 / 0.98) = 0.7394967396^1.020408163 = 0.7349562601 C
//   wall   = 30 + dT_op                                      = 30.73495626 C
//   margin = CHF / 20 = 47.46039985 / 20                     = 2.373019993
//   power  = dp Q = 300000 * 1.850836821e-6                  = 0.5552510462 W
//   heat   = 20 * 10000 * At = 200000 * 7.068583575e-4       = 141.3716715 W
// The double evaluation meets each to ten significant digits.
TEST(DesignQuantities, StartValuesMeetTheirHandFigures) {
  const DesignRow row = EvaluateDesign(Start, Requirement(20));
  const struct {
    const char* name;
    double model;
    double byHand;
  } cases[] = {
      {"q1", row.Design.NucleateFluxAt1C, 27.04542012},
      {"operating superheat", row.Design.OperatingSuperheat, 0.7349562601},
      {"wall temperature", row.Design.WallTemperature, 30.73495626},
      {"margin", row.Design.ChfMargin, 2.373019993},
      {"pump power", row.Design.PumpPower, 0.5552510462},
      {"heat removed", row.Design.HeatRemoved, 141.3716715},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.model, c.byHand, 1e-9 * c.byHand) << c.name;
  EXPECT_EQ(row.Design.WallTemperature, 30 + row.Design.OperatingSuperheat);
  EXPECT_TRUE(row.Design.Meets());
  // q1 is the boiling curve's first point, at 1 C.
  EXPECT_EQ(row.Row.CurveSuperheat[0], 1);
  EXPECT_EQ(static_cast<double>(row.Row.CurveFlux[0]), row.Design.NucleateFluxAt1C);
}

// A requirement exactly at a design's figure meets; the next double beyond does not.
TEST(DesignSearch, BoundariesAreIncluded) {
  const DesignQuantities d = EvaluateDesign(Start, Requirement(20)).Design;
  const double up = INFINITY, down = -INFINITY;
  const struct {
    const char* name;
    DesignRequirement requirement;
    bool meets;
  } cases[] = {
      {"margin = safety factor", Requirement(20, d.ChfMargin), true},
      {"margin just below", Requirement(20, std::nextafter(d.ChfMargin, up)), false},
      {"superheat = limit", Requirement(20, 1, WallLimit::MaxSuperheat, d.OperatingSuperheat), true},
      {"superheat just above", Requirement(20, 1, WallLimit::MaxSuperheat, std::nextafter(d.OperatingSuperheat, down)),
       false},
      {"wall temperature = limit", Requirement(20, 1, WallLimit::MaxTemperature, d.WallTemperature), true},
      {"wall temperature just above",
       Requirement(20, 1, WallLimit::MaxTemperature, std::nextafter(d.WallTemperature, down)), false},
  };
  for (const auto& c : cases) {
    const DesignSearchResult result = SearchDesigns(Only(Start), c.requirement);
    EXPECT_EQ(result.Counts.Meeting, c.meets ? 1U : 0U) << c.name;
    EXPECT_EQ(result.Ranked.size(), c.meets ? 1U : 0U) << c.name;
    EXPECT_EQ(EvaluateDesign(Start, c.requirement).Design.Meets(), c.meets) << c.name;
    EXPECT_EQ(result.NearestMiss.has_value(), !c.meets) << c.name;
  }
}

// The superheat a wall temperature limit allows is the largest whose wall
// temperature, the double sum T_sat + dT, stays within the limit. 60 C at
// 30 C: 30 + (30 + 2^-48) = 60 + 2^-48 lies half way between 60 and the next
// double, and rounds to the even 60, so the double above 30 C is allowed.
// 100 C at 30 C: 30 + (70 + 2^-46) = 100 + 2^-46 is a double of its own, so
// 70 C is. A superheat limit is the allowed superheat at every temperature.
TEST(DesignSearch, AllowedSuperheatKeepsTheWallWithinItsLimit) {
  const auto wall = [](double limit) { return Requirement(20, 1, WallLimit::MaxTemperature, limit); };
  EXPECT_EQ(AllowedSuperheat(wall(60), 30), std::nextafter(30.0, INFINITY));
  EXPECT_EQ(AllowedSuperheat(wall(100), 30), 70);
  EXPECT_EQ(AllowedSuperheat(wall(-100), -40), std::nextafter(-60.0, INFINITY));  // -100 + 2^-47: a tie again
  for (const double temperature : {-40.0, 30.0, 130.0})
    EXPECT_EQ(AllowedSuperheat(Requirement(20, 1, WallLimit::MaxSuperheat, 12.5), temperature), 12.5);
  // Over the range of limits and the tables' temperatures, the allowed
  // superheat keeps the wall within the limit and the next double does not.
  std::mt19937_64 random(20250425);
  std::uniform_real_distribution<double> limits(-100, 1000);
  for (int i = 0; i < 20000; ++i) {
    const double limit = limits(random), temperature = -40 + 10 * (i % 18);
    const double allowed = AllowedSuperheat(wall(limit), temperature);
    EXPECT_LE(temperature + allowed, limit) << limit << " at " << temperature;
    EXPECT_GT(temperature + std::nextafter(allowed, INFINITY), limit) << limit << " at " << temperature;
  }
}

// The requirement's numbers lie within the Design tab's ranges, both ends
// included: heat flux 0.01..100000 W/cm^2, maximum superheat 0.1..1000 C,
// maximum wall temperature -100..1000 C, safety factor 1..100.
TEST(DesignSearch, RequirementProblems) {
  const double below = -INFINITY, above = INFINITY;
  const struct {
    DesignRequirement requirement;
    const char* problem;  // none: searched
  } cases[] = {
      {Requirement(0), "heat flux"},
      {Requirement(-5), "heat flux"},
      {Requirement(NAN), "heat flux"},
      {Requirement(1e-320), "heat flux"},
      {Requirement(0.01), nullptr},
      {Requirement(std::nextafter(0.01, below)), "heat flux"},
      {Requirement(100000), nullptr},
      {Requirement(std::nextafter(100000.0, above)), "heat flux"},
      {Requirement(20, 0.99), "safety factor"},
      {Requirement(20, 1), nullptr},
      {Requirement(20, std::nextafter(1.0, below)), "safety factor"},
      {Requirement(20, 100), nullptr},
      {Requirement(20, std::nextafter(100.0, above)), "safety factor"},
      {Requirement(20, 1, WallLimit::MaxSuperheat, 0), "wall superheat"},
      {Requirement(20, 1, WallLimit::MaxSuperheat, 0.1), nullptr},
      {Requirement(20, 1, WallLimit::MaxSuperheat, std::nextafter(0.1, below)), "wall superheat"},
      {Requirement(20, 1, WallLimit::MaxSuperheat, 1000), nullptr},
      {Requirement(20, 1, WallLimit::MaxSuperheat, std::nextafter(1000.0, above)), "wall superheat"},
      {Requirement(20, 1, WallLimit::MaxTemperature, INFINITY), "wall temperature"},
      {Requirement(20, 1, WallLimit::MaxTemperature, -100), nullptr},
      {Requirement(20, 1, WallLimit::MaxTemperature, std::nextafter(-100.0, below)), "wall temperature"},
      {Requirement(20, 1, WallLimit::MaxTemperature, -300), "wall temperature"},
      {Requirement(20, 1, WallLimit::MaxTemperature, 1000), nullptr},
      {Requirement(20, 1, WallLimit::MaxTemperature, std::nextafter(1000.0, above)), "wall temperature"},
  };
  for (const auto& c : cases) {
    const DesignRequirement& r = c.requirement;
    const std::string name = std::to_string(r.HeatFlux) + ", " + std::to_string(r.SafetyFactor) + ", " +
                             std::to_string(r.LimitValue);
    if (c.problem == nullptr) {
      EXPECT_EQ(RequirementProblem(r), "") << name;
      EXPECT_NO_THROW(SearchDesigns(Only(Start), r)) << name;
      continue;
    }
    EXPECT_NE(RequirementProblem(r).find(c.problem), std::string::npos) << name << ": " << RequirementProblem(r);
    EXPECT_THROW(SearchDesigns(Only(Start), r), std::invalid_argument) << name;
  }
}

// The problem a search stops on, as which input and how: the requirement's
// first, then the space's lists in sweep order. The exceptions keep their
// texts, which the Python module passes on.
TEST(DesignSearch, ProblemsNameTheInput) {
  SweepInputs noFluid = Only(Start), noTemperature = Only(Start), noDistance = Only(Start), fluid12 = Only(Start);
  noFluid.FluidIndices = SweepAxis();
  noTemperature.Temperatures = SweepAxis();
  noDistance.Distances = SweepAxis();
  fluid12.FluidIndices = {7, 12};
  SweepInputs nothing = noFluid;
  nothing.Temperatures = SweepAxis();
  const struct {
    DesignRequirement requirement;
    SweepInputs space;
    std::optional<DesignProblem> problem;
    const char* thrown;
  } cases[] = {
      {Requirement(200), Only(Start), std::nullopt, nullptr},
      {Requirement(0), Only(Start), DesignProblem{DesignInput::HeatFlux},
       "the heat flux must be a number in 0.01..100000 W/cm^2"},
      {Requirement(0), noFluid, DesignProblem{DesignInput::HeatFlux},
       "the heat flux must be a number in 0.01..100000 W/cm^2"},
      {Requirement(200, 1, WallLimit::MaxSuperheat, -1), Only(Start), DesignProblem{DesignInput::MaxSuperheat},
       "the maximum wall superheat must be a number in 0.1..1000 C"},
      {Requirement(200, 1, WallLimit::MaxTemperature, NAN), Only(Start),
       DesignProblem{DesignInput::MaxWallTemperature}, "the maximum wall temperature must be a number in -100..1000 C"},
      {Requirement(200, 0.5), noTemperature, DesignProblem{DesignInput::SafetyFactor},
       "the safety factor must be a number in 1..100"},
      {Requirement(200), noFluid, DesignProblem{DesignInput::Fluids}, "the fluid list is empty; give at least one value"},
      {Requirement(200), nothing, DesignProblem{DesignInput::Fluids}, "the fluid list is empty; give at least one value"},
      {Requirement(200), noTemperature, DesignProblem{DesignInput::Temperatures},
       "the temperature list is empty; give at least one value"},
      {Requirement(200), noDistance, DesignProblem{DesignInput::Distances},
       "the distance list is empty; give at least one value"},
      {Requirement(200), fluid12, DesignProblem{DesignInput::Fluids, true, 12}, "the fluid 12 is outside 1..9"},
  };
  for (const auto& c : cases) {
    const std::string name = c.thrown ? c.thrown : "none";
    EXPECT_EQ(FindDesignProblem(c.requirement, c.space), c.problem) << name;
    if (c.thrown == nullptr) continue;
    try {
      SearchDesigns(c.space, c.requirement);
      ADD_FAILURE() << name << ": searched";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), c.thrown);
    }
  }
}

DesignCandidate Candidate(uint64_t index, double flow, double power, double superheat, double margin) {
  return {index, flow, power, superheat, margin, false};
}

// Hand-made designs whose orders are worked out by hand:
//        flow power superheat margin
//   A0     2    1       5       2
//   B1     1    2       4       3
//   C2     3    1       5       3
//   D3     3    3       1       1.5
//   E4     2    1       4       2
//   F5     2    1       5       2     (equal to A in everything but sweep order)
std::vector<DesignCandidate> HandMade() {
  return {Candidate(0, 2, 1, 5, 2), Candidate(1, 1, 2, 4, 3),   Candidate(2, 3, 1, 5, 3),
          Candidate(3, 3, 3, 1, 1.5), Candidate(4, 2, 1, 4, 2), Candidate(5, 2, 1, 5, 2)};
}

TEST(DesignRanking, EachKeyWithItsTieRules) {
  const struct {
    DesignRank rank;
    std::vector<uint64_t> order;
  } cases[] = {
      // Power 1: C (margin 3), then margin 2 by superheat E (4), then A and F by sweep order.
      {DesignRank::PumpPower, {2, 4, 0, 5, 1, 3}},
      // Flow 1: B; flow 2: E, A, F (equal margins, superheat, order); flow 3: C (margin 3), D.
      {DesignRank::VolumeFlow, {1, 4, 0, 5, 2, 3}},
      // Superheat 1: D; 4: B (margin 3), E; 5: C (margin 3), A, F.
      {DesignRank::Superheat, {3, 1, 4, 2, 0, 5}},
      // Margin 3: B (superheat 4), C (5); margin 2: E, A, F; then D.
      {DesignRank::Margin, {1, 2, 4, 0, 5, 3}},
  };
  for (const auto& c : cases) {
    std::vector<DesignCandidate> designs = HandMade();
    std::sort(designs.begin(), designs.end(),
              [&](const DesignCandidate& a, const DesignCandidate& b) { return RanksBefore(a, b, c.rank); });
    std::vector<uint64_t> order;
    for (const DesignCandidate& d : designs) order.push_back(d.SweepIndex);
    EXPECT_EQ(order, c.order) << static_cast<int>(c.rank);
  }
}

TEST(DesignRanking, ParetoFront) {
  std::vector<DesignCandidate> designs = HandMade();
  designs.push_back(Candidate(6, 2, 1, 4, 2));      // G, equal to E: neither beats the other
  designs.push_back(Candidate(7, 1, 4, 2, 1.4));    // H: D has less power and superheat, more margin
  designs.push_back(Candidate(8, 1, 4, 0.5, 1.0));  // I: the least superheat
  MarkParetoFront(designs);
  // A and F lose to C (same power and superheat, more margin); H to D.
  const bool expected[] = {false, true, true, true, true, false, true, false, true};
  for (size_t i = 0; i < designs.size(); ++i) EXPECT_EQ(designs[i].Pareto, expected[i]) << "design " << i;
}

// The front against the definition, pair by pair, on random designs drawn
// from few values, so that ties of every kind occur.
TEST(DesignRanking, ParetoFrontMatchesTheDefinition) {
  std::mt19937 random(15);
  std::uniform_int_distribution<int> value(1, 4);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<DesignCandidate> designs;
    const int n = 1 + trial % 40;
    for (int i = 0; i < n; ++i)
      designs.push_back(Candidate(i, 1, value(random), value(random), value(random)));
    MarkParetoFront(designs);
    for (const DesignCandidate& p : designs) {
      bool beaten = false;
      for (const DesignCandidate& q : designs) {
        const bool noWorse = q.PumpPower <= p.PumpPower && q.OperatingSuperheat <= p.OperatingSuperheat &&
                             q.ChfMargin >= p.ChfMargin;
        const bool better = q.PumpPower < p.PumpPower || q.OperatingSuperheat < p.OperatingSuperheat ||
                            q.ChfMargin > p.ChfMargin;
        beaten = beaten || (noWorse && better);
      }
      ASSERT_EQ(p.Pareto, !beaten) << "trial " << trial << ", design " << p.SweepIndex;
    }
  }
}

// --- The README's rule, applied to one design at a time -----------------------

// An accepted combination as the 80-bit model run leaves it: what the README's
// design quantities are worked out from.
struct ModelRun {
  uint64_t Index = 0;
  long double SaturationTemp = 0;  // C
  long double FluxAt1C = 0;        // W/cm^2: the curve's first point
  long double Chf = 0;             // W/cm^2
  long double PressureDrop = 0;    // Pa
  long double VolumeFlow = 0;      // m^3/s
  long double TargetArea = 0;      // m^2
};

// Every combination of `space`, one after another through the window's 80-bit
// model run; the accepted ones.
std::vector<ModelRun> RunEachCombination(const SweepInputs& space) {
  std::vector<ModelRun> runs;
  SprayState state;
  ModelStartUp(state);
  SweepRow row;
  for (uint64_t i = 0; i < *CombinationCount(space); ++i) {
    EvaluateCombination(state, CombinationAt(space, i), row);
    if (row.Status != StatusOkay) continue;
    runs.push_back({i, state.SaturationTemp, state.CurveNucleateFlux[0], state.CriticalHeatFlux / 10000,
                    state.PressureDrop, state.VolumeFlow, state.TargetArea});
  }
  return runs;
}

// A design with the quantities the README defines, in 80-bit reals.
struct OracleDesign {
  uint64_t Index = 0;
  long double Chf = 0, VolumeFlow = 0;
  long double Superheat = 0;  // (q / q1)^(1 / 0.98)
  long double Wall = 0;       // T_sat + superheat
  long double Margin = 0;     // CHF / q
  long double PumpPower = 0;  // pressure drop (Pa) times volume flow (m^3/s)
  long double Heat = 0;       // q times the target area
  bool MeetsMargin = false, MeetsWall = false, Pareto = false;
  bool Meets() const { return MeetsMargin && MeetsWall; }
};

// Values closer than this (relative) may fall either way between the 80-bit
// run and the search's double evaluation (within 1e-12 of each other): where
// one decides a comparison, the comparison is not the oracle's to judge.
constexpr long double UndecidedWithin = 1e-10L;

bool Near(long double a, long double b, long double scale) { return fabsl(a - b) <= UndecidedWithin * scale; }

// How many neighbours among the sorted values differ, but by no more than
// UndecidedWithin: none, and no comparison between any two of the values can
// turn out otherwise in double.
int NearNeighbours(std::vector<long double> values) {
  std::sort(values.begin(), values.end());
  int near = 0;
  for (size_t i = 1; i < values.size(); ++i)
    near += values[i] != values[i - 1] &&
            Near(values[i], values[i - 1], std::max(fabsl(values[i]), fabsl(values[i - 1])));
  return near;
}

// The README's rule for one requirement: every accepted design's quantities,
// which meet the requirement (margin at least the safety factor, operating
// superheat or wall temperature at most the limit, both limits included), and
// which of the meeting ones lie on the Pareto front (none other is as good in
// pump power, operating superheat and margin and better in one). Counts the
// designs whose verdict lies within UndecidedWithin of a limit, and the
// meeting designs' values of the ranking keys that lie that close to another.
struct Oracle {
  std::vector<OracleDesign> Accepted;
  int UndecidedVerdicts = 0;

  Oracle(const std::vector<ModelRun>& runs, const DesignRequirement& r) {
    const long double q = r.HeatFlux, limit = r.LimitValue;
    for (const ModelRun& run : runs) {
      OracleDesign d;
      d.Index = run.Index;
      d.Chf = run.Chf;
      d.VolumeFlow = run.VolumeFlow;
      d.Superheat = powl(q / run.FluxAt1C, 1 / 0.98L);
      d.Wall = run.SaturationTemp + d.Superheat;
      d.Margin = run.Chf / q;
      d.PumpPower = run.PressureDrop * run.VolumeFlow;
      d.Heat = q * 10000 * run.TargetArea;
      d.MeetsMargin = d.Margin >= r.SafetyFactor;
      const bool bySuperheat = r.Limit == WallLimit::MaxSuperheat;
      d.MeetsWall = bySuperheat ? d.Superheat <= limit : d.Wall <= limit;
      UndecidedVerdicts += Near(d.Margin, r.SafetyFactor, r.SafetyFactor) ||
                           (bySuperheat ? Near(d.Superheat, limit, limit)
                                        : Near(d.Wall, limit, fabsl(run.SaturationTemp) + d.Superheat + fabsl(limit)));
      Accepted.push_back(d);
    }
    std::vector<OracleDesign*> meeting;
    for (OracleDesign& d : Accepted)
      if (d.Meets()) meeting.push_back(&d);
    std::vector<long double> powers, flows, superheats, margins;
    for (const OracleDesign* d : meeting) {
      powers.push_back(d->PumpPower);
      flows.push_back(d->VolumeFlow);
      superheats.push_back(d->Superheat);
      margins.push_back(d->Margin);
    }
    UndecidedVerdicts +=
        NearNeighbours(powers) + NearNeighbours(flows) + NearNeighbours(superheats) + NearNeighbours(margins);
    // Whoever beats a design has no more pump power: look there first.
    std::vector<OracleDesign*> byPower = meeting;
    std::sort(byPower.begin(), byPower.end(),
              [](const OracleDesign* a, const OracleDesign* b) { return a->PumpPower < b->PumpPower; });
    for (OracleDesign* p : meeting) {
      bool beaten = false;
      for (const OracleDesign* o : byPower) {
        if (o->PumpPower > p->PumpPower) break;
        const bool asGood = o->Superheat <= p->Superheat && o->Margin >= p->Margin;
        const bool better = o->PumpPower < p->PumpPower || o->Superheat < p->Superheat || o->Margin > p->Margin;
        if (asGood && better) {
          beaten = true;
          break;
        }
      }
      p->Pareto = !beaten;
    }
  }

  std::vector<OracleDesign> Meeting() const {
    std::vector<OracleDesign> m;
    for (const OracleDesign& d : Accepted)
      if (d.Meets()) m.push_back(d);
    return m;
  }
};

// The README's ranking: by the key (pump power, volume flow or superheat,
// least first; margin, largest first), ties to the larger margin, then the
// smaller superheat, then the sweep's order.
long double RankKey(const OracleDesign& d, DesignRank rank) {
  switch (rank) {
    case DesignRank::PumpPower: return d.PumpPower;
    case DesignRank::VolumeFlow: return d.VolumeFlow;
    case DesignRank::Superheat: return d.Superheat;
    case DesignRank::Margin: return -d.Margin;
  }
  return 0;
}

bool ReadmeRanksBefore(const OracleDesign& a, const OracleDesign& b, DesignRank rank) {
  if (RankKey(a, rank) != RankKey(b, rank)) return RankKey(a, rank) < RankKey(b, rank);
  if (a.Margin != b.Margin) return a.Margin > b.Margin;
  if (a.Superheat != b.Superheat) return a.Superheat < b.Superheat;
  return a.Index < b.Index;
}

const char* RankName(DesignRank rank) {
  switch (rank) {
    case DesignRank::PumpPower: return "power";
    case DesignRank::VolumeFlow: return "flow";
    case DesignRank::Superheat: return "superheat";
    case DesignRank::Margin: return "margin";
  }
  return "?";
}

// Two requirements over a part of the search space (R134a, Water and NH3 at four
// temperatures, every diameter, pressure drop and distance), each searched
// with every ranking, the best 25, the best 25 of the Pareto front, and all:
// the search's counts, its ranked designs in order with their Pareto flags and
// figures, and its nearest miss are those of the README's rule applied to the
// designs one by one.
TEST(DesignSearch, FindsWhatTheReadmesRuleFindsOneByOne) {
  SweepInputs space = WholeSearchSpace();
  space.FluidIndices = {6, 7, 9};  // R134a, Water, NH3
  space.Temperatures = {-40, 0, 30, 90};
  const std::vector<ModelRun> runs = RunEachCombination(space);
  const std::pair<const char*, DesignRequirement> requirements[] = {
      {"150 W/cm^2, 20 C superheat, factor 1.2", Requirement(150, 1.2)},
      {"100 W/cm^2, 60 C wall, factor 1.5", Requirement(100, 1.5, WallLimit::MaxTemperature, 60)},
  };
  for (const auto& [requirementName, requirement] : requirements) {
    SCOPED_TRACE(requirementName);
    const Oracle oracle(runs, requirement);
    ASSERT_EQ(oracle.UndecidedVerdicts, 0) << "the oracle cannot judge this requirement: choose another";
    const std::vector<OracleDesign> meeting = oracle.Meeting();
    ASSERT_GT(meeting.size(), 100U);
    ASSERT_LT(meeting.size(), oracle.Accepted.size());
    const auto front = std::count_if(meeting.begin(), meeting.end(), [](const OracleDesign& d) { return d.Pareto; });
    std::printf("%s: %zu of %zu accepted designs meet it, %td on the Pareto front\n", requirementName, meeting.size(),
                oracle.Accepted.size(), front);
    uint64_t failedMargin = 0, failedWall = 0;
    const OracleDesign* nearestMiss = nullptr;
    for (const OracleDesign& d : oracle.Accepted) {
      failedMargin += !d.MeetsMargin;
      failedWall += !d.MeetsWall;
      if (!d.Meets() && (nearestMiss == nullptr || d.Chf > nearestMiss->Chf)) nearestMiss = &d;
    }
    ASSERT_NE(nearestMiss, nullptr);
    for (const OracleDesign& d : oracle.Accepted)
      ASSERT_FALSE(!d.Meets() && &d != nearestMiss && Near(d.Chf, nearestMiss->Chf, d.Chf)) << "nearest miss undecided";

    for (const DesignRank rank : {DesignRank::PumpPower, DesignRank::VolumeFlow, DesignRank::Superheat,
                                  DesignRank::Margin}) {
      std::vector<OracleDesign> ranked = meeting;
      std::sort(ranked.begin(), ranked.end(),
                [rank](const OracleDesign& a, const OracleDesign& b) { return ReadmeRanksBefore(a, b, rank); });
      for (const auto& [top, paretoOnly] : {std::pair<uint64_t, bool>{25, false}, {25, true}, {0, false}}) {
        SCOPED_TRACE(std::string(RankName(rank)) + (paretoOnly ? ", Pareto only" : "") + ", top " +
                     std::to_string(top));
        std::vector<OracleDesign> expected = ranked;
        if (paretoOnly) std::erase_if(expected, [](const OracleDesign& d) { return !d.Pareto; });
        if (top != 0) expected.resize(std::min<size_t>(expected.size(), top));
        DesignSearchOptions options;
        options.RankBy = rank;
        options.Top = top;
        options.ParetoOnly = paretoOnly;
        const DesignSearchResult result = SearchDesigns(space, requirement, options);
        EXPECT_EQ(result.Counts.Combinations, *CombinationCount(space));
        EXPECT_EQ(result.Counts.Accepted, oracle.Accepted.size());
        EXPECT_EQ(result.Counts.Meeting, meeting.size());
        EXPECT_EQ(result.Counts.FailedMargin, failedMargin);
        EXPECT_EQ(result.Counts.FailedWall, failedWall);
        EXPECT_EQ(result.Counts.Faulted, 0U);
        ASSERT_EQ(result.Ranked.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
          const OracleDesign& e = expected[i];
          ASSERT_EQ(result.Ranked[i].SweepIndex, e.Index) << "place " << i;
          EXPECT_EQ(result.Ranked[i].Pareto, e.Pareto) << "place " << i;
          const DesignRow row = RankedRow(result, i);
          EXPECT_EQ(row.Rank, i + 1);
          EXPECT_EQ(row.SweepIndex, e.Index);
          EXPECT_EQ(row.Pareto, e.Pareto);
          const struct {
            const char* name;
            long double search, oracle, scale;
          } figures[] = {
              {"pump power", row.Design.PumpPower, e.PumpPower, e.PumpPower},
              {"volume flow", row.Row.VolumeFlow / 1e6L, e.VolumeFlow, e.VolumeFlow},
              {"superheat", row.Design.OperatingSuperheat, e.Superheat, e.Superheat},
              {"wall temperature", row.Design.WallTemperature, e.Wall, fabsl(e.Wall - e.Superheat) + e.Superheat},
              {"margin", row.Design.ChfMargin, e.Margin, e.Margin},
              {"heat removed", row.Design.HeatRemoved, e.Heat, e.Heat},
          };
          for (const auto& f : figures)
            EXPECT_LE(fabsl(f.search - f.oracle), 1e-12L * f.scale) << f.name << " at place " << i;
        }
        ASSERT_TRUE(result.NearestMiss.has_value());
        EXPECT_EQ(result.NearestMiss->SweepIndex, nearestMiss->Index);
      }
    }
  }
}

// All at once, each design's figures as one by one.
TEST(DesignSearch, AllAtOnceGivesWhatOneByOneGives) {
  SweepInputs space = WholeSearchSpace();
  space.FluidIndices = {6, 7, 9};  // R134a, Water, NH3
  space.Temperatures = {-40, 0, 30, 90};
  const DesignRequirement requirement = Requirement(150, 1.2);
  uint64_t visited = 0;
  EvaluateDesigns(space, requirement, [&](uint64_t i, const DesignRow& all) {
    ASSERT_EQ(i, visited++);
    const DesignRow one = EvaluateDesign(CombinationAt(space, i), requirement);
    ASSERT_EQ(all.Row.Status, one.Row.Status) << i;
    ASSERT_EQ(all.Row.CriticalHeatFlux, one.Row.CriticalHeatFlux) << i;
    ASSERT_EQ(all.Row.CurvePoints, one.Row.CurvePoints) << i;
    ASSERT_EQ(all.Design.OperatingSuperheat, one.Design.OperatingSuperheat) << i;
    ASSERT_EQ(all.Design.ChfMargin, one.Design.ChfMargin) << i;
    ASSERT_EQ(all.Design.Meets(), one.Design.Meets()) << i;
  });
  EXPECT_EQ(visited, *CombinationCount(space));
}

TEST(DesignSearch, NothingAcceptedAndCancelled) {
  SweepInputs frozen = Only(Start);
  frozen.Temperatures = {0};  // Water at 0 C: Freeze
  const DesignSearchResult refused = SearchDesigns(frozen, Requirement(20));
  EXPECT_EQ(refused.Counts.Combinations, 1U);
  EXPECT_EQ(refused.Counts.Accepted, 0U);
  EXPECT_FALSE(refused.NearestMiss.has_value());

  const std::atomic<bool> cancel{true};
  DesignSearchOptions options;
  options.Cancel = &cancel;
  const DesignSearchResult cancelled = SearchDesigns(WholeSearchSpace(), Requirement(20), options);
  EXPECT_TRUE(cancelled.Cancelled);
  EXPECT_TRUE(cancelled.Ranked.empty());
}

// Water and R134a at -40..130 C by 10 (Water freezes at 0 C and below,
// R134a passes its pressure limit at the top) with 2 diameters, 3 pressure
// drops and 2 distances: 2 x 18 x 2 x 3 x 2 = 432 combinations.
SweepInputs ProgressSpace() {
  SweepInputs space = Only(Start);
  space.FluidIndices = {6, 7};
  std::vector<int32_t> temperatures;
  for (int32_t t = -40; t <= 130; t += 10) temperatures.push_back(t);
  space.Temperatures = temperatures;
  space.Diameters = {400, 1000};
  space.PressureDrops = {1, 3, 15};
  space.Distances = {20, 50};
  return space;
}

// Progress counts every combination once, refused ones included (the 432
// of ProgressSpace).
TEST(DesignSearch, ProgressCountsEveryCombination) {
  const SweepInputs space = ProgressSpace();
  for (const unsigned threads : {1U, 2U}) {
    std::atomic<uint64_t> progress{0};
    DesignSearchOptions options;
    options.Threads = threads;
    options.Progress = &progress;
    const DesignSearchResult result = SearchDesigns(space, Requirement(20), options);
    EXPECT_EQ(result.Counts.Combinations, 432U);
    EXPECT_LT(result.Counts.Accepted, 432U);
    EXPECT_EQ(progress.load(), 432U) << threads;
  }
}

// Every meeting design ranked, whole or in windows, takes several passes of
// the search: still each combination counts once in the progress (the same
// 432 as above), and a cancelled search gives no rows.
TEST(DesignSearch, EveryDesignRankedCountsProgressOnceAndCancels) {
  const SweepInputs space = ProgressSpace();
  const std::atomic<bool> cancel{true};
  for (const bool paretoOnly : {false, true})
    for (const size_t windowDesigns : {size_t{2}, WindowedRanking::DefaultWindowDesigns}) {
      SCOPED_TRACE(std::to_string(paretoOnly) + " " + std::to_string(windowDesigns));
      std::atomic<uint64_t> progress{0};
      DesignSearchOptions options;
      options.Top = 0;
      options.ParetoOnly = paretoOnly;
      options.Progress = &progress;
      WindowedRanking ranking(space, Requirement(20), options, windowDesigns);
      std::vector<DesignCandidate> window;
      uint64_t ranked = 0;
      while (ranking.Next(window)) ranked += window.size();
      EXPECT_GT(ranked, 0U);
      EXPECT_EQ(ranked, ranking.RankedCount());
      EXPECT_EQ(progress.load(), 432U);

      options.Progress = nullptr;
      options.Cancel = &cancel;
      WindowedRanking cancelled(space, Requirement(20), options, windowDesigns);
      EXPECT_TRUE(cancelled.Result().Cancelled);
      EXPECT_FALSE(cancelled.Next(window));
      EXPECT_TRUE(window.empty());
      const DesignSearchResult whole = SearchDesigns(space, Requirement(20), options);
      EXPECT_TRUE(whole.Cancelled);
      EXPECT_TRUE(whole.Ranked.empty());
    }
}

// A non-finite double evaluation falls back on the 80-bit run and its Fault row.
TEST(DoubleEvaluation, FaultsGiveTheFaultRowsOfThe80BitRun) {
  for (const SweepCombination c : {SweepCombination{7, 30, 0, 3, 30}, SweepCombination{7, 30, 400, 0, 30},
                                   SweepCombination{7, 30, 400, 3, 0}, SweepCombination{7, 30, 400, -3, 30}}) {
    SweepRow extended, fast;
    Sweep(Only(c), SweepPrecision::Extended).Run(0, extended);
    Sweep(Only(c), SweepPrecision::Double).Run(0, fast);
    ASSERT_EQ(extended.Status, StatusFault);
    EXPECT_EQ(fast.Status, StatusFault);
    EXPECT_EQ(fast.FaultText, extended.FaultText);
    EXPECT_EQ(EvaluateDesign(c, Requirement(20)).Row.FaultText, extended.FaultText);
  }
}

// Largest relative difference of a column between the double and the 80-bit
// evaluation; relative to `scale` where given.
struct ColumnDifference {
  const char* name;
  long double largest = 0;
  void Add(long double fast, long double extended, long double scale = 0) {
    if (scale == 0) scale = extended;
    const long double d = scale == 0 ? fabsl(fast) : fabsl((fast - extended) / scale);
    if (!(d <= largest)) largest = d;  // a NaN sticks
  }
};

// Every combination of the whole search space, each column of the rows and every
// derived quantity, double against the 80-bit run.
TEST(DoubleEvaluation, Within1e12OfThe80BitRunOverTheWholeSearchSpace) {
  const SweepInputs space = WholeSearchSpace();
  Sweep extended(space, SweepPrecision::Extended), fast(space, SweepPrecision::Double);
  const DesignRequirement requirement = Requirement(100);
  // Everything meets this one, the least heat flux and the largest superheat
  // a requirement takes, so the search keeps every accepted design.
  const double searchFlux = 0.01;
  DesignSearchOptions all;
  all.Top = 0;
  const DesignSearchResult search =
      SearchDesigns(space, Requirement(searchFlux, 1, WallLimit::MaxSuperheat, 1000), all);
  std::vector<const DesignCandidate*> byIndex(extended.Count(), nullptr);
  for (const DesignCandidate& c : search.Ranked) byIndex[c.SweepIndex] = &c;

  ColumnDifference columns[] = {{"exit_velocity"}, {"exit_weber"},  {"exit_reynolds"}, {"mass_flow"},
                                {"volume_flow"},   {"sauter"},      {"mass_flux"},     {"volume_flux"},
                                {"chf"},           {"reference"},   {"curve_flux"},    {"q1"},
                                {"superheat"},     {"wall"},        {"margin"},        {"pump_power"},
                                {"heat_removed"},  {"search flow"}, {"search power"},  {"search superheat"},
                                {"search margin"}};
  long double SweepRow::*const rowColumns[] = {&SweepRow::ExitVelocity, &SweepRow::ExitWeber,  &SweepRow::ExitReynolds,
                                               &SweepRow::MassFlow,     &SweepRow::VolumeFlow, &SweepRow::SauterDiameter,
                                               &SweepRow::MassFlux,     &SweepRow::VolumeFlux, &SweepRow::CriticalHeatFlux,
                                               &SweepRow::ReferenceFlux};
  std::vector<DesignQuantities> designs(extended.Count());
  EvaluateDesigns(space, requirement, [&designs](uint64_t i, const DesignRow& row) { designs[i] = row.Design; });
  SprayState state;
  ModelStartUp(state);
  uint64_t accepted = 0, inSearch = 0;
  SweepRow e, f;
  for (uint64_t i = 0; i < extended.Count(); ++i) {
    const SweepCombination c = extended.Combination(i);
    EvaluateCombination(state, c, e);
    fast.Run(i, f);
    ASSERT_EQ(f.Status, e.Status) << i;
    if (e.Status != StatusOkay) {
      ASSERT_EQ(byIndex[i], nullptr);
      continue;
    }
    ++accepted;
    for (size_t k = 0; k < std::size(rowColumns); ++k) columns[k].Add(f.*rowColumns[k], e.*rowColumns[k]);
    ASSERT_EQ(f.CurvePoints, e.CurvePoints) << i;
    for (int k = 0; k < e.CurvePoints; ++k) {
      ASSERT_EQ(f.CurveSuperheat[k], e.CurveSuperheat[k]);
      columns[10].Add(f.CurveFlux[k], e.CurveFlux[k]);
    }
    // The 80-bit derived quantities, from the 80-bit run's own results.
    using R = CheckedReal;
    const R q = requirement.HeatFlux, q1 = state.CurveNucleateFlux[0];
    const R superheat = SprayFormulas::OperatingSuperheat(q, q1);
    const DesignQuantities& d = designs[i];
    columns[11].Add(d.NucleateFluxAt1C, q1.Value());
    columns[12].Add(d.OperatingSuperheat, superheat.Value());
    // A Celsius temperature may lie near 0, where a sum has no relative
    // accuracy to speak of: the wall temperature is held to the size of its terms.
    columns[13].Add(d.WallTemperature, (R(state.SaturationTemp) + superheat).Value(),
                    fabsl(state.SaturationTemp) + superheat.Value());
    columns[14].Add(d.ChfMargin, SprayFormulas::ChfMargin(R(state.CriticalHeatFlux / 10000), q).Value());
    columns[15].Add(d.PumpPower, SprayFormulas::PumpPower(R(state.PressureDrop), R(state.VolumeFlow)).Value());
    columns[16].Add(d.HeatRemoved, SprayFormulas::HeatRemoved(q, R(state.TargetArea)).Value());
    // The search's own figures of the design (at q = 0.01 W/cm^2).
    ASSERT_NE(byIndex[i], nullptr) << i;
    ++inSearch;
    const DesignCandidate& s = *byIndex[i];
    const R tiny = searchFlux;
    columns[17].Add(s.VolumeFlow, state.VolumeFlow);
    columns[18].Add(s.PumpPower, SprayFormulas::PumpPower(R(state.PressureDrop), R(state.VolumeFlow)).Value());
    columns[19].Add(s.OperatingSuperheat, SprayFormulas::OperatingSuperheat(tiny, q1).Value());
    columns[20].Add(s.ChfMargin, SprayFormulas::ChfMargin(R(state.CriticalHeatFlux / 10000), tiny).Value());
  }
  EXPECT_EQ(extended.Count(), 629370U);
  EXPECT_GT(accepted, 500000U);
  EXPECT_EQ(inSearch, accepted);
  EXPECT_EQ(search.Counts.Accepted, accepted);
  for (const ColumnDifference& column : columns) {
    EXPECT_LE(column.largest, 1e-12L) << column.name;
    std::printf("%-18s largest relative difference %.3Le\n", column.name, column.largest);
  }
}

}  // namespace

// A search that reads a design grid cache's kept values finds exactly what one
// without finds: every ranked design with its figures, the counts and the
// nearest miss; for the whole search space, for a space inside it (fewer fluids,
// temperatures and diameters, in another order), and for a space with other
// pressure drops, which the cache does not cover and leaves to the kernel.
TEST(DesignGridCache, SearchesFindWhatTheyFindWithout) {
  const DesignGridCache cache(WholeSearchSpace());
  // About 18 bytes a combination of the whole search space: two doubles a pair and
  // two a pressure drop.
  EXPECT_LT(cache.Bytes(), 629370U * 19U);
  SweepInputs inside = WholeSearchSpace();
  inside.FluidIndices = {9, 7, 2};
  inside.Temperatures = {130, -40, 30};
  inside.Diameters = {2000, 200, 450};
  SweepInputs outside = WholeSearchSpace();
  outside.FluidIndices = {7};
  outside.PressureDrops = {2, 4};
  EXPECT_TRUE(cache.Covers(WholeSearchSpace()));
  EXPECT_TRUE(cache.Covers(inside));
  EXPECT_FALSE(cache.Covers(outside));
  const std::pair<const char*, DesignRequirement> requirements[] = {
      {"200 W/cm^2", Requirement(200)},
      {"60 C wall, factor 1.5", Requirement(50, 1.5, WallLimit::MaxTemperature, 60)},
      {"nothing meets", Requirement(1e5)}};
  const std::pair<const char*, SweepInputs> spaces[] = {
      {"whole space", WholeSearchSpace()}, {"inside", inside}, {"outside", outside}};
  for (const auto& [spaceName, space] : spaces)
    for (const auto& [requirementName, requirement] : requirements) {
      DesignSearchOptions options;
      options.Top = 0;  // every meeting design
      const DesignSearchResult without = SearchDesigns(space, requirement, options);
      options.GridCache = &cache;
      const DesignSearchResult with = SearchDesigns(space, requirement, options);
      SCOPED_TRACE(std::string(spaceName) + ", " + requirementName);
      ExpectSameSearch(without, with);
    }
}

// A block of the cache is found by its values: the cell of its fluid and
// temperature, and values only where that cell is accepted; a value the
// cache does not hold is refused, whatever its neighbours.
TEST(DesignGridCache, BlocksAreFoundByTheirValues) {
  SweepInputs inputs = WholeSearchSpace();
  inputs.FluidIndices = {7, 2};  // Water, FC-72
  inputs.Temperatures = {-40, 30};
  inputs.Diameters = {200, 450};
  const DesignGridCache cache(inputs);
  const DesignGridCache::Block water = cache.At(7, 30, 450);
  EXPECT_EQ(water.Cell, &cache.Cell(7, 30));
  EXPECT_EQ(water.Cell->Status, StatusOkay);
  EXPECT_NE(water.Chf, nullptr);
  EXPECT_NE(cache.At(7, 30, 200).Chf, water.Chf);
  // Water freezes at -40 C: the cell is refused and keeps no values.
  const DesignGridCache::Block frozen = cache.At(7, -40, 200);
  EXPECT_EQ(frozen.Cell, &cache.Cell(7, -40));
  EXPECT_NE(frozen.Cell->Status, StatusOkay);
  EXPECT_EQ(frozen.Chf, nullptr);
  const struct {
    int32_t fluid, temperature, diameter;
  } missing[] = {{1, 30, 450}, {7, 20, 450}, {7, 30, 400}, {2, 130, 200}};
  for (const auto& m : missing)
    EXPECT_THROW((void)cache.At(m.fluid, m.temperature, m.diameter), std::out_of_range)
        << m.fluid << " " << m.temperature << " " << m.diameter;
}
