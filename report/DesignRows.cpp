#include "report/DesignRows.h"

#include <algorithm>

#include "model/DesignRequirement.h"
#include "model/ParetoFront.h"
#include "report/FormatFixed.h"
#include "report/RowColumns.h"

namespace {

std::string Count(uint64_t n) { return std::to_string(n); }

// Said only when some combination faulted, so that other searches read as before.
std::string FaultedText(const DesignCounts& counts, const char* before) {
  if (counts.Faulted == 0) return {};
  return before + Count(counts.Faulted) + " faulted (results that are not finite numbers)";
}

}  // namespace

const char* DesignRankText(DesignRank rank) {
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

std::string DesignHeader(SweepFormat format, int fluidWidth) { return RowsHeader(format, true, fluidWidth); }

void AppendDesignRow(std::string& out, const DesignRow& row, SweepFormat format, std::string_view decimalSeparator,
                     int fluidWidth) {
  AppendRowLine(out, row.Row, &row, format, decimalSeparator, fluidWidth);
}

int DesignTableFluidWidth(std::span<const int32_t> fluids) {
  int width = ColumnOf(ColumnKind::Fluid).Width;
  for (const int32_t fluid : fluids)
    width = std::max(width, static_cast<int>(TrimmedFluidShortName(fluid).size()));  // short names are ASCII
  return width;
}

int DesignTableFluidWidth(const DesignSearchResult& result) {
  int width = ColumnOf(ColumnKind::Fluid).Width;
  for (const DesignCandidate& candidate : result.Ranked) {
    const int32_t fluid = CombinationAt(result.Space, candidate.SweepIndex).FluidIndex;
    width = std::max(width, static_cast<int>(TrimmedFluidShortName(fluid).size()));  // short names are ASCII
  }
  return width;
}

std::string DesignSummaryLine(const DesignSearchResult& r, uint64_t ranked) {
  std::string line = RequirementText(r.Requirement) + ": " + Count(r.Counts.Meeting) + " of " +
                     Count(r.Counts.Accepted) + " accepted combinations meet it" +
                     FaultedText(r.Counts, ", and ");
  line += "; the first " + Count(ranked) + (r.Options.ParetoOnly ? " of the Pareto front" : "") + " by " +
          DesignRankText(r.Options.RankBy);
  return line + ":\n";
}

std::string DesignSummaryLine(const DesignSearchResult& r) { return DesignSummaryLine(r, r.Ranked.size()); }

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
