// The Design tab's texts, worded for its controls rather than for the command
// line's options: units as W/cm², °C and µm, numbers with the given decimal
// separator, and a search's problem as what to change on the tab ("Tick at
// least one fluid."). Free of the window's toolkit, so that a browser page
// showing the same tab words it the same way. UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/DesignRequirement.h"
#include "model/DesignSearch.h"

// The rows the tab's table holds: the best ranked meeting designs.
inline constexpr uint64_t DesignTabTableRows = 200;

// The summary line of a search that gave no rows: one that failed, one whose
// requirement cannot be searched, and one that nothing meets.
inline constexpr std::string_view DesignTabFailedText = "The search failed.";
inline constexpr std::string_view DesignTabCannotSearchText = "The requirement cannot be searched.";
inline constexpr std::string_view DesignTabNothingMeetsLine = "No design meets the requirement.";
// What the map and the curves show while rows are there but none is selected.
inline constexpr std::string_view DesignTabSelectDesignText = "Select a design in the table.";
// Why a search that ran out of memory failed.
inline constexpr std::string_view DesignTabNoMemoryText = "Not enough memory for the design search";

// The problem that stops the search, for the tab whose temperature span runs
// from `lowest` to `highest` (C, as its two fields hold them) through the
// tables' temperatures by `temperatureStep` (C; 0 for the tables' own step).
// A sentence with its full stop.
std::string DesignTabProblemText(const DesignProblem& problem, int lowest, int highest,
                                 std::string_view decimalSeparator = ".", int temperatureStep = 0);

// The requirement, e.g. "200 W/cm² at a wall superheat of at most 20 °C, CHF
// safety factor 1".
std::string DesignTabRequirementText(const DesignRequirement& requirement, std::string_view decimalSeparator = ".");

// The summary above the table: the requirement and how many of the accepted
// combinations meet it, and which rows the table holds. One sentence.
std::string DesignTabSummaryText(const DesignSearchResult& result, std::string_view decimalSeparator = ".");

// Why nothing meets: the requirement, how many combinations were searched and
// how many failed the margin and the wall limit (and faulted, if any), and the
// nearest miss. Lines separated by line feeds, without a closing one.
std::string DesignTabNothingMeetsText(const DesignSearchResult& result, std::string_view decimalSeparator = ".");
