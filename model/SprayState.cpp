#include "model/SprayState.h"

#include <cmath>

int32_t TempRowOf(long double saturationTemp) {
  return static_cast<int32_t>(truncl((saturationTemp + 40) / 10)) + 1;
}

void ModelStartUp(SprayState& state) {
  state.NozzleDiameter = 0.0004L;
  state.PressureDrop = 300000;
  state.DischargeCoefficient = 0.6L;
  state.TargetDistance = 0.03L;
  state.SaturationTemp = 30;
  state.TempIndex = TempRowOf(state.SaturationTemp);
  state.FluidIndex = 7;  // Water
}

void ModelShutDown(SprayState& state) {
  state.ChartFootText.clear();
  state.ChartFootText.shrink_to_fit();
}
