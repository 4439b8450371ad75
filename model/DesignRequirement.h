// A design search's requirement: the heat flux to remove, the limit on the
// wall and the safety factor on CHF; the ranges of its numbers and the fields
// that offer them, its problems, and its texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/Sweep.h"

// Which limit on the wall the requirement sets.
enum class WallLimit {
  MaxSuperheat,    // the wall superheat dT_op may not exceed LimitValue (C)
  MaxTemperature,  // the wall temperature may not exceed LimitValue (C): per
                   // combination the allowed superheat is LimitValue - T_sat
};

struct DesignRequirement {
  double HeatFlux = 200;  // q_req, W/cm^2
  WallLimit Limit = WallLimit::MaxSuperheat;
  double LimitValue = 20;   // C
  double SafetyFactor = 1;  // on the CHF margin
};

// The inputs of a design search: the requirement's, then the space's.
enum class DesignInput {
  HeatFlux,            // a requirement's number must lie within its SettingRange
  MaxSuperheat,
  MaxWallTemperature,
  SafetyFactor,
  Fluids,              // each list of the space needs a value; fluids are known ones
  Temperatures,
  Diameters,
  PressureDrops,
  Distances,
};

// The numbers a requirement's input takes, both ends included.
struct SettingRange {
  double Minimum, Maximum;
  // False for NaN.
  bool Holds(double value) const { return value >= Minimum && value <= Maximum; }
};

// The one rule for a requirement's numbers, which the command line, the
// Python module and the window's fields all take.
inline constexpr SettingRange HeatFluxRange{0.01, 100000};          // W/cm^2
inline constexpr SettingRange MaxSuperheatRange{0.1, 1000};         // C
inline constexpr SettingRange MaxWallTemperatureRange{-100, 1000};  // C
inline constexpr SettingRange SafetyFactorRange{1, 100};

// The range of HeatFlux, MaxSuperheat, MaxWallTemperature or SafetyFactor;
// throws std::invalid_argument for a list input.
SettingRange RangeOf(DesignInput input);
// "0.01..100000": the ends as briefly as they read back.
std::string RangeText(const SettingRange& range);

// How a field offers a requirement's number: its range, the arrow step, the
// decimals it takes and its start value (a fresh DesignRequirement's). The
// Design tab's fields, the window's and the browser page's alike.
struct SettingField {
  SettingRange Range;
  double Step = 1;
  int Decimals = 0;
  double Start = 0;
};

// The field of HeatFlux, MaxSuperheat, MaxWallTemperature or SafetyFactor;
// throws std::invalid_argument for a list input. The wall limit's two share
// a field, so their step, decimals and start are the same.
SettingField SettingFieldOf(DesignInput input);

// Which input stops a design search, and how: a value, not a sentence, so
// that the command line words it for its options and the window for its
// controls. A requirement input lies outside its RangeOf (or is not a
// number); a list input has no value, or (Fluids, FluidOutside) holds a
// Fluid number that no known fluid has.
struct DesignProblem {
  DesignInput Input = DesignInput::HeatFlux;
  bool FluidOutside = false;
  int32_t Fluid = 0;
  bool operator==(const DesignProblem&) const = default;
};

// The first problem of the requirement; none when it can be searched.
std::optional<DesignProblem> FindRequirementProblem(const DesignRequirement& requirement);
// The first problem of the requirement, then of the space (in sweep order).
std::optional<DesignProblem> FindDesignProblem(const DesignRequirement& requirement, const SweepInputs& space);

// Empty for a requirement that can be searched, else what is wrong with it,
// e.g. "the heat flux must be a number in 0.01..100000 W/cm^2": the core's
// own wording of FindRequirementProblem, which its exceptions carry.
std::string RequirementProblem(const DesignRequirement& requirement);

// The largest operating superheat (C) a design at a saturation temperature
// (C, as entered) may have: the superheat limit, or for a wall temperature
// limit the largest superheat whose wall temperature T_sat + dT_op, the figure
// a row shows, stays within it (the limit less T_sat, to the last bit of a
// double), so that a row exactly at the limit meets it. A design meets the
// wall limit when its dT_op is at most this.
double AllowedSuperheat(const DesignRequirement& requirement, double saturationTemp);

// One line naming the requirement, e.g. "200 W/cm^2 at a wall superheat of at
// most 20 C, CHF safety factor 1".
std::string RequirementText(const DesignRequirement& requirement);
