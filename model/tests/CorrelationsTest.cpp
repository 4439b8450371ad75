#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "data/FluidPropertyTables.h"
#include "model/Correlations.h"
#include "model/SprayRun.h"
#include "model/testing/ModelTestSupport.h"
#include "model/testing/ReferenceRuns.h"

namespace {

::testing::AssertionResult Meets(const char* what, long double actual, const PublishedValue& published) {
  if (std::fabs(static_cast<double>(actual) - published.Value) <= published.Tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << " " << static_cast<double>(actual) << ", published "
                                       << published.Text;
}

// Every reference run against its published check values.
TEST(Correlations, MeetThePublishedCheckValues) {
  for (const ReferenceRun* run : ReferenceRuns) {
    SCOPED_TRACE(run->Name);
    const SprayState s = RunSpray(run->Fluid, run->Temperature, run->Diameter, run->PressureDrop, run->Distance);
    if (!run->ExitVelocityMPerS.Text.empty()) {
      EXPECT_TRUE(Meets("exit velocity (m/s)", s.ExitVelocity, run->ExitVelocityMPerS));
    }
    if (!run->SauterDiameterMicrons.Text.empty()) {
      EXPECT_TRUE(Meets("Sauter diameter (um)", s.SauterDiameter * 1e6L, run->SauterDiameterMicrons));
    }
    EXPECT_TRUE(Meets("CHF (W/cm^2)", s.CriticalHeatFlux / 1e4L, run->ChfWPerCm2));
    ASSERT_EQ(CurvePoints(s), run->CurvePoints);
    for (const PublishedCurvePoint& point : run->Curve) {
      const auto slot = static_cast<std::size_t>(point.Slot);
      EXPECT_EQ(s.CurveSuperheat[slot], static_cast<long double>(1 << point.Slot));
      EXPECT_TRUE(Meets("curve flux (W/cm^2)", s.CurveNucleateFlux[slot], point.FluxWPerCm2));
    }
    // The curve stops at the first point above the CHF: every point before
    // the last lies at or below it.
    const auto last = static_cast<std::size_t>(run->CurvePoints - 1);
    EXPECT_GT(s.CurveNucleateFlux[last], s.CriticalHeatFlux / 1e4L);
    for (std::size_t i = 0; i < last; ++i) EXPECT_LE(s.CurveNucleateFlux[i], s.CriticalHeatFlux / 1e4L);
    // Beyond the curve the slots are empty; the goal is one point.
    for (std::size_t i = last + 1; i < static_cast<std::size_t>(CurveSlots); ++i)
      EXPECT_EQ(s.CurveSuperheat[i] + s.CurveNucleateFlux[i] + s.CurveChf[i], 0);
    EXPECT_EQ(s.GoalX[0], 20);
    EXPECT_EQ(s.GoalY[0], 200);
    for (std::size_t i = 1; i < static_cast<std::size_t>(CurveSlots); ++i) EXPECT_EQ(s.GoalX[i] + s.GoalY[i], 0);
  }
}

// The default run by hand, from the Water row at 30 C (liquid density
// 995.72 kg/m^3, vapour density 0.03036 kg/m^3, liquid viscosity
// 7.9768e-4 Pa s, surface tension 0.0712 N/m), a 3 bar (3e5 Pa) drop and a
// 400 um (4e-4 m) nozzle:
//   exit velocity  u   = sqrt(2 dp / rho_l) = sqrt(6e5 / 995.72) = sqrt(602.579) = 24.5475 m/s
//   vapour Weber   We  = rho_v u^2 d0 / sigma = 0.03036 * 602.579 * 4e-4 / 0.0712 = 0.102777
//   Reynolds       Re  = rho_l u d0 / mu = 995.72 * 24.5475 * 4e-4 / 7.9768e-4 = 12256.76
//   Sauter diameter d32 = 3.67 d0 (We^0.5 Re)^-0.259 = 3.67 * 400 um * 3929.37^-0.259 = 172.106 um
// The distance plays no part in these four.
TEST(Correlations, DefaultRunByHand) {
  const SprayState s = RunSpray(DefaultWaterRun.Fluid, DefaultWaterRun.Temperature, DefaultWaterRun.Diameter,
                                DefaultWaterRun.PressureDrop, DefaultWaterRun.Distance);
  EXPECT_NEAR(s.ExitVelocity, 24.5475, 0.0001);
  EXPECT_NEAR(s.ExitWeber, 0.102777, 0.000001);
  EXPECT_NEAR(s.ExitReynolds, 12256.76, 0.01);
  EXPECT_NEAR(s.SauterDiameter * 1e6, 172.106, 0.001);
  EXPECT_EQ(s.TargetDiameter, 0.03L);
}

TEST(Correlations, AmmoniaCurveFillsElevenSlots) {
  const SprayState nh3 = RunSpray(9, 30, 2000, 1, 50);
  EXPECT_EQ(CurvePoints(nh3), 11);
  EXPECT_EQ(nh3.CurveSuperheat[10], 1024);
}

TEST(Correlations, DistanceLeavesTheNozzleQuantitiesAlone) {
  const SprayState near = RunSpray(7, 30, 400, 3, 20);
  const SprayState far = RunSpray(7, 30, 400, 3, 50);
  EXPECT_EQ(near.ExitVelocity, far.ExitVelocity);
  EXPECT_EQ(near.VolumeFlow, far.VolumeFlow);
  EXPECT_EQ(near.MassFlow, far.MassFlow);
  EXPECT_EQ(near.LiquidWeber, far.LiquidWeber);
  EXPECT_EQ(near.ExitWeber, far.ExitWeber);
  EXPECT_EQ(near.ExitReynolds, far.ExitReynolds);
  EXPECT_EQ(near.SauterDiameter, far.SauterDiameter);
  EXPECT_NE(near.TargetArea, far.TargetArea);
  EXPECT_NE(near.VolumeFlux, far.VolumeFlux);
  EXPECT_NE(near.MassFlux, far.MassFlux);
  EXPECT_NE(near.FluxWeber, far.FluxWeber);
  EXPECT_NE(near.CriticalHeatFlux, far.CriticalHeatFlux);
}

TEST(Correlations, ShorterRunClearsTheSlotsOfALongerOne) {
  SprayState s = RunSpray(9, 30, 2000, 1, 50);
  QuietWindow window;
  ApplyInputs(s, StartInputFields(), window);  // back to the default Water run
  EXPECT_EQ(CurvePoints(s), 2);
  for (int i = 2; i < CurveSlots; ++i) EXPECT_EQ(s.CurveNucleateFlux[i] + s.CurveChf[i], 0);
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

}  // namespace
