#include "model/ChartFootText.h"

#include "model/SprayState.h"

std::string BuildChartFootText(const InputFields& f) {
  std::string text;
  text.reserve(96);
  text.append("d(micro-m)= ").append(f.DiameterText).append("; ");
  text.append("DP(bar)= ").append(f.PressureDropText).append("; ");
  text.append("h(mm)= ").append(f.DistanceText).append("; ");
  text.append("Fluid= ").append(f.FluidEntryText).append("; ");
  text.append("T(C)= ").append(f.TemperatureText).append("; Ver. ").append(VersionText);
  return text;
}
