// A design search's part as bytes, to go between processes or a page's
// workers and back: its counts, nearest miss, ranking and front.
#pragma once

#include <string>
#include <string_view>

#include "model/DesignSearch.h"

std::string DesignSearchPartBytes(const DesignSearchPart& part);

// The part that DesignSearchPartBytes wrote. Throws std::invalid_argument
// for bytes it did not write (another layout, cut short or too long).
DesignSearchPart ReadDesignSearchPart(std::string_view bytes);
