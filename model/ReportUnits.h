// The factors between the model's SI values and the units the fields take
// and the report prints. The model run, the report, the sweep's rows and the
// double kernel all scale by these, so they agree to the last bit: a factor greater than one
// multiplies, one that makes a value smaller divides (never a multiplication
// by a reciprocal, which would round differently).
#pragma once

inline constexpr int MillimetresPerMetre = 1000;         // m -> mm, m/s -> mm/s
inline constexpr int MicrometresPerMetre = 1000000;      // m -> micrometres
inline constexpr int GramsPerKilogram = 1000;            // kg/s -> g/s
inline constexpr int MillilitresPerCubicMetre = 1000000; // m^3/s -> mL/s
inline constexpr int MicroPerUnit = 1000000;             // kg/(m s) -> the printed (*1E6) viscosity
inline constexpr int PascalsPerBar = 100000;             // Pa -> bar, divided by
inline constexpr int SquareCentimetresPerSquareMetre = 10000;  // W/m^2 -> W/cm^2, divided by
