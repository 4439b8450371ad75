#include "report/SweepRows.h"

#include <charconv>
#include <cstring>
#include <cmath>
#include <iterator>
#include <utility>

#include "model/NumberChars.h"
#include "report/FormatFixed.h"

namespace {

// A result column: its names in CSV/JSON and in the table, the report's
// decimals for it, and where the row holds it.
struct ResultColumn {
  const char* name;
  const char* label;
  const char* unit;
  int decimals;
  int width;  // table width, enough for every value of the fields' ranges
  long double SweepRow::*value;
};

const ResultColumn ResultColumns[] = {
    {"exit_velocity_m_per_s", "Velocity", "(m/s)", 2, 8, &SweepRow::ExitVelocity},
    {"exit_weber", "Weber", "(---)", 2, 9, &SweepRow::ExitWeber},
    {"exit_reynolds", "Reynolds", "(---)", 0, 8, &SweepRow::ExitReynolds},
    {"mass_flow_g_per_s", "Mass flow", "(g/s)", 2, 9, &SweepRow::MassFlow},
    {"volume_flow_mL_per_s", "Vol. flow", "(mL/s)", 2, 9, &SweepRow::VolumeFlow},
    {"sauter_diameter_um", "Sauter d.", "(micro-m)", 2, 9, &SweepRow::SauterDiameter},
    {"target_mass_flux_kg_per_m2_s", "Mass flux", "(kg/m^2.s)", 4, 10, &SweepRow::MassFlux},
    {"target_volume_flux_mm_per_s", "Vol. flux", "(mm/s)", 4, 9, &SweepRow::VolumeFlux},
    {"chf_W_per_cm2", "CHF", "(W/cm^2)", 2, 8, &SweepRow::CriticalHeatFlux},
    {"reference_flux_W_per_cm2", "Ref. flux", "(W/cm^2)", 2, 9, &SweepRow::ReferenceFlux},
};

struct InputColumn {
  const char* name;
  const char* label;
  const char* unit;
  int width;
  int32_t SweepCombination::*value;
};

const InputColumn InputColumns[] = {
    {"temperature_C", "Temp.", "(C)", 5, &SweepCombination::TemperatureCelsius},
    {"diameter_um", "Diameter", "(micro-m)", 9, &SweepCombination::DiameterMicrons},
    {"pressure_drop_bar", "P. drop", "(bar)", 7, &SweepCombination::PressureDropBar},
    {"distance_mm", "Distance", "(mm)", 8, &SweepCombination::DistanceMillimetres},
};

constexpr int FluidWidth = 5;
constexpr int StatusWidth = 6;
constexpr int PointsWidth = 6;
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

void AppendInteger(std::string& out, int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// A CSV field, quoted when it holds a separator, a quote or a line break.
void AppendCsvText(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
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

// The text of the last number written in a result column. Rows that follow
// each other in a sweep share most of their numbers (every distance of one
// nozzle and pressure drop has the same velocity, flows and drop size), so
// each thread keeps the last text of each column and writes it again.
struct NumberText {
  uint64_t bits = 0;
  bool held = false;
  uint8_t size = 0;
  char text[32];
};
thread_local NumberText LastResultTexts[std::size(ResultColumns)];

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

void AppendCsvRow(std::string& out, const SweepRow& row) {
  out.append(TrimmedFluidShortName(row.Inputs.FluidIndex));
  // Numbers go through a local buffer and reach the string in one append.
  char buffer[std::size(InputColumns) * 12 + std::size(ResultColumns) * 25 + 16];
  char* const end = buffer + sizeof buffer;
  char* p = buffer;
  for (const InputColumn& column : InputColumns) {
    *p++ = ',';
    p = std::to_chars(p, end, row.Inputs.*column.value).ptr;
  }
  out.append(buffer, p).push_back(',');
  out.append(row.Status).push_back(',');
  AppendCsvText(out, row.FaultText);
  const bool okay = row.Status == StatusOkay;
  p = buffer;
  for (size_t i = 0; i < std::size(ResultColumns); ++i) {
    *p++ = ',';
    if (okay) p = AppendRememberedNumber(p, static_cast<double>(row.*ResultColumns[i].value), LastResultTexts[i]);
  }
  *p++ = ',';
  if (okay) p = std::to_chars(p, end, row.CurvePoints).ptr;
  *p++ = '\n';
  out.append(buffer, p);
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

void AppendJsonKey(std::string& out, std::string_view key) { out.append(",\"").append(key).append("\":"); }

// One object per row, written directly: numbers through std::to_chars, as in
// CSV (nlohmann::json writes a digit more than needed for some doubles, and
// takes several times as long; bench/SweepBenchmark.cpp compares the two).
void AppendJsonRow(std::string& out, const SweepRow& row) {
  out.append("{\"fluid\":");
  AppendJsonText(out, TrimmedFluidShortName(row.Inputs.FluidIndex));
  for (const InputColumn& column : InputColumns) {
    AppendJsonKey(out, column.name);
    AppendInteger(out, row.Inputs.*column.value);
  }
  AppendJsonKey(out, "status");
  AppendJsonText(out, row.Status);
  AppendJsonKey(out, "fault");
  if (row.Status == StatusFault)
    AppendJsonText(out, row.FaultText);
  else
    out.append("null");
  const bool okay = row.Status == StatusOkay;
  for (const ResultColumn& column : ResultColumns) {
    AppendJsonKey(out, column.name);
    if (okay)
      AppendJsonNumber(out, row.*column.value);
    else
      out.append("null");
  }
  AppendJsonKey(out, "curve_points");
  if (okay)
    AppendInteger(out, row.CurvePoints);
  else
    out.append("null");
  for (const auto& [key, curve] : {std::pair{"curve_superheat_C", &row.CurveSuperheat},
                                   std::pair{"curve_flux_W_per_cm2", &row.CurveFlux}}) {
    AppendJsonKey(out, key);
    if (!okay) {
      out.append("null");
      continue;
    }
    out.push_back('[');
    for (int i = 0; i < row.CurvePoints; ++i) {
      if (i > 0) out.push_back(',');
      AppendJsonNumber(out, (*curve)[i]);
    }
    out.push_back(']');
  }
  out.append("}\n");
}

void AppendTableRow(std::string& out, const SweepRow& row, std::string_view decimalSeparator) {
  AppendPadded(out, TrimmedFluidShortName(row.Inputs.FluidIndex), FluidWidth, false);
  std::string cell;
  for (const InputColumn& column : InputColumns) {
    out.append(ColumnGap);
    cell.clear();
    AppendInteger(cell, row.Inputs.*column.value);
    AppendPadded(out, cell, column.width, true);
  }
  out.append(ColumnGap);
  if (row.Status == StatusFault) {
    AppendPadded(out, row.Status, StatusWidth, false);
    out.append(ColumnGap).append(row.FaultText).push_back('\n');
    return;
  }
  if (row.Status != StatusOkay) {
    out.append(row.Status).push_back('\n');
    return;
  }
  AppendPadded(out, row.Status, StatusWidth, false);
  for (const ResultColumn& column : ResultColumns) {
    out.append(ColumnGap);
    AppendPadded(out, FormatFixed(row.*column.value, column.decimals, decimalSeparator), column.width, true);
  }
  out.append(ColumnGap);
  cell.clear();
  AppendInteger(cell, row.CurvePoints);
  AppendPadded(out, cell, PointsWidth, true);
  out.push_back('\n');
}

std::string TableHeader() {
  std::string lines[2];
  AppendPadded(lines[0], "Fluid", FluidWidth, false);
  AppendPadded(lines[1], "", FluidWidth, false);
  for (const InputColumn& column : InputColumns) {
    for (std::string& line : lines) line.append(ColumnGap);
    AppendPadded(lines[0], column.label, column.width, true);
    AppendPadded(lines[1], column.unit, column.width, true);
  }
  for (std::string& line : lines) line.append(ColumnGap);
  AppendPadded(lines[0], "Status", StatusWidth, false);
  AppendPadded(lines[1], "", StatusWidth, false);
  for (const ResultColumn& column : ResultColumns) {
    for (std::string& line : lines) line.append(ColumnGap);
    AppendPadded(lines[0], column.label, column.width, true);
    AppendPadded(lines[1], column.unit, column.width, true);
  }
  for (std::string& line : lines) line.append(ColumnGap);
  AppendPadded(lines[0], "Points", PointsWidth, true);
  AppendPadded(lines[1], "", PointsWidth, true);
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1).push_back('\n');
  return lines[0] + lines[1];
}

}  // namespace

void AppendShortestNumber(std::string& out, double value) {
  char buffer[32];
  const auto result = ShortestChars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

std::string SweepHeader(SweepFormat format) {
  switch (format) {
    case SweepFormat::Csv: {
      std::string line = "fluid";
      for (const InputColumn& column : InputColumns) line.append(",").append(column.name);
      line.append(",status,fault");
      for (const ResultColumn& column : ResultColumns) line.append(",").append(column.name);
      return line.append(",curve_points\n");
    }
    case SweepFormat::Table:
      return TableHeader();
    case SweepFormat::JsonLines:
      break;
  }
  return {};
}

void AppendSweepRow(std::string& out, const SweepRow& row, SweepFormat format,
                    std::string_view decimalSeparator) {
  switch (format) {
    case SweepFormat::Csv:
      AppendCsvRow(out, row);
      break;
    case SweepFormat::JsonLines:
      AppendJsonRow(out, row);
      break;
    case SweepFormat::Table:
      AppendTableRow(out, row, decimalSeparator);
      break;
  }
}

size_t SweepInputColumnCount() { return std::size(InputColumns); }
std::string_view SweepInputColumnName(size_t column) { return InputColumns[column].name; }
int32_t SweepInputValue(const SweepRow& row, size_t column) { return row.Inputs.*InputColumns[column].value; }
size_t SweepResultColumnCount() { return std::size(ResultColumns); }
std::string_view SweepResultColumnName(size_t column) { return ResultColumns[column].name; }
long double SweepRow::*SweepResultMember(size_t column) { return ResultColumns[column].value; }
double SweepResultValue(const SweepRow& row, size_t column) {
  return static_cast<double>(row.*ResultColumns[column].value);
}
