// The status of a fluid's table cell at a temperature's row, as the model
// run, the double kernel and the front-ends' property lookups all take it.
#pragma once

#include <cstdint>

#include "data/KnownFluids.h"
#include "data/ConditionStatus.h"

// "Range" (StatusTemperatureRange) when the row lies outside the tables or
// the fluid is not known, else the cell's own status (LookupStatus). Reads
// no table for a row outside them.
inline ConditionStatus CellStatus(int32_t fluidIndex, int32_t tempRow) {
  return IsTableCell(fluidIndex, tempRow) ? LookupStatus(fluidIndex, tempRow) : StatusTemperatureRange;
}
