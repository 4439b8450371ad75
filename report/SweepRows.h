// Sweep rows as text, one line per row, for a file or a terminal:
// - Csv: a header line naming each column with its unit, then comma-separated
//   values; numbers with a full stop and the fewest digits that read back as
//   the same double, whatever the locale.
// - JsonLines: one JSON object per row with the same names and numbers, plus
//   the boiling curve's points.
// - Table: aligned columns under a two-line header, numbers rounded as the
//   report rounds them, with the given decimal separator.
// Refused and faulting rows carry their status and empty result cells (null in
// JSON). The columns and their order are those of report/RowColumns.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/Sweep.h"

enum class SweepFormat { Csv, JsonLines, Table };

// The table's fluid column is as wide as the longest short name it shows, at
// least as wide as its heading (5, which every built-in fluid's name fits).
// Table only; 0 stands for that least width.
int TableFluidWidth(const SweepAxis& fluids);

// The text before the first row: the header line(s), each ending in a line
// feed; empty for JsonLines.
std::string SweepHeader(SweepFormat format, int fluidWidth = 0);

// Appends the row's line, line feed included, to `out`. The decimal separator
// and the fluid column's width are used by Table only.
void AppendSweepRow(std::string& out, const SweepRow& row, SweepFormat format,
                    std::string_view decimalSeparator = ".", int fluidWidth = 0);

// The shortest text that reads back as the same double, "." as decimal point.
void AppendShortestNumber(std::string& out, double value);

// A design search's rows share the sweep's writing: the header before the
// first row, with the design columns when `design` (report/DesignRows.h); and
// a row's line, with the design columns when `design` is given.
std::string RowsHeader(SweepFormat format, bool design, int fluidWidth = 0);
struct DesignRow;
void AppendRowLine(std::string& out, const SweepRow& row, const DesignRow* design, SweepFormat format,
                   std::string_view decimalSeparator, int fluidWidth = 0);
