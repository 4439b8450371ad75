#include "report/ExportContext.h"

#include <ctime>
#include <span>
#include <string_view>
#include <vector>

#include "data/KnownFluids.h"
#include "model/DesignRequirement.h"
#include "report/DesignRows.h"
#include "model/Sweep.h"
#include "report/ProgramVersion.h"

namespace {

// An axis as spray-eval's options write it: single values and FROM:TO:STEP
// runs, joined by commas.
std::string AxisText(const SweepAxis& axis) {
  std::string text;
  for (const SweepSegment& segment : axis.Segments()) {
    if (!text.empty()) text += ',';
    text += std::to_string(segment.From);
    if (segment.Count > 1) text += ":" + std::to_string(segment.Last()) + ":" + std::to_string(segment.Step);
  }
  return text;
}

const char* RankKey(DesignRank rank) {
  switch (rank) {
    case DesignRank::PumpPower:
      return "power";
    case DesignRank::VolumeFlow:
      return "flow";
    case DesignRank::Superheat:
      return "superheat";
    case DesignRank::Margin:
      return "margin";
  }
  return "power";
}

std::string Number(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// The spray-eval command that runs the same search (a loaded fluid also
// needs its --fluid-file).
std::string CommandText(const DesignSearchResult& r) {
  std::string text = "spray-eval --design --heat-flux " + Number(r.Requirement.HeatFlux);
  text += r.Requirement.Limit == WallLimit::MaxSuperheat ? " --max-superheat " : " --max-wall-temperature ";
  text += Number(r.Requirement.LimitValue) + " --safety-factor " + Number(r.Requirement.SafetyFactor);
  std::string fluids;
  for (const int32_t fluid : r.Space.FluidIndices) fluids += (fluids.empty() ? "" : ",") + std::to_string(fluid);
  text += " --fluid " + fluids + " --temperature " + AxisText(r.Space.Temperatures) +
          " --diameter " + AxisText(r.Space.Diameters) + " --pressure-drop " + AxisText(r.Space.PressureDrops) +
          " --distance " + AxisText(r.Space.Distances);
  text += std::string(" --rank-by ") + RankKey(r.Options.RankBy) + " --top " + std::to_string(r.Options.Top);
  if (r.Options.ParetoOnly) text += " --pareto-only";
  return text;
}

std::string RankingText(const DesignSearchResult& r) {
  return std::string("ranked by ") + DesignRankText(r.Options.RankBy) + ", the first " +
         (r.Options.Top == 0 ? std::string("every one") : std::to_string(r.Options.Top)) +
         (r.Options.ParetoOnly ? " of the Pareto front" : "");
}

// A JSON string: quote, backslash and control characters escaped.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static const char hex[] = "0123456789abcdef";
      out += "\\u00";
      out += hex[(c >> 4) & 0xF];
      out += hex[c & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string DesignContextLines(const DesignSearchResult& r, const std::string& savedAt) {
  std::string text = "# spraycool " + std::string(ProgramVersion) + " design search\n";
  text += "# requirement: " + RequirementText(r.Requirement) + "\n";
  text += "# " + RankingText(r) + "\n";
  text += "# the same search: " + CommandText(r) + "\n";
  for (const int32_t fluid : DistinctFluids(r.Space.FluidIndices)) {
    text += "# fluid " + std::to_string(fluid) + " " + std::string(TrimmedFluidShortName(fluid)) + ":";
    const std::span<const std::string> sources = FluidSources(fluid);
    for (size_t i = 0; i < sources.size(); ++i) text += (i == 0 ? " " : "; ") + sources[i];
    text += "\n";
  }
  if (!savedAt.empty()) text += "# saved " + savedAt + "\n";
  return text;
}

std::string DesignContextJson(const DesignSearchResult& r, const std::string& savedAt) {
  std::string text = "{\"context\":{\"program\":" + JsonString("spraycool " + std::string(ProgramVersion));
  text += ",\"requirement\":" + JsonString(RequirementText(r.Requirement));
  text += ",\"ranking\":" + JsonString(RankingText(r));
  text += ",\"command\":" + JsonString(CommandText(r));
  text += ",\"fluids\":[";
  bool first = true;
  for (const int32_t fluid : DistinctFluids(r.Space.FluidIndices)) {
    text += first ? "" : ",";
    first = false;
    text += "{\"fluid\":" + std::to_string(fluid) + ",\"name\":" + JsonString(TrimmedFluidShortName(fluid)) +
            ",\"sources\":[";
    const std::span<const std::string> sources = FluidSources(fluid);
    for (size_t i = 0; i < sources.size(); ++i) text += (i ? "," : "") + JsonString(sources[i]);
    text += "]}";
  }
  text += "],\"saved\":" + JsonString(savedAt) + "}}\n";
  return text;
}

std::string UtcTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buffer;
}
