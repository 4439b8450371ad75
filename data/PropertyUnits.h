// The units a fluid file may give each column in, and the one table of
// factors that brings a value written in one of them to the table's own
// unit (docs/fluid-files.md lists them). Units are case-sensitive (mPa s is
// not MPa s); blanks, a middle dot, a full stop or an asterisk between unit
// symbols, "^3" or a superscript 3 and either micro sign are read alike.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// A kind of quantity a fluid file's column holds.
enum class UnitKind { Temperature, Density, HeatCapacity, Viscosity, Conductivity, SurfaceTension, Pressure, LatentHeat };

struct UnitSpelling {
  std::string_view Symbol;  // as docs/fluid-files.md writes it
  long double Factor;       // value in the table's unit = Factor * value in this unit, plus Offset
  long double Offset = 0;
};

// The units of a kind, the table's own first (factor 1).
std::span<const UnitSpelling> UnitsOf(UnitKind kind);

// The unit a text names among those of its kind; none when it names none.
std::optional<UnitSpelling> FindUnit(UnitKind kind, std::string_view text);

// The symbols of a kind's units, "a, b or c", for a message.
std::string UnitListText(UnitKind kind);
