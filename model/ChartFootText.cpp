#include "model/ChartFootText.h"

#include "model/SprayState.h"

namespace {

constexpr std::string_view FluidLabel = "Fluid= ", TemperatureLabel = "; T(C)= ";

}  // namespace

std::string BuildChartFootText(const InputFields& f) {
  std::string text;
  text.reserve(96);
  text.append("d(micro-m)= ").append(f.DiameterText).append("; ");
  text.append("DP(bar)= ").append(f.PressureDropText).append("; ");
  text.append("h(mm)= ").append(f.DistanceText).append("; ");
  text.append(FluidLabel).append(f.FluidEntryText);
  text.append(TemperatureLabel).append(f.TemperatureText).append("; Ver. ").append(VersionText);
  return text;
}

std::optional<FootPart> FootFluidName(std::string_view caption) {
  const std::size_t label = caption.find(FluidLabel);
  if (label == std::string_view::npos) return std::nullopt;
  const std::size_t start = label + FluidLabel.size();
  const std::size_t end = caption.rfind(TemperatureLabel);
  if (end == std::string_view::npos || end < start) return std::nullopt;
  return FootPart{start, end - start};
}
