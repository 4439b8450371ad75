#include "report/DesignRows.h"

#include <algorithm>
#include <cmath>

#include "report/FormatFixed.h"

namespace {

// A design column: its name in CSV and JSON, its table label, unit, decimals
// and width, and where the row holds it.
struct DesignColumn {
  const char* name;
  const char* label;
  const char* unit;
  int decimals;
  int width;
  double DesignQuantities::*value;
};

const DesignColumn DesignColumns[] = {
    {"chf_margin", "Margin", "(---)", 3, 7, &DesignQuantities::ChfMargin},
    {"operating_superheat_C", "Superheat", "(C)", 2, 9, &DesignQuantities::OperatingSuperheat},
    {"wall_temperature_C", "Wall temp.", "(C)", 2, 10, &DesignQuantities::WallTemperature},
    {"pump_power_W", "Pump power", "(W)", 4, 10, &DesignQuantities::PumpPower},
    {"heat_removed_W", "Heat", "(W)", 2, 8, &DesignQuantities::HeatRemoved},
};

constexpr int RankWidth = 6;
constexpr int ParetoWidth = 6;
const char* const ColumnGap = "  ";

void AppendPaddedLeft(std::string& out, std::string_view text, size_t width) {
  // Characters, not bytes: a decimal separator may take several bytes.
  size_t shown = 0;
  for (const char c : text) shown += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (shown < width) out.append(width - shown, ' ');
  out.append(text);
}

void AppendDouble(std::string& out, double value) {
  if (std::isfinite(value))
    AppendShortestNumber(out, value);
  else
    out.append("null");
}

// The sweep row's line without its line feed, and for JSON without its braces.
std::string SweepLine(const SweepRow& row, SweepFormat format, std::string_view decimalSeparator) {
  std::string line;
  AppendSweepRow(line, row, format, decimalSeparator);
  line.pop_back();  // the line feed
  if (format == SweepFormat::JsonLines) line = line.substr(1, line.size() - 2);
  return line;
}

const char* RankName(DesignRank rank) {
  switch (rank) {
    case DesignRank::VolumeFlow:
      return "volume flow, least first";
    case DesignRank::Superheat:
      return "operating superheat, least first";
    case DesignRank::Margin:
      return "CHF margin, largest first";
    case DesignRank::PumpPower:
      break;
  }
  return "pump power, least first";
}

std::string Count(uint64_t n) { return std::to_string(n); }

// Said only when some combination faulted, so that other searches read as before.
std::string FaultedText(const DesignCounts& counts, const char* before) {
  if (counts.Faulted == 0) return {};
  return before + Count(counts.Faulted) + " faulted (results that are not finite numbers)";
}

}  // namespace

std::string DesignHeader(SweepFormat format) {
  switch (format) {
    case SweepFormat::Csv: {
      std::string line = "rank," + SweepHeader(SweepFormat::Csv);
      line.pop_back();
      for (const DesignColumn& column : DesignColumns) line.append(",").append(column.name);
      return line.append(",pareto\n");
    }
    case SweepFormat::Table: {
      const std::string sweep = SweepHeader(SweepFormat::Table);
      const size_t split = sweep.find('\n');
      const std::string sweepLines[2] = {sweep.substr(0, split), sweep.substr(split + 1, sweep.size() - split - 2)};
      // The sweep header's lines are trimmed: pad them to one width again.
      const size_t width = std::max(sweepLines[0].size(), sweepLines[1].size());
      std::string lines[2];
      AppendPaddedLeft(lines[0], "Rank", RankWidth);
      lines[1].append(RankWidth, ' ');
      for (int i = 0; i < 2; ++i) {
        lines[i].append(ColumnGap).append(sweepLines[i]).append(width - sweepLines[i].size(), ' ');
      }
      for (const DesignColumn& column : DesignColumns) {
        for (std::string& line : lines) line.append(ColumnGap);
        AppendPaddedLeft(lines[0], column.label, column.width);
        AppendPaddedLeft(lines[1], column.unit, column.width);
      }
      for (std::string& line : lines) line.append(ColumnGap);
      AppendPaddedLeft(lines[0], "Pareto", ParetoWidth);
      for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1).push_back('\n');
      return lines[0] + lines[1];
    }
    case SweepFormat::JsonLines:
      break;
  }
  return {};
}

void AppendDesignRow(std::string& out, const DesignRow& row, SweepFormat format,
                     std::string_view decimalSeparator) {
  const std::string sweep = SweepLine(row.Row, format, decimalSeparator);
  switch (format) {
    case SweepFormat::Csv:
      out.append(Count(row.Rank)).append(",").append(sweep);
      for (const DesignColumn& column : DesignColumns) {
        out.push_back(',');
        AppendDouble(out, row.Design.*column.value);
      }
      out.append(row.Pareto ? ",true\n" : ",false\n");
      break;
    case SweepFormat::JsonLines:
      out.append("{\"rank\":").append(Count(row.Rank)).append(",").append(sweep);
      for (const DesignColumn& column : DesignColumns) {
        out.append(",\"").append(column.name).append("\":");
        AppendDouble(out, row.Design.*column.value);
      }
      out.append(row.Pareto ? ",\"pareto\":true}\n" : ",\"pareto\":false}\n");
      break;
    case SweepFormat::Table: {
      // The sweep's table line has a fixed width for an accepted row.
      AppendPaddedLeft(out, Count(row.Rank), RankWidth);
      out.append(ColumnGap).append(sweep);
      for (const DesignColumn& column : DesignColumns) {
        out.append(ColumnGap);
        AppendPaddedLeft(out, FormatFixed(row.Design.*column.value, column.decimals, decimalSeparator),
                         column.width);
      }
      out.append(ColumnGap);
      AppendPaddedLeft(out, row.Pareto ? "yes" : "", ParetoWidth);
      out.erase(out.find_last_not_of(' ') + 1).push_back('\n');
      break;
    }
  }
}

std::string DesignSummaryLine(const DesignSearchResult& r) {
  std::string line = RequirementText(r.Requirement) + ": " + Count(r.Counts.Meeting) + " of " +
                     Count(r.Counts.Accepted) + " accepted combinations meet it" +
                     FaultedText(r.Counts, ", and ");
  line += "; the first " + Count(r.Ranked.size()) + (r.Options.ParetoOnly ? " of the Pareto front" : "") +
          " by " + RankName(r.Options.RankBy);
  return line + ":\n";
}

std::string NothingMeetsText(const DesignSearchResult& r) {
  std::string text = "no design meets " + RequirementText(r.Requirement) + ".\n";
  text += "Searched " + Count(r.Counts.Accepted) + " accepted combinations (of " + Count(r.Counts.Combinations) +
          "): " + Count(r.Counts.FailedMargin) + " failed the CHF margin, " + Count(r.Counts.FailedWall) +
          " the wall limit" + FaultedText(r.Counts, "; ") + ".\n";
  if (r.NearestMiss) {
    const DesignRow& m = *r.NearestMiss;
    const SweepCombination& c = m.Row.Inputs;
    text += "Nearest miss, the highest CHF: " + std::string(TrimmedFluidShortName(c.FluidIndex)) + " at " +
            std::to_string(c.TemperatureCelsius) + " C, " + std::to_string(c.DiameterMicrons) + " micrometres, " +
            std::to_string(c.PressureDropBar) + " bar, " + std::to_string(c.DistanceMillimetres) +
            " mm: CHF " + FormatFixed(m.Row.CriticalHeatFlux, 2) + " W/cm^2, margin " +
            FormatFixed(m.Design.ChfMargin, 3) + ", operating superheat " +
            FormatFixed(m.Design.OperatingSuperheat, 2) + " C.\n";
  }
  return text;
}

size_t DesignColumnCount() { return std::size(DesignColumns); }

std::string_view DesignColumnName(size_t column) { return DesignColumns[column].name; }

double DesignColumnValue(const DesignRow& row, size_t column) { return row.Design.*DesignColumns[column].value; }
