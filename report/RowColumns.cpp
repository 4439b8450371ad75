#include "report/RowColumns.h"

#include <iterator>
#include <stdexcept>

#include "model/ReportUnits.h"

namespace {

using K = ColumnKind;

constexpr RowColumn Text(std::string_view name, std::string_view heading, K kind, int width) {
  return {.Name = name, .Heading = heading, .Kind = kind, .Width = width};
}
constexpr RowColumn Input(std::string_view name, std::string_view heading, std::string_view unit, int width,
                          int32_t SweepCombination::*input) {
  return {.Name = name, .Heading = heading, .Unit = unit, .Kind = K::Input, .Width = width, .Input = input};
}
constexpr RowColumn Result(std::string_view name, std::string_view heading, std::string_view unit, int width,
                           int decimals, long double SweepRow::*result) {
  return {.Name = name, .Heading = heading, .Unit = unit, .Kind = K::Result, .Width = width, .Decimals = decimals,
          .Result = result};
}
constexpr RowColumn Curve(std::string_view name, CurveArray SweepRow::*curve) {
  return {.Name = name, .Kind = K::Curve, .Curve = curve};
}
constexpr RowColumn Design(std::string_view name, std::string_view heading, std::string_view unit, int width,
                           int decimals, double DesignQuantities::*design) {
  return {.Name = name, .Heading = heading, .Unit = unit, .Kind = K::Design, .Width = width, .Decimals = decimals,
          .Design = design};
}

// Names carry their unit; the table's headings and units are the report's,
// and its widths hold every value of the fields' ranges.
constexpr RowColumn Columns[] = {
    Text("rank", "Rank", K::Rank, 6),
    Text("fluid", "Fluid", K::Fluid, 5),
    Input("temperature_C", "Temp.", "(C)", 5, &SweepCombination::TemperatureCelsius),
    Input("diameter_um", "Diameter", "(micro-m)", 9, &SweepCombination::DiameterMicrons),
    Input("pressure_drop_bar", "P. drop", "(bar)", 7, &SweepCombination::PressureDropBar),
    Input("distance_mm", "Distance", "(mm)", 8, &SweepCombination::DistanceMillimetres),
    Text("status", "Status", K::Status, 6),
    Text("fault", "", K::Fault, 0),
    Result("exit_velocity_m_per_s", "Velocity", "(m/s)", 8, 2, &SweepRow::ExitVelocity),
    Result("exit_weber", "Weber", "(---)", 9, 2, &SweepRow::ExitWeber),
    Result("exit_reynolds", "Reynolds", "(---)", 8, 0, &SweepRow::ExitReynolds),
    Result("mass_flow_g_per_s", "Mass flow", "(g/s)", 9, 2, &SweepRow::MassFlow),
    Result("volume_flow_mL_per_s", "Vol. flow", "(mL/s)", 9, 2, &SweepRow::VolumeFlow),
    Result("sauter_diameter_um", "Sauter d.", "(micro-m)", 9, 2, &SweepRow::SauterDiameter),
    Result("target_mass_flux_kg_per_m2_s", "Mass flux", "(kg/m^2.s)", 10, 4, &SweepRow::MassFlux),
    Result("target_volume_flux_mm_per_s", "Vol. flux", "(mm/s)", 9, 4, &SweepRow::VolumeFlux),
    Result("chf_W_per_cm2", "CHF", "(W/cm^2)", 8, 2, &SweepRow::CriticalHeatFlux),
    Result("reference_flux_W_per_cm2", "Ref. flux", "(W/cm^2)", 9, 2, &SweepRow::ReferenceFlux),
    Text("curve_points", "Points", K::CurvePoints, 6),
    Curve("curve_superheat_C", &SweepRow::CurveSuperheat),
    Curve("curve_flux_W_per_cm2", &SweepRow::CurveFlux),
    Design("chf_margin", "Margin", "(---)", 7, 3, &DesignQuantities::ChfMargin),
    Design("operating_superheat_C", "Superheat", "(C)", 9, 2, &DesignQuantities::OperatingSuperheat),
    Design("wall_temperature_C", "Wall temp.", "(C)", 10, 2, &DesignQuantities::WallTemperature),
    Design("pump_power_W", "Pump power", "(W)", 10, 4, &DesignQuantities::PumpPower),
    Design("heat_removed_W", "Heat", "(W)", 8, 2, &DesignQuantities::HeatRemoved),
    Text("pareto", "Pareto", K::Pareto, 6),
};

template <class Matches>
const RowColumn& Find(Matches matches) {
  for (const RowColumn& column : Columns)
    if (matches(column)) return column;
  throw std::logic_error("no such row column");
}

std::vector<std::string_view> CsvNames(bool design) {
  std::vector<std::string_view> names;
  for (const RowColumn& column : Columns)
    if (IsCsvColumn(column) && (design || !IsDesignColumn(column))) names.push_back(column.Name);
  return names;
}

}  // namespace

std::span<const RowColumn> RowColumns() { return Columns; }

bool IsDesignColumn(const RowColumn& c) {
  return c.Kind == K::Rank || c.Kind == K::Design || c.Kind == K::Pareto;
}

bool IsCsvColumn(const RowColumn& c) { return c.Kind != K::Curve; }

bool IsTableColumn(const RowColumn& c) { return c.Kind != K::Curve && c.Kind != K::Fault; }

const RowColumn& ColumnOf(ColumnKind kind) {
  return Find([kind](const RowColumn& c) { return c.Kind == kind; });
}

const RowColumn& ColumnOf(long double SweepRow::*result) {
  return Find([result](const RowColumn& c) { return c.Kind == K::Result && c.Result == result; });
}

std::vector<std::string_view> SweepColumnNames() { return CsvNames(false); }

std::vector<std::string_view> DesignColumnNames() { return CsvNames(true); }

std::span<const PropertyColumn> PropertyColumns() {
  using P = SaturatedProperties;
  static const PropertyColumn columns[] = {
      {"liquid_density_kg_per_m3", &P::LiquidDensity, 1},
      {"liquid_viscosity_uPa_s", &P::LiquidViscosity, MicroPerUnit},
      {"liquid_specific_heat_kJ_per_kg_K", &P::LiquidSpecificHeat, 1},
      {"liquid_conductivity_W_per_m_K", &P::LiquidConductivity, 1},
      {"vapor_density_kg_per_m3", &P::VaporDensity, 1},
      {"vapor_viscosity_uPa_s", &P::VaporViscosity, MicroPerUnit},
      {"vapor_specific_heat_kJ_per_kg_K", &P::VaporSpecificHeat, 1},
      {"vapor_conductivity_W_per_m_K", &P::VaporConductivity, 1},
      {"saturation_pressure_bar", &P::SaturationPressure, 1},
      {"latent_heat_kJ_per_kg", &P::LatentHeat, 1},
      {"surface_tension_N_per_m", &P::SurfaceTension, 1},
  };
  return columns;
}
