#include "model/SaturatedCell.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "data/FluidFile.h"
#include "data/KnownFluids.h"
#include "model/CellStatus.h"

namespace {

// The properties blended in their logarithms: those that grow or fall close
// to exponentially with temperature.
bool BlendsInLogarithms(FluidProperty property) {
  return property == FluidProperty::SaturationPressure || property == FluidProperty::VaporDensity ||
         property == FluidProperty::LiquidViscosity;
}

SaturatedCell RowCell(int32_t fluidIndex, int32_t row) {
  SaturatedCell cell;
  cell.Status = CellStatus(fluidIndex, row);
  cell.Properties = SelectProperties(fluidIndex, row);
  cell.Known = KnownProperties(fluidIndex, row);
  return cell;
}

}  // namespace

bool SaturatedCell::IsKnown(long double SaturatedProperties::*property) const {
  const auto k = std::find(std::begin(PropertyMembers), std::end(PropertyMembers), property) - std::begin(PropertyMembers);
  return k < FluidPropertyCount && (Known >> k & 1u) != 0;
}

SaturatedCell SaturatedCellAt(int32_t fluidIndex, long double temperatureCelsius) {
  SaturatedCell cell;
  if (!IsKnownFluid(fluidIndex) || !(temperatureCelsius >= LowestTableTemperature) ||
      !(temperatureCelsius <= HighestTableTemperature))
    return cell;
  // Row k at or below the temperature; the last row for the highest.
  const long double fromLowest = temperatureCelsius - LowestTableTemperature;
  const int32_t row = std::min(static_cast<int32_t>(floorl(fromLowest / TableTemperatureStep)) + 1, TempRowCount);
  const long double rowTemperature = LowestTableTemperature + TableTemperatureStep * (row - 1);
  if (temperatureCelsius == rowTemperature) return RowCell(fluidIndex, row);

  const SaturatedCell below = RowCell(fluidIndex, row), above = RowCell(fluidIndex, row + 1);
  cell.Status = below.Status != StatusOkay ? below.Status : above.Status;
  cell.Known = below.Known & above.Known;
  const long double w = (temperatureCelsius - rowTemperature) / TableTemperatureStep;
  for (int k = 0; k < FluidPropertyCount; ++k) {
    long double SaturatedProperties::*member = PropertyMembers[k];
    const long double a = below.Properties.*member, b = above.Properties.*member;
    if ((cell.Known >> k & 1u) == 0)
      cell.Properties.*member = std::numeric_limits<long double>::quiet_NaN();
    else if (BlendsInLogarithms(static_cast<FluidProperty>(k)))
      cell.Properties.*member = expl(logl(a) + w * (logl(b) - logl(a)));
    else
      cell.Properties.*member = a + w * (b - a);
  }
  return cell;
}
