// What a fluid list shows of each known fluid: a label that no other entry
// shares, and where the fluid's data come from; for FC-72 and FC-87 the
// ratios of their 30 C rows to the pure fluids' reference equations of state,
// checked against the project's copy of that reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/KnownFluids.h"
#include "data/testing/ReferenceStates.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t FC87 = 1, FC72 = 2, Water = 7;
constexpr int32_t ThirtyRow = 8;  // 30 C

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The CoolX fixture under another short name and display name.
std::string CoolXFile(const std::string& shortName, const std::string& displayName) {
  std::string text = ReadText(fs::path(SPRAY_TEST_FIXTURES) / "CoolX.csv");
  const auto replace = [&text](const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) throw std::logic_error("fixture changed: no " + from);
    text.replace(at, from.size(), to);
  };
  replace("short name,CoolX\n", "short name," + shortName + "\n");
  replace("name,Coolant X (MW=250)\n", "name," + displayName + "\n");
  return text;
}

TEST(FluidListLabels, AShortNameFollowsADisplayNameThatAnotherFluidHas) {
  LoadShippedFluids();
  for (int32_t f = 1; f <= KnownFluidCount(); ++f) EXPECT_EQ(FluidListLabel(f), FluidDisplayName(f)) << f;

  const int32_t first = AddFluidText(CoolXFile("CX1", "Coolant X"), "cx1.csv").FluidIndex;
  EXPECT_EQ(FluidListLabel(first), "Coolant X") << "alone under its name";
  const int32_t second = AddFluidText(CoolXFile("CX2", "Coolant X"), "cx2.csv").FluidIndex;
  const int32_t other = AddFluidText(CoolXFile("CX3", "Coolant X (MW=250)"), "cx3.csv").FluidIndex;
  // A file named as a built-in fluid is told apart from it, and the built-in
  // fluid's label says its padded short name without the blanks.
  const int32_t water = AddFluidText(CoolXFile("W2", "Water (MW=18)"), "w2.csv").FluidIndex;
  const int32_t nh3 = AddFluidText(CoolXFile("NH3x", "NH3  (MW=17)"), "nh3x.csv").FluidIndex;

  const std::pair<int32_t, const char*> cases[] = {
      {first, "Coolant X (CX1)"},  // relabelled once the second came
      {second, "Coolant X (CX2)"},
      {other, "Coolant X (MW=250)"},  // a name that only begins alike
      {Water, "Water (MW=18) (Water)"},
      {water, "Water (MW=18) (W2)"},
      {9, "NH3  (MW=17) (NH3)"},
      {nh3, "NH3  (MW=17) (NH3x)"},
      {FC72, "FC-72 (MW-338)"},
  };
  for (const auto& [fluid, label] : cases) EXPECT_EQ(FluidListLabel(fluid), label) << fluid;

  // The same file again is the same fluid: no new entry, no new label.
  EXPECT_EQ(AddFluidText(CoolXFile("CX2", "Coolant X"), "again.csv").FluidIndex, second);
  EXPECT_EQ(FluidListLabel(second), "Coolant X (CX2)");
  EXPECT_THROW(FluidListLabel(KnownFluidCount() + 1), std::out_of_range);
}

TEST(FluidSources, EveryFluidNamesItsSourcesOneALine) {
  LoadShippedFluids();
  const int32_t coolx = AddFluidFile(fs::path(SPRAY_TEST_FIXTURES) / "CoolX.csv").FluidIndex;
  EXPECT_EQ(FluidSourcesText(coolx),
            "Maker's data sheet, edition 3 (2024), table 2\nVapour conductivity not given by the maker");
  for (int32_t f = 1; f <= KnownFluidCount(); ++f) {
    const auto sources = FluidSources(f);
    ASSERT_FALSE(sources.empty()) << f;
    std::string joined;
    for (const std::string& line : sources) {
      EXPECT_FALSE(line.empty()) << f;
      EXPECT_EQ(line.find('\n'), std::string::npos) << f;
      joined += (joined.empty() ? "" : "\n") + line;
    }
    EXPECT_EQ(FluidSourcesText(f), joined) << f;
  }
  // Each built-in fluid's own lines, pointing to the full account; no two alike.
  for (int32_t f = 1; f <= BuiltInFluidCount; ++f) {
    EXPECT_EQ(FluidSources(f)[0].rfind("Built-in table (docs/property-data.md): ", 0), 0u) << f;
    for (int32_t g = 1; g < f; ++g) EXPECT_NE(FluidSourcesText(f), FluidSourcesText(g)) << f << " " << g;
  }
}

// The project's copy of the pure fluids' saturated states
// (data/reference/reference-properties-dielectric.tsv), read here on its own:
// tab-separated, '#' lines the header naming the source, a value only where
// the status is "ok".
std::map<std::pair<std::string, std::string>, std::map<int, long double>> ReadDielectricReference() {
  std::map<std::pair<std::string, std::string>, std::map<int, long double>> values;
  reference_states::ForEachLine(SPRAY_REFERENCE_PROPERTIES_DIELECTRIC,
                                [&values](std::map<std::string, std::string>& named, const std::string&) {
                                  if (named["status"] == "ok")
                                    values[{named["fluid"], named["property"] + " " + named["unit"]}]
                                          [std::stoi(named["T_C"])] = std::stold(named["value"]);
                                });
  return values;
}

std::string Figure(const char* format, long double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  return text;
}

// The temperature at which the reference's saturation pressure is p: ln p as
// a cubic in 1/T through the rows at 0, 10, 20 and 30 C, solved by halving.
long double ReferenceTemperatureOfPressure(const std::map<int, long double>& pressure, long double p) {
  const int rows[] = {0, 10, 20, 30};
  const auto lnP = [&](long double t) {
    const long double x = 1 / (t + 273.15L);
    long double sum = 0;
    for (const int i : rows) {
      long double term = std::log(pressure.at(i));
      for (const int j : rows)
        if (j != i) term *= (x - 1 / (j + 273.15L)) / (1 / (i + 273.15L) - 1 / (j + 273.15L));
      sum += term;
    }
    return sum;
  };
  long double low = 0, high = 30;
  for (int k = 0; k < 60; ++k) ((lnP((low + high) / 2) < std::log(p)) ? low : high) = (low + high) / 2;
  return (low + high) / 2;
}

TEST(FluidSources, FC72AndFC87SayTheirRatiosToThePureFluidsReference) {
  const auto reference = ReadDielectricReference();
  const auto at30 = [&](const char* fluid, const char* property) {
    return reference.at({fluid, property}).at(30);
  };
  const SaturatedProperties fc72 = SelectProperties(FC72, ThirtyRow), fc87 = SelectProperties(FC87, ThirtyRow);
  const std::string fc72Text = FluidSourcesText(FC72), fc87Text = FluidSourcesText(FC87);

  const struct {
    const std::string& text;
    const char* phrase;  // the figure follows it, then "×"
    long double ratio;
  } cases[] = {
      {fc72Text, "liquid density is ", fc72.LiquidDensity / at30("n-Perfluorohexane", "rho_l kg/m3")},
      {fc72Text, "saturation pressure is ", fc72.SaturationPressure / at30("n-Perfluorohexane", "p bar")},
      {fc72Text, "vapour density is ", fc72.VaporDensity / at30("n-Perfluorohexane", "rho_v kg/m3")},
      {fc72Text, "latent heat ", fc72.LatentHeat / at30("n-Perfluorohexane", "h_fg kJ/kg")},
      {fc87Text, "liquid density is ", fc87.LiquidDensity / at30("n-Perfluoropentane", "rho_l kg/m3")},
  };
  for (const auto& c : cases) {
    const std::string said = c.phrase + Figure("%.2f", c.ratio) + "×";
    EXPECT_NE(c.text.find(said), std::string::npos) << "no \"" << said << "\" in:\n" << c.text;
  }
  EXPECT_NE(fc72Text.find("n-perfluorohexane"), std::string::npos);
  EXPECT_NE(fc87Text.find("n-perfluoropentane"), std::string::npos);
  EXPECT_NE(fc72Text.find("Gao et al. 2021"), std::string::npos);

  // The pure fluid reaches FC-72's 30 C pressure at the temperature said.
  const long double t = ReferenceTemperatureOfPressure(reference.at({"n-Perfluorohexane", "p bar"}),
                                                       fc72.SaturationPressure);
  EXPECT_NE(fc72Text.find("(the equation's value at " + Figure("%.1f", t) + " °C)"), std::string::npos) << t;
  // Denser than the pure liquid at every row of the reference, its densest
  // (-40 C) included; the triple point (-86 C) lies below the file's rows.
  for (const auto& [celsius, density] : reference.at({"n-Perfluorohexane", "rho_l kg/m3"}))
    EXPECT_GT(fc72.LiquidDensity, density) << celsius;
  EXPECT_NE(fc72Text.find("lies above the pure liquid's even at its triple point"), std::string::npos);
}

}  // namespace
