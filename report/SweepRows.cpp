#include "report/SweepRows.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "data/ConditionStatus.h"
#include "model/DesignSearch.h"
#include "model/NumberChars.h"
#include "report/FormatFixed.h"
#include "report/RowColumns.h"

namespace {

const char* const ColumnGap = "  ";

// Characters, not bytes: a locale's decimal separator may take several bytes.
size_t DisplayWidth(std::string_view text) {
  size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

void AppendPadded(std::string& out, std::string_view text, size_t width, bool right) {
  const size_t shown = DisplayWidth(text);
  if (!right) out.append(text);
  if (shown < width) out.append(width - shown, ' ');
  if (right) out.append(text);
}

// A table column's width: its own, the fluid's widened to the names shown.
size_t WidthOf(const RowColumn& column, int fluidWidth) {
  return static_cast<size_t>(column.Kind == ColumnKind::Fluid ? std::max(column.Width, fluidWidth) : column.Width);
}

// The table's texts stand on the left of their columns, its numbers on the right.
bool RightAligned(const RowColumn& column) {
  return column.Kind != ColumnKind::Fluid && column.Kind != ColumnKind::Status;
}

// The columns a row's line holds in a format.
bool Written(const RowColumn& column, SweepFormat format, bool design) {
  if (!design && IsDesignColumn(column)) return false;
  switch (format) {
    case SweepFormat::Csv:
      return IsCsvColumn(column);
    case SweepFormat::Table:
      return IsTableColumn(column);
    case SweepFormat::JsonLines:
      break;
  }
  return true;
}

template <class Integer>
void AppendInteger(std::string& out, Integer value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// A CSV field, quoted when it holds a separator, a quote, a line break or a
// '#' (which a reader that skips comment lines would take for one).
void AppendCsvText(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n#") == std::string_view::npos) {
    out.append(text);
    return;
  }
  out.push_back('"');
  for (const char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

// The text of the last number written in a column. Rows that follow each
// other in a sweep share most of their numbers (every distance of one nozzle
// and pressure drop has the same velocity, flows and drop size), so each
// thread keeps the last text of each column and writes it again.
struct NumberText {
  uint64_t bits = 0;
  bool held = false;
  uint8_t size = 0;
  char text[32];
};
thread_local std::vector<NumberText> LastTexts;  // by column

char* AppendRememberedNumber(char* p, double value, NumberText& last) {
  const uint64_t bits = __builtin_bit_cast(uint64_t, value);
  if (!last.held || last.bits != bits) {
    const auto result = ShortestChars(last.text, last.text + sizeof last.text, value);
    last.size = static_cast<uint8_t>(result.ptr - last.text);
    last.bits = bits;
    last.held = true;
  }
  std::memcpy(p, last.text, last.size);
  return p + last.size;
}

// A design quantity's shortest text; null for the non-finite, which no
// number text can write.
char* AppendDesignNumber(char* p, char* end, double value) {
  if (!std::isfinite(value)) return std::copy_n("null", 4, p);
  return ShortestChars(p, end, value).ptr;
}

void AppendCsvRow(std::string& out, const SweepRow& row, const DesignRow* design) {
  const std::span<const RowColumn> columns = RowColumns();
  if (LastTexts.size() < columns.size()) LastTexts.resize(columns.size());
  const bool okay = row.Status == StatusOkay;
  // Numbers go through a local buffer and reach the string together, each
  // run of them in one append.
  char buffer[512];
  char* const end = buffer + sizeof buffer;
  char* p = buffer;
  const auto flush = [&] {
    out.append(buffer, p);
    p = buffer;
  };
  bool first = true;
  for (size_t i = 0; i < columns.size(); ++i) {
    const RowColumn& c = columns[i];
    if (!Written(c, SweepFormat::Csv, design != nullptr)) continue;
    if (end - p < 64) flush();  // room for a separator and any one number
    if (!first) *p++ = ',';
    first = false;
    switch (c.Kind) {
      case ColumnKind::Rank:
        p = std::to_chars(p, end, design->Rank).ptr;
        break;
      case ColumnKind::Fluid:
        flush();
        AppendCsvText(out, TrimmedFluidShortName(row.Inputs.FluidIndex));  // a short name may hold '#'
        break;
      case ColumnKind::Input:
        p = std::to_chars(p, end, row.Inputs.*c.Input).ptr;
        break;
      case ColumnKind::Status:
        flush();
        out.append(ConditionStatusWord(row.Status));
        break;
      case ColumnKind::Fault:
        flush();
        AppendCsvText(out, row.FaultText);
        break;
      case ColumnKind::Result:
        if (okay) p = AppendRememberedNumber(p, static_cast<double>(row.*c.Result), LastTexts[i]);
        break;
      case ColumnKind::CurvePoints:
        if (okay) p = std::to_chars(p, end, row.CurvePoints).ptr;
        break;
      case ColumnKind::Design:
        p = AppendDesignNumber(p, end, design->Design.*c.Design);
        break;
      case ColumnKind::Pareto:
        p = design->Pareto ? std::copy_n("true", 4, p) : std::copy_n("false", 5, p);
        break;
      case ColumnKind::Curve:
        break;
    }
  }
  *p++ = '\n';
  flush();
}

// A JSON string: quote, backslash and control characters escaped, other
// bytes (UTF-8) as they are.
void AppendJsonText(std::string& out, std::string_view text) {
  out.push_back('"');
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (static_cast<unsigned char>(c) < 0x20) {
      const char* const hex = "0123456789abcdef";
      out.append("\\u00").push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

// A JSON number in its shortest round-trip form; null for the non-finite,
// which JSON cannot write.
void AppendJsonNumber(std::string& out, long double value) {
  const double v = static_cast<double>(value);
  if (std::isfinite(v))
    AppendShortestNumber(out, v);
  else
    out.append("null");
}

// One object per row, written directly: numbers through std::to_chars, as in
// CSV (nlohmann::json writes a digit more than needed for some doubles, and
// takes several times as long; bench/SweepBenchmark.cpp compares the two).
void AppendJsonRow(std::string& out, const SweepRow& row, const DesignRow* design) {
  const bool okay = row.Status == StatusOkay;
  out.push_back('{');
  bool first = true;
  for (const RowColumn& c : RowColumns()) {
    if (!Written(c, SweepFormat::JsonLines, design != nullptr)) continue;
    out.append(first ? "\"" : ",\"").append(c.Name).append("\":");
    first = false;
    switch (c.Kind) {
      case ColumnKind::Rank:
        AppendInteger(out, design->Rank);
        break;
      case ColumnKind::Fluid:
        AppendJsonText(out, TrimmedFluidShortName(row.Inputs.FluidIndex));
        break;
      case ColumnKind::Input:
        AppendInteger(out, row.Inputs.*c.Input);
        break;
      case ColumnKind::Status:
        AppendJsonText(out, ConditionStatusWord(row.Status));
        break;
      case ColumnKind::Fault:
        if (row.Status == StatusFault)
          AppendJsonText(out, row.FaultText);
        else
          out.append("null");
        break;
      case ColumnKind::Result:
        if (okay)
          AppendJsonNumber(out, row.*c.Result);
        else
          out.append("null");
        break;
      case ColumnKind::CurvePoints:
        if (okay)
          AppendInteger(out, row.CurvePoints);
        else
          out.append("null");
        break;
      case ColumnKind::Curve:
        if (!okay) {
          out.append("null");
          break;
        }
        out.push_back('[');
        for (int k = 0; k < row.CurvePoints; ++k) {
          if (k > 0) out.push_back(',');
          AppendJsonNumber(out, (row.*c.Curve)[static_cast<size_t>(k)]);
        }
        out.push_back(']');
        break;
      case ColumnKind::Design:
        AppendJsonNumber(out, design->Design.*c.Design);
        break;
      case ColumnKind::Pareto:
        out.append(design->Pareto ? "true" : "false");
        break;
    }
  }
  out.append("}\n");
}

// A refused row ends at its status, a faulting one with its text after it;
// a design row's line ends at its last word.
void AppendTableRow(std::string& out, const SweepRow& row, const DesignRow* design,
                    std::string_view decimalSeparator, int fluidWidth) {
  std::string cell;
  bool first = true;
  for (const RowColumn& c : RowColumns()) {
    if (!Written(c, SweepFormat::Table, design != nullptr)) continue;
    if (!first) out.append(ColumnGap);
    first = false;
    cell.clear();
    switch (c.Kind) {
      case ColumnKind::Rank:
        AppendInteger(cell, design->Rank);
        break;
      case ColumnKind::Fluid:
        cell = TrimmedFluidShortName(row.Inputs.FluidIndex);
        break;
      case ColumnKind::Input:
        AppendInteger(cell, row.Inputs.*c.Input);
        break;
      case ColumnKind::Status:
        if (row.Status == StatusFault) {
          AppendPadded(out, ConditionStatusWord(row.Status), static_cast<size_t>(c.Width), false);
          out.append(ColumnGap).append(row.FaultText).push_back('\n');
          return;
        }
        if (row.Status != StatusOkay) {
          out.append(ConditionStatusWord(row.Status)).push_back('\n');
          return;
        }
        cell = ConditionStatusWord(row.Status);
        break;
      case ColumnKind::Result:
        cell = FormatFixed(row.*c.Result, c.Decimals, decimalSeparator);
        break;
      case ColumnKind::CurvePoints:
        AppendInteger(cell, row.CurvePoints);
        break;
      case ColumnKind::Design:
        cell = FormatFixed(design->Design.*c.Design, c.Decimals, decimalSeparator);
        break;
      case ColumnKind::Pareto:
        if (design->Pareto) cell = "yes";
        break;
      case ColumnKind::Fault:
      case ColumnKind::Curve:
        break;
    }
    AppendPadded(out, cell, WidthOf(c, fluidWidth), RightAligned(c));
  }
  if (design) out.erase(out.find_last_not_of(' ') + 1);
  out.push_back('\n');
}

// Two lines: the headings, then the units, each without trailing blanks.
std::string TableHeader(bool design, int fluidWidth) {
  std::string lines[2];
  bool first = true;
  for (const RowColumn& c : RowColumns()) {
    if (!Written(c, SweepFormat::Table, design)) continue;
    if (!first)
      for (std::string& line : lines) line.append(ColumnGap);
    first = false;
    AppendPadded(lines[0], c.Heading, WidthOf(c, fluidWidth), RightAligned(c));
    AppendPadded(lines[1], c.Unit, WidthOf(c, fluidWidth), RightAligned(c));
  }
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1).push_back('\n');
  return lines[0] + lines[1];
}

}  // namespace

void AppendShortestNumber(std::string& out, double value) {
  char buffer[32];
  const auto result = ShortestChars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

int TableFluidWidth(const SweepAxis& fluids) {
  int width = ColumnOf(ColumnKind::Fluid).Width;
  for (const int32_t fluid : DistinctFluids(fluids))
    width = std::max(width, static_cast<int>(DisplayWidth(TrimmedFluidShortName(fluid))));
  return width;
}

std::string RowsHeader(SweepFormat format, bool design, int fluidWidth) {
  switch (format) {
    case SweepFormat::Csv: {
      std::string line;
      for (const RowColumn& c : RowColumns())
        if (Written(c, format, design)) line.append(line.empty() ? "" : ",").append(c.Name);
      return line.append("\n");
    }
    case SweepFormat::Table:
      return TableHeader(design, fluidWidth);
    case SweepFormat::JsonLines:
      break;
  }
  return {};
}

void AppendRowLine(std::string& out, const SweepRow& row, const DesignRow* design, SweepFormat format,
                   std::string_view decimalSeparator, int fluidWidth) {
  switch (format) {
    case SweepFormat::Csv:
      AppendCsvRow(out, row, design);
      break;
    case SweepFormat::JsonLines:
      AppendJsonRow(out, row, design);
      break;
    case SweepFormat::Table:
      AppendTableRow(out, row, design, decimalSeparator, fluidWidth);
      break;
  }
}

std::string SweepHeader(SweepFormat format, int fluidWidth) { return RowsHeader(format, false, fluidWidth); }

void AppendSweepRow(std::string& out, const SweepRow& row, SweepFormat format, std::string_view decimalSeparator,
                    int fluidWidth) {
  AppendRowLine(out, row, nullptr, format, decimalSeparator, fluidWidth);
}
