#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/ConditionStatus.h"
#include "model/SprayRun.h"
#include "model/Sweep.h"
#include "report/ReportLines.h"
#include "report/SweepRows.h"

namespace {

using Texts = std::vector<std::string>;

const char* const CsvHeader =
    "fluid,temperature_C,diameter_um,pressure_drop_bar,distance_mm,status,fault,exit_velocity_m_per_s,"
    "exit_weber,exit_reynolds,mass_flow_g_per_s,volume_flow_mL_per_s,sauter_diameter_um,"
    "target_mass_flux_kg_per_m2_s,target_volume_flux_mm_per_s,chf_W_per_cm2,reference_flux_W_per_cm2,"
    "curve_points\n";

// The result members in column order, after the seven input and status columns.
const std::vector<long double SweepRow::*> ResultMembers = {
    &SweepRow::ExitVelocity,     &SweepRow::ExitWeber,      &SweepRow::ExitReynolds, &SweepRow::MassFlow,
    &SweepRow::VolumeFlow,       &SweepRow::SauterDiameter, &SweepRow::MassFlux,     &SweepRow::VolumeFlux,
    &SweepRow::CriticalHeatFlux, &SweepRow::ReferenceFlux};

struct Evaluated {
  SprayState state;
  SweepRow row;
};

Evaluated Evaluate(const SweepCombination& c) {
  Evaluated e;
  ModelStartUp(e.state);
  EvaluateCombination(e.state, c, e.row);
  return e;
}

std::string Line(const SweepRow& row, SweepFormat format, std::string_view separator = ".") {
  std::string out;
  AppendSweepRow(out, row, format, separator);
  return out;
}

// Splits a CSV line without quoted fields.
Texts CsvFields(std::string line) {
  EXPECT_EQ(line.back(), '\n');
  line.pop_back();
  Texts fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

// Where each blank-separated word of a line ends.
std::vector<size_t> WordEnds(const std::string& line) {
  std::vector<size_t> ends;
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] != ' ' && line[i] != '\n' &&
        (i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\n'))
      ends.push_back(i + 1);
  return ends;
}

Texts Words(const std::string& line) {
  Texts words;
  std::stringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(SweepCsv, HeaderNamesEachColumnWithItsUnit) { EXPECT_EQ(SweepHeader(SweepFormat::Csv), CsvHeader); }

TEST(SweepCsv, AcceptedRowReadsBackAsTheSameDoubles) {
  // Each combination with the fluid's name as the CSV writes it: whole, without padding.
  const std::vector<std::pair<SweepCombination, std::string>> cases = {
      {{7, 30, 400, 3, 30}, "Water"},
      {{9, 30, 2000, 1, 50}, "NH3"},
      {{1, -40, 200, 15, 20}, "FC-87"},
      {{6, 60, 1234, 7, 47}, "R134a"}};
  for (const auto& [c, fluidName] : cases) {
    const SweepRow row = Evaluate(c).row;
    ASSERT_EQ(row.Status, StatusOkay);
    const Texts fields = CsvFields(Line(row, SweepFormat::Csv));
    ASSERT_EQ(fields.size(), 18u);
    EXPECT_EQ(fields[0], fluidName);
    EXPECT_EQ(fields[1], std::to_string(c.TemperatureCelsius));
    EXPECT_EQ(fields[2], std::to_string(c.DiameterMicrons));
    EXPECT_EQ(fields[3], std::to_string(c.PressureDropBar));
    EXPECT_EQ(fields[4], std::to_string(c.DistanceMillimetres));
    EXPECT_EQ(fields[5], "Okay");
    EXPECT_EQ(fields[6], "");
    for (size_t k = 0; k < ResultMembers.size(); ++k) {
      char* end = nullptr;
      EXPECT_EQ(std::strtod(fields[7 + k].c_str(), &end), static_cast<double>(row.*ResultMembers[k]))
          << fields[7 + k];
      EXPECT_EQ(*end, '\0');
    }
    EXPECT_EQ(fields[17], std::to_string(row.CurvePoints));
  }
}

TEST(SweepCsv, RefusedAndFaultingRowsHaveEmptyResults) {
  EXPECT_EQ(Line(Evaluate({7, -10, 400, 3, 30}).row, SweepFormat::Csv),
            "Water,-10,400,3,30,Freeze,,,,,,,,,,,,\n");
  EXPECT_EQ(Line(Evaluate({9, 130, 2000, 15, 50}).row, SweepFormat::Csv),
            "NH3,130,2000,15,50,Plimit,,,,,,,,,,,,\n");
  EXPECT_EQ(Line(Evaluate({8, 30, 0, 3, 30}).row, SweepFormat::Csv).substr(0, 27),
            "R113,30,0,3,30,Fault,Floati");
  SweepRow fault;
  fault.Inputs = {8, 30, 400, 3, 30};
  fault.Status = StatusFault;
  fault.FaultText = "a \"quoted\", text";
  fault.ExitVelocity = 1;  // left over from the steps before the fault: not written
  EXPECT_EQ(Line(fault, SweepFormat::Csv), "R113,30,400,3,30,Fault,\"a \"\"quoted\"\", text\",,,,,,,,,,,\n");
}

TEST(SweepNumbers, ShortestTextThatReadsBack) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.1, "0.1"},
               {47.46, "47.46"},
               {30, "30"},
               {-40, "-40"},
               {1e-7, "1e-07"},
               {2.5e8, "2.5e+08"},
               {123456789, "123456789"},
               {1e22, "1e+22"},
               {0.30000000000000004, "0.30000000000000004"},
               {5e-324, "5e-324"},
               {0, "0"}};
  for (const auto& c : cases) {
    std::string out;
    AppendShortestNumber(out, c.value);
    EXPECT_EQ(out, c.text);
  }
  // Random doubles of the model's magnitudes: the text reads back as the same
  // double, and one significant digit fewer does not.
  std::mt19937_64 random(20240418);
  std::uniform_real_distribution<double> exponent(-8, 12);
  for (int i = 0; i < 20000; ++i) {
    const double value = std::pow(10.0, exponent(random));
    std::string out;
    AppendShortestNumber(out, value);
    ASSERT_EQ(std::strtod(out.c_str(), nullptr), value) << out;
    ASSERT_EQ(out.find(','), std::string::npos);
    // Significant digits: the mantissa without point, leading or trailing zeros.
    std::string digits;
    for (const char ch : out.substr(0, out.find('e')))
      if (ch >= '0' && ch <= '9' && (ch != '0' || !digits.empty())) digits.push_back(ch);
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.size() > 1) {
      char shorter[40];
      std::snprintf(shorter, sizeof shorter, "%.*e", static_cast<int>(digits.size()) - 2, value);
      EXPECT_NE(std::strtod(shorter, nullptr), value) << out << " could be " << shorter;
    }
  }
}

TEST(SweepJson, OneObjectPerLineWithTheCurve) {
  const SweepRow row = Evaluate({9, 30, 2000, 1, 50}).row;
  const std::string line = Line(row, SweepFormat::JsonLines);
  ASSERT_EQ(line.find('\n'), line.size() - 1);
  const nlohmann::ordered_json object = nlohmann::ordered_json::parse(line);
  Texts keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  Texts csvKeys = CsvFields(CsvHeader);
  csvKeys.push_back("curve_superheat_C");
  csvKeys.push_back("curve_flux_W_per_cm2");
  EXPECT_EQ(keys, csvKeys);
  EXPECT_EQ(object["fluid"], "NH3");
  EXPECT_EQ(object["temperature_C"], 30);
  EXPECT_EQ(object["status"], "Okay");
  EXPECT_TRUE(object["fault"].is_null());
  EXPECT_EQ(object["chf_W_per_cm2"].get<double>(), static_cast<double>(row.CriticalHeatFlux));
  EXPECT_EQ(object["exit_reynolds"].get<double>(), static_cast<double>(row.ExitReynolds));
  EXPECT_EQ(object["curve_points"], 11);
  ASSERT_EQ(object["curve_superheat_C"].size(), 11u);
  ASSERT_EQ(object["curve_flux_W_per_cm2"].size(), 11u);
  EXPECT_EQ(object["curve_superheat_C"][10].get<double>(), 1024.0);
  EXPECT_EQ(object["curve_flux_W_per_cm2"][3].get<double>(), static_cast<double>(row.CurveFlux[3]));

  const nlohmann::json refused =
      nlohmann::json::parse(Line(Evaluate({7, 0, 400, 3, 30}).row, SweepFormat::JsonLines));
  EXPECT_EQ(refused["status"], "Freeze");
  for (const char* key : {"fault", "exit_velocity_m_per_s", "reference_flux_W_per_cm2", "curve_points",
                          "curve_superheat_C", "curve_flux_W_per_cm2"})
    EXPECT_TRUE(refused[key].is_null()) << key;
  const nlohmann::json fault =
      nlohmann::json::parse(Line(Evaluate({7, 30, 0, 3, 30}).row, SweepFormat::JsonLines));
  EXPECT_EQ(fault["status"], "Fault");
  EXPECT_TRUE(fault["fault"].is_string());
  EXPECT_TRUE(fault["chf_W_per_cm2"].is_null());
}

TEST(SweepJson, TextsAreEscapedAndNumbersShortest) {
  SweepRow row;
  row.Inputs = {8, -40, 2000, 15, 50};
  row.Status = StatusFault;
  const char text[] = "a \"quoted\" back\\slash,\nnew line, tab\t, bell\a, nul\0, \xc3\xa9";
  row.FaultText = std::string(text, sizeof text - 1);
  const std::string line = Line(row, SweepFormat::JsonLines);
  EXPECT_EQ(line.find('\n'), line.size() - 1);  // the line feed in the text is escaped
  const nlohmann::json object = nlohmann::json::parse(line);
  EXPECT_EQ(object["fault"], row.FaultText);
  EXPECT_EQ(object["fluid"], "R113");
  EXPECT_EQ(object["temperature_C"], -40);

  // The same numbers as CSV, character for character; non-finite ones are null.
  row = Evaluate({6, 60, 1234, 7, 47}).row;
  const Texts csv = CsvFields(Line(row, SweepFormat::Csv));
  const std::string json = Line(row, SweepFormat::JsonLines);
  const char* const keys[] = {"exit_velocity_m_per_s",
                              "exit_weber",
                              "exit_reynolds",
                              "mass_flow_g_per_s",
                              "volume_flow_mL_per_s",
                              "sauter_diameter_um",
                              "target_mass_flux_kg_per_m2_s",
                              "target_volume_flux_mm_per_s",
                              "chf_W_per_cm2",
                              "reference_flux_W_per_cm2"};
  for (size_t k = 0; k < std::size(keys); ++k)
    EXPECT_NE(json.find("\"" + std::string(keys[k]) + "\":" + csv[7 + k] + ","), std::string::npos)
        << keys[k];
  row.CurveFlux[0] = HUGE_VALL;
  EXPECT_TRUE(nlohmann::json::parse(Line(row, SweepFormat::JsonLines))["curve_flux_W_per_cm2"][0].is_null());
}

// The report's value text on a memo line: from column 44 up to its remark.
std::string ReportValue(const Texts& lines, int lineNumber) {
  const std::string& line = lines[lineNumber - 1];
  return line.substr(43, line.find(' ', 43) - 43);
}

TEST(SweepTable, NumbersAsTheReportPrintsThemInAlignedColumns) {
  const std::string header = SweepHeader(SweepFormat::Table);
  const Texts headerLines = {header.substr(0, header.find('\n')),
                             header.substr(header.find('\n') + 1, header.size() - header.find('\n') - 2)};
  EXPECT_EQ(Words(headerLines[0]).front(), "Fluid");
  EXPECT_EQ(Words(headerLines[1])[1], "(micro-m)");
  RegionalSettings comma;
  comma.DecimalSeparator = ",";
  // The report's lines of the ten result columns: velocity, Weber, Reynolds,
  // flows, Sauter diameter, fluxes, CHF and reference flux.
  const int reportLines[] = {7, 8, 9, 11, 12, 13, 17, 18, 38, 39};
  for (const SweepCombination& c : {SweepCombination{7, 30, 400, 3, 30}, SweepCombination{9, 30, 2000, 1, 50},
                                    SweepCombination{1, 100, 2000, 15, 20}}) {
    const Evaluated e = Evaluate(c);
    const std::string line = Line(e.row, SweepFormat::Table, ",");
    const Texts words = Words(line);
    ASSERT_EQ(words.size(), 17u) << line;
    EXPECT_EQ(words[5], "Okay");
    const Texts report = ReportLines(e.state, comma, ReportForm::Memo);
    for (size_t k = 0; k < std::size(reportLines); ++k)
      EXPECT_EQ(words[6 + k], ReportValue(report, reportLines[k])) << "column " << 6 + k;
    EXPECT_EQ(words[16], std::to_string(e.row.CurvePoints));
    // Each number ends where its column's heading ends; the fluid and the
    // status are left-aligned.
    const std::vector<size_t> ends = WordEnds(line), headingEnds = WordEnds(headerLines[0]);
    // The heading's words: Fluid Temp. Diameter P. drop Distance Status Velocity
    // Weber Reynolds Mass flow Vol. flow Sauter d. Mass flux Vol. flux CHF Ref.
    // flux Points; for each cell, the last word of its heading.
    ASSERT_EQ(headingEnds.size(), 24u);
    const size_t headingWord[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 11, 13, 15, 17, 19, 20, 22, 23};
    EXPECT_EQ(line.find(words[0]), 0u);
    for (size_t k = 1; k < words.size(); ++k)
      if (k != 5) {
        EXPECT_EQ(ends[k], headingEnds[headingWord[k]]) << words[k];
      }
  }
  EXPECT_EQ(Words(Line(Evaluate({7, -10, 400, 3, 30}).row, SweepFormat::Table)),
            (Texts{"Water", "-10", "400", "3", "30", "Freeze"}));
}

}  // namespace
