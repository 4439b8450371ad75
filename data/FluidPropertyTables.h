// Built-in saturated property data of the nine working fluids at eighteen
// temperature rows, the status that accepts or refuses each condition, and the
// fluids' names. Constant data; nothing changes it at run time. The lookups
// that the model and the report use, over these nine and every fluid loaded
// from a fluid file, are in data/KnownFluids.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/ConditionStatus.h"
#include "data/TableTemperatures.h"

inline constexpr int32_t BuiltInFluidCount = 9;  // FluidIndex 1..9
// TempRowCount (data/TableTemperatures.h): TempIndex 1..18, row k at -40 + 10 (k - 1) C.

// A table of one property: [FluidIndex - 1][TempIndex - 1].
using PropertyTable = long double[BuiltInFluidCount][TempRowCount];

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

extern const std::string_view FluidDisplayNames[BuiltInFluidCount];
extern const std::string_view FluidShortNames[BuiltInFluidCount];
// The built-in cells' statuses: Okay, Plimit or Freeze.
extern const ConditionStatus ConditionStatusTable[BuiltInFluidCount][TempRowCount];
