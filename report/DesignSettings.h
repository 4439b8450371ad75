// The design search's settings as text, as the command line and the Python
// module take them: one parser per setting, with one set of messages. The
// requirement's numbers must lie within the core's ranges (SettingRange,
// model/DesignRequirement.h). A message reads on after the setting's name, e.g.
// "'-5' is not a number in 0.01..100000 (W/cm^2)".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/DesignSearch.h"
#include "model/Sweep.h"

// A decimal number as C reads it ("2.5", "1e3"), with at most one sign,
// whatever the locale; nullopt for anything else, infinities and NaN
// included.
std::optional<double> ParseDecimalNumber(std::string_view text);

// Each throws SweepValueError for a text it does not take.
double ParseHeatFluxSetting(std::string_view text);            // W/cm^2, HeatFluxRange
double ParseMaxSuperheatSetting(std::string_view text);        // C, MaxSuperheatRange
double ParseMaxWallTemperatureSetting(std::string_view text);  // C, MaxWallTemperatureRange
double ParseSafetyFactorSetting(std::string_view text);        // SafetyFactorRange
DesignRank ParseRankSetting(std::string_view text);
// The word ParseRankSetting takes for a rank.
std::string_view RankWord(DesignRank rank);            // power, flow, superheat, margin
uint64_t ParseTopSetting(std::string_view text);               // whole number, 0 to 2^64 - 1
