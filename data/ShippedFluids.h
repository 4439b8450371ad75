// The fluid files shipped with the program, compiled into it from
// data/fluids (cmake/ShippedFluids.cmake writes their texts into a source of
// the build), so that every front-end, the browser page's among them, has
// them without finding a folder at run time.
#pragma once

#include <span>
#include <string_view>

struct ShippedFluidText {
  std::string_view FileName;  // "R1234yf.csv"
  std::string_view Text;      // the file's bytes
};

// In the order the fluids are known: R1234yf, R1234ze, R245fa, R1233zd, Methanol.
std::span<const ShippedFluidText> ShippedFluidTexts();
