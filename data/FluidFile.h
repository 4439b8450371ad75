// Fluids read from fluid files: one fluid's eleven saturated properties at
// the tables' eighteen temperature rows, as comma-separated text that a
// person edits or a spreadsheet writes (docs/fluid-files.md has the format).
//
// Loading is strict. A file that breaks a rule is refused whole with its
// path, line and column (FluidFileError), and nothing of it is kept; trends
// that contradict physics are not refusals but come back as warnings beside
// the fluid, at most one per property. No Qt here: every front-end loads
// through these functions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/ConditionStatus.h"
#include "data/FluidPropertyTables.h"

// A row the file does not give is refused with StatusNoData.

// A larger file is refused before it is parsed: a full fluid file is about
// 4 KB, so the limit leaves room for long comments and source lines while no
// file can take more memory than this.
inline constexpr std::size_t FluidFileSizeLimit = 64 * 1024;  // bytes
inline constexpr std::size_t ShortNameLimit = 8;              // characters
inline constexpr std::size_t DisplayNameLimit = 40;           // characters

// The eleven properties, in the tables' declared order.
enum class FluidProperty : uint8_t {
  LiquidDensity,
  VaporDensity,
  LiquidSpecificHeat,
  VaporSpecificHeat,
  LiquidViscosity,
  VaporViscosity,
  LiquidConductivity,
  VaporConductivity,
  SurfaceTension,
  SaturationPressure,
  LatentHeat
};
inline constexpr int FluidPropertyCount = 11;

// Each property's member of SaturatedProperties, and its column name in a
// fluid file (the member's own name), in declared order.
inline constexpr long double SaturatedProperties::*PropertyMembers[FluidPropertyCount] = {
    &SaturatedProperties::LiquidDensity,      &SaturatedProperties::VaporDensity,
    &SaturatedProperties::LiquidSpecificHeat, &SaturatedProperties::VaporSpecificHeat,
    &SaturatedProperties::LiquidViscosity,    &SaturatedProperties::VaporViscosity,
    &SaturatedProperties::LiquidConductivity, &SaturatedProperties::VaporConductivity,
    &SaturatedProperties::SurfaceTension,     &SaturatedProperties::SaturationPressure,
    &SaturatedProperties::LatentHeat};
inline constexpr std::string_view PropertyNames[FluidPropertyCount] = {
    "LiquidDensity",   "VaporDensity",       "LiquidSpecificHeat", "VaporSpecificHeat",
    "LiquidViscosity", "VaporViscosity",     "LiquidConductivity", "VaporConductivity",
    "SurfaceTension",  "SaturationPressure", "LatentHeat"};

// The values a fluid file may give for each property, in declared order and
// the table's units: wide enough for every real saturated liquid and vapour
// between -40 and 130 C (mercury's heavy liquid and thin vapour, a fluid
// near its critical point, a viscous oil), narrow enough that no value can
// carry the model's results past what a double holds. A value outside its
// range is refused with its line and column. docs/fluid-files.md lists the
// same ranges.
struct PlausibleRange {
  long double Minimum, Maximum;
  std::string_view MinimumText, MaximumText;  // as messages and docs write them
  std::string_view Phase;                     // "liquid", "vapour" or "liquid surface"
};
inline constexpr PlausibleRange PlausibleRanges[FluidPropertyCount] = {
    {1.0L, 2.0e4L, "1", "20000", "liquid"},            // LiquidDensity, kg/m3
    {1.0e-12L, 2.0e3L, "1e-12", "2000", "vapour"},     // VaporDensity, kg/m3
    {0.05L, 1000.0L, "0.05", "1000", "liquid"},        // LiquidSpecificHeat, kJ/(kg K)
    {0.05L, 1000.0L, "0.05", "1000", "vapour"},        // VaporSpecificHeat, kJ/(kg K)
    {1.0e-6L, 1.0e5L, "1e-6", "1e5", "liquid"},        // LiquidViscosity, kg/(m s)
    {1.0e-7L, 1.0e-3L, "1e-7", "1e-3", "vapour"},      // VaporViscosity, kg/(m s)
    {1.0e-3L, 100.0L, "0.001", "100", "liquid"},       // LiquidConductivity, W/(m K)
    {1.0e-4L, 10.0L, "1e-4", "10", "vapour"},          // VaporConductivity, W/(m K)
    {1.0e-9L, 1.0L, "1e-9", "1", "liquid surface"},    // SurfaceTension, N/m
    {1.0e-15L, 1000.0L, "1e-15", "1000", "vapour"},    // SaturationPressure, bar
    {1.0e-3L, 1.0e4L, "0.001", "10000", "liquid"},     // LatentHeat, kJ/kg
};

// Whether the model reads the property. The other five (vapour heat
// capacity, vapour viscosity, both conductivities, saturation pressure) are
// only printed by the report, and a fluid file may mark them unknown.
bool IsModelProperty(FluidProperty property);

// One temperature row of a loaded fluid, shaped as one cell of the built-in
// tables: its status and its eleven values as SaturatedProperties, so that a
// loaded fluid can stand beside the nine and feed the same model code.
//
// An unknown value is a quiet NaN in Properties with its bit clear in Known.
// NaN plus a mask (rather than std::optional per value) keeps the row a plain
// SaturatedProperties: the model copies it as it copies a built-in cell, and
// the six values it reads are always known on an accepted row. Only the
// report has to ask IsKnown, to print "not available"; a printer that forgot
// to ask would show "nan", never a plausible number. Refused rows hold NaN
// everywhere and Known 0.
struct LoadedFluidRow {
  ConditionStatus Status = StatusNoData;
  SaturatedProperties Properties = {
      std::numeric_limits<long double>::quiet_NaN(), std::numeric_limits<long double>::quiet_NaN(),
      std::numeric_limits<long double>::quiet_NaN(), std::numeric_limits<long double>::quiet_NaN(),
      std::numeric_limits<long double>::quiet_NaN(), std::numeric_limits<long double>::quiet_NaN(),
      std::numeric_limits<long double>::quiet_NaN(), std::numeric_limits<long double>::quiet_NaN(),
      std::numeric_limits<long double>::quiet_NaN(), std::numeric_limits<long double>::quiet_NaN(),
      std::numeric_limits<long double>::quiet_NaN()};
  uint16_t Known = 0;  // bit k set: property k (declared order) has a value

  bool IsKnown(FluidProperty property) const { return (Known >> static_cast<int>(property)) & 1u; }
};

// A fluid as read from one fluid file.
struct LoadedFluid {
  std::string DisplayName;                        // the fluid list's entry, e.g. "R1234ze(E) (MW=114)"
  std::string ShortName;                          // at most 8 characters, printed by the report as it is
  std::vector<std::string> Sources;               // where the data come from, one entry per source line
  std::string Path;                               // the file it was read from, as given
  std::array<LoadedFluidRow, TempRowCount> Rows;  // [TempIndex - 1]

  // The built-in lookups' counterparts, with the same contract: TempIndex
  // 1..18, anything else throws std::out_of_range.
  ConditionStatus LookupStatus(int32_t tempIndex) const;
  SaturatedProperties SelectProperties(int32_t tempIndex) const;
  const LoadedFluidRow& Row(int32_t tempIndex) const;
};

// A trend that contradicts physics, found between two accepted rows.
struct FluidFileWarning {
  int Line = 0;  // the line of the later row of the first place it occurs
  FluidProperty Property = FluidProperty::LiquidDensity;
  std::string Message;  // "path:line: warning: ...", ready to print
};

struct FluidFileLoad {
  LoadedFluid Fluid;
  std::vector<FluidFileWarning> Warnings;  // at most one per property, in declared order
};

// A refused file. what() is "path:line:column: problem"; a problem with the
// file as a whole (cannot be read, too large) has line and column 0 and
// what() "path: problem". Lines and columns count from 1; a column counts
// characters, a tab as one.
class FluidFileError : public std::runtime_error {
 public:
  FluidFileError(std::string path, int line, int column, const std::string& problem);
  const std::string& Path() const { return path_; }
  int Line() const { return line_; }
  int Column() const { return column_; }
  const std::string& Problem() const { return problem_; }

 private:
  std::string path_;
  int line_, column_;
  std::string problem_;
};

// Parses a fluid file's text; path only names the file in messages and in
// the record. loadedShortNames are the short names of fluids already loaded:
// the new fluid's short name may equal none of them nor a built-in fluid's,
// in any case. Throws FluidFileError; nothing else of the text's making.
// Numbers are read the same under every process locale.
FluidFileLoad ParseFluidFile(std::string_view text, std::string_view path,
                             std::span<const std::string> loadedShortNames = {});

// Reads the file (at most FluidFileSizeLimit bytes) and parses it.
FluidFileLoad LoadFluidFile(const std::filesystem::path& path, std::span<const std::string> loadedShortNames = {});
// The file's text, for ParseFluidFile; throws FluidFileError (line 0) for a
// file that is missing, a folder, unreadable or larger than the limit.
std::string ReadFluidFileText(const std::filesystem::path& path);

// Whether two short names choose the same fluid: equal in any case, blanks
// around them ignored ("r113" chooses "R113 ").
bool SameShortName(std::string_view a, std::string_view b);
