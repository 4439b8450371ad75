// The numeric input fields' limits, arrow steps and start values, and the
// fluid list's start position: the window's, the browser page's, and the
// sweeps' and command line's checks of a value alike.
#pragma once

#include <cstdint>

struct NumericFieldRange {
  int32_t Minimum, Maximum, Increment, Start;
};
inline constexpr NumericFieldRange DiameterField{200, 2000, 50, 400};   // micrometres
inline constexpr NumericFieldRange PressureDropField{1, 15, 1, 3};      // bar
inline constexpr NumericFieldRange DistanceField{20, 50, 5, 30};        // millimetres
inline constexpr NumericFieldRange TemperatureField{-40, 130, 10, 30};  // C
inline constexpr int32_t StartFluidPosition = 6;                        // Water
