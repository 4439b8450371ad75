// Rows of a design search as text, in the sweep's three formats: the rank,
// the sweep's columns, then the design quantities and whether the design lies
// on the Pareto front (report/RowColumns.h). CSV and JSON Lines numbers read
// back as the same double, with a full stop whatever the locale; the table
// rounds them and uses the given decimal separator.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/DesignSearch.h"
#include "report/SweepRows.h"

// The header line(s) before the first row, each ending in a line feed; empty
// for JsonLines.
std::string DesignHeader(SweepFormat format, int fluidWidth = 0);

// Appends the row's line, line feed included.
void AppendDesignRow(std::string& out, const DesignRow& row, SweepFormat format,
                     std::string_view decimalSeparator = ".", int fluidWidth = 0);

// The table's fluid column for the ranked rows of a result: as wide as the
// longest short name among them (report/SweepRows.h's TableFluidWidth).
int DesignTableFluidWidth(const DesignSearchResult& result);
// The same for the ranked designs' fluids (indices) given.
int DesignTableFluidWidth(std::span<const int32_t> fluids);

// The table's first line: the requirement and how many of the accepted
// combinations meet it (and how many faulted, when some did), e.g. "200 W/cm^2 at a wall superheat of at most 20 C,
// CHF safety factor 1: 39741 of 540015 accepted combinations meet it; the
// first 20 by pump power, least first:".
std::string DesignSummaryLine(const DesignSearchResult& result);
// The same for a ranking of `ranked` designs, not held in the result (see
// WindowedRanking in model/DesignSearch.h).
std::string DesignSummaryLine(const DesignSearchResult& result, uint64_t ranked);

// The ranking's words, as the summary says them: "pump power, least first".
const char* DesignRankText(DesignRank rank);

// Why nothing meets the requirement, for standard error: the requirement, the
// combinations searched, how many failed the margin and the wall limit (and
// how many faulted, when some did: their results are not finite), and the
// nearest miss (the highest CHF) with its inputs. Several lines, each
// ending in a line feed.
std::string NothingMeetsText(const DesignSearchResult& result);
