// Every accepted (fluid, temperature) cell of the tables runs through the
// whole model at the start values and at the eight corners of the field
// ranges: no floating-point fault, and the boiling curve reaches the CHF
// within the 15 slots of the curve arrays.
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <iostream>
#include <string>

#include "data/ConditionStatus.h"
#include "data/KnownFluids.h"
#include "model/SprayState.h"
#include "model/testing/ModelTestSupport.h"

namespace {

struct Geometry {
  int32_t diameterMicrons, pressureDropBar, distanceMillimetres;
};

// The start values, then every corner of 200..2000 um, 1..15 bar, 20..50 mm.
constexpr Geometry Geometries[] = {
    {400, 3, 30},    {200, 1, 20},  {200, 1, 50},  {200, 15, 20},  {200, 15, 50},
    {2000, 1, 20},   {2000, 1, 50}, {2000, 15, 20}, {2000, 15, 50},
};

TEST(AllCellsRun, EveryAcceptedCellRunsAndReachesTheChfWithinTheCurveSlots) {
  int longest = 0;
  std::string longestRun;
  int runs = 0;
  for (int32_t fluid = 1; fluid <= BuiltInFluidCount; ++fluid) {
    for (int32_t row = 1; row <= TempRowCount; ++row) {
      if (LookupStatus(fluid, row) != StatusOkay) continue;
      for (const Geometry& g : Geometries) {
        const std::string where = std::string(FluidShortNames[fluid - 1]) + " row " + std::to_string(row) +
                                  ", " + std::to_string(g.diameterMicrons) + " um, " +
                                  std::to_string(g.pressureDropBar) + " bar, " +
                                  std::to_string(g.distanceMillimetres) + " mm";
        SCOPED_TRACE(where);
        SprayState state;
        try {
          state = RunSpray(fluid, -40 + 10 * (row - 1), g.diameterMicrons, g.pressureDropBar,
                           g.distanceMillimetres);
        } catch (const std::exception& fault) {
          ADD_FAILURE() << "the run faulted: " << fault.what();
          continue;
        }
        ++runs;
        ASSERT_EQ(state.TempIndex, row);
        const int points = CurvePoints(state);
        ASSERT_GE(points, 1);
        // The last stored point is the first above the CHF: the curve was not
        // cut off by the end of the arrays, and it stops at the first point
        // that passes the CHF.
        EXPECT_GT(state.CurveNucleateFlux[points - 1] * 10000, state.CriticalHeatFlux);
        if (points >= 2) {
          EXPECT_LE(state.CurveNucleateFlux[points - 2] * 10000, state.CriticalHeatFlux);
        }
        if (points > longest) {
          longest = points;
          longestRun = where;
        }
      }
    }
  }
  EXPECT_EQ(runs, 139 * 9);
  std::cout << "[          ] longest boiling curve: " << longest << " points (" << longestRun << ")\n";
  RecordProperty("LongestCurvePoints", longest);
}

}  // namespace
