// A fluid's saturated state at any temperature the model takes: at a table
// temperature the row itself, between two rows a blend of both. The tables
// hold a row every 10 C from -40 to 130 C; a temperature between rows k and
// k + 1 (Tk < T < Tk + 10) takes w = (T - Tk) / 10 and, for each property,
// a + w (b - a) from row k's value a and row k + 1's value b, except the
// saturation pressure, the vapour density and the liquid viscosity, which
// vary close to exponentially with temperature and are blended in their
// logarithms, exp(ln a + w (ln b - ln a)). The cell is accepted only when
// both rows are; otherwise it takes the refusal of row k, else of row k + 1.
// A property one of the rows does not give is not given between them.
#pragma once

#include <cstdint>

#include "data/FluidPropertyTables.h"
#include "data/ConditionStatus.h"

struct SaturatedCell {
  // "Range" outside -40..130 C or for a fluid that is not known.
  ConditionStatus Status = StatusTemperatureRange;
  // NaN where not Known; undefined for "Range".
  SaturatedProperties Properties{};
  uint16_t Known = 0;  // bit k: property k (FluidProperty's order) has a value
  bool IsKnown(long double SaturatedProperties::*property) const;
};

// The cell of a fluid (FluidIndex) at a saturation temperature (C), in the
// model's 80-bit reals. Deterministic: the same inputs give the same bits in
// every caller, so the report, the sweeps and the design search agree.
SaturatedCell SaturatedCellAt(int32_t fluidIndex, long double temperatureCelsius);

