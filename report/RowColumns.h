// The columns of a sweep's rows and of a design search's rows, in their
// order: each one's name (the CSV header's, the JSON key, the Python
// module's column), its heading and unit in the table, and where a row holds
// its value. The one list of them: the CSV, JSON Lines and table writers
// (report/SweepRows.h, report/DesignRows.h), the Python module and spray-eval's
// help all read it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "data/KnownFluids.h"
#include "model/DesignSearch.h"
#include "model/Sweep.h"

// What a column holds, and so in which rows and formats it stands.
enum class ColumnKind : uint8_t {
  Rank,         // design rows only: the place in the ranking, from 1
  Fluid,        // the fluid's short name
  Input,        // a numeric input, a whole number
  Status,       // Okay, Plimit, Freeze, Range, Fault or NoData
  Fault,        // the fault's text; not in the table, where it follows the status
  Result,       // a result in the report's units; only for an Okay row
  CurvePoints,  // the number of boiling curve points; only for an Okay row
  Curve,        // the boiling curve's points, a list: JSON Lines only, not CSV or the table
  Design,       // design rows only: a design quantity
  Pareto,       // design rows only: whether the design lies on the Pareto front
};

struct RowColumn {
  std::string_view Name = {};
  std::string_view Heading = {};  // the table's first header line; empty where the table has no column
  std::string_view Unit = {};     // the table's second header line, "(C)"; may be empty
  ColumnKind Kind = ColumnKind::Result;
  int Width = 0;     // the table's width, enough for every value of the fields' ranges
  int Decimals = 0;  // the table rounds a real to these, as the report does
  // Where a row holds the value, by Kind: Input, Result, Curve or Design.
  int32_t SweepCombination::*Input = nullptr;
  long double SweepRow::*Result = nullptr;
  CurveArray SweepRow::*Curve = nullptr;
  double DesignQuantities::*Design = nullptr;
};

// Every column in its order: rank, fluid, the four numeric inputs, status,
// fault, the ten results, curve_points, the curve's superheats and fluxes,
// the five design quantities, pareto.
std::span<const RowColumn> RowColumns();

// Design rows only: rank, the design quantities, pareto.
bool IsDesignColumn(const RowColumn& column);
// In CSV: every column but the curve's lists.
bool IsCsvColumn(const RowColumn& column);
// In the table: neither the fault (written after a Fault status) nor the curve.
bool IsTableColumn(const RowColumn& column);

// The first column of a kind; the result column of a row's member.
const RowColumn& ColumnOf(ColumnKind kind);
const RowColumn& ColumnOf(long double SweepRow::*result);

// The CSV header's names in order: a sweep's, and a design search's.
std::vector<std::string_view> SweepColumnNames();
std::vector<std::string_view> DesignColumnNames();

// The saturated properties of a fluid at a table temperature, as the Python
// module's and the browser page's properties() give them: each one's name,
// the table's member and the factor to its unit (the viscosities in µPa s,
// as the report prints them).
struct PropertyColumn {
  std::string_view Name;
  long double SaturatedProperties::*Member;
  long double Factor;
};
std::span<const PropertyColumn> PropertyColumns();
