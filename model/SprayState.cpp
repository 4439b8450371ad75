/*
 * Maps a saturation temperature to its one-based table row by truncation.
 */
#include "model/SprayState.h"

#include <cmath>

#include "data/TableTemperatures.h"

int32_t TempRowOf(long double saturationTemp) {
  return static_cast<int32_t>(truncl((saturationTemp - LowestTableTemperature) / TableTemperatureStep)) + 1;
}
