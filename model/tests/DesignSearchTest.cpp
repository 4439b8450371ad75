#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "data/FluidPropertyTables.h"
#include "model/CheckedReal.h"
#include "model/DesignField.h"
#include "model/DesignSearch.h"
#include "model/SprayFormulas.h"
#include "model/Sweep.h"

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

// The published correlations written out by hand, in 80-bit reals with
// library powers, for the Water row at 30 C (whose values are fixed):
//   U = sqrt(2 dp / rho_l), Q = Cd pi d0^2 / 4 U, At = pi H^2 / 4, Q'' = Q / At
//   d32 = 3.67 d0 (We_d0^0.5 Re_d0)^-0.259, We_d0 = rho_v U^2 d0 / sigma, Re_d0 = rho_l U d0 / mu_l
//   q_CHF = rho_v h_fg Q'' 2.3 (rho_l / rho_v)^0.3 (rho_l Q''^2 d32 / sigma)^-0.35   (Estes & Mudawar)
//   q(dT) = mu_l h_fg / H 93.8 (rho_l U^2 d32 / sigma)^0.43 (cp_l dT / h_fg)^0.98    (Cho & Ponzel)
// with pi = 3.1415927 and Cd = 0.6 as the model has them.
struct HandFigures {
  long double q1, superheat, margin, pumpPower, heatRemoved;
};

HandFigures ByHand(long double heatFlux) {
  const SaturatedProperties p = SelectProperties(7, TempRowOf(30));
  const long double pi = 3.1415927L, cd = 0.6L, d0 = 400e-6L, dp = 3e5L, h = 0.030L;
  const long double hfg = p.LatentHeat * 1000;  // J/kg
  const long double u = sqrtl(2 * dp / p.LiquidDensity);
  const long double q = cd * pi * d0 * d0 / 4 * u;
  const long double at = pi * h * h / 4, qf = q / at;
  const long double we = p.VaporDensity * u * u * d0 / p.SurfaceTension;
  const long double re = p.LiquidDensity * u * d0 / p.LiquidViscosity;
  const long double d32 = 3.67L * d0 * powl(sqrtl(we) * re, -0.259L);
  const long double chf = p.VaporDensity * hfg * qf * 2.3L * powl(p.LiquidDensity / p.VaporDensity, 0.3L) *
                          powl(p.LiquidDensity * qf * qf * d32 / p.SurfaceTension, -0.35L);
  const long double q1 = p.LiquidViscosity * hfg / h * 93.8L *
                         powl(p.LiquidDensity * u * u * d32 / p.SurfaceTension, 0.43L) *
                         powl(p.LiquidSpecificHeat * 1000 * 1 / hfg, 0.98L);
  HandFigures f;
  f.q1 = q1 / 10000;  // W/cm^2
  f.superheat = powl(heatFlux / f.q1, 1 / 0.98L);
  f.margin = chf / 10000 / heatFlux;
  f.pumpPower = dp * q;
  f.heatRemoved = heatFlux * 10000 * at;
  return f;
}

TEST(DesignQuantities, CheckFiguresAtTheStartValues) {
  const HandFigures hand = ByHand(20);
  const DesignRow row = EvaluateDesign(Start, Requirement(20));
  const struct {
    const char* name;
    double code;
    long double hand;
    double published;  // the figure as printed, and half its last digit
    double halfDigit;
  } cases[] = {
      {"q1", row.Design.NucleateFluxAt1C, hand.q1, 27.0454, 0.00005},
      {"operating superheat", row.Design.OperatingSuperheat, hand.superheat, 0.734956, 0.0000005},
      {"margin", row.Design.ChfMargin, hand.margin, 2.373020, 0.0000005},
      {"pump power", row.Design.PumpPower, hand.pumpPower, 0.555251, 0.0000005},
      {"heat removed", row.Design.HeatRemoved, hand.heatRemoved, 141.372, 0.0005},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.code, static_cast<double>(c.hand), 1e-12 * std::fabs(static_cast<double>(c.hand))) << c.name;
    EXPECT_NEAR(c.code, c.published, c.halfDigit) << c.name;
  }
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

TEST(DesignSearch, RequirementProblems) {
  const struct {
    DesignRequirement requirement;
    const char* problem;
  } cases[] = {
      {Requirement(0), "heat flux"},
      {Requirement(-5), "heat flux"},
      {Requirement(NAN), "heat flux"},
      {Requirement(20, 0.99), "safety factor"},
      {Requirement(20, 1, WallLimit::MaxSuperheat, 0), "wall superheat"},
      {Requirement(20, 1, WallLimit::MaxTemperature, INFINITY), "wall temperature"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(RequirementProblem(c.requirement).find(c.problem), std::string::npos) << c.problem;
    EXPECT_THROW(SearchDesigns(Only(Start), c.requirement), std::invalid_argument) << c.problem;
  }
  EXPECT_EQ(RequirementProblem(Requirement(20, 1, WallLimit::MaxTemperature, -300)), "");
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
      {Requirement(0), Only(Start), DesignProblem{DesignInput::HeatFlux}, "the heat flux must be a number greater than 0 W/cm^2"},
      {Requirement(0), noFluid, DesignProblem{DesignInput::HeatFlux}, "the heat flux must be a number greater than 0 W/cm^2"},
      {Requirement(200, 1, WallLimit::MaxSuperheat, -1), Only(Start), DesignProblem{DesignInput::MaxSuperheat},
       "the maximum wall superheat must be a number greater than 0 C"},
      {Requirement(200, 1, WallLimit::MaxTemperature, NAN), Only(Start),
       DesignProblem{DesignInput::MaxWallTemperature}, "the maximum wall temperature must be a number"},
      {Requirement(200, 0.5), noTemperature, DesignProblem{DesignInput::SafetyFactor},
       "the safety factor must be a number of at least 1"},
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

// The search over a part of the field against the designs one by one: the
// counts, the ranking, the Pareto flags and the nearest miss.
TEST(DesignSearch, AgreesWithTheDesignsOneByOne) {
  SweepInputs space = WholeFieldInputs();
  space.FluidIndices = {6, 7, 9};  // R134a, Water, NH3
  space.Temperatures = {-40, 0, 30, 90};
  const DesignRequirement requirement = Requirement(150, 1.2);
  std::vector<DesignCandidate> meeting;
  DesignCounts counts;
  double bestMissChf = -1;
  uint64_t bestMiss = 0;
  for (uint64_t i = 0; i < *CombinationCount(space); ++i) {
    const DesignRow d = EvaluateDesign(CombinationAt(space, i), requirement);
    if (d.Row.Status != StatusOkay) continue;
    ++counts.Accepted;
    counts.FailedMargin += !d.Design.MeetsMargin;
    counts.FailedWall += !d.Design.MeetsWall;
    if (d.Design.Meets()) {
      meeting.push_back(Candidate(i, static_cast<double>(d.Row.VolumeFlow) / 1e6, d.Design.PumpPower,
                                  d.Design.OperatingSuperheat, d.Design.ChfMargin));
    } else if (d.Row.CriticalHeatFlux > bestMissChf) {
      bestMissChf = static_cast<double>(d.Row.CriticalHeatFlux);
      bestMiss = i;
    }
  }
  MarkParetoFront(meeting);
  ASSERT_GT(meeting.size(), 100U);
  // All at once, the same figures as one by one.
  EvaluateDesigns(space, requirement, [&](uint64_t i, const DesignRow& all) {
    const DesignRow one = EvaluateDesign(CombinationAt(space, i), requirement);
    ASSERT_EQ(all.Row.Status, one.Row.Status) << i;
    ASSERT_EQ(all.Row.CriticalHeatFlux, one.Row.CriticalHeatFlux) << i;
    ASSERT_EQ(all.Row.CurvePoints, one.Row.CurvePoints) << i;
    ASSERT_EQ(all.Design.OperatingSuperheat, one.Design.OperatingSuperheat) << i;
    ASSERT_EQ(all.Design.ChfMargin, one.Design.ChfMargin) << i;
    ASSERT_EQ(all.Design.Meets(), one.Design.Meets()) << i;
  });
  for (const DesignRank rank : {DesignRank::PumpPower, DesignRank::VolumeFlow, DesignRank::Superheat,
                                DesignRank::Margin}) {
    for (const auto& [top, paretoOnly] : {std::pair<uint64_t, bool>{25, false}, {25, true}, {0, false}}) {
      DesignSearchOptions options;
      options.RankBy = rank;
      options.Top = top;
      options.ParetoOnly = paretoOnly;
      const DesignSearchResult result = SearchDesigns(space, requirement, options);
      EXPECT_EQ(result.Counts.Combinations, *CombinationCount(space));
      EXPECT_EQ(result.Counts.Accepted, counts.Accepted);
      EXPECT_EQ(result.Counts.Meeting, meeting.size());
      EXPECT_EQ(result.Counts.FailedMargin, counts.FailedMargin);
      EXPECT_EQ(result.Counts.FailedWall, counts.FailedWall);
      std::vector<DesignCandidate> expected = meeting;
      if (paretoOnly) std::erase_if(expected, [](const DesignCandidate& c) { return !c.Pareto; });
      std::sort(expected.begin(), expected.end(),
                [rank](const DesignCandidate& a, const DesignCandidate& b) { return RanksBefore(a, b, rank); });
      if (top != 0) expected.resize(std::min<size_t>(expected.size(), top));
      ASSERT_EQ(result.Ranked.size(), expected.size());
      for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.Ranked[i].SweepIndex, expected[i].SweepIndex) << "place " << i;
        EXPECT_EQ(result.Ranked[i].Pareto, expected[i].Pareto) << "place " << i;
        const DesignRow row = RankedRow(result, i);
        EXPECT_EQ(row.Rank, i + 1);
        EXPECT_EQ(row.Design.PumpPower, expected[i].PumpPower);
        EXPECT_EQ(row.Design.ChfMargin, expected[i].ChfMargin);
      }
      ASSERT_TRUE(result.NearestMiss.has_value());
      EXPECT_EQ(result.NearestMiss->SweepIndex, bestMiss);
    }
  }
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
  const DesignSearchResult cancelled = SearchDesigns(WholeFieldInputs(), Requirement(20), options);
  EXPECT_TRUE(cancelled.Cancelled);
  EXPECT_TRUE(cancelled.Ranked.empty());
}

// Progress counts every combination once, refused ones included: Water and
// R134a at -40..130 C by 10 (Water freezes at 0 C and below, R134a passes its
// pressure limit at the top) with 2 diameters, 3 pressure drops and 2
// distances: 2 x 18 x 2 x 3 x 2 = 432.
TEST(DesignSearch, ProgressCountsEveryCombination) {
  SweepInputs space = Only(Start);
  space.FluidIndices = {6, 7};
  std::vector<int32_t> temperatures;
  for (int32_t t = -40; t <= 130; t += 10) temperatures.push_back(t);
  space.Temperatures = temperatures;
  space.Diameters = {400, 1000};
  space.PressureDrops = {1, 3, 15};
  space.Distances = {20, 50};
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

// Every combination of the whole field, each column of the rows and every
// derived quantity, double against the 80-bit run.
TEST(DoubleEvaluation, Within1e12OfThe80BitRunOverTheWholeField) {
  const SweepInputs field = WholeFieldInputs();
  Sweep extended(field, SweepPrecision::Extended), fast(field, SweepPrecision::Double);
  const DesignRequirement requirement = Requirement(100);
  // Everything meets this one, so the search keeps every accepted design.
  DesignSearchOptions all;
  all.Top = 0;
  const DesignSearchResult search = SearchDesigns(field, Requirement(1e-3, 1, WallLimit::MaxSuperheat, 1e9), all);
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
  EvaluateDesigns(field, requirement, [&designs](uint64_t i, const DesignRow& row) { designs[i] = row.Design; });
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
    // The search's own figures of the design (at q = 1e-3 W/cm^2).
    ASSERT_NE(byIndex[i], nullptr) << i;
    ++inSearch;
    const DesignCandidate& s = *byIndex[i];
    const R tiny = 1e-3L;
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

namespace {

void ExpectSameSearch(const DesignSearchResult& a, const DesignSearchResult& b, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(a.Counts.Combinations, b.Counts.Combinations);
  EXPECT_EQ(a.Counts.Accepted, b.Counts.Accepted);
  EXPECT_EQ(a.Counts.Meeting, b.Counts.Meeting);
  EXPECT_EQ(a.Counts.FailedMargin, b.Counts.FailedMargin);
  EXPECT_EQ(a.Counts.FailedWall, b.Counts.FailedWall);
  EXPECT_EQ(a.Counts.Faulted, b.Counts.Faulted);
  ASSERT_EQ(a.Ranked.size(), b.Ranked.size());
  for (size_t i = 0; i < a.Ranked.size(); ++i) {
    const DesignCandidate &x = a.Ranked[i], &y = b.Ranked[i];
    ASSERT_EQ(x.SweepIndex, y.SweepIndex) << i;
    ASSERT_EQ(x.VolumeFlow, y.VolumeFlow) << i;
    ASSERT_EQ(x.PumpPower, y.PumpPower) << i;
    ASSERT_EQ(x.OperatingSuperheat, y.OperatingSuperheat) << i;
    ASSERT_EQ(x.ChfMargin, y.ChfMargin) << i;
    ASSERT_EQ(x.Pareto, y.Pareto) << i;
  }
  ASSERT_EQ(a.NearestMiss.has_value(), b.NearestMiss.has_value());
  if (a.NearestMiss) {
    EXPECT_EQ(a.NearestMiss->SweepIndex, b.NearestMiss->SweepIndex);
  }
}

}  // namespace

// A search that reads a design field's kept values finds exactly what one
// without finds: every ranked design with its figures, the counts and the
// nearest miss; for the whole field, for a space inside it (fewer fluids,
// temperatures and diameters, in another order), and for a space with other
// pressure drops, which the field does not cover and leaves to the kernel.
TEST(DesignField, SearchesFindWhatTheyFindWithout) {
  const DesignField field(WholeFieldInputs());
  // About 18 bytes a combination of the whole field: two doubles a pair and
  // two a pressure drop.
  EXPECT_LT(field.Bytes(), 629370U * 19U);
  SweepInputs inside = WholeFieldInputs();
  inside.FluidIndices = {9, 7, 2};
  inside.Temperatures = {130, -40, 30};
  inside.Diameters = {2000, 200, 450};
  SweepInputs outside = WholeFieldInputs();
  outside.FluidIndices = {7};
  outside.PressureDrops = {2, 4};
  EXPECT_TRUE(field.Covers(ValuesOf(WholeFieldInputs())));
  EXPECT_TRUE(field.Covers(ValuesOf(inside)));
  EXPECT_FALSE(field.Covers(ValuesOf(outside)));
  const std::pair<const char*, DesignRequirement> requirements[] = {
      {"200 W/cm^2", Requirement(200)},
      {"60 C wall, factor 1.5", Requirement(50, 1.5, WallLimit::MaxTemperature, 60)},
      {"nothing meets", Requirement(1e5)}};
  const std::pair<const char*, SweepInputs> spaces[] = {
      {"whole field", WholeFieldInputs()}, {"inside", inside}, {"outside", outside}};
  for (const auto& [spaceName, space] : spaces)
    for (const auto& [requirementName, requirement] : requirements) {
      DesignSearchOptions options;
      options.Top = 0;  // every meeting design
      const DesignSearchResult without = SearchDesigns(space, requirement, options);
      options.Field = &field;
      const DesignSearchResult with = SearchDesigns(space, requirement, options);
      ExpectSameSearch(without, with, std::string(spaceName) + ", " + requirementName);
    }
}
