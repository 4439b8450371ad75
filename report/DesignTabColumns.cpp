#include "report/DesignTabColumns.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace {

template <class Matches>
const RowColumn* Find(Matches matches) {
  for (const RowColumn& column : RowColumns())
    if (matches(column)) return &column;
  throw std::logic_error("the design tab shows a column the rows do not have");
}

const RowColumn* InputColumn(int32_t SweepCombination::*member) {
  return Find([member](const RowColumn& c) { return c.Kind == ColumnKind::Input && c.Input == member; });
}

const RowColumn* DesignColumn(double DesignQuantities::*member) {
  return Find([member](const RowColumn& c) { return c.Kind == ColumnKind::Design && c.Design == member; });
}

std::array<DesignTabColumn, DesignTabColumnCount> MakeColumns() {
  return {{
      {"Rank", "Rank", "", 0, &ColumnOf(ColumnKind::Rank)},
      {"Fluid", "Fluid", "", -1, &ColumnOf(ColumnKind::Fluid)},
      {"Temp.", "Temperature", "\u00b0C", 0, InputColumn(&SweepCombination::TemperatureCelsius)},
      {"Diam.", "Diameter", "\u00b5m", 0, InputColumn(&SweepCombination::DiameterMicrons)},
      {"\u0394p", "Pressure drop", "bar", 0, InputColumn(&SweepCombination::PressureDropBar)},
      {"Dist.", "Distance", "mm", 0, InputColumn(&SweepCombination::DistanceMillimetres)},
      {"CHF", "CHF", "W/cm\u00b2", 2, &ColumnOf(&SweepRow::CriticalHeatFlux)},
      {"Margin", "Margin", "", 3, DesignColumn(&DesignQuantities::ChfMargin)},
      {"\u0394T op.", "Operating superheat", "\u00b0C", 2, DesignColumn(&DesignQuantities::OperatingSuperheat)},
      {"Wall T", "Wall temperature", "\u00b0C", 2, DesignColumn(&DesignQuantities::WallTemperature)},
      {"Flow", "Volume flow", "mL/s", 3, &ColumnOf(&SweepRow::VolumeFlow)},
      {"Pump", "Pump power", "W", 4, DesignColumn(&DesignQuantities::PumpPower)},
      {"Pareto", "Pareto", "", -1, &ColumnOf(ColumnKind::Pareto)},
  }};
}

}  // namespace

std::span<const DesignTabColumn> DesignTabColumns() {
  static const std::array<DesignTabColumn, DesignTabColumnCount> columns = MakeColumns();
  return columns;
}

double DesignTabValue(const DesignTabColumn& column, const DesignRow& row) {
  const RowColumn& c = *column.Column;
  switch (c.Kind) {
    case ColumnKind::Rank:
      return static_cast<double>(row.Rank);
    case ColumnKind::Input:
      return static_cast<double>(row.Row.Inputs.*c.Input);
    case ColumnKind::Result:
      return static_cast<double>(row.Row.*c.Result);
    case ColumnKind::Design:
      return row.Design.*c.Design;
    default:
      return std::nan("");
  }
}
