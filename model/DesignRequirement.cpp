#include "model/DesignRequirement.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "model/NumberChars.h"

namespace {

std::string Number(double value) {
  char buffer[32];
  const auto result = ShortestChars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Doubles as integers in their order, -0 and +0 alike: the next double up
// is the next integer.
int64_t Ordered(double value) {
  int64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits < 0 ? std::numeric_limits<int64_t>::min() - bits : bits;
}

double FromOrdered(int64_t ordered) {
  const int64_t bits = ordered < 0 ? std::numeric_limits<int64_t>::min() - ordered : ordered;
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

SettingRange RangeOf(DesignInput input) {
  switch (input) {
    case DesignInput::HeatFlux:
      return HeatFluxRange;
    case DesignInput::MaxSuperheat:
      return MaxSuperheatRange;
    case DesignInput::MaxWallTemperature:
      return MaxWallTemperatureRange;
    case DesignInput::SafetyFactor:
      return SafetyFactorRange;
    default:
      throw std::invalid_argument("a list input has no range");
  }
}

std::string RangeText(const SettingRange& range) {
  const auto text = [](double value) {
    char buffer[400];
    const auto result = ShortestFixedChars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
  };
  return text(range.Minimum) + ".." + text(range.Maximum);
}

SettingField SettingFieldOf(DesignInput input) {
  const DesignRequirement start;
  const SettingRange range = RangeOf(input);
  switch (input) {
    case DesignInput::HeatFlux:
      return {range, 10, 2, start.HeatFlux};
    case DesignInput::SafetyFactor:
      return {range, 0.1, 2, start.SafetyFactor};
    default:  // the wall limit's superheat or temperature
      return {range, 1, 1, start.LimitValue};
  }
}

std::optional<DesignProblem> FindRequirementProblem(const DesignRequirement& r) {
  const DesignInput limit =
      r.Limit == WallLimit::MaxSuperheat ? DesignInput::MaxSuperheat : DesignInput::MaxWallTemperature;
  for (const auto& [input, value] : {std::pair{DesignInput::HeatFlux, r.HeatFlux}, std::pair{limit, r.LimitValue},
                                     std::pair{DesignInput::SafetyFactor, r.SafetyFactor}})
    if (!RangeOf(input).Holds(value)) return DesignProblem{input};
  return std::nullopt;
}

std::optional<DesignProblem> FindDesignProblem(const DesignRequirement& requirement, const SweepInputs& space) {
  if (std::optional<DesignProblem> problem = FindRequirementProblem(requirement)) return problem;
  const std::optional<SweepInputProblem> list = FindSweepInputProblem(space);
  if (!list) return std::nullopt;
  // The space's inputs follow the requirement's in the sweep's order.
  static_assert(int(DesignInput::Temperatures) - int(DesignInput::Fluids) == int(SweepInput::Temperature) &&
                int(DesignInput::Distances) - int(DesignInput::Fluids) == int(SweepInput::Distance));
  const auto input = static_cast<DesignInput>(static_cast<int>(DesignInput::Fluids) + static_cast<int>(list->Input));
  return DesignProblem{input, list->FluidOutside, list->Fluid};
}

std::string RequirementProblem(const DesignRequirement& r) {
  const std::optional<DesignProblem> problem = FindRequirementProblem(r);
  if (!problem) return {};
  const std::string range = RangeText(RangeOf(problem->Input));
  switch (problem->Input) {
    case DesignInput::HeatFlux:
      return "the heat flux must be a number in " + range + " W/cm^2";
    case DesignInput::MaxSuperheat:
      return "the maximum wall superheat must be a number in " + range + " C";
    case DesignInput::MaxWallTemperature:
      return "the maximum wall temperature must be a number in " + range + " C";
    default:
      return "the safety factor must be a number in " + range;
  }
}

double AllowedSuperheat(const DesignRequirement& r, double saturationTemp) {
  if (r.Limit == WallLimit::MaxSuperheat) return r.LimitValue;
  const double limit = r.LimitValue;
  const double near = limit - saturationTemp;
  if (!std::isfinite(near)) return near;
  // The largest superheat s with saturationTemp + s <= limit, as doubles add:
  // the sum grows with s, so a bisection over the doubles around limit -
  // saturationTemp finds it, whatever rounding the sums take.
  // Limit - saturationTemp is off by a rounding of the two at most: a sum
  // within the limit and one past it lie this far either side.
  const double reach = 1 + (std::fabs(limit) + std::fabs(saturationTemp)) * 0x1p-50;
  int64_t low = Ordered(near - reach), high = Ordered(near + reach);
  while (high - low > 1) {
    const int64_t middle = low + (high - low) / 2;
    if (saturationTemp + FromOrdered(middle) <= limit)
      low = middle;
    else
      high = middle;
  }
  return FromOrdered(low);
}

std::string RequirementText(const DesignRequirement& r) {
  std::string text = Number(r.HeatFlux) + " W/cm^2 at a wall ";
  text += r.Limit == WallLimit::MaxSuperheat ? "superheat of at most " : "temperature of at most ";
  return text + Number(r.LimitValue) + " C, CHF safety factor " + Number(r.SafetyFactor);
}
