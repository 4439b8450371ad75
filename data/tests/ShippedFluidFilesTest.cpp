// The five fluids shipped as fluid files (data/fluids/): they load, carry
// the names and sources they should, equal the reference's saturated states
// cell by cell within six-digit rounding, and refuse exactly the rows the
// rule refuses: above 20 bar or the critical point (Plimit), below the
// triple point (Freeze). The reference is read here with the test's own
// reader, not the generator's.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "data/ConditionStatus.h"
#include "data/FluidFile.h"
#include "data/testing/ReferenceStates.h"

namespace {

using reference_states::Shipped;
using reference_states::ShippedFluid;

// {(fluid, T in C, property index): cell}.
reference_states::Cells ReadReference() { return reference_states::Read(SPRAY_REFERENCE_PROPERTIES_MORE); }

LoadedFluid LoadShipped(const ShippedFluid& fluid) {
  const FluidFileLoad load = LoadFluidFile(std::string(SPRAY_FLUID_FILES) + "/" + fluid.file);
  EXPECT_TRUE(load.Warnings.empty()) << fluid.file;  // every trend as physics has it
  return load.Fluid;
}

TEST(ShippedFluidFiles, LoadWithTheirNamesAndSources) {
  std::vector<std::string> loaded;
  for (const ShippedFluid& shipped : Shipped) {
    SCOPED_TRACE(shipped.file);
    // Each loads beside the ones before it: no two share a short name.
    const LoadedFluid fluid = LoadFluidFile(std::string(SPRAY_FLUID_FILES) + "/" + shipped.file, loaded).Fluid;
    loaded.push_back(fluid.ShortName);
    EXPECT_EQ(fluid.ShortName, shipped.shortName);
    EXPECT_EQ(fluid.DisplayName, shipped.displayName);
    ASSERT_FALSE(fluid.Sources.empty());
    EXPECT_NE(fluid.Sources[0].find("CoolProp 6.8.0"), std::string::npos) << fluid.Sources[0];
    bool namesEquation = false;
    for (const std::string& source : fluid.Sources)
      namesEquation |=
          source.rfind("Equation of state: ", 0) == 0 && source.find(shipped.equationOfState) != std::string::npos;
    EXPECT_TRUE(namesEquation);
  }
}

TEST(ShippedFluidFiles, EqualTheReferenceCellByCellWithinSixDigitRounding) {
  const auto reference = ReadReference();
  ASSERT_EQ(reference.size(), 5u * TempRowCount * FluidPropertyCount) << SPRAY_REFERENCE_PROPERTIES_MORE;
  int compared = 0, unknown = 0;
  for (const ShippedFluid& shipped : Shipped) {
    const LoadedFluid fluid = LoadShipped(shipped);
    for (int32_t row = 1; row <= TempRowCount; ++row) {
      const int celsius = -40 + 10 * (row - 1);
      const LoadedFluidRow& r = fluid.Row(row);
      if (r.Status != StatusOkay) {
        EXPECT_EQ(r.Known, 0) << shipped.file << " " << celsius;
        continue;
      }
      for (int k = 0; k < FluidPropertyCount; ++k) {
        const reference_states::Cell& cell = reference.at({shipped.reference, celsius, k});
        const auto property = static_cast<FluidProperty>(k);
        if (cell.status != "ok") {
          // Only a property without a model in the reference, and only one the report alone prints.
          EXPECT_EQ(cell.status, "unavailable") << shipped.file << " " << celsius << " " << PropertyNames[k];
          EXPECT_FALSE(IsModelProperty(property)) << PropertyNames[k];
          EXPECT_FALSE(r.IsKnown(property)) << shipped.file << " " << celsius << " " << PropertyNames[k];
          ++unknown;
          continue;
        }
        ASSERT_TRUE(r.IsKnown(property)) << shipped.file << " " << celsius << " " << PropertyNames[k];
        // Half a unit in the sixth significant digit of the reference value.
        const double half = 0.5 * std::pow(10.0, std::floor(std::log10(cell.value)) - 5);
        const double value = static_cast<double>(r.Properties.*PropertyMembers[k]);
        EXPECT_LE(std::fabs(value - cell.value), half * (1 + 1e-9))
            << shipped.file << " " << celsius << " C " << PropertyNames[k] << ": " << value << " against "
            << cell.value;
        ++compared;
      }
    }
  }
  // Accepted rows: R1234yf -40..60 C (11), R1234ze(E) -40..70 C (12),
  // R245fa -40..120 C (17), R1233zd(E) and methanol all 18; R1233zd(E) has
  // no conductivities (2 x 18 unknown).
  EXPECT_EQ(unknown, 2 * 18);
  EXPECT_EQ(compared, (11 + 12 + 17 + 18 + 18) * 11 - unknown);
}

// The rule, applied to the reference with the test's own reader: Freeze below
// the triple point, Plimit at or above the critical point or above 20 bar.
TEST(ShippedFluidFiles, StatusesFollowTheRule) {
  const auto reference = ReadReference();
  const int pressure = static_cast<int>(FluidProperty::SaturationPressure);
  for (const ShippedFluid& shipped : Shipped) {
    const LoadedFluid fluid = LoadShipped(shipped);
    for (int32_t row = 1; row <= TempRowCount; ++row) {
      const int celsius = -40 + 10 * (row - 1);
      const reference_states::Cell& p = reference.at({shipped.reference, celsius, pressure});
      ConditionStatus expected = StatusOkay;
      if (celsius < shipped.triple)
        expected = StatusFreeze;
      else if (celsius >= shipped.critical || p.value > 20.0)
        expected = StatusPressureLimit;
      EXPECT_EQ(fluid.LookupStatus(row), expected) << shipped.file << " " << celsius << " C, " << p.value << " bar";
      EXPECT_EQ(p.status == "above_critical", celsius >= shipped.critical) << shipped.file << " " << celsius;
    }
  }
  // The same, as the rule's outcome read off the reference by hand:
  // R1234yf 20.45 bar at 70 C, R1234ze(E) 20.08 bar at 80 C, R245fa 23.50
  // bar at 130 C; R1233zd(E) stays at 19.08 bar at 130 C.
  const struct {
    int fluid;
    int32_t firstRefused;  // TempIndex, 19 for none
  } firstRefused[] = {{0, 12}, {1, 13}, {2, 18}, {3, 19}, {4, 19}};
  for (const auto& f : firstRefused) {
    const LoadedFluid fluid = LoadShipped(Shipped[f.fluid]);
    for (int32_t row = 1; row <= TempRowCount; ++row)
      EXPECT_EQ(fluid.LookupStatus(row), row < f.firstRefused ? StatusOkay : StatusPressureLimit)
          << Shipped[f.fluid].file << " row " << row;
  }
}

// A check apart from the reference: each fluid's published normal boiling
// point lies between the two rows whose pressures bracket one atmosphere.
TEST(ShippedFluidFiles, PassOneAtmosphereAtThePublishedNormalBoilingPoint) {
  for (const ShippedFluid& shipped : Shipped) {
    const LoadedFluid fluid = LoadShipped(shipped);
    const auto below = static_cast<int32_t>(std::floor((shipped.normalBoilingPoint + 40) / 10)) + 1;
    ASSERT_EQ(fluid.LookupStatus(below), StatusOkay);
    ASSERT_EQ(fluid.LookupStatus(below + 1), StatusOkay);
    EXPECT_LT(fluid.SelectProperties(below).SaturationPressure, 1.01325L) << shipped.file;
    EXPECT_GT(fluid.SelectProperties(below + 1).SaturationPressure, 1.01325L) << shipped.file;
  }
}

}  // namespace
