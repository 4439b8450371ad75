/*
 * Maps a saturation temperature to its property table row.
 */
#include "model/SprayState.h"

#include <cmath>

int32_t TempRowOf(long double saturationTemp) {
  return static_cast<int32_t>(truncl((saturationTemp + 40) / 10)) + 1;
}
