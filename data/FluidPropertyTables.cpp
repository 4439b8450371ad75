// Fluid names, the condition status table and the lookups. The property
// values themselves are in FluidPropertyValues.cpp.
#include "data/FluidPropertyTables.h"

#include <stdexcept>
#include <string>

const std::string_view FluidDisplayNames[FluidCount] = {
    "FC-87 (MW=288)", "FC-72 (MW-338)", "FC-84 (MW=388)", "FC-77 (MW=438)", "OS-10 (MW=138)",
    "R134a (MW=102)", "Water (MW=18)",  "R113 (MW=176)",  "NH3  (MW=17)",
};

// Five characters each; the trailing blanks of "R113 " and "NH3  " are part of
// the names and are printed in the report.
const std::string_view FluidShortNames[FluidCount] = {
    "FC-87", "FC-72", "FC-84", "FC-77", "OS-10", "R134a", "Water", "R113 ", "NH3  ",
};

namespace {
constexpr std::string_view O = StatusOkay;
constexpr std::string_view P = StatusPressureLimit;
constexpr std::string_view F = StatusFreeze;
}  // namespace

// Columns are the temperature rows -40 C .. 130 C. The status is stored data,
// not derived from the pressure table. Water freezes at 0 C and below, R113 at
// -40 C (its triple point is -36.2 C); the other fluids freeze below -40 C.
const std::string_view ConditionStatusTable[FluidCount][TempRowCount] = {
    /* FC-87 */ {O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, P, P},
    /* FC-72 */ {O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O},
    /* FC-84 */ {O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O},
    /* FC-77 */ {O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O},
    /* OS-10 */ {O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O},
    /* R134a */ {O, O, O, O, O, O, O, O, O, O, O, P, P, P, P, P, P, P},
    /* Water */ {F, F, F, F, F, O, O, O, O, O, O, O, O, O, O, O, O, O},
    /* R113  */ {F, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O},
    /* NH3   */ {O, O, O, O, O, O, O, O, O, O, P, P, P, P, P, P, P, P},
};

bool IsTableCell(int32_t fluidIndex, int32_t tempIndex) {
  return fluidIndex >= 1 && fluidIndex <= FluidCount && tempIndex >= 1 && tempIndex <= TempRowCount;
}

namespace {
void RequireCell(int32_t fluidIndex, int32_t tempIndex) {
  if (!IsTableCell(fluidIndex, tempIndex))
    throw std::out_of_range("no fluid table cell (" + std::to_string(fluidIndex) + ", " +
                            std::to_string(tempIndex) + ")");
}
}  // namespace

ConditionStatus LookupStatus(int32_t fluidIndex, int32_t tempIndex) {
  RequireCell(fluidIndex, tempIndex);
  return ConditionStatusTable[fluidIndex - 1][tempIndex - 1];
}

SaturatedProperties SelectProperties(int32_t fluidIndex, int32_t tempIndex) {
  RequireCell(fluidIndex, tempIndex);
  const int f = fluidIndex - 1;
  const int t = tempIndex - 1;
  namespace T = FluidPropertyTables;
  return {T::LiquidDensity[f][t],      T::VaporDensity[f][t],       T::LiquidSpecificHeat[f][t],
          T::VaporSpecificHeat[f][t],  T::LiquidViscosity[f][t],    T::VaporViscosity[f][t],
          T::LiquidConductivity[f][t], T::VaporConductivity[f][t],  T::SurfaceTension[f][t],
          T::SaturationPressure[f][t], T::LatentHeat[f][t]};
}

std::string_view FluidShortName(int32_t fluidIndex) {
  RequireCell(fluidIndex, 1);
  return FluidShortNames[fluidIndex - 1];
}

std::string_view TrimmedFluidShortName(int32_t fluidIndex) {
  const std::string_view name = FluidShortName(fluidIndex);
  return name.substr(0, name.find_last_not_of(' ') + 1);
}
