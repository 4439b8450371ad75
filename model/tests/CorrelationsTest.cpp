#include <gtest/gtest.h>

#include <quadmath.h>

#include <cmath>

#include "data/FluidPropertyTables.h"
#include "model/Correlations.h"
#include "model/SprayRun.h"
#include "model/testing/ModelTestSupport.h"

namespace {

using Quad = __float128;

// A decimal constant rounded once, to quadruple precision.
Quad Dec(const char* text) { return strtoflt128(text, nullptr); }

// The closed forms of the correlations, evaluated independently in 113-bit
// quadruple precision with library powers.
struct Expected {
  Quad u, a0, q, mdot, at, qf, g, weL, weV, re, ratio, d32, weD32, fluxWe, group, chfScale, chf,
      boilingScale, reference;
  Quad FluxAt(Quad superheat, Quad cpl, Quad hfg) const {
    return boilingScale * Dec("93.8") * powq(weD32, Dec("0.43")) * powq(cpl * superheat / hfg, Dec("0.98"));
  }
};

Expected Closed(const SprayState& s) {
  const Quad pi = Dec("3.1415927"), rl = s.LiquidDensity, rv = s.VaporDensity, mu = s.LiquidViscosity,
             sigma = s.SurfaceTension, hfg = s.LatentHeat, cpl = s.LiquidSpecificHeat,
             d0 = s.NozzleDiameter, dp = s.PressureDrop, h = s.TargetDistance, cd = s.DischargeCoefficient;
  Expected e;
  e.u = sqrtq(2 * dp / rl);
  e.a0 = pi * d0 * d0 / 4;
  e.q = cd * e.a0 * e.u;
  e.mdot = rl * e.q;
  e.at = pi * h * h / 4;
  e.qf = e.q / e.at;
  e.g = e.mdot / e.at;
  e.weL = rl * e.u * e.u * d0 / sigma;
  e.weV = rv * e.u * e.u * d0 / sigma;
  e.re = rl * e.u * d0 / mu;
  e.ratio = Dec("3.67") * powq(sqrtq(e.weV) * e.re, Dec("-0.259"));
  e.d32 = e.ratio * d0;
  e.weD32 = rl * e.u * e.u * e.d32 / sigma;
  e.fluxWe = rl * e.qf * e.qf * e.d32 / sigma;
  e.group = Dec("2.3") * powq(rl / rv, Dec("0.3")) * powq(e.fluxWe, Dec("-0.35"));
  e.chfScale = rv * hfg * 1000 * e.qf;
  e.chf = e.chfScale * e.group;
  e.boilingScale = mu * hfg * 1000 / h;
  e.reference = e.FluxAt(10, cpl, hfg);
  return e;
}

// Relative agreement that 80-bit arithmetic through a few exp/ln steps keeps.
::testing::AssertionResult Near(const char* name, long double actual, Quad expected) {
  const Quad rel = fabsq((Quad(actual) - expected) / expected);
  if (rel <= Dec("1e-15")) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << name << ": " << static_cast<double>(actual) << " vs "
                                       << static_cast<double>(expected)
                                       << ", relative error " << static_cast<double>(rel);
}

TEST(Correlations, AgreeWithIndependentQuadPrecisionEvaluation) {
  const struct {
    int32_t fluid, temperature, diameter, pressureDrop, distance;
  } cases[] = {
      {7, 30, 400, 3, 30}, {1, 30, 400, 3, 30},   {9, 30, 2000, 1, 50}, {6, 30, 200, 15, 20},
      {8, 30, 2000, 15, 50}, {5, 30, 200, 1, 20}, {7, 130, 1000, 7, 35},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "fluid " << c.fluid << " at " << c.temperature << " C, "
                                    << c.diameter << " um, " << c.pressureDrop << " bar, "
                                    << c.distance << " mm");
    const SprayState s = RunSpray(c.fluid, c.temperature, c.diameter, c.pressureDrop, c.distance);
    const Expected e = Closed(s);
    EXPECT_TRUE(Near("ExitVelocity", s.ExitVelocity, e.u));
    EXPECT_TRUE(Near("NozzleArea", s.NozzleArea, e.a0));
    EXPECT_TRUE(Near("VolumeFlow", s.VolumeFlow, e.q));
    EXPECT_TRUE(Near("MassFlow", s.MassFlow, e.mdot));
    EXPECT_TRUE(Near("TargetDiameter", s.TargetDiameter, Quad(s.TargetDistance)));
    EXPECT_TRUE(Near("TargetArea", s.TargetArea, e.at));
    EXPECT_TRUE(Near("VolumeFlux", s.VolumeFlux, e.qf));
    EXPECT_TRUE(Near("MassFlux", s.MassFlux, e.g));
    EXPECT_TRUE(Near("LiquidWeber", s.LiquidWeber, e.weL));
    EXPECT_TRUE(Near("ExitWeber", s.ExitWeber, e.weV));
    EXPECT_TRUE(Near("ExitReynolds", s.ExitReynolds, e.re));
    EXPECT_TRUE(Near("DiameterRatio", s.DiameterRatio, e.ratio));
    EXPECT_TRUE(Near("SauterDiameter", s.SauterDiameter, e.d32));
    EXPECT_TRUE(Near("WeberD32", s.WeberD32, e.weD32));
    EXPECT_TRUE(Near("FluxWeber", s.FluxWeber, e.fluxWe));
    EXPECT_TRUE(Near("ChfGroup", s.ChfGroup, e.group));
    EXPECT_TRUE(Near("ChfScale", s.ChfScale, e.chfScale));
    EXPECT_TRUE(Near("CriticalHeatFlux", s.CriticalHeatFlux, e.chf));
    EXPECT_TRUE(Near("BoilingScale", s.BoilingScale, e.boilingScale));
    EXPECT_TRUE(Near("ReferenceFlux", s.ReferenceFlux, e.reference));
    const int n = CurvePoints(s);
    ASSERT_GE(n, 1);
    for (int i = 0; i < n; ++i) {
      const Quad superheat = Quad(1) * (1 << i);
      EXPECT_EQ(s.CurveSuperheat[i], (long double)(1 << i));
      const Quad flux = e.FluxAt(superheat, s.LiquidSpecificHeat, s.LatentHeat);
      EXPECT_TRUE(Near("CurveNucleateFlux", s.CurveNucleateFlux[i], flux / 10000));
      EXPECT_TRUE(Near("CurveChf", s.CurveChf[i], e.chf / 10000));
      // Every point but the last lies at or below the CHF; the last above it.
      if (i < n - 1) {
        EXPECT_LE(flux, e.chf);
      }
    }
    EXPECT_GT(e.FluxAt(Quad(1) * (1 << (n - 1)), s.LiquidSpecificHeat, s.LatentHeat), e.chf);
    EXPECT_EQ(s.GoalX[0], 20);
    EXPECT_EQ(s.GoalY[0], 200);
  }
}

TEST(Correlations, DefaultWaterSpray) {
  const SprayState s = RunSpray(7, 30, 400, 3, 30);
  EXPECT_NEAR(s.ExitVelocity, 24.5, 0.05);
  EXPECT_EQ(s.TargetDiameter, 0.03L);
  EXPECT_NEAR(s.DiameterRatio, 0.43, 0.005);
  EXPECT_NEAR(s.SauterDiameter * 1e6, 172, 0.5);
  EXPECT_NEAR(s.ExitWeber, 0.103, 0.0005);
  EXPECT_NEAR(s.CriticalHeatFlux / 1e4, 47.5, 0.05);
  EXPECT_EQ(CurvePoints(s), 2);
  EXPECT_NEAR(s.CurveNucleateFlux[0], 27.0, 0.05);
  EXPECT_NEAR(s.CurveNucleateFlux[1], 53.3, 0.05);
  EXPECT_NEAR(s.ReferenceFlux / 1e4, 258, 0.5);
  for (int i = 2; i < CurveSlots; ++i) {
    EXPECT_EQ(s.CurveSuperheat[i], 0);
    EXPECT_EQ(s.CurveNucleateFlux[i], 0);
    EXPECT_EQ(s.CurveChf[i], 0);
  }
  for (int i = 1; i < CurveSlots; ++i) EXPECT_EQ(s.GoalX[i] + s.GoalY[i], 0);
}

TEST(Correlations, CurveLengthsAtTheRowsGiven) {
  const SprayState fc87 = RunSpray(1, 30, 400, 3, 30);
  EXPECT_EQ(CurvePoints(fc87), 6);
  EXPECT_EQ(fc87.CurveSuperheat[5], 32);
  EXPECT_NEAR(fc87.CurveNucleateFlux[5], 91.9, 0.05);
  EXPECT_NEAR(fc87.CriticalHeatFlux / 1e4, 82.6, 0.05);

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
  NullWindow window;
  ApplyInputs(s, StartInputFields(), window);  // back to the default Water run
  EXPECT_EQ(CurvePoints(s), 2);
  for (int i = 2; i < CurveSlots; ++i) EXPECT_EQ(s.CurveNucleateFlux[i] + s.CurveChf[i], 0);
}

TEST(Correlations, CurveStopsAtOnePointOrAtTheLastSlot) {
  SprayState s = RunSpray(7, 30, 400, 3, 30);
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
