// Which result takes which factor of model/ReportUnits.h: the one table of
// them, read by the report, the sweep's rows and the double kernel, so that
// each scales a result the same way, to the last bit.
#pragma once

#include <cstddef>
#include <iterator>
#include <stdexcept>

#include "model/ReportUnits.h"
#include "model/SprayState.h"
#include "model/Sweep.h"

// A result as the model computes it (a member of the state, in working
// units) and as a sweep row holds it (in the report's unit), and the factor
// between them: multiplied by, or divided by where Divided.
struct ResultScale {
  long double SprayState::*State;
  long double SweepRow::*Row;
  int Factor;
  bool Divided;

  template <class Real>
  Real Of(Real value) const {
    return Divided ? value / Factor : value * Factor;
  }
};

// Every result of a sweep row, in the order of SweepRowResults.
inline constexpr ResultScale ResultScales[] = {
    {&SprayState::ExitVelocity, &SweepRow::ExitVelocity, 1, false},
    {&SprayState::ExitWeber, &SweepRow::ExitWeber, 1, false},
    {&SprayState::ExitReynolds, &SweepRow::ExitReynolds, 1, false},
    {&SprayState::MassFlow, &SweepRow::MassFlow, GramsPerKilogram, false},
    {&SprayState::VolumeFlow, &SweepRow::VolumeFlow, MillilitresPerCubicMetre, false},
    {&SprayState::SauterDiameter, &SweepRow::SauterDiameter, MicrometresPerMetre, false},
    {&SprayState::MassFlux, &SweepRow::MassFlux, 1, false},
    {&SprayState::VolumeFlux, &SweepRow::VolumeFlux, MillimetresPerMetre, false},
    {&SprayState::CriticalHeatFlux, &SweepRow::CriticalHeatFlux, SquareCentimetresPerSquareMetre, true},
    {&SprayState::ReferenceFlux, &SweepRow::ReferenceFlux, SquareCentimetresPerSquareMetre, true},
};

namespace ResultScaleCheck {
constexpr bool InRowOrder() {
  if (std::size(ResultScales) != std::size(SweepRowResults)) return false;
  for (size_t k = 0; k < std::size(ResultScales); ++k)
    if (ResultScales[k].Row != SweepRowResults[k]) return false;
  return true;
}
}  // namespace ResultScaleCheck
static_assert(ResultScaleCheck::InRowOrder());

// The scale of a result of the state; throws std::logic_error for a member
// that is no result (in a constant expression, it does not compile).
constexpr const ResultScale& ScaleOf(long double SprayState::*result) {
  for (const ResultScale& scale : ResultScales)
    if (scale.State == result) return scale;
  throw std::logic_error("no result scale for this member");
}

// A result of the state in the report's unit.
inline long double ReportValue(const SprayState& state, long double SprayState::*result) {
  return ScaleOf(result).Of(state.*result);
}
