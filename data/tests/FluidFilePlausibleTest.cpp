// The plausible range of each property: every real fluid the program knows
// lies inside it, and values that would carry the model past what a double
// holds are refused where they stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/FluidFile.h"
#include "data/FluidPropertyTables.h"
#include "data/ShippedFluids.h"

namespace {

namespace T = FluidPropertyTables;
const PropertyTable* const Tables[FluidPropertyCount] = {
    &T::LiquidDensity,   &T::VaporDensity,       &T::LiquidSpecificHeat, &T::VaporSpecificHeat,
    &T::LiquidViscosity, &T::VaporViscosity,     &T::LiquidConductivity, &T::VaporConductivity,
    &T::SurfaceTension,  &T::SaturationPressure, &T::LatentHeat};

bool Inside(FluidProperty property, long double value) {
  const PlausibleRange& range = PlausibleRanges[static_cast<int>(property)];
  return value >= range.Minimum && value <= range.Maximum;
}

// Every accepted row of the nine built-in fluids, and the values that the
// rows below the freezing point still hold (Water's vapour density at -40 C
// is 0.00027 kg/m3).
TEST(PlausibleRanges, HoldEveryBuiltInRow) {
  for (int fluid = 0; fluid < BuiltInFluidCount; ++fluid)
    for (int row = 0; row < TempRowCount; ++row) {
      const ConditionStatus status = ConditionStatusTable[fluid][row];
      if (status != StatusOkay && status != StatusFreeze) continue;
      for (int k = 0; k < FluidPropertyCount; ++k) {
        const long double value = (*Tables[k])[fluid][row];
        if (status == StatusFreeze && value == 0) continue;  // a refused cell without a value
        EXPECT_TRUE(Inside(static_cast<FluidProperty>(k), value))
            << FluidShortNames[fluid] << " at " << -40 + 10 * row << " C: " << PropertyNames[k] << " "
            << static_cast<double>(value);
      }
    }
}

// The independent figure the ranges were drawn around: water's vapour at
// -40 C (ideal gas at its vapour pressure over ice, 12.84 Pa) is about
// 0.00011 kg/m3, the supercooled liquid's 0.00027; both lie inside.
TEST(PlausibleRanges, HoldThinVapoursAndHeavyLiquids) {
  EXPECT_NEAR(static_cast<double>(T::VaporDensity[6][0]), 0.00027, 0.000005) << "the built-in Water row at -40 C";
  EXPECT_TRUE(Inside(FluidProperty::VaporDensity, 0.00011L));
  EXPECT_TRUE(Inside(FluidProperty::VaporDensity, 0.00027L));
  EXPECT_TRUE(Inside(FluidProperty::LiquidDensity, 13595.0L));      // mercury at 0 C
  EXPECT_TRUE(Inside(FluidProperty::LiquidSpecificHeat, 0.1395L));  // mercury at 25 C
  EXPECT_TRUE(Inside(FluidProperty::LiquidConductivity, 8.3L));     // mercury at 25 C
  EXPECT_TRUE(Inside(FluidProperty::SurfaceTension, 0.4855L));      // mercury at 25 C
  EXPECT_TRUE(Inside(FluidProperty::LiquidViscosity, 1.412L));      // glycerol at 20 C
}

TEST(PlausibleRanges, HoldEveryShippedFluid) {
  for (const ShippedFluidText& shipped : ShippedFluidTexts()) {
    SCOPED_TRACE(std::string(shipped.FileName));
    EXPECT_NO_THROW(ParseFluidFile(shipped.Text, shipped.FileName));
  }
}

std::string Fixture(const char* name) {
  std::ifstream in(std::filesystem::path(SPRAY_TEST_FIXTURES) / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The Water fixture with the value `old` on the 20 C row replaced by `value`.
std::string WithValueAt20(const std::string& old, const std::string& value, int& line, int& column) {
  std::string text = Fixture("H2O.csv");
  const std::size_t row = text.find("\n20,");
  const std::size_t at = text.find("," + old + ",", row) + 1;
  text.replace(at, old.size(), value);
  line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
  column = static_cast<int>(at - row);
  return text;
}

// The three damaged files that once loaded and gave "Okay" rows holding
// infinities or exact zeros, and the edges of one range.
TEST(PlausibleRanges, RefuseAbsurdValuesWithLineAndColumn) {
  const std::string water20 = Fixture("H2O.csv").substr(Fixture("H2O.csv").find("\n20,") + 1);
  const std::string row = water20.substr(0, water20.find('\n'));
  std::vector<std::string> fields;
  std::istringstream split(row);
  for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
  ASSERT_EQ(fields.size(), 12u) << row;
  const struct {
    FluidProperty property;
    const char* value;
    const char* problem;  // empty: accepted
  } cases[] = {
      {FluidProperty::VaporDensity, "1e308",
       "VaporDensity 1e308 kg/m3 is above the plausible range 1e-12 to 2000 kg/m3 of a saturated vapour between -40 "
       "and 130 C"},
      {FluidProperty::LiquidSpecificHeat, "1.79e308",
       "LiquidSpecificHeat 1.79e308 kJ/(kg K) is above the plausible range 0.05 to 1000 kJ/(kg K) of a saturated "
       "liquid between -40 and 130 C"},
      {FluidProperty::LiquidViscosity, "1e-307",
       "LiquidViscosity 1e-307 kg/(m s) is below the plausible range 1e-6 to 1e5 kg/(m s) of a saturated liquid "
       "between -40 and 130 C"},
      {FluidProperty::LiquidViscosity, "1e-6", ""},
      {FluidProperty::LiquidViscosity, "1e5", ""},
      {FluidProperty::LiquidViscosity, "1.0001e5",
       "LiquidViscosity 1.0001e5 kg/(m s) is above the plausible range 1e-6 to 1e5 kg/(m s) of a saturated liquid "
       "between -40 and 130 C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    int line = 0, column = 0;
    const std::string text =
        WithValueAt20(fields[static_cast<std::size_t>(c.property) + 1], c.value, line, column);
    try {
      ParseFluidFile(text, "damaged.csv");
      EXPECT_STREQ(c.problem, "") << "accepted";
    } catch (const FluidFileError& error) {
      EXPECT_EQ(error.Problem(), c.problem);
      EXPECT_EQ(error.Line(), line);
      EXPECT_EQ(error.Column(), column);
    }
  }
}

}  // namespace
