// The kernel's cells are kept once made: asked again in any order, after as
// many other cells as fill every place kept, each is still the cell of its
// own fluid and temperature.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/FluidPropertyTables.h"
#include "model/SaturatedCell.h"
#include "model/SprayKernel.h"

TEST(KernelCell, AskedAgainInAnyOrderEachIsItsOwnCell) {
  // Every built-in fluid from below the tables to above them: more cells
  // than the kept places, so that they displace each other.
  std::vector<std::pair<int32_t, int32_t>> cells;
  for (int32_t fluid = 1; fluid <= BuiltInFluidCount; ++fluid)
    for (int32_t t = -45; t <= 140; ++t) cells.emplace_back(fluid, t);
  ASSERT_GT(cells.size(), 1024u);
  const auto check = [](int32_t fluid, int32_t t) {
    const KernelCell cell = MakeKernelCell(fluid, t);
    const SaturatedCell own = SaturatedCellAt(fluid, t);
    ASSERT_EQ(cell.FluidIndex, fluid);
    ASSERT_EQ(cell.TemperatureCelsius, t);
    ASSERT_EQ(cell.Status, own.Status) << fluid << " at " << t;
    if (own.Status != StatusOkay) return;
    EXPECT_EQ(cell.LiquidDensity, static_cast<double>(own.Properties.LiquidDensity)) << fluid << " at " << t;
    EXPECT_EQ(cell.VaporDensity, static_cast<double>(own.Properties.VaporDensity)) << fluid << " at " << t;
    EXPECT_EQ(cell.SurfaceTension, static_cast<double>(own.Properties.SurfaceTension)) << fluid << " at " << t;
    EXPECT_EQ(cell.LatentHeat, static_cast<double>(own.Properties.LatentHeat)) << fluid << " at " << t;
  };
  for (const auto& [fluid, t] : cells) check(fluid, t);
  for (auto c = cells.rbegin(); c != cells.rend(); ++c) check(c->first, c->second);
  for (size_t k = 0; k < cells.size(); k += 7) check(cells[k].first, cells[k].second);
}
