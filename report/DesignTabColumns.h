// The Design tab table's columns, in order: the short heading over the view's
// column, the full name and unit of the copied table's header and the
// tooltips (UTF-8), the decimals a number is shown with, and the column of the
// design search's rows (report/RowColumns.h) whose value it shows. Free of the
// window's toolkit, so that a browser page showing the same tab reads the
// same table.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "model/DesignSearch.h"
#include "report/RowColumns.h"

struct DesignTabColumn {
  std::string_view Heading;
  std::string_view Name;
  std::string_view Unit;  // empty for none
  int Decimals = 0;       // -1: a text, not a number (the fluid, pareto)
  const RowColumn* Column = nullptr;
};

// Rank, fluid, the four inputs, CHF, margin, operating superheat, wall
// temperature, volume flow, pump power, pareto.
inline constexpr size_t DesignTabColumnCount = 13;
std::span<const DesignTabColumn> DesignTabColumns();

// A number column's value in a row, as its Column holds it; NaN for a text column.
double DesignTabValue(const DesignTabColumn& column, const DesignRow& row);
