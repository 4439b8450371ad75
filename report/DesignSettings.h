// The design search's settings as text, as the command line and the Python
// module take them: one parser per setting, with one set of messages. A
// message reads on after the setting's name, e.g. "'-5' is not a number
// greater than 0 (W/cm^2)".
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
double ParseHeatFluxSetting(std::string_view text);            // W/cm^2, > 0
double ParseMaxSuperheatSetting(std::string_view text);        // C, > 0
double ParseMaxWallTemperatureSetting(std::string_view text);  // C, any number
double ParseSafetyFactorSetting(std::string_view text);        // >= 1
DesignRank ParseRankSetting(std::string_view text);            // power, flow, superheat, margin
uint64_t ParseTopSetting(std::string_view text);               // whole number, 0 to 2^64 - 1
