#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "data/KnownFluids.h"
#include "model/Correlations.h"
#include "model/SprayFormulas.h"
#include "model/SprayRun.h"
#include "model/WindowOperations.h"
#include "model/testing/ModelTestSupport.h"
#include "model/testing/ReferenceRuns.h"

namespace {

::testing::AssertionResult MeetsHandFigure(long double model, long double figure) {
  if (fabsl(model - figure) <= HandFigureTolerance * fabsl(figure)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the model gives " << static_cast<double>(model) << ", by hand "
                                       << static_cast<double>(figure);
}

// Each reference run, step by step, against its hand calculation
// (model/testing/ReferenceRuns.h): the table's row, the nozzle and spray
// quantities, the CHF, the reference flux and every point of the curve, which
// stops at the first point above the CHF.
TEST(Correlations, EveryStepMeetsItsHandFigure) {
  for (const ReferenceRun* run : ReferenceRuns) {
    SCOPED_TRACE(std::string(run->Name));
    const SprayState s = RunSpray(run->Fluid, run->Temperature, run->Diameter, run->PressureDrop, run->Distance);
    for (const HandStep& step : run->Steps) EXPECT_TRUE(MeetsHandFigure(s.*step.Field, step.Figure)) << step.Work;
    ASSERT_EQ(CurvePoints(s), static_cast<int>(run->Curve.size()));
    for (std::size_t i = 0; i < run->Curve.size(); ++i) {
      EXPECT_EQ(s.CurveSuperheat[i], std::ldexp(1.0L, static_cast<int>(i))) << run->Curve[i].Work;
      EXPECT_TRUE(MeetsHandFigure(s.CurveNucleateFlux[i], run->Curve[i].FluxWPerCm2)) << run->Curve[i].Work;
      EXPECT_TRUE(MeetsHandFigure(s.CurveChf[i], run->Figure(&SprayState::CriticalHeatFlux) / 10000));
    }
    // Beyond the curve the slots are empty; the goal is one point.
    for (std::size_t i = run->Curve.size(); i < static_cast<std::size_t>(CurveSlots); ++i)
      EXPECT_EQ(s.CurveSuperheat[i] + s.CurveNucleateFlux[i] + s.CurveChf[i], 0) << "slot " << i;
    EXPECT_EQ(s.GoalX[0], 20);
    EXPECT_EQ(s.GoalY[0], 200);
    for (std::size_t i = 1; i < static_cast<std::size_t>(CurveSlots); ++i) EXPECT_EQ(s.GoalX[i] + s.GoalY[i], 0);
  }
}

// The hand figures themselves keep the curve's rule: every point but the last
// at or below the CHF, the last above it.
TEST(Correlations, HandCurvesStopAtTheFirstPointAboveTheChf) {
  for (const ReferenceRun* run : ReferenceRuns) {
    SCOPED_TRACE(std::string(run->Name));
    const long double chf = run->Figure(&SprayState::CriticalHeatFlux) / 10000;
    ASSERT_FALSE(run->Curve.empty());
    for (std::size_t i = 0; i + 1 < run->Curve.size(); ++i) EXPECT_LE(run->Curve[i].FluxWPerCm2, chf);
    EXPECT_GT(run->Curve.back().FluxWPerCm2, chf);
  }
}

// Changing only the distance changes the target's quantities and the CHF, not
// the nozzle's (Water at 30 C, 400 um, 3 bar; 20 mm against 50 mm).
TEST(Correlations, DistanceLeavesTheNozzleQuantitiesAlone) {
  const SprayState near = RunSpray(7, 30, 400, 3, 20);
  const SprayState far = RunSpray(7, 30, 400, 3, 50);
  const struct {
    const char* name;
    long double SprayState::*field;
    bool changes;
  } cases[] = {
      {"ExitVelocity", &SprayState::ExitVelocity, false},
      {"VolumeFlow", &SprayState::VolumeFlow, false},
      {"MassFlow", &SprayState::MassFlow, false},
      {"LiquidWeber", &SprayState::LiquidWeber, false},
      {"ExitWeber", &SprayState::ExitWeber, false},
      {"ExitReynolds", &SprayState::ExitReynolds, false},
      {"SauterDiameter", &SprayState::SauterDiameter, false},
      {"TargetDiameter", &SprayState::TargetDiameter, true},
      {"TargetArea", &SprayState::TargetArea, true},
      {"VolumeFlux", &SprayState::VolumeFlux, true},
      {"MassFlux", &SprayState::MassFlux, true},
      {"FluxWeber", &SprayState::FluxWeber, true},
      {"CriticalHeatFlux", &SprayState::CriticalHeatFlux, true},
  };
  for (const auto& c : cases) EXPECT_EQ(near.*c.field != far.*c.field, c.changes) << c.name;
}

TEST(Correlations, ShorterRunClearsTheSlotsOfALongerOne) {
  const ReferenceRun& longer = AmmoniaRun;
  SprayState s = RunSpray(longer.Fluid, longer.Temperature, longer.Diameter, longer.PressureDrop, longer.Distance);
  ASSERT_EQ(CurvePoints(s), static_cast<int>(longer.Curve.size()));
  QuietWindow window;
  ApplyInputs(s, StartInputFields(), window);  // back to the default Water run
  EXPECT_EQ(CurvePoints(s), static_cast<int>(DefaultWaterRun.Curve.size()));
  for (std::size_t i = DefaultWaterRun.Curve.size(); i < static_cast<std::size_t>(CurveSlots); ++i)
    EXPECT_EQ(s.CurveNucleateFlux[i] + s.CurveChf[i], 0) << "slot " << i;
}

TEST(Correlations, CurveStopsAtOnePointOrAtTheLastSlot) {
  SprayState s = RunSpray(7, 30);
  s.CriticalHeatFlux = 1;  // the first point already exceeds it
  ComputeBoilingCurve(s);
  EXPECT_EQ(CurvePoints(s), 1);

  s.CriticalHeatFlux = 1e30L;  // never passed: the loop ends after slot 15
  ComputeBoilingCurve(s);
  EXPECT_EQ(CurvePoints(s), CurveSlots);
  EXPECT_EQ(s.CurveSuperheat[CurveSlots - 1], 16384);
  EXPECT_EQ(s.WallSuperheat, 32768);
}

// The curve rule on its own, with a flux equal to the superheat: points at
// 1, 2, 4, ... C up to and including the first flux above the CHF, at most
// 15 of them.
TEST(Correlations, CurveRuleDoublesUntilTheFluxPassesTheChf) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double chf;
    std::vector<double> superheats;
  } cases[] = {
      {0.5, {1}},
      {1, {1, 2}},  // a flux equal to the CHF does not pass it
      {10, {1, 2, 4, 8, 16}},
      {16, {1, 2, 4, 8, 16, 32}},
      {inf, {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384}},
  };
  for (const auto& c : cases) {
    std::vector<double> seen;
    double superheat = 0;
    const int points = SprayFormulas::BoilingCurve(superheat, c.chf, [&](int slot, double t) {
      EXPECT_EQ(slot, static_cast<int>(seen.size()));
      seen.push_back(t);
      return t;
    });
    EXPECT_EQ(points, static_cast<int>(c.superheats.size())) << c.chf;
    EXPECT_EQ(seen, c.superheats) << c.chf;
    EXPECT_EQ(superheat, 2 * c.superheats.back()) << c.chf;  // the next point's
  }
  std::vector<double> every;
  SprayFormulas::ForEachCurveSuperheat<double>([&](int, double t) { every.push_back(t); });
  EXPECT_EQ(every, cases[4].superheats);
}

}  // namespace
