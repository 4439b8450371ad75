// The report's number text: at most 8 significant digits, a fixed number of
// decimals, the given decimal separator, never a thousands separator, and a
// scientific form (2.5E8) for more than 8 digits before the decimal point.
// Infinities and NaN are written "INF", "-INF" and "NAN".
#pragma once

#include <string>
#include <string_view>

std::string FormatFixed(long double value, int decimals, std::string_view decimalSeparator = ".");
