#include "report/DesignTabTexts.h"

#include <charconv>

#include "data/FluidPropertyTables.h"
#include "model/NumberChars.h"
#include "report/DesignRows.h"
#include "report/FormatFixed.h"

namespace {

const std::string_view Celsius = "\u00b0C", Micrometres = "\u00b5m", FluxUnit = "W/cm\u00b2";

// The shortest text that reads back as the value, without an exponent.
std::string Number(double value, std::string_view decimalSeparator) {
  char buffer[400];
  const auto result = ShortestFixedChars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
  if (const size_t point = text.find('.'); point != std::string::npos) text.replace(point, 1, decimalSeparator);
  return text;
}

std::string Degrees(int value) { return std::to_string(value) + " " + std::string(Celsius); }

}  // namespace

std::string DesignTabProblemText(const DesignProblem& problem, int lowest, int highest,
                                 std::string_view decimalSeparator, int temperatureStep) {
  const auto within = [&problem, decimalSeparator](const char* what, std::string_view unit) {
    const SettingRange range = RangeOf(problem.Input);
    std::string text = std::string("The ") + what + " must be from " + Number(range.Minimum, decimalSeparator) +
                       " to " + Number(range.Maximum, decimalSeparator);
    if (!unit.empty()) text.append(" ").append(unit);
    return text + ".";
  };
  switch (problem.Input) {
    case DesignInput::HeatFlux:
      return within("heat flux", FluxUnit);
    case DesignInput::MaxSuperheat:
      return within("maximum wall superheat", Celsius);
    case DesignInput::MaxWallTemperature:
      return within("maximum wall temperature", Celsius);
    case DesignInput::SafetyFactor:
      return within("safety factor", "");
    case DesignInput::Fluids:
      if (problem.FluidOutside) return "Fluid " + std::to_string(problem.Fluid) + " is not a known fluid.";
      return "Tick at least one fluid.";
    case DesignInput::Temperatures: {
      if (lowest > highest) return "The lowest temperature is above the highest.";
      const SweepAxis& table = WholeSearchSpace().Temperatures;
      const int step = temperatureStep > 0 ? temperatureStep : table[1] - table[0];
      const int last = table.Front() + (table.Back() - table.Front()) / step * step;
      return "No temperature of the tables lies from " + Degrees(lowest) + " to " + Degrees(highest) +
             ": they run from " + Degrees(table.Front()) + " to " + Degrees(last) + " by " + Degrees(step) + ".";
    }
    case DesignInput::Diameters:
      return "The search has no nozzle diameter.";
    case DesignInput::PressureDrops:
      return "The search has no pressure drop.";
    case DesignInput::Distances:
      return "The search has no nozzle-to-target distance.";
  }
  return {};
}

std::string DesignTabRequirementText(const DesignRequirement& r, std::string_view decimalSeparator) {
  std::string text = Number(r.HeatFlux, decimalSeparator) + " " + std::string(FluxUnit) + " at a wall ";
  text += r.Limit == WallLimit::MaxSuperheat ? "superheat of at most " : "temperature of at most ";
  return text + Number(r.LimitValue, decimalSeparator) + " " + std::string(Celsius) + ", CHF safety factor " +
         Number(r.SafetyFactor, decimalSeparator);
}

std::string DesignTabSummaryText(const DesignSearchResult& r, std::string_view decimalSeparator) {
  std::string text = DesignTabRequirementText(r.Requirement, decimalSeparator) + ": " +
                     std::to_string(r.Counts.Meeting) + " of " + std::to_string(r.Counts.Accepted) +
                     " accepted combinations meet it";
  if (r.Counts.Faulted > 0) text += "; " + std::to_string(r.Counts.Faulted) + " faulted";
  text += "; the first " + std::to_string(r.Ranked.size()) + (r.Options.ParetoOnly ? " of the Pareto front" : "") +
          " by " + DesignRankText(r.Options.RankBy) + ".";
  return text;
}

std::string DesignTabNothingMeetsText(const DesignSearchResult& r, std::string_view decimalSeparator) {
  std::string text = "No design meets " + DesignTabRequirementText(r.Requirement, decimalSeparator) + ".\n";
  text += "Searched " + std::to_string(r.Counts.Accepted) + " accepted combinations (of " +
          std::to_string(r.Counts.Combinations) + "): " + std::to_string(r.Counts.FailedMargin) +
          " failed the CHF margin, " + std::to_string(r.Counts.FailedWall) + " the wall limit";
  if (r.Counts.Faulted > 0) text += "; " + std::to_string(r.Counts.Faulted) + " faulted";
  text += ".";
  if (r.NearestMiss) {
    const DesignRow& m = *r.NearestMiss;
    const SweepCombination& c = m.Row.Inputs;
    text += "\nNearest miss, the highest CHF: " + std::string(TrimmedFluidShortName(c.FluidIndex)) + " at " +
            Degrees(c.TemperatureCelsius) + ", " + std::to_string(c.DiameterMicrons) + " " +
            std::string(Micrometres) + ", " + std::to_string(c.PressureDropBar) + " bar, " +
            std::to_string(c.DistanceMillimetres) + " mm: CHF " +
            FormatFixed(m.Row.CriticalHeatFlux, 2, decimalSeparator) + " " + std::string(FluxUnit) + ", margin " +
            FormatFixed(m.Design.ChfMargin, 3, decimalSeparator) + ", operating superheat " +
            FormatFixed(m.Design.OperatingSuperheat, 2, decimalSeparator) + " " + std::string(Celsius) + ".";
  }
  return text;
}
