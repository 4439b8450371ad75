// Sweep rows as text, one line per row, for a file or a terminal:
// - Csv: a header line naming each column with its unit, then comma-separated
//   values; numbers with a full stop and the fewest digits that read back as
//   the same double, whatever the locale.
// - JsonLines: one JSON object per row with the same names and numbers, plus
//   the boiling curve's points.
// - Table: aligned columns under a two-line header, numbers rounded as the
//   report rounds them, with the given decimal separator.
// Refused and faulting rows carry their status and empty result cells (null in
// JSON). Columns: fluid, the four numeric inputs, status, fault text, then the
// results in the report's units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/Sweep.h"

enum class SweepFormat { Csv, JsonLines, Table };

// The text before the first row: the header line(s), each ending in a line
// feed; empty for JsonLines.
std::string SweepHeader(SweepFormat format);

// Appends the row's line, line feed included, to `out`. The decimal separator
// is used by Table only.
void AppendSweepRow(std::string& out, const SweepRow& row, SweepFormat format,
                    std::string_view decimalSeparator = ".");

// The shortest text that reads back as the same double, "." as decimal point.
void AppendShortestNumber(std::string& out, double value);

// The numeric columns of CSV and JSON Lines one by one, for callers that keep
// rows as arrays rather than text: the four numeric inputs (temperature_C,
// diameter_um, pressure_drop_bar, distance_mm) and the ten results
// (exit_velocity_m_per_s ... reference_flux_W_per_cm2), named and valued as
// those formats write them. A result holds only for an "Okay" row.
size_t SweepInputColumnCount();
std::string_view SweepInputColumnName(size_t column);
int32_t SweepInputValue(const SweepRow& row, size_t column);
size_t SweepResultColumnCount();
std::string_view SweepResultColumnName(size_t column);
double SweepResultValue(const SweepRow& row, size_t column);
// The row's member that result column `column` shows.
long double SweepRow::*SweepResultMember(size_t column);
