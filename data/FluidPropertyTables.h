// Built-in saturated property data of the nine working fluids at eighteen
// temperature rows, the status that accepts or refuses each condition, and the
// fluids' names. Constant data; nothing changes it at run time.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int32_t FluidCount = 9;     // FluidIndex 1..9
inline constexpr int32_t TempRowCount = 18;  // TempIndex 1..18, row k at -40 + 10 (k - 1) C

// A table of one property: [FluidIndex - 1][TempIndex - 1].
using PropertyTable = long double[FluidCount][TempRowCount];

// The eleven property tables, in their declared order. Units: densities
// kg/m^3, specific heats kJ/(kg K), viscosities kg/(m s), conductivities
// W/(m K), surface tension N/m, saturation pressure bar, latent heat kJ/kg.
namespace FluidPropertyTables {
extern const PropertyTable LiquidDensity;
extern const PropertyTable VaporDensity;
extern const PropertyTable LiquidSpecificHeat;
extern const PropertyTable VaporSpecificHeat;
extern const PropertyTable LiquidViscosity;
extern const PropertyTable VaporViscosity;
extern const PropertyTable LiquidConductivity;
extern const PropertyTable VaporConductivity;
extern const PropertyTable SurfaceTension;
extern const PropertyTable SaturationPressure;
extern const PropertyTable LatentHeat;
}  // namespace FluidPropertyTables

// One row of the eleven tables, in the same order.
struct SaturatedProperties {
  long double LiquidDensity;
  long double VaporDensity;
  long double LiquidSpecificHeat;
  long double VaporSpecificHeat;
  long double LiquidViscosity;
  long double VaporViscosity;
  long double LiquidConductivity;
  long double VaporConductivity;
  long double SurfaceTension;
  long double SaturationPressure;
  long double LatentHeat;
};

// A condition status is one of three whole texts, compared exactly.
using ConditionStatus = std::string_view;
inline constexpr ConditionStatus StatusOkay = "Okay";
inline constexpr ConditionStatus StatusPressureLimit = "Plimit";
inline constexpr ConditionStatus StatusFreeze = "Freeze";

extern const std::string_view FluidDisplayNames[FluidCount];
extern const std::string_view FluidShortNames[FluidCount];
extern const std::string_view ConditionStatusTable[FluidCount][TempRowCount];

// True when both indices address a cell of the tables.
bool IsTableCell(int32_t fluidIndex, int32_t tempIndex);

// The lookups take FluidIndex 1..9 and TempIndex 1..18; an index outside the
// tables throws std::out_of_range rather than reading past them.
ConditionStatus LookupStatus(int32_t fluidIndex, int32_t tempIndex);
SaturatedProperties SelectProperties(int32_t fluidIndex, int32_t tempIndex);
std::string_view FluidShortName(int32_t fluidIndex);
// The short name without the blanks that pad it to the report's column
// ("R134a"), as the command line reads and writes it.
std::string_view TrimmedFluidShortName(int32_t fluidIndex);
