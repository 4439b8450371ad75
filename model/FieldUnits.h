// The unit each numeric field's values are given in, as a refused value's
// message names it ("'5000' is not a whole number in 200..2000 (micrometres)"):
// the one wording for spray-eval's options, the Python module's keywords and
// the browser page's inputs.
#pragma once

#include <string_view>

inline constexpr std::string_view TemperatureUnit = "C";
inline constexpr std::string_view DiameterUnit = "micrometres";
inline constexpr std::string_view PressureDropUnit = "bar";
inline constexpr std::string_view DistanceUnit = "mm";
