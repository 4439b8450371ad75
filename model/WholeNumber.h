// The one rule for a whole number typed or given as text, shared by the
// window's numeric fields and spray-eval's values. Defined in model/Sweep.cpp
// until the sweep's parsing includes this header instead of declaring it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A whole number: an optional sign (once) and decimal digits, nothing else,
// within 32 bits.
std::optional<int32_t> ParseWholeNumber(std::string_view text);
