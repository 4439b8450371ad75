// The one rule for a whole number typed or given as text, shared by the
// window's numeric fields, the sweep's values and spray-eval's options.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A whole number: an optional sign (once) and decimal digits, nothing else,
// within 32 bits.
std::optional<int32_t> ParseWholeNumber(std::string_view text);
