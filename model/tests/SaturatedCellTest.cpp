// A saturation temperature between two table rows blends the rows: checked
// against hand calculations from the printed rows, the statuses at the
// edges of refused rows, and the edges of the tables.
#include <gtest/gtest.h>

#include <cmath>

#include "data/FluidPropertyTables.h"
#include "data/KnownFluids.h"
#include "model/SaturatedCell.h"

namespace {

constexpr int32_t FC72 = 2, R134a = 6, Water = 7, NH3 = 9;

}  // namespace

TEST(SaturatedCell, BetweenRowsEachPropertyIsBlendedAsItVaries) {
  // Water's 30 and 40 C rows (as the report prints them): liquid density
  // 995.72 and 992.26 kg/m^3, saturation pressure 0.04241 and 0.07375 bar,
  // liquid viscosity 797.68 and 653.24 uPa s, latent heat 2430.24 and
  // 2406.46 kJ/kg, vapour density 0.03036 and 0.05116 kg/m^3. Halfway, the
  // linear ones are the mean and the logarithmic ones the geometric mean.
  const SaturatedCell at35 = SaturatedCellAt(Water, 35);
  ASSERT_EQ(at35.Status, StatusOkay);
  const SaturatedProperties& p = at35.Properties;
  EXPECT_NEAR(static_cast<double>(p.LiquidDensity), 993.99, 1e-9);
  EXPECT_NEAR(static_cast<double>(p.LatentHeat), 2418.35, 1e-9);
  EXPECT_NEAR(static_cast<double>(p.SaturationPressure), std::sqrt(0.04241 * 0.07375), 1e-12);
  EXPECT_NEAR(static_cast<double>(p.LiquidViscosity), std::sqrt(797.68e-6 * 653.24e-6), 1e-15);
  EXPECT_NEAR(static_cast<double>(p.VaporDensity), std::sqrt(0.03036 * 0.05116), 1e-12);
  // 59 C, nine tenths from the 50 C row (0.12336 bar) to the 60 C row
  // (0.19923 bar): 0.18991 bar, where IAPWS-95 gives 0.19041 bar.
  const SaturatedCell at59 = SaturatedCellAt(Water, 59);
  EXPECT_NEAR(static_cast<double>(at59.Properties.SaturationPressure), 0.12336 * std::pow(0.19923 / 0.12336, 0.9),
              1e-12);
  EXPECT_NEAR(static_cast<double>(at59.Properties.SaturationPressure), 0.19041, 0.0006);
}

TEST(SaturatedCell, AtATableTemperatureTheRowItself) {
  for (int32_t row = 1; row <= TempRowCount; ++row) {
    const SaturatedCell cell = SaturatedCellAt(Water, -40 + 10 * (row - 1));
    EXPECT_EQ(cell.Status, LookupStatus(Water, row)) << row;
    EXPECT_EQ(cell.Properties.LiquidDensity, SelectProperties(Water, row).LiquidDensity) << row;
    EXPECT_EQ(cell.Properties.SaturationPressure, SelectProperties(Water, row).SaturationPressure) << row;
  }
}

TEST(SaturatedCell, BetweenRowsTheRefusalOfEitherRow) {
  const struct {
    int32_t fluid;
    long double temperature;
    ConditionStatus status;
  } cases[] = {
      // Water freezes at the 0 C row and is accepted from 10 C.
      {Water, 0, StatusFreeze},   {Water, 1, StatusFreeze},   {Water, 9, StatusFreeze},
      {Water, 10, StatusOkay},    {Water, 11, StatusOkay},    {Water, -1, StatusFreeze},
      // Ammonia's 50 C row is accepted, its 60 C row past the pressure limit.
      {NH3, 50, StatusOkay},      {NH3, 51, StatusPressureLimit}, {NH3, 59, StatusPressureLimit},
      {NH3, 60, StatusPressureLimit},
      {R134a, 60, StatusOkay},
      // The tables end at -40 and 130 C.
      {FC72, -40, StatusOkay},    {FC72, 130, StatusOkay},    {FC72, -40.5L, StatusTemperatureRange},
      {FC72, -45, StatusTemperatureRange}, {FC72, 131, StatusTemperatureRange},
      {FC72, 139, StatusTemperatureRange}, {FC72, NAN, StatusTemperatureRange},
      {FC72, 129.5L, StatusOkay}, {99, 30, StatusTemperatureRange},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SaturatedCellAt(c.fluid, c.temperature).Status, c.status)
        << c.fluid << " at " << static_cast<double>(c.temperature);
}
