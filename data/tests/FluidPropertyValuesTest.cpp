// Checks of the values in the property tables: the fixed values stand
// exactly, the columns follow physical trends, the generated rows join the
// fixed 30 C row without a kink, and cells away from 30 C agree with
// published data. docs/property-data.md describes the methods and sources.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/ConditionStatus.h"
#include "data/KnownFluids.h"
#include "data/testing/ReferenceStates.h"

namespace {

constexpr int32_t Water = 7;
constexpr int32_t AnchorRow = 8;  // 30 C
constexpr int PropertyCount = 11;

enum Property {
  LiquidDensity, VaporDensity, LiquidSpecificHeat, VaporSpecificHeat, LiquidViscosity, VaporViscosity,
  LiquidConductivity, VaporConductivity, SurfaceTension, SaturationPressure, LatentHeat
};

const char* const PropertyNames[PropertyCount] = {
    "LiquidDensity",  "VaporDensity",       "LiquidSpecificHeat", "VaporSpecificHeat",
    "LiquidViscosity", "VaporViscosity",    "LiquidConductivity", "VaporConductivity",
    "SurfaceTension", "SaturationPressure", "LatentHeat"};

// The members in the order of Property.
constexpr long double SaturatedProperties::*Members[PropertyCount] = {
    &SaturatedProperties::LiquidDensity,      &SaturatedProperties::VaporDensity,
    &SaturatedProperties::LiquidSpecificHeat, &SaturatedProperties::VaporSpecificHeat,
    &SaturatedProperties::LiquidViscosity,    &SaturatedProperties::VaporViscosity,
    &SaturatedProperties::LiquidConductivity, &SaturatedProperties::VaporConductivity,
    &SaturatedProperties::SurfaceTension,     &SaturatedProperties::SaturationPressure,
    &SaturatedProperties::LatentHeat};

long double Value(int32_t fluid, int32_t row, int property) {
  return SelectProperties(fluid, row).*Members[property];
}

std::string Cell(int32_t fluid, int32_t row, int property) {
  return std::string(FluidShortNames[fluid - 1]) + " row " + std::to_string(row) + " " + PropertyNames[property];
}

// The fixed rows, each value as its short decimal, in declared order.
struct FixedRow {
  int32_t fluid, row;
  long double values[PropertyCount];
};

const FixedRow FixedRows[] = {
    // Water, every row.
    {7, 1, {996.44L, 0.00027L, 4.208L, 1.8541L, 1.7455e-2L, 8.57e-6L, 0.5358L, 0.0156L, 0L, 0.00033L, 2595.41L}},
    {7, 2, {997.28L, 0.00055L, 4.209L, 1.855L, 7.8335e-3L, 8.66e-6L, 0.5254L, 0.0158L, 0L, 0.00069L, 2571.85L}},
    {7, 3, {998.13L, 0.00113L, 4.21L, 1.856L, 4.2569e-3L, 8.81e-6L, 0.5299L, 0.0162L, 0L, 0.00143L, 2548.28L}},
    {7, 4, {998.98L, 0.00235L, 4.212L, 1.8573L, 2.6373e-3L, 9e-6L, 0.5429L, 0.0166L, 0L, 0.00296L, 2524.68L}},
    {7, 5, {999.78L, 0.00484L, 4.213L, 1.8509L, 1.7931e-3L, 9.22e-6L, 0.5605L, 0.0171L, 0L, 0.0061L, 2501.12L}},
    {7, 6, {999.75L, 0.00939L, 4.188L, 1.8554L, 1.3065e-3L, 9.46e-6L, 0.5796L, 0.0176L, 0.0742L, 0.01226L, 2477.44L}},
    {7, 7, {998.29L, 0.01728L, 4.177L, 1.8613L, 1.002e-3L, 9.73e-6L, 0.598L, 0.0182L, 0.0727L, 0.02336L, 2453.86L}},
    {7, 8, {995.72L, 0.03036L, 4.173L, 1.8691L, 7.9768e-4L, 1.001e-5L, 0.615L, 0.0189L, 0.0712L, 0.04241L, 2430.24L}},
    {7, 9, {992.26L, 0.05116L, 4.173L, 1.8793L, 6.5324e-4L, 1.031e-5L, 0.6301L, 0.0196L, 0.0696L, 0.07375L, 2406.46L}},
    {7, 10, {988.04L, 0.08302L, 4.175L, 1.8916L, 5.4704e-4L, 1.062e-5L, 0.643L, 0.0204L, 0.0679L, 0.12336L, 2382.47L}},
    {7, 11, {983.15L, 0.13023L, 4.179L, 1.907L, 4.6651e-4L, 1.093e-5L, 0.6537L, 0.0212L, 0.0662L, 0.19923L, 2358.17L}},
    {7, 12, {977.67L, 0.19817L, 4.184L, 1.926L, 4.0395e-4L, 1.126e-5L, 0.6624L, 0.0221L, 0.0645L, 0.31169L, 2333.51L}},
    {7, 13, {971.64L, 0.29334L, 4.191L, 1.9492L, 3.5435e-4L, 1.159e-5L, 0.6692L, 0.023L, 0.0627L, 0.47373L, 2308.41L}},
    {7, 14, {965.12L, 0.4235L, 4.2L, 1.977L, 3.1436e-4L, 1.193e-5L, 0.6744L, 0.024L, 0.0608L, 0.7013L, 2282.77L}},
    {7, 15, {958.13L, 0.59773L, 4.212L, 2.01L, 2.8167e-4L, 1.227e-5L, 0.6782L, 0.0251L, 0.0589L, 1.01359L, 2256.53L}},
    {7, 16, {950.7L, 0.8265L, 4.226L, 2.049L, 2.546e-4L, 1.261e-5L, 0.6808L, 0.0262L, 0.057L, 1.43315L, 2229.57L}},
    {7, 17, {942.84L, 1.12168L, 4.243L, 2.0948L, 2.3194e-4L, 1.296e-5L, 0.6823L, 0.0275L, 0.055L, 1.9861L, 2201.83L}},
    {7, 18, {934.57L, 1.49671L, 4.263L, 2.1488L, 2.1279e-4L, 1.33e-5L, 0.6828L, 0.0288L, 0.0529L, 2.70217L, 2173.19L}},
    // Every fluid at 30 C. R134a's and R113's densities, heat capacities and
    // latent heat are the corrected per-kilogram values (docs/property-data.md).
    {1, 8, {1892.64L, 12.2558L, 1.033L, 0.8146L, 2.8204e-4L, 1.175e-5L, 0.0651L, 0.0111L, 0.0096L, 1.01615L, 92.031L}},
    {2, 8, {2299.57L, 2.75388L, 1.068L, 0.8129L, 3.862e-4L, 1.085e-5L, 0.0658L, 0.0103L, 0.0109L, 0.20211L, 109.564L}},
    {3, 8, {1979.03L, 2.31825L, 0.995L, 0.8154L, 3.8047e-4L, 1.021e-5L, 0.0666L, 0.0097L, 0.0116L, 0.14843L, 90.613L}},
    {4, 8, {2000.65L, 1.29895L, 0.985L, 0.817L, 4.3133e-4L, 9.65e-6L, 0.0664L, 0.0092L, 0.0117L, 0.07407L, 87.211L}},
    {5, 8, {754.79L, 0.4823L, 1.82L, 1.4828L, 4.5342e-4L, 6.83e-6L, 0.1273L, 0.0125L, 0.0149L, 0.07431L, 221.184L}},
    {6, 8, {1185.4L, 36.8174L, 1.504L, 0.9252L, 1.8978e-4L, 1.229e-5L, 0.0798L, 0.0135L, 0.0074L, 7.69118L, 177.037L}},
    {8, 8, {1552.9L, 4.211L, 0.9066L, 0.68589L, 6.1618e-4L, 1.079e-5L, 0.073L, 0.0082L, 0.0166L, 0.55279L, 147.77L}},
    {9, 8, {593.89L, 8.67827L, 5.096L, 2.3363L, 1.2485e-4L, 1.052e-5L, 0.4675L, 0.0254L, 0.0191L, 11.5785L, 1187.36L}},
};

TEST(FluidPropertyValues, FixedRowsStandExactly) {
  for (const FixedRow& fixed : FixedRows)
    for (int k = 0; k < PropertyCount; ++k)
      EXPECT_EQ(Value(fixed.fluid, fixed.row, k), fixed.values[k]) << Cell(fixed.fluid, fixed.row, k);
}

// The project's copy of the saturated states of the reference equations of
// state (data/reference/reference-properties.tsv), read here on its own: one
// cell per line, tab-separated, '#' lines are the header naming the source.
struct ReferenceCell {
  std::string fluid, property, unit, status;
  int temperatureCelsius;
  long double value;  // set only where status is "ok"
};

std::vector<ReferenceCell> ReadReferenceFile() {
  std::vector<ReferenceCell> cells;
  reference_states::ForEachLine(SPRAY_REFERENCE_PROPERTIES,
                                [&cells](std::map<std::string, std::string>& named, const std::string&) {
                                  ReferenceCell cell{named["fluid"], named["property"], named["unit"],
                                                     named["status"], std::stoi(named["T_C"]), 0};
                                  if (cell.status == "ok") cell.value = std::stold(named["value"]);
                                  cells.push_back(cell);
                                });
  return cells;
}

// Where the reference equation of state has a value, every cell of R134a,
// R113, NH3 and OS-10 (modelled by hexamethyldisiloxane, "MM") follows it
// scaled through the fluid's given 30 C value: cell(T) = ref(T) x given(30) /
// ref(30), within 0.5 % (six-digit rounding is 5e-6; NH3's given 50 C
// pressure stands 0.23 % above its curve). The file's units are the tables'
// own; Pa s is kg/(m s).
TEST(FluidPropertyValues, CellsFollowTheReferenceStatesScaledThroughThirtyDegrees) {
  const std::map<std::string, int32_t> fluids = {{"R134a", 6}, {"R113", 8}, {"Ammonia", 9}, {"MM", 5}};
  const std::map<std::string, std::pair<int, std::string>> properties = {
      {"rho_l", {LiquidDensity, "kg/m3"}},      {"rho_v", {VaporDensity, "kg/m3"}},
      {"cp_l", {LiquidSpecificHeat, "kJ/kg/K"}}, {"cp_v", {VaporSpecificHeat, "kJ/kg/K"}},
      {"mu_l", {LiquidViscosity, "Pa s"}},       {"mu_v", {VaporViscosity, "Pa s"}},
      {"k_l", {LiquidConductivity, "W/m/K"}},    {"k_v", {VaporConductivity, "W/m/K"}},
      {"sigma", {SurfaceTension, "N/m"}},        {"p", {SaturationPressure, "bar"}},
      {"h_fg", {LatentHeat, "kJ/kg"}}};
  const std::vector<ReferenceCell> cells = ReadReferenceFile();
  ASSERT_EQ(cells.size(), 5u * 18 * 11) << SPRAY_REFERENCE_PROPERTIES;

  std::map<std::pair<std::string, std::string>, long double> atThirty;
  for (const ReferenceCell& c : cells)
    if (c.temperatureCelsius == 30 && c.status == "ok") atThirty[{c.fluid, c.property}] = c.value;

  int compared = 0;
  for (const ReferenceCell& c : cells) {
    ASSERT_TRUE(properties.count(c.property)) << c.property;
    const auto& [property, unit] = properties.at(c.property);
    EXPECT_EQ(c.unit, unit) << c.fluid << " " << c.property;
    if (!fluids.count(c.fluid) || c.status != "ok" || !atThirty.count({c.fluid, c.property})) continue;
    const int32_t fluid = fluids.at(c.fluid);
    const int32_t row = (c.temperatureCelsius + 40) / 10 + 1;
    long double given = 0;
    for (const FixedRow& fixed : FixedRows)
      if (fixed.fluid == fluid && fixed.row == AnchorRow) given = fixed.values[property];
    const long double expected = c.value * given / atThirty.at({c.fluid, c.property});
    EXPECT_NEAR(Value(fluid, row, property) / expected, 1.0L, 0.005L)
        << Cell(fluid, row, property) << " = " << Value(fluid, row, property) << ", reference-shaped "
        << expected;
    ++compared;
  }
  // Every reference value of these fluids: R134a 15 rows below its critical
  // point x 11; R113 17 rows above its triple point x 7 and OS-10 18 x 7 (no
  // viscosity or conductivity model in the reference); NH3 18 x 11.
  EXPECT_EQ(compared, 15 * 11 + 17 * 7 + 18 * 7 + 18 * 11);
}

TEST(FluidPropertyValues, TheTwoStatedPressuresStand) {
  EXPECT_EQ(SelectProperties(9, 10).SaturationPressure, 20.2247L);  // NH3 at 50 C
  EXPECT_EQ(SelectProperties(1, 17).SaturationPressure, 12.1867L);  // FC-87 at 120 C
}

// Refused cells below the critical point hold values of the same curves:
// FC-87 at 120 and 130 C, R134a at 70 to 100 C, NH3 from 60 C up, and R113's
// frozen -40 C row its correlations' subcooled-liquid values.
TEST(FluidPropertyValues, RefusedCellsBelowTheCriticalPointArePositive) {
  const struct {
    int32_t fluid, firstRow, lastRow;
  } ranges[] = {{1, 17, 18}, {6, 12, 15}, {9, 11, 18}, {8, 1, 1}};
  for (const auto& range : ranges)
    for (int32_t row = range.firstRow; row <= range.lastRow; ++row) {
      EXPECT_NE(LookupStatus(range.fluid, row), StatusOkay);
      for (int k = 0; k < PropertyCount; ++k) {
        const long double v = Value(range.fluid, row, k);
        EXPECT_TRUE(std::isfinite(v) && v > 0) << Cell(range.fluid, row, k) << " = " << v;
      }
    }
}

// Over each fluid's accepted rows a property strictly rises (+1) or falls (-1).
struct Trend {
  int property, sign;
  bool water;  // whether Water's fixed column follows it too
};

const Trend Trends[] = {
    {LiquidDensity, -1, true},       {VaporDensity, +1, true},      {SaturationPressure, +1, true},
    {LatentHeat, -1, true},          {SurfaceTension, -1, true},    {LiquidViscosity, -1, true},
    {VaporViscosity, +1, true},      {VaporConductivity, +1, true}, {VaporSpecificHeat, +1, true},
    // Water's fixed columns keep their own shape: its liquid heat capacity has
    // a minimum between 30 and 40 C, and its liquid conductivity rises up to
    // 130 C, as a hydrogen-bonded liquid's does.
    {LiquidSpecificHeat, +1, false}, {LiquidConductivity, -1, false},
};

TEST(FluidPropertyValues, ColumnsFollowPhysicalTrendsOverAcceptedRows) {
  for (const Trend& trend : Trends)
    for (int32_t fluid = 1; fluid <= BuiltInFluidCount; ++fluid) {
      if (fluid == Water && !trend.water) continue;
      for (int32_t row = 1; row < TempRowCount; ++row) {
        if (LookupStatus(fluid, row) != StatusOkay || LookupStatus(fluid, row + 1) != StatusOkay) continue;
        const long double step = Value(fluid, row + 1, trend.property) - Value(fluid, row, trend.property);
        EXPECT_GT(step * trend.sign, 0) << Cell(fluid, row, trend.property) << " to row " << row + 1;
      }
    }
}

// No kink where the generated rows meet the fixed 30 C row. With
// c(k) = ln(v(k+1)/v(k)) - ln(v(k)/v(k-1)), the change of the row-to-row
// ratio centred on row k, c(8) must lie within the range of c(7) and c(9),
// widened by half that range and by 5e-5 for the rounding of six-digit
// values. A curve scaled to meet the anchor 0.5 % too high or too low fails.
// Water is not generated: all its rows are fixed, with as few as three
// digits, so it has no join to check.
TEST(FluidPropertyValues, NoKinkAtTheThirtyDegreeRow) {
  for (int32_t fluid = 1; fluid <= BuiltInFluidCount; ++fluid) {
    if (fluid == Water) continue;
    for (int k = 0; k < PropertyCount; ++k) {
      auto change = [&](int32_t row) {
        return std::log(Value(fluid, row + 1, k) / Value(fluid, row, k)) -
               std::log(Value(fluid, row, k) / Value(fluid, row - 1, k));
      };
      const long double before = change(AnchorRow - 1), at = change(AnchorRow), after = change(AnchorRow + 1);
      const long double low = std::fmin(before, after), high = std::fmax(before, after);
      const long double slack = 0.5L * (high - low) + 5e-5L;
      EXPECT_GE(at, low - slack) << Cell(fluid, AnchorRow, k) << ": " << before << " " << at << " " << after;
      EXPECT_LE(at, high + slack) << Cell(fluid, AnchorRow, k) << ": " << before << " " << at << " " << after;
    }
  }
}

// Cells away from 30 C against published values, for the fluids whose 30 C
// row agrees with handbook data. The tolerance covers the 30 C row's own
// offset from the handbook (NH3: latent heat +3.8 %, vapour density -4.1 %;
// FC-87: pressure -2.3 %; R134a: latent heat +2.3 %, vapour density -1.9 %;
// R113: latent heat -1.4 %) plus what the curve adds by -40, 0, 60 or 100 C.
struct Published {
  int32_t fluid, row, property;
  long double value, tolerance;  // relative tolerance
};

const Published PublishedCells[] = {
    // Water, IAPWS-95 saturation values (IAPWS R6-95) and IAPWS surface tension (R1-76).
    {7, 10, SaturationPressure, 0.12352L, 0.01L},
    {7, 15, SaturationPressure, 1.01418L, 0.01L},
    {7, 10, LiquidDensity, 988.00L, 0.01L},
    {7, 15, LiquidDensity, 958.35L, 0.01L},
    {7, 15, VaporDensity, 0.59814L, 0.01L},
    {7, 15, LatentHeat, 2256.4L, 0.01L},
    {7, 15, SurfaceTension, 0.05891L, 0.01L},
    // NH3: pressure and latent heat from the IIAR Ammonia Data Book (2008),
    // Appendix A (Tillner-Roth et al. 1993 equation of state); densities from
    // the CRC Handbook of Chemistry and Physics.
    {9, 1, SaturationPressure, 0.717L, 0.03L},
    {9, 5, SaturationPressure, 4.296L, 0.03L},
    {9, 10, SaturationPressure, 20.331L, 0.03L},
    {9, 1, LatentHeat, 1388.8L, 0.05L},
    {9, 5, LatentHeat, 1261.8L, 0.05L},
    {9, 10, LatentHeat, 1050.0L, 0.05L},
    {9, 1, LiquidDensity, 689.99L, 0.01L},
    {9, 5, LiquidDensity, 638.57L, 0.01L},
    {9, 1, VaporDensity, 0.64508L, 0.07L},
    {9, 5, VaporDensity, 3.4528L, 0.07L},
    // FC-87 as n-perfluoropentane: Gao et al. (2022) vapour-pressure equation.
    {1, 5, SaturationPressure, 0.3001L, 0.06L},
    {1, 11, SaturationPressure, 2.761L, 0.06L},
    {1, 15, SaturationPressure, 7.706L, 0.06L},
    // R134a: saturation table of the Tillner-Roth & Baehr (1994) equation of
    // state, the values of the NIST and ASHRAE tables.
    {6, 1, LiquidDensity, 1417.7L, 0.01L},
    {6, 5, LiquidDensity, 1294.8L, 0.01L},
    {6, 11, LiquidDensity, 1052.9L, 0.01L},
    {6, 1, VaporDensity, 2.7695L, 0.05L},
    {6, 5, VaporDensity, 14.428L, 0.05L},
    {6, 11, VaporDensity, 87.379L, 0.05L},
    {6, 1, LatentHeat, 225.86L, 0.05L},
    {6, 5, LatentHeat, 198.60L, 0.05L},
    {6, 11, LatentHeat, 139.13L, 0.05L},
    {6, 1, SaturationPressure, 0.51209L, 0.01L},
    {6, 11, SaturationPressure, 16.818L, 0.01L},
    // R113: the Marx, Pruss & Wagner (1992) equation of state.
    {8, 5, LiquidDensity, 1621.8L, 0.01L},
    {8, 15, LiquidDensity, 1368.7L, 0.01L},
    {8, 5, LatentHeat, 158.76L, 0.03L},
    {8, 15, LatentHeat, 125.41L, 0.03L},
};

TEST(FluidPropertyValues, CellsAwayFromThirtyDegreesAgreeWithPublishedData) {
  for (const Published& p : PublishedCells) {
    const long double v = Value(p.fluid, p.row, p.property);
    EXPECT_NEAR(v / p.value, 1.0L, p.tolerance) << Cell(p.fluid, p.row, p.property) << " = " << v
                                                << ", published " << p.value;
  }
}

// The vapour density agrees with the pressure column and the fluid's molar
// mass: the compressibility Z = p M / (rho_v R T) of a saturated vapour lies
// a little below 1 far from the critical point and falls towards it. A
// density column worked out with another fluid's molar mass misses this by
// the ratio of the two masses (R134a's 30 C row once gave Z = 5.1, R113's
// Z = 10.7). The slack above 1 covers the fixed 30 C rows' own offsets.
TEST(FluidPropertyValues, VaporDensityMatchesPressureAndMolarMass) {
  constexpr long double GasConstant = 8.314462618L;  // J/(mol K)
  // kg/mol, of the fluid each column models (docs/property-data.md); the
  // molar masses in the display names are text only.
  const long double molarMass[BuiltInFluidCount] = {0.288034L, 0.338042L, 0.388049L, 0.438057L, 0.162378L,
                                             0.102032L, 0.0180153L, 0.187375L, 0.0170303L};
  for (int32_t fluid = 1; fluid <= BuiltInFluidCount; ++fluid)
    for (int32_t row = 1; row <= TempRowCount; ++row) {
      if (LookupStatus(fluid, row) != StatusOkay) continue;
      const long double kelvin = -40 + 10 * (row - 1) + 273.15L;
      const long double z = Value(fluid, row, SaturationPressure) * 1e5L * molarMass[fluid - 1] /
                            (Value(fluid, row, VaporDensity) * GasConstant * kelvin);
      EXPECT_GT(z, 0.6L) << Cell(fluid, row, VaporDensity) << ": Z = " << z;
      EXPECT_LT(z, 1.05L) << Cell(fluid, row, VaporDensity) << ": Z = " << z;
    }
}

}  // namespace
