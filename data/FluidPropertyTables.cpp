// The built-in fluids' names and condition status table. The property
// values themselves are in FluidPropertyValues.cpp.
#include "data/FluidPropertyTables.h"

const std::string_view FluidDisplayNames[BuiltInFluidCount] = {
    "FC-87 (MW=288)", "FC-72 (MW-338)", "FC-84 (MW=388)", "FC-77 (MW=438)", "OS-10 (MW=138)",
    "R134a (MW=102)", "Water (MW=18)",  "R113 (MW=176)",  "NH3  (MW=17)",
};

// Five characters each; the trailing blanks of "R113 " and "NH3  " are part of
// the names and are printed in the report.
const std::string_view FluidShortNames[BuiltInFluidCount] = {
    "FC-87", "FC-72", "FC-84", "FC-77", "OS-10", "R134a", "Water", "R113 ", "NH3  ",
};

namespace {
constexpr ConditionStatus O = StatusOkay;
constexpr ConditionStatus P = StatusPressureLimit;
constexpr ConditionStatus F = StatusFreeze;
}  // namespace

// Columns are the temperature rows -40 C .. 130 C. The status is stored data,
// not derived from the pressure table. Water freezes at 0 C and below, R113 at
// -40 C (its triple point is -36.2 C); the other fluids freeze below -40 C.
const ConditionStatus ConditionStatusTable[BuiltInFluidCount][TempRowCount] = {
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
