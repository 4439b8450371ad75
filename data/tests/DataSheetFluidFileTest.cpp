// Fluid files written from a data sheet: values in any common unit, brought
// to the table's units by the factors of NIST SP 811; rows at any
// temperatures in C or K, brought onto the table rows by blending between
// the data rows around each one. The expected figures are worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/ConditionStatus.h"
#include "data/FluidFile.h"

namespace {

const std::string Columns =
    "Temperature,LiquidDensity,VaporDensity,LiquidSpecificHeat,VaporSpecificHeat,LiquidViscosity,VaporViscosity,"
    "LiquidConductivity,VaporConductivity,SurfaceTension,SaturationPressure,LatentHeat\n";
const std::vector<std::string> TableUnits = {"C",        "kg/m3",    "kg/m3",   "kJ/(kg K)", "kJ/(kg K)", "kg/(m s)",
                                             "kg/(m s)", "W/(m K)",  "W/(m K)", "N/m",       "bar",       "kJ/kg"};
// Water at 30 C in the table's units (the built-in table's row).
const std::vector<std::string> Water30 = {"30",       "995.72", "0.03036", "4.173",   "1.8691",  "7.9768e-4",
                                          "1.001e-5", "0.615",  "0.0189",  "0.0712",  "0.04241", "2430.24"};

std::string Sheet(const std::vector<std::string>& units, const std::vector<std::vector<std::string>>& rows) {
  std::string text = "name,Sheet fluid\nshort name,SHEET\nsource,a maker's data sheet\n" + Columns;
  for (size_t k = 0; k < units.size(); ++k) text += (k ? "," : "") + units[k];
  text += "\n";
  for (const auto& row : rows) {
    for (size_t k = 0; k < row.size(); ++k) text += (k ? "," : "") + row[k];
    text += "\n";
  }
  return text;
}

constexpr int32_t Row30 = 8;  // TempIndex of 30 C

long double ValueAt(const LoadedFluid& fluid, int32_t tempIndex, FluidProperty property) {
  return fluid.SelectProperties(tempIndex).*PropertyMembers[static_cast<int>(property)];
}

// One column in another unit: the 30 C row's value written in it, and the
// value the table holds, converted by hand.
struct UnitCase {
  FluidProperty Property;
  const char* Unit;
  const char* Written;
  long double Table;
};

TEST(DataSheetFluidFile, ConvertsEachCommonUnitToTheTables) {
  const UnitCase cases[] = {
      {FluidProperty::LiquidDensity, "g/cm3", "0.99572", 995.72L},
      {FluidProperty::LiquidDensity, "g/cm\u00B3", "0.99572", 995.72L},
      {FluidProperty::VaporDensity, "g/L", "0.03036", 0.03036L},
      {FluidProperty::LiquidSpecificHeat, "J/(g K)", "4.173", 4.173L},
      {FluidProperty::LiquidSpecificHeat, "J/(kg\u00B7K)", "4173", 4.173L},
      {FluidProperty::LiquidViscosity, "cP", "0.79768", 7.9768e-4L},
      {FluidProperty::LiquidViscosity, "mPa\u00B7s", "0.79768", 7.9768e-4L},
      {FluidProperty::LiquidViscosity, "Pa.s", "7.9768e-4", 7.9768e-4L},
      {FluidProperty::VaporViscosity, "\u00B5Pa s", "10.01", 1.001e-5L},
      {FluidProperty::LiquidConductivity, "mW/(m K)", "615", 0.615L},
      {FluidProperty::SurfaceTension, "mN/m", "71.2", 0.0712L},
      {FluidProperty::SurfaceTension, "dyn/cm", "71.2", 0.0712L},
      {FluidProperty::SaturationPressure, "kPa", "4.241", 0.04241L},
      {FluidProperty::SaturationPressure, "Pa", "4241", 0.04241L},
      {FluidProperty::SaturationPressure, "MPa", "0.004241", 0.04241L},
      // 1 psi = 6894.757 Pa (NIST SP 811): 0.6151 psi = 4240.9650 Pa.
      {FluidProperty::SaturationPressure, "psi", "0.6151", 0.042409650L},
      {FluidProperty::LatentHeat, "J/g", "2430.24", 2430.24L},
      {FluidProperty::LatentHeat, "J/kg", "2430240", 2430.24L},
  };
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(std::string(PropertyNames[static_cast<int>(c.Property)]) + " in " + c.Unit);
    std::vector<std::string> units = TableUnits, row = Water30;
    units[static_cast<size_t>(c.Property) + 1] = c.Unit;
    row[static_cast<size_t>(c.Property) + 1] = c.Written;
    const LoadedFluid fluid = ParseFluidFile(Sheet(units, {row}), "sheet.csv").Fluid;
    ASSERT_EQ(fluid.LookupStatus(Row30), StatusOkay);
    const long double got = ValueAt(fluid, Row30, c.Property);
    const long double tolerance = std::string(c.Unit) == "psi" ? 1e-7L : 1e-15L;
    EXPECT_NEAR(got / c.Table, 1.0L, tolerance) << static_cast<double>(got);
  }
}

// A data sheet's rows at 25, 50 and 75 C; the table rows 30 to 70 C lie
// among them, 20 C and 80 C outside.
const std::vector<std::vector<std::string>> SheetRows = {
    {"25", "1000", "0.02", "4", "1.9", "1e-3", "1e-5", "0.6", "0.02", "0.07", "0.03", "2400"},
    {"50", "900", "0.08", "5", "1.9", "4e-4", "1e-5", "0.6", "0.02", "0.06", "0.12", "2300"},
    {"75", "800", "0.32", "6", "1.9", "2e-4", "1e-5", "0.6", "0.02", "0.05", "0.48", "2200"},
};

TEST(DataSheetFluidFile, BlendsTheDataRowsAroundEachTableTemperature) {
  const LoadedFluid fluid = ParseFluidFile(Sheet(TableUnits, SheetRows), "sheet.csv").Fluid;
  EXPECT_EQ(fluid.LookupStatus(7), StatusNoData);   // 20 C: below the data
  EXPECT_EQ(fluid.LookupStatus(13), StatusNoData);  // 80 C: above the data
  // 30 C: w = (30 - 25) / 25 = 0.2 between the 25 and 50 C rows; 40 C: w = 0.6;
  // 50 C: the row itself; 60 C: w = 0.4 between 50 and 75 C; 70 C: w = 0.8.
  struct Expected {
    int32_t TempIndex;
    long double Density, Viscosity, Pressure, SurfaceTension;
  };
  // Density and surface tension blend linearly; viscosity and pressure in
  // their logarithms: 1e-3 * 0.4^0.2 = 8.3255321e-4 Pa s, 0.03 * 4^0.2 =
  // 0.0395852 bar; 1e-3 * 0.4^0.6 = 5.7707996e-4, 0.03 * 4^0.6 = 0.0689219;
  // 4e-4 * 0.5^0.4 = 3.0314331e-4, 0.12 * 4^0.4 = 0.2089321; 4e-4 * 0.5^0.8 =
  // 2.2973967e-4, 0.12 * 4^0.8 = 0.3637720.
  const Expected expected[] = {
      {8, 980, 8.3255321e-4L, 0.0395852L, 0.068},
      {9, 940, 5.7707996e-4L, 0.0689219L, 0.064},
      {10, 900, 4e-4L, 0.12L, 0.06},
      {11, 860, 3.0314331e-4L, 0.2089321L, 0.056},
      {12, 820, 2.2973967e-4L, 0.3637720L, 0.052},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.TempIndex);
    ASSERT_EQ(fluid.LookupStatus(e.TempIndex), StatusOkay);
    EXPECT_NEAR(ValueAt(fluid, e.TempIndex, FluidProperty::LiquidDensity), e.Density, 1e-9L);
    EXPECT_NEAR(ValueAt(fluid, e.TempIndex, FluidProperty::LiquidViscosity) / e.Viscosity, 1.0L, 1e-7L);
    EXPECT_NEAR(ValueAt(fluid, e.TempIndex, FluidProperty::SaturationPressure) / e.Pressure, 1.0L, 1e-6L);
    EXPECT_NEAR(ValueAt(fluid, e.TempIndex, FluidProperty::SurfaceTension), e.SurfaceTension, 1e-12L);
  }
}

TEST(DataSheetFluidFile, KelvinRowsGiveTheSameTableAsCelsiusRows) {
  std::vector<std::vector<std::string>> kelvin = SheetRows;
  kelvin[0][0] = "298.15", kelvin[1][0] = "323.15", kelvin[2][0] = "348.15";
  std::vector<std::string> units = TableUnits;
  units[0] = "K";
  const LoadedFluid inKelvin = ParseFluidFile(Sheet(units, kelvin), "k.csv").Fluid;
  const LoadedFluid inCelsius = ParseFluidFile(Sheet(TableUnits, SheetRows), "c.csv").Fluid;
  for (int32_t row = 1; row <= TempRowCount; ++row) {
    SCOPED_TRACE(row);
    ASSERT_EQ(inKelvin.LookupStatus(row), inCelsius.LookupStatus(row));
    if (inCelsius.LookupStatus(row) != StatusOkay) continue;
    for (int k = 0; k < FluidPropertyCount; ++k)
      EXPECT_NEAR(inKelvin.SelectProperties(row).*PropertyMembers[k] / inCelsius.SelectProperties(row).*PropertyMembers[k],
                  1.0L, 1e-12L);
  }
  // 323.15 K is the table's 50 C row exactly, taken as it is.
  EXPECT_EQ(ValueAt(inKelvin, 10, FluidProperty::LiquidDensity), 900);
}

TEST(DataSheetFluidFile, ARefusedDataRowRefusesTheTableRowsBesideIt) {
  std::vector<std::vector<std::string>> rows = SheetRows;
  rows[0] = {"25", "Freeze"};
  rows[2] = {"75", "Plimit"};
  const LoadedFluid fluid = ParseFluidFile(Sheet(TableUnits, rows), "sheet.csv").Fluid;
  EXPECT_EQ(fluid.LookupStatus(8), StatusFreeze);          // 30 C, between 25 (Freeze) and 50
  EXPECT_EQ(fluid.LookupStatus(9), StatusFreeze);          // 40 C
  EXPECT_EQ(fluid.LookupStatus(10), StatusOkay);           // 50 C, the row itself
  EXPECT_EQ(fluid.LookupStatus(11), StatusPressureLimit);  // 60 C, between 50 and 75 (Plimit)
  EXPECT_EQ(fluid.LookupStatus(12), StatusPressureLimit);  // 70 C
  EXPECT_EQ(fluid.Row(8).Known, 0);
}

// The data-sheet example of docs/fluid-files.md, with the figures it works out.
TEST(DataSheetFluidFile, TheDocumentedExampleGivesItsFigures) {
  const std::string text =
      "name,Coolant Y (MW=300)\nshort name,CoolY\nsource,\"Maker's data sheet CY-2 (2025), typical properties\"\n" +
      Columns +
      "\u00B0C,g/cm3,kg/m3,J/(g K),J/(g K),cP,\u00B5Pa s,mW/(m K),mW/(m K),mN/m,kPa,J/g\n"
      "25,1.680,1.5,1.10,0.85,0.95,10.5,62,unknown,15.0,12,115\n"
      "50,1.620,3.7,1.14,0.89,0.70,11.3,58,unknown,12.6,32,108\n"
      "75,1.555,8.1,1.18,0.93,0.53,12.1,54,unknown,10.2,72,100\n";
  const FluidFileLoad load = ParseFluidFile(text, "coolant-y.csv");
  EXPECT_TRUE(load.Warnings.empty());
  const LoadedFluid& fluid = load.Fluid;
  EXPECT_EQ(fluid.LookupStatus(7), StatusNoData);  // 20 C
  for (int32_t row = 8; row <= 12; ++row) EXPECT_EQ(fluid.LookupStatus(row), StatusOkay) << row;
  EXPECT_EQ(fluid.LookupStatus(13), StatusNoData);  // 80 C
  EXPECT_NEAR(ValueAt(fluid, Row30, FluidProperty::LiquidDensity), 1668, 1e-9L);
  EXPECT_NEAR(ValueAt(fluid, Row30, FluidProperty::SurfaceTension), 0.01452L, 1e-15L);
  EXPECT_NEAR(ValueAt(fluid, Row30, FluidProperty::LiquidViscosity), 0.8937e-3L, 1e-7L);
  EXPECT_FALSE(fluid.Row(Row30).IsKnown(FluidProperty::VaporConductivity));
}

}  // namespace
