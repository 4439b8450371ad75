// The chart's foot caption, which names the inputs of the run it shows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/SprayRun.h"

// The caption composed from the fields' texts and the chosen entry.
std::string BuildChartFootText(const InputFields& fields);

// Where the caption names the fluid: its entry's text, between "Fluid= " and
// the "; T(C)= " that follows the entry. Where a caption is too long for its
// chart, this is the part that shortens (the inputs' numbers stay whole).
struct FootPart {
  std::size_t Offset = 0, Length = 0;
};
std::optional<FootPart> FootFluidName(std::string_view caption);
