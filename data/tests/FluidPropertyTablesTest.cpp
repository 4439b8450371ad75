/*
 * Checks the built-in fluid tables at single cells, at the edges of the refused ranges and across
 * the whole grid. Fluids and rows are both counted from 1, and a row stands for a temperature from
 * -40 C in steps of 10 C, so row 8 is 30 C. The status of a cell says whether its properties may
 * be used; the property lookup itself also answers for refused cells, with whatever the table
 * holds there. The tests share no changing state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>

#include "data/ConditionStatus.h"
#include "data/KnownFluids.h"

namespace {

// The eleven properties of a cell, as members (not as an array laid over
// the struct, which would read past the member it starts from).
constexpr long double SaturatedProperties::*AllProperties[] = {
    &SaturatedProperties::LiquidDensity,      &SaturatedProperties::VaporDensity,
    &SaturatedProperties::LiquidSpecificHeat, &SaturatedProperties::VaporSpecificHeat,
    &SaturatedProperties::LiquidViscosity,    &SaturatedProperties::VaporViscosity,
    &SaturatedProperties::LiquidConductivity, &SaturatedProperties::VaporConductivity,
    &SaturatedProperties::SurfaceTension,     &SaturatedProperties::SaturationPressure,
    &SaturatedProperties::LatentHeat};
// Works because the members are all long double: a twelfth one would make the struct larger than
// eleven list entries and stop the build until it is listed here.
static_assert(std::size(AllProperties) * sizeof(long double) == sizeof(SaturatedProperties),
              "every member of SaturatedProperties is listed");

struct StatusCase {
  int32_t fluid, row;
  std::string_view expected;  // the status's word
};

// Row = (C + 40) / 10 + 1, so Water's 0 C is row 5 and R134a's 70 C is row 12. Cases on both sides
// of a limit catch a range that is one row too long or too short.
TEST(FluidTables, StatusAtTheEdgesOfTheRefusedRanges) {
  const StatusCase cases[] = {
      {7, 5, "Freeze"}, {7, 6, "Okay"},   {7, 1, "Freeze"},                   // Water freezes up to 0 C
      {8, 1, "Freeze"}, {8, 2, "Okay"},   {8, 18, "Okay"},                    // R113 freezes at -40 C
      {6, 11, "Okay"},  {6, 12, "Plimit"}, {6, 18, "Plimit"},                 // R134a from 70 C
      {9, 10, "Okay"},  {9, 11, "Plimit"}, {9, 18, "Plimit"},                 // NH3 from 60 C
      {1, 16, "Okay"},  {1, 17, "Plimit"}, {1, 18, "Plimit"}, {1, 1, "Okay"}, // FC-87 from 120 C
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConditionStatusWord(LookupStatus(c.fluid, c.row)), c.expected) << c.fluid << "/" << c.row;
  // These four fluids have no refused row, so all 18 rows are checked.
  for (int32_t fluid : {2, 3, 4, 5})
    for (int32_t row = 1; row <= TempRowCount; ++row)
      EXPECT_EQ(ConditionStatusWord(LookupStatus(fluid, row)), "Okay") << fluid << "/" << row;
}

// 162 cells: 17 refused by the pressure limit for FC-87 (2), R134a (7) and NH3
// (8), 6 frozen for Water (5) and R113 (1), which leaves 162 - 23 = 139.
TEST(FluidTables, HoldsOnlyTheThreeStatusesWith139Accepted) {
  int okay = 0;
  for (const auto& fluid : ConditionStatusTable)
    for (const ConditionStatus status : fluid) {
      const std::string_view word = ConditionStatusWord(status);
      EXPECT_TRUE(word == "Okay" || word == "Plimit" || word == "Freeze") << word;
      okay += word == "Okay";
    }
  EXPECT_EQ(okay, 139);
}

TEST(FluidTables, EveryAcceptedCellHasElevenPositiveFiniteValues) {
  for (int32_t fluid = 1; fluid <= BuiltInFluidCount; ++fluid)
    for (int32_t row = 1; row <= TempRowCount; ++row) {
      // Refused cells may hold zeros, as R134a's rows 17 and 18 do, and would fail the test for
      // positive values.
      if (LookupStatus(fluid, row) != StatusOkay) continue;
      const SaturatedProperties p = SelectProperties(fluid, row);
      for (std::size_t k = 0; k < std::size(AllProperties); ++k)
        EXPECT_TRUE(std::isfinite(p.*AllProperties[k]) && p.*AllProperties[k] > 0)
            << "fluid " << fluid << " row " << row << " property " << k;
    }
}

TEST(FluidTables, SelectPropertiesGivesTheStoredValuesInDeclaredOrder) {
  // Water at 30 C, every property, exactly as the nearest 80-bit values.
  const SaturatedProperties w = SelectProperties(7, 8);
  // The L suffix matters: without it the literal is rounded to double first and, where long double
  // is wider, no longer equals the stored value.
  EXPECT_EQ(w.LiquidDensity, 995.72L);
  EXPECT_EQ(w.VaporDensity, 0.03036L);
  EXPECT_EQ(w.LiquidSpecificHeat, 4.173L);
  EXPECT_EQ(w.VaporSpecificHeat, 1.8691L);
  EXPECT_EQ(w.LiquidViscosity, 7.9768e-4L);
  EXPECT_EQ(w.VaporViscosity, 1.001e-5L);
  EXPECT_EQ(w.LiquidConductivity, 0.615L);
  EXPECT_EQ(w.VaporConductivity, 0.0189L);
  EXPECT_EQ(w.SurfaceTension, 0.0712L);
  EXPECT_EQ(w.SaturationPressure, 0.04241L);
  EXPECT_EQ(w.LatentHeat, 2430.24L);
}

TEST(FluidTables, PlaceholdersOfRefusedCells) {
  // Row 16 is 110 C. Its placeholders are small but not zero, so a refused cell can't be
  // recognised by comparing with zero; only the status tells.
  const SaturatedProperties r110 = SelectProperties(6, 16);
  EXPECT_EQ(r110.LiquidDensity, 0.01L);
  EXPECT_EQ(r110.SaturationPressure, 0.01L);
  EXPECT_EQ(r110.LatentHeat, 0.001L);
  for (int32_t row : {17, 18}) {
    const SaturatedProperties r = SelectProperties(6, row);
    for (std::size_t k = 0; k < std::size(AllProperties); ++k)
      EXPECT_EQ(r.*AllProperties[k], 0.0L) << row << "/" << k;
  }
  // Water's frozen rows lack only some values: surface tension is zero while the liquid density is
  // still filled in.
  for (int32_t row = 1; row <= 5; ++row) {
    EXPECT_EQ(SelectProperties(7, row).SurfaceTension, 0.0L);
    EXPECT_GT(SelectProperties(7, row).LiquidDensity, 0.0L);
  }
}

TEST(FluidTables, NamesExactlyAsListed) {
  const char* display[] = {"FC-87 (MW=288)", "FC-72 (MW-338)", "FC-84 (MW=388)",
                           "FC-77 (MW=438)", "OS-10 (MW=138)", "R134a (MW=102)",
                           "Water (MW=18)",  "R113 (MW=176)",  "NH3  (MW=17)"};
  // Short names are padded with blanks to five characters, which the size check below relies on.
  const char* shortNames[] = {"FC-87", "FC-72", "FC-84", "FC-77", "OS-10",
                              "R134a", "Water", "R113 ", "NH3  "};
  // The display name array counts from 0 but FluidShortName from 1: i = 6 is Water in the array
  // and fluid 7 in the call.
  for (int32_t i = 0; i < BuiltInFluidCount; ++i) {
    EXPECT_EQ(FluidDisplayNames[i], display[i]);
    EXPECT_EQ(FluidShortName(i + 1), shortNames[i]);
    EXPECT_EQ(FluidShortName(i + 1).size(), 5u);
  }
}

TEST(FluidTables, IndicesOutsideTheTablesAreNeverRead) {
  // The bad indices sit just outside the ranges 1 to 9 and 1 to 18, where an off-by-one check
  // would let them through.
  EXPECT_THROW(LookupStatus(0, 8), std::out_of_range);
  EXPECT_THROW(LookupStatus(10, 8), std::out_of_range);
  EXPECT_THROW(LookupStatus(7, 0), std::out_of_range);
  EXPECT_THROW(SelectProperties(7, 19), std::out_of_range);
  EXPECT_THROW(FluidShortName(-1), std::out_of_range);
  EXPECT_FALSE(IsTableCell(7, -1));
  // The last fluid and last row together: both upper bounds are inclusive.
  EXPECT_TRUE(IsTableCell(9, 18));
}

}  // namespace
