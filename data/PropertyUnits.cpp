#include "data/PropertyUnits.h"

#include <algorithm>
#include <iterator>

namespace {

// Factors. Sources: NIST Special Publication 811 (2008), "Guide for the Use
// of the International System of Units", appendix B.8 (factors for units
// listed by kind of quantity) and B.9; BIPM, "The International System of
// Units", 9th edition (2019), table 8 (the bar, 100 kPa) and section 2.3.1
// (the kelvin: t/C = T/K - 273.15). Every factor but the psi's is a power of
// ten; the psi is the pound-force per square inch, 0.45359237 kg (the
// international pound) times 9.80665 m/s^2 (standard gravity) over
// (0.0254 m)^2, 6894.757293168361 Pa (SP 811 gives 6.894757 E+03).
constexpr long double PsiInBar = 0.45359237L * 9.80665L / (0.0254L * 0.0254L) / 1e5L;

constexpr UnitSpelling TemperatureUnits[] = {{"C", 1}, {"\u00B0C", 1}, {"degC", 1}, {"K", 1, -273.15L}};
constexpr UnitSpelling DensityUnits[] = {
    {"kg/m3", 1}, {"g/cm3", 1e3L}, {"g/mL", 1e3L}, {"kg/L", 1e3L}, {"kg/dm3", 1e3L}, {"g/L", 1}};
constexpr UnitSpelling HeatCapacityUnits[] = {{"kJ/(kg K)", 1}, {"kJ/kg/K", 1},    {"J/(g K)", 1},
                                              {"J/g/K", 1},     {"J/(kg K)", 1e-3L}, {"J/kg/K", 1e-3L}};
constexpr UnitSpelling ViscosityUnits[] = {{"kg/(m s)", 1}, {"kg/m/s", 1},     {"Pa s", 1},       {"mPa s", 1e-3L},
                                           {"cP", 1e-3L},   {"P", 1e-1L},      {"uPa s", 1e-6L},  {"N s/m2", 1}};
constexpr UnitSpelling ConductivityUnits[] = {{"W/(m K)", 1}, {"W/m/K", 1}, {"mW/(m K)", 1e-3L}, {"mW/m/K", 1e-3L}};
constexpr UnitSpelling SurfaceTensionUnits[] = {{"N/m", 1}, {"mN/m", 1e-3L}, {"dyn/cm", 1e-3L}};
constexpr UnitSpelling PressureUnits[] = {{"bar", 1},         {"mbar", 1e-3L}, {"Pa", 1e-5L},
                                          {"kPa", 1e-2L},     {"MPa", 10},     {"psi", PsiInBar},
                                          {"atm", 1.01325L}};
constexpr UnitSpelling LatentHeatUnits[] = {{"kJ/kg", 1}, {"J/g", 1}, {"J/kg", 1e-3L}};

// One spelling of a unit: blanks, a middle dot, a full stop or an asterisk
// between symbols left out, "^3" and the superscript 3 as 3, both micro
// signs as u, and the ASCII "deg" for the degree sign.
std::string Normalized(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with(" ") || rest.starts_with("\t") || rest.starts_with(".") || rest.starts_with("*")) {
      ++i;
    } else if (rest.starts_with("\u00B7")) {  // middle dot
      i += 2;
    } else if (rest.starts_with("^3")) {
      out += '3', i += 2;
    } else if (rest.starts_with("\u00B3")) {  // superscript three
      out += '3', i += 2;
    } else if (rest.starts_with("\u00B5") || rest.starts_with("\u03BC")) {  // micro sign, Greek mu
      out += 'u', i += 2;
    } else if (rest.starts_with("\u00B0")) {  // degree sign
      out += "deg", i += 2;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

std::span<const UnitSpelling> UnitsOf(UnitKind kind) {
  switch (kind) {
    case UnitKind::Temperature:
      return TemperatureUnits;
    case UnitKind::Density:
      return DensityUnits;
    case UnitKind::HeatCapacity:
      return HeatCapacityUnits;
    case UnitKind::Viscosity:
      return ViscosityUnits;
    case UnitKind::Conductivity:
      return ConductivityUnits;
    case UnitKind::SurfaceTension:
      return SurfaceTensionUnits;
    case UnitKind::Pressure:
      return PressureUnits;
    case UnitKind::LatentHeat:
      return LatentHeatUnits;
  }
  return {};
}

std::optional<UnitSpelling> FindUnit(UnitKind kind, std::string_view text) {
  const std::string key = Normalized(text);
  for (const UnitSpelling& unit : UnitsOf(kind))
    if (Normalized(unit.Symbol) == key) return unit;
  return std::nullopt;
}

std::string UnitListText(UnitKind kind) {
  const std::span<const UnitSpelling> units = UnitsOf(kind);
  std::string text;
  for (size_t i = 0; i < units.size(); ++i)
    text.append(i == 0 ? "" : i + 1 == units.size() ? " or " : ", ").append(units[i].Symbol);
  return text;
}
