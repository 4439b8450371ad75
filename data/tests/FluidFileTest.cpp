// Reading fluid files: a valid file gives exactly the values it writes, in
// every form a spreadsheet saves; a broken file is refused with its line and
// column; trends against physics are warned about once per property; no
// content crashes the reader.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/ConditionStatus.h"
#include "data/FluidFile.h"
#include "data/KnownFluids.h"

namespace {

namespace fs = std::filesystem;

// The built-in Water table's rows as a fluid file: the values are the
// published table's (the program's Water column, every row fixed), so a
// loaded row must equal the built-in cell bit for bit. Below 10 C the table
// refuses Water as frozen.
//   line 1 comment, 2 name, 3 short name, 4 source, 5 column header, 6 units,
//   7..11 the Freeze rows -40..0 C, 12..24 the rows 10..130 C.
const std::string WaterFile =
    "# The program's own Water rows, as a fluid file\n"
    "name,Water file (MW=18)\n"
    "short name,H2O\n"
    "source,the built-in Water table\n"
    "Temperature,LiquidDensity,VaporDensity,LiquidSpecificHeat,VaporSpecificHeat,LiquidViscosity,VaporViscosity,"
    "LiquidConductivity,VaporConductivity,SurfaceTension,SaturationPressure,LatentHeat\n"
    "C,kg/m3,kg/m3,kJ/(kg K),kJ/(kg K),kg/(m s),kg/(m s),W/(m K),W/(m K),N/m,bar,kJ/kg\n"
    "-40,Freeze\n"
    "-30,Freeze\n"
    "-20,Freeze\n"
    "-10,Freeze\n"
    "0,Freeze\n"
    "10,999.75,0.00939,4.188,1.8554,1.3065e-3,9.46e-6,0.5796,0.0176,0.0742,0.01226,2477.44\n"
    "20,998.29,0.01728,4.177,1.8613,1.002e-3,9.73e-6,0.598,0.0182,0.0727,0.02336,2453.86\n"
    "30,995.72,0.03036,4.173,1.8691,7.9768e-4,1.001e-5,0.615,0.0189,0.0712,0.04241,2430.24\n"
    "40,992.26,0.05116,4.173,1.8793,6.5324e-4,1.031e-5,0.6301,0.0196,0.0696,0.07375,2406.46\n"
    "50,988.04,0.08302,4.175,1.8916,5.4704e-4,1.062e-5,0.643,0.0204,0.0679,0.12336,2382.47\n"
    "60,983.15,0.13023,4.179,1.907,4.6651e-4,1.093e-5,0.6537,0.0212,0.0662,0.19923,2358.17\n"
    "70,977.67,0.19817,4.184,1.926,4.0395e-4,1.126e-5,0.6624,0.0221,0.0645,0.31169,2333.51\n"
    "80,971.64,0.29334,4.191,1.9492,3.5435e-4,1.159e-5,0.6692,0.023,0.0627,0.47373,2308.41\n"
    "90,965.12,0.4235,4.2,1.977,3.1436e-4,1.193e-5,0.6744,0.024,0.0608,0.7013,2282.77\n"
    "100,958.13,0.59773,4.212,2.01,2.8167e-4,1.227e-5,0.6782,0.0251,0.0589,1.01359,2256.53\n"
    "110,950.7,0.8265,4.226,2.049,2.546e-4,1.261e-5,0.6808,0.0262,0.057,1.43315,2229.57\n"
    "120,942.84,1.12168,4.243,2.0948,2.3194e-4,1.296e-5,0.6823,0.0275,0.055,1.9861,2201.83\n"
    "130,934.57,1.49671,4.263,2.1488,2.1279e-4,1.33e-5,0.6828,0.0288,0.0529,2.70217,2173.19\n";

constexpr int32_t Water = 7;          // the built-in fluid
constexpr int32_t FirstWaterRow = 6;  // 10 C
constexpr uint16_t AllKnown = (1u << FluidPropertyCount) - 1;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines, const std::string& end = "\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// The Water file with line n (1-based) replaced; an empty replacement
// removes the line.
std::string WithLine(int n, const std::string& replacement, const std::string& base = WaterFile) {
  std::vector<std::string> lines = Lines(base);
  if (replacement.empty())
    lines.erase(lines.begin() + (n - 1));
  else
    lines[static_cast<size_t>(n - 1)] = replacement;
  return Joined(lines);
}

std::string WithLineBefore(int n, const std::string& inserted) {
  std::vector<std::string> lines = Lines(WaterFile);
  lines.insert(lines.begin() + (n - 1), inserted);
  return Joined(lines);
}

std::string LineOf(int n, const std::string& text = WaterFile) { return Lines(text)[static_cast<size_t>(n - 1)]; }

// A line of the Water file with its first occurrence of one text replaced.
std::string Edited(int n, const std::string& from, const std::string& to) {
  std::string line = LineOf(n);
  line.replace(line.find(from), from.size(), to);
  return line;
}

void ExpectSameAsBuiltInWater(const LoadedFluid& fluid) {
  for (int32_t row = 1; row <= TempRowCount; ++row) {
    if (row < FirstWaterRow) {
      EXPECT_EQ(fluid.LookupStatus(row), StatusFreeze) << row;
      EXPECT_EQ(fluid.Row(row).Known, 0) << row;
      continue;
    }
    ASSERT_EQ(fluid.LookupStatus(row), StatusOkay) << row;
    EXPECT_EQ(fluid.Row(row).Known, AllKnown) << row;
    const SaturatedProperties loaded = fluid.SelectProperties(row);
    const SaturatedProperties builtIn = SelectProperties(Water, row);
    for (int k = 0; k < FluidPropertyCount; ++k)
      EXPECT_EQ(loaded.*PropertyMembers[k], builtIn.*PropertyMembers[k]) << "row " << row << " " << PropertyNames[k];
  }
}

TEST(FluidFile, ReadsEveryValueAsTheBuiltInTableHoldsIt) {
  const FluidFileLoad load = ParseFluidFile(WaterFile, "water.csv");
  EXPECT_EQ(load.Fluid.DisplayName, "Water file (MW=18)");
  EXPECT_EQ(load.Fluid.ShortName, "H2O");
  EXPECT_EQ(load.Fluid.Sources, std::vector<std::string>{"the built-in Water table"});
  EXPECT_EQ(load.Fluid.Path, "water.csv");
  EXPECT_TRUE(load.Warnings.empty());
  ExpectSameAsBuiltInWater(load.Fluid);
}

// The window sets the C library's locale from the environment; under a
// German one strtod stops at a decimal point. The test set-up
// (tools/install-packages.sh test) generates the locale.
TEST(FluidFile, ReadsNumbersTheSameUnderAGermanLocale) {
  struct Restore {
    std::string c = std::setlocale(LC_ALL, nullptr);
    std::locale cpp;
    ~Restore() {
      std::setlocale(LC_ALL, c.c_str());
      std::locale::global(cpp);
    }
  } restore;
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the de_DE.UTF-8 locale is missing; tools/install-packages.sh test generates it";
  std::locale::global(std::locale("de_DE.UTF-8"));
  ASSERT_EQ(std::strtod("2.5", nullptr), 2.0);  // the locale is really in effect
  ExpectSameAsBuiltInWater(ParseFluidFile(WaterFile, "water.csv").Fluid);
}

// What spreadsheets and editors write: Windows and old Mac line ends, the
// UTF-8 byte order mark, quotes around any field, empty cells to the widest
// row, empty rows, the units' other spellings, names in other cases, rows in
// any order. Each form reads as the plain file does.
TEST(FluidFile, ReadsTheFormsSpreadsheetsWrite) {
  std::vector<std::string> lines = Lines(WaterFile);
  std::vector<std::string> padded;
  for (const std::string& line : lines)
    padded.push_back(line + std::string(static_cast<size_t>(14 - std::count(line.begin(), line.end(), ',')), ','));
  std::vector<std::string> quoted = lines;
  quoted[1] = "\"name\",\"Water file (MW=18)\"";
  quoted[13] =
      "\"30\",\"995.72\",\"0.03036\",\"4.173\",\"1.8691\",\"7.9768e-4\",\"1.001e-5\",\"0.615\",\"0.0189\","
      "\"0.0712\",\"0.04241\",\"2430.24\"";
  std::vector<std::string> reversed(lines.begin(), lines.begin() + 6);
  reversed.insert(reversed.end(), lines.rbegin(), lines.rend() - 6);
  std::vector<std::string> respelled = lines;
  respelled[0] = "  # a comment after blanks, with \"quotes\", commas, and ; semicolons";
  respelled[2] = "Short Name ,  H2O  ";
  respelled[4] =
      "temperature, Liquid density,vapor_density,LIQUIDSPECIFICHEAT,VaporSpecificHeat,LiquidViscosity,"
      "VaporViscosity,LiquidConductivity,VaporConductivity,SurfaceTension,SaturationPressure,LatentHeat";
  respelled[5] = "\u00B0C,kg/m^3,kg/m\u00B3,kJ/kg/K,kJ/(kg\u00B7K),Pa s,Pa\u00B7s,W/m/K,W/(m.K),N/m,bar,kJ/kg";
  respelled[6] = "-40,freeze";
  respelled[13] = "30.0,995.72,3.036E-2,+4.173,1.8691,0.00079768,1.001e-5,.615,0.0189,0.0712,0.04241,2430.24";
  respelled.insert(respelled.begin() + 8, ",,,,");
  respelled.insert(respelled.begin() + 3, "");
  const struct {
    const char* form;
    std::string text;
  } forms[] = {
      {"CR LF line ends", Joined(lines, "\r\n")},
      {"CR line ends", Joined(lines, "\r")},
      {"no line end at the end", Joined(lines).substr(0, Joined(lines).size() - 1)},
      {"byte order mark", "\xEF\xBB\xBF" + WaterFile},
      {"empty cells to the widest row", Joined(padded)},
      {"quoted fields", Joined(quoted)},
      {"rows from 130 C down", Joined(reversed)},
      {"other spellings, blanks and empty rows", Joined(respelled)},
  };
  for (const auto& f : forms) {
    SCOPED_TRACE(f.form);
    try {
      const FluidFileLoad load = ParseFluidFile(f.text, "water.csv");
      EXPECT_EQ(load.Fluid.ShortName, "H2O");
      EXPECT_EQ(load.Fluid.DisplayName, "Water file (MW=18)");
      ExpectSameAsBuiltInWater(load.Fluid);
    } catch (const FluidFileError& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

// The five report-only properties may be unknown; the row stays accepted,
// the value is NaN and its bit clear. Rows the file leaves out are refused
// as having no data.
TEST(FluidFile, KeepsUnknownReportOnlyValuesAndRefusesRowsNotGiven) {
  std::vector<std::string> lines = Lines(WaterFile);
  lines[13] = "30,995.72,0.03036,4.173,unknown,7.9768e-4,UNKNOWN,unknown,unknown,0.0712,Unknown,2430.24";
  lines.erase(lines.begin() + 19, lines.end());        // rows 10..80 C only
  lines.erase(lines.begin() + 6, lines.begin() + 11);  // no Freeze rows either
  const LoadedFluid fluid = ParseFluidFile(Joined(lines), "part.csv").Fluid;

  const LoadedFluidRow& row = fluid.Row(8);  // 30 C
  EXPECT_EQ(row.Status, StatusOkay);
  for (int k = 0; k < FluidPropertyCount; ++k) {
    const auto property = static_cast<FluidProperty>(k);
    EXPECT_EQ(row.IsKnown(property), IsModelProperty(property)) << PropertyNames[k];
    EXPECT_EQ(std::isnan(row.Properties.*PropertyMembers[k]), !IsModelProperty(property)) << PropertyNames[k];
  }
  EXPECT_EQ(row.Properties.LatentHeat, 2430.24L);
  EXPECT_EQ(fluid.Row(9).Known, AllKnown);  // 40 C keeps all eleven

  for (int32_t r : {1, 5, 14, 18}) {
    EXPECT_EQ(fluid.LookupStatus(r), StatusNoData) << r;
    EXPECT_EQ(fluid.Row(r).Known, 0) << r;
  }
  for (int32_t r = 6; r <= 13; ++r) EXPECT_EQ(fluid.LookupStatus(r), StatusOkay) << r;
  EXPECT_THROW(fluid.LookupStatus(0), std::out_of_range);
  EXPECT_THROW(fluid.SelectProperties(19), std::out_of_range);
}

// The six the model reads, by its formulas: both densities, the liquid's
// heat capacity and viscosity, surface tension and latent heat.
TEST(FluidFile, TheModelReadsSixPropertiesAndTheReportAloneTheOtherFive) {
  const FluidProperty model[] = {FluidProperty::LiquidDensity,      FluidProperty::VaporDensity,
                                 FluidProperty::LiquidSpecificHeat, FluidProperty::LiquidViscosity,
                                 FluidProperty::SurfaceTension,     FluidProperty::LatentHeat};
  int count = 0;
  for (int k = 0; k < FluidPropertyCount; ++k) {
    const auto property = static_cast<FluidProperty>(k);
    const bool expected = std::find(std::begin(model), std::end(model), property) != std::end(model);
    EXPECT_EQ(IsModelProperty(property), expected) << PropertyNames[k];
    count += IsModelProperty(property);
  }
  EXPECT_EQ(count, 6);
}

struct BrokenFile {
  const char* what;
  std::string text;
  int line, column;
  const char* problem;  // a part of the message
  std::vector<std::string> loaded = {};
};

// The column where a text starts on a line of the Water file, or one past
// the line's end.
int Column(int line, const std::string& text) { return 1 + static_cast<int>(LineOf(line).find(text)); }
int EndColumn(const std::string& line) { return 1 + static_cast<int>(line.size()); }

// A fluid file with the given rows after the units line (line 6), its
// temperatures in the given unit and the other columns in the table's.
std::string DataSheet(const std::vector<std::string>& rows, const std::string& temperatureUnit = "C",
                      const std::string& otherUnits = "kg/m3,kg/m3,kJ/(kg K),kJ/(kg K),kg/(m s),kg/(m s),W/(m K),"
                                                      "W/(m K),N/m,bar,kJ/kg") {
  std::string text =
      "name,Sheet fluid\nshort name,SHEET\nsource,a maker's data sheet\n"
      "Temperature,LiquidDensity,VaporDensity,LiquidSpecificHeat,VaporSpecificHeat,LiquidViscosity,VaporViscosity,"
      "LiquidConductivity,VaporConductivity,SurfaceTension,SaturationPressure,LatentHeat\n" +
      temperatureUnit + "," + otherUnits + "\n";
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

TEST(FluidFile, RefusesABrokenFileWholeWithItsLineAndColumn) {
  const std::string row30 = LineOf(14);
  const std::string tenValues = row30.substr(0, row30.rfind(','));
  const std::string units = LineOf(6);
  const std::string header = LineOf(5);
  const std::string swapped = Edited(5, "LiquidDensity,VaporDensity", "VaporDensity,LiquidDensity");
  const std::string shortHeader = header.substr(0, header.rfind(','));
  const std::string fortyOne(41, 'x');
  const std::string onlyFrozen = Joined({LineOf(2), LineOf(3), LineOf(4), LineOf(5), LineOf(6), LineOf(7)});

  const BrokenFile cases[] = {
      // Numbers.
      {"a letter in a number", WithLine(14, Edited(14, "0.0712", "0.07l2")), 14, Column(14, "0.0712"),
       "'0.07l2' is not a number (SurfaceTension, N/m)"},
      {"a decimal comma", WithLine(14, Edited(14, "0.0712", "\"0,0712\"")), 14, Column(14, "0.0712"), "decimal point"},
      {"inf", WithLine(14, Edited(14, "2430.24", "inf")), 14, Column(14, "2430.24"), "'inf' is not a number"},
      {"nan", WithLine(14, Edited(14, "0.615", "nan")), 14, Column(14, "0.615"), "'nan' is not a number"},
      {"hexadecimal", WithLine(14, Edited(14, "995.72", "0x3E3")), 14, Column(14, "995.72"), "is not a number"},
      {"two decimal points", WithLine(14, Edited(14, "4.173", "4.1.73")), 14, Column(14, "4.173"), "is not a number"},
      {"beyond a double", WithLine(14, Edited(14, "0.03036", "1e400")), 14, Column(14, "0.03036"),
       "'1e400' is out of range"},
      {"a zero the model reads", WithLine(14, Edited(14, "0.0712", "0")), 14, Column(14, "0.0712"),
       "SurfaceTension must be greater than zero"},
      {"a negative value", WithLine(14, Edited(14, "2430.24", "-2430.24")), 14, Column(14, "2430.24"),
       "LatentHeat must be greater than zero"},
      {"a report-only zero", WithLine(14, Edited(14, "0.0189", "0.0")), 14, Column(14, "0.0189"),
       "VaporConductivity must be greater than zero"},
      {"an underflow to zero", WithLine(14, Edited(14, "1.8691", "1e-99999")), 14, Column(14, "1.8691"),
       "out of range"},
      // Columns.
      {"a missing column", WithLine(14, tenValues), 14, EndColumn(tenValues), "missing column LatentHeat"},
      {"an extra column", WithLine(14, row30 + ",1"), 14, EndColumn(row30) + 1, "extra column '1'"},
      {"an unquoted decimal comma", WithLine(14, Edited(14, "0.0712", "0,0712")), 14, Column(14, "2430.24"),
       "extra column '2430.24': a row gives its temperature and eleven values (a decimal comma splits"},
      {"an empty cell", WithLine(14, Edited(14, ",0.615,", ",,")), 14, Column(14, "0.615"),
       "no value for LiquidConductivity"},
      {"a temperature alone", WithLine(14, "30"), 14, 3, "missing column LiquidDensity"},
      {"a model property unknown", WithLine(14, Edited(14, "7.9768e-4", "unknown")), 14, Column(14, "7.9768e-4"),
       "LiquidViscosity cannot be unknown on an accepted row"},
      {"a refused row with values", WithLine(14, "30,Plimit,995.72"), 14, 11, "only its temperature and its status"},
      {"Okay written out", WithLine(14, "30,Okay"), 14, 4, "Okay is not written"},
      {"a misspelt status", WithLine(14, "30,Frozen"), 14, 4,
       "'Frozen' is not a number (LiquidDensity, kg/m3); a refused row holds a status word"},
      // Units.
      {"torr for the pressure", WithLine(6, Edited(6, "bar", "Torr")), 6, Column(6, "bar"),
       "the unit 'Torr' for SaturationPressure is not one the loader knows: SaturationPressure takes bar, mbar, Pa, "
       "kPa, MPa, psi or atm"},
      {"calories for the latent heat", WithLine(6, Edited(6, ",kJ/kg", ",cal/g")), 6, Column(6, ",kJ/kg") + 1,
       "the unit 'cal/g' for LatentHeat is not one the loader knows: LatentHeat takes kJ/kg, J/g or J/kg"},
      {"megapascal seconds, not millipascal seconds", WithLine(6, Edited(6, "kg/(m s)", "MPa s")), 6,
       Column(6, "kg/(m s)"), "the unit 'MPa s' for LiquidViscosity is not one the loader knows"},
      {"fahrenheit for the temperature", WithLine(6, Edited(6, "C,", "F,")), 6, 1,
       "the unit 'F' for Temperature is not one the loader knows"},
      {"a pressure unit for a density", WithLine(6, Edited(6, "kg/m3,kg/m3", "kg/m3,kPa")), 6, Column(6, "kg/m3,kg/m3") + 6,
       "the unit 'kPa' for VaporDensity is not one the loader knows"},
      {"no unit", WithLine(6, Edited(6, "N/m", "")), 6, Column(6, "N/m"), "no unit for SurfaceTension"},
      {"a unit missing", WithLine(6, units.substr(0, units.rfind(','))), 6,
       EndColumn(units.substr(0, units.rfind(','))), "no unit for LatentHeat"},
      {"no units line", WithLine(6, ""), 6, 1, "the units line is missing"},
      // Temperatures.
      {"rows off the table out of order", WithLine(14, Edited(14, "30,", "45,")), 15, 1,
       "40 C comes after 45 C; rows between the table temperatures"},
      {"one row off the table", DataSheet({"35,995.72,0.03036,4.173,1.8691,7.9768e-4,1.001e-5,0.615,0.0189,0.0712,"
                                           "0.04241,2430.24"}),
       6, 1, "one row off the table temperatures"},
      {"below absolute zero", WithLine(6, Edited(6, "C,", "K,")), 7, 1, "-40 K is below absolute zero"},
      {"kelvin rows out of order", DataSheet({"303.15,Freeze", "30,Freeze"}, "K"), 7, 1,
       "30 K comes after 303.15 K"},
      {"given twice", WithLine(13, row30), 14, 1, "30 C is given twice (first on line 13)"},
      {"a word for a temperature", WithLine(14, Edited(14, "30,", "thirty,")), 14, 1, "'thirty' is not a temperature"},
      {"a header line after the table", WaterFile + "source,more\n", 25, 1, "(header lines come first)"},
      // The header.
      {"a short name of 9 characters", WithLine(3, "short name,ABCDEFGHI"), 3, 12, "has 9 characters; at most 8"},
      {"the built-in Water in another case", WithLine(3, "short name,water"), 3, 12, "is the built-in fluid Water's"},
      {"the built-in R113 without its blank", WithLine(3, "short name,r113"), 3, 12, "built-in fluid R113's"},
      {"the built-in NH3", WithLine(3, "short name,Nh3"), 3, 12, "built-in fluid NH3's"},
      {"a loaded fluid's",
       WithLine(3, "short name,r1234YF"),
       3,
       12,
       "taken by the loaded fluid 'R1234yf'",
       {"Methanol", "R1234yf"}},
      {"a number", WithLine(3, "short name,12"), 3, 12, "is a number"},
      {"all", WithLine(3, "short name,ALL"), 3, 12, "'all' chooses several fluids"},
      {"known", WithLine(3, "short name,Known"), 3, 12, "'known' chooses several fluids"},
      {"a comma", WithLine(3, "short name,\"A,B\""), 3, 12, "holds a character it may not"},
      {"a non-ASCII letter", WithLine(3, "short name,K\u00E4lte"), 3, 12, "holds a character it may not"},
      {"a name of 41 characters", WithLine(2, "name," + fortyOne), 2, 6, "has 41 characters; at most 40"},
      {"an empty name", WithLine(2, "name,"), 2, 6, "the name line gives no value"},
      {"a name without a comma", WithLine(2, "name"), 2, 5, "the name line gives no value"},
      {"the name twice", WithLineBefore(4, "name,Again"), 4, 1, "the name is given twice (first on line 2)"},
      {"an unknown entry", WithLineBefore(5, "formula,H2O"), 5, 1, "'formula' is no header entry"},
      {"a value with an unquoted comma", WithLine(4, "source,tables, page 3"), 4, 16, "extra column 'page 3'"},
      {"no name", WithLine(2, ""), 4, 1, "no name line before the table"},
      {"no short name", WithLine(3, ""), 4, 1, "no short name line before the table"},
      {"no source", WithLine(4, ""), 4, 1, "no source line before the table"},
      {"columns swapped", WithLine(5, swapped), 5, 13, "column 2 is 'VaporDensity' where LiquidDensity belongs"},
      {"a column missing from the header", WithLine(5, shortHeader), 5, EndColumn(shortHeader),
       "missing column LatentHeat"},
      {"a row before the header", WithLineBefore(5, row30), 5, 1, "a table row before the column header"},
      {"no table", Joined({LineOf(2), LineOf(3), LineOf(4)}), 3, 1, "no table"},
      {"an empty file", "", 1, 1, "no table"},
      {"no accepted row", onlyFrozen, 6, 1, "no accepted row"},
      // Characters and quotes.
      {"a quote not closed", WithLine(2, "name,\"Water file"), 2, 6, "not closed on its line"},
      {"text after a closing quote", WithLine(2, "name,\"Water\" file"), 2, 14, "text after a closing quote"},
      {"a quote inside a field", WithLine(2, "name,Wa\"ter"), 2, 8, "a quote inside a field"},
      {"semicolons", WithLine(2, "name;Water"), 2, 5, "separated by commas, not semicolons"},
      {"tabs", WithLine(2, "name\tWater"), 2, 5, "separated by commas, not tabs"},
      {"a Latin-1 byte", WithLine(2, "name,Caf\xE9"), 2, 9, "not UTF-8"},
      {"a NUL byte", WithLine(14, Edited(14, "995.72", std::string("995\0.72", 7))), 14, Column(14, "995.72") + 3,
       "a control character (code 0)"},
      {"an overlong UTF-8 form", WithLine(2, "name,\xC0\xAF"), 2, 6, "not UTF-8"},
      {"a UTF-16 surrogate", WithLine(2, "name,\xED\xA0\x80"), 2, 6, "not UTF-8"},
  };
  for (const BrokenFile& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ParseFluidFile(c.text, "fluids/broken.csv", c.loaded);
      ADD_FAILURE() << "loaded";
    } catch (const FluidFileError& e) {
      EXPECT_EQ(e.Path(), "fluids/broken.csv");
      EXPECT_EQ(e.Line(), c.line) << e.what();
      EXPECT_EQ(e.Column(), c.column) << e.what();
      EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()),
                "fluids/broken.csv:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": " + e.Problem());
    }
  }
}

// Each property against its trend gets one warning at the first place, with
// how many more there are; the file still loads, as written.
TEST(FluidFile, WarnsOncePerPropertyAgainstPhysics) {
  std::vector<std::string> lines = Lines(WaterFile);
  auto edit = [&lines](int n, const std::string& from, const std::string& to) {
    std::string& line = lines[static_cast<size_t>(n - 1)];
    line.replace(line.find(from), from.size(), to);
  };
  edit(15, "992.26", "996");    // liquid density rises from 30 to 40 C
  edit(21, "958.13", "966");    // ... and from 90 to 100 C
  edit(17, "0.0662", "0.069");  // surface tension rises from 50 to 60 C
  edit(19, "0.47373", "0.3");   // saturation pressure falls from 70 to 80 C
  edit(23, "2201.83", "2230");  // latent heat rises from 110 to 120 C
  const FluidFileLoad load = ParseFluidFile(Joined(lines), "liquid.csv");

  ASSERT_EQ(load.Warnings.size(), 4u);
  const struct {
    FluidProperty property;
    int line;
    const char* text;
  } expected[] = {
      {FluidProperty::LiquidDensity, 15,
       "liquid.csv:15: warning: LiquidDensity rises from 995.72 kg/m3 at 30 C to 996 kg/m3 at 40 C "
       "(and at 1 more row); a saturated liquid's density falls as it warms"},
      {FluidProperty::SurfaceTension, 17,
       "liquid.csv:17: warning: SurfaceTension rises from 0.0679 N/m at 50 C to 0.069 N/m at 60 C; "
       "surface tension falls as a liquid warms, to zero at the critical point"},
      {FluidProperty::SaturationPressure, 19,
       "liquid.csv:19: warning: SaturationPressure falls from 0.31169 bar at 70 C to 0.3 bar at 80 C; "
       "the saturation pressure rises with temperature"},
      {FluidProperty::LatentHeat, 23,
       "liquid.csv:23: warning: LatentHeat rises from 2229.57 kJ/kg at 110 C to 2230 kJ/kg at 120 C; "
       "the latent heat falls as a liquid warms, to zero at the critical point"},
  };
  for (size_t k = 0; k < std::size(expected); ++k) {
    EXPECT_EQ(load.Warnings[k].Property, expected[k].property) << k;
    EXPECT_EQ(load.Warnings[k].Line, expected[k].line) << k;
    EXPECT_EQ(load.Warnings[k].Message, expected[k].text) << k;
  }
  EXPECT_EQ(load.Fluid.SelectProperties(9).LiquidDensity, 996.0L);  // loaded as written
}

// Rows between that are refused or missing do not hide a trend, and an
// unknown pressure is not compared.
TEST(FluidFile, TrendsAreComparedAcrossMissingRowsButNotWithUnknownValues) {
  std::vector<std::string> lines = Lines(WaterFile);
  lines[17] = "70,992.5,0.19817,4.184,1.926,4.0395e-4,1.126e-5,0.6624,0.0221,0.0645,0.8,2333.51";
  lines[18] = "80,971.64,0.29334,4.191,1.9492,3.5435e-4,1.159e-5,0.6692,0.023,0.0627,unknown,2308.41";
  lines.erase(lines.begin() + 15, lines.begin() + 17);  // no 50 and 60 C: 70 C follows 40 C
  const FluidFileLoad load = ParseFluidFile(Joined(lines), "gap.csv");
  ASSERT_EQ(load.Warnings.size(), 2u);
  EXPECT_EQ(load.Warnings[0].Line, 16);
  EXPECT_NE(load.Warnings[0].Message.find("LiquidDensity rises from 992.26 kg/m3 at 40 C to 992.5 kg/m3 at 70 C"),
            std::string::npos)
      << load.Warnings[0].Message;
  EXPECT_EQ(load.Warnings[1].Line, 18);
  EXPECT_NE(load.Warnings[1].Message.find("SaturationPressure falls from 0.8 bar at 70 C to 0.7013 bar at 90 C"),
            std::string::npos)
      << load.Warnings[1].Message;
  EXPECT_EQ(load.Fluid.LookupStatus(10), StatusNoData);  // 50 C
}

// The size limit holds for text handed over and for files read; a file at
// the limit still loads.
TEST(FluidFile, RefusesAFileLargerThanTheLimit) {
  std::string atLimit = WaterFile;
  while (atLimit.size() < FluidFileSizeLimit) {
    const size_t room = FluidFileSizeLimit - atLimit.size();
    atLimit += room > 80 ? "# " + std::string(77, '-') + "\n" : std::string(room - 1, '#') + "\n";
  }
  ASSERT_EQ(atLimit.size(), FluidFileSizeLimit);
  EXPECT_NO_THROW(ParseFluidFile(atLimit, "at-limit.csv"));
  try {
    ParseFluidFile(atLimit + "\n", "over.csv");
    ADD_FAILURE() << "loaded";
  } catch (const FluidFileError& e) {
    EXPECT_EQ(e.Line(), 0);
    EXPECT_EQ(std::string(e.what()), "over.csv: larger than 64 KiB; a fluid file is a few KB");
  }

  const fs::path folder = fs::path(testing::TempDir()) / "fluid-file-test";
  fs::create_directories(folder);
  const auto write = [&folder](const char* name, const std::string& text) {
    std::ofstream(folder / name, std::ios::binary) << text;
    return folder / name;
  };
  const FluidFileLoad load = LoadFluidFile(write("water.csv", WaterFile));
  EXPECT_EQ(load.Fluid.Path, (folder / "water.csv").string());
  ExpectSameAsBuiltInWater(load.Fluid);

  const std::string huge = WaterFile + std::string(10 * FluidFileSizeLimit, '#');
  for (const fs::path& path : {write("huge.csv", huge), folder / "missing.csv", folder}) {
    SCOPED_TRACE(path.string());
    try {
      LoadFluidFile(path);
      ADD_FAILURE() << "loaded";
    } catch (const FluidFileError& e) {
      EXPECT_EQ(e.Path(), path.string());
      EXPECT_EQ(e.Line(), 0);
      EXPECT_EQ(std::string(e.what()).substr(0, path.string().size() + 2), path.string() + ": ");
    }
  }
  fs::remove_all(folder);
}

// Random damage to the shipped files and the Water file: every result is a
// whole fluid that keeps the rules or a FluidFileError with a line and a
// column inside the text; nothing else escapes, and under the sanitizers no
// read goes astray. The seed is fixed, so a failure repeats.
TEST(FluidFile, NoDamagedTextCrashesTheReader) {
  std::vector<std::string> bases = {WaterFile};
  for (const auto& entry : fs::directory_iterator(SPRAY_FLUID_FILES)) {
    std::ifstream file(entry.path(), std::ios::binary);
    bases.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  ASSERT_EQ(bases.size(), 6u);

  static constexpr char PaletteBytes[] = "\0\xFF\xC3\xA9\xE2\x80,,,\"\"\n\r#;\t eE-+.0123456789xunknowFrezPlim";
  const std::string palette(PaletteBytes, sizeof PaletteBytes - 1);
  const std::string extremes[] = {"1e400", "-0",   "0",       "nan",    "1e-400", "99999999999999999999999999",
                                  "",      "\"\"", "unknown", "Plimit", "130",    "-40"};
  std::mt19937 random(20240527u);
  const auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  int accepted = 0, refused = 0;
  for (int round = 0; round < 10000; ++round) {
    std::string text = bases[pick(bases.size())];
    for (size_t edits = 1 + pick(3); edits > 0 && !text.empty(); --edits) {
      const size_t at = pick(text.size());
      const size_t operation = pick(8);
      std::vector<std::string> lines = operation >= 3 && operation <= 5 ? Lines(text) : std::vector<std::string>{};
      switch (operation) {
        case 0:
          text[at] = palette[pick(palette.size())];
          break;
        case 1:
          text.erase(at, 1 + pick(20));
          break;
        case 2:
          for (size_t k = 1 + pick(8); k > 0; --k)
            text.insert(text.begin() + static_cast<long>(at), palette[pick(palette.size())]);
          break;
        case 3: {
          const size_t n = pick(lines.size());
          const std::string copy = lines[n];
          lines.insert(lines.begin() + static_cast<long>(n), copy);
          text = Joined(lines);
          break;
        }
        case 4:
          lines.erase(lines.begin() + static_cast<long>(pick(lines.size())));
          text = Joined(lines);
          break;
        case 5:
          std::swap(lines[pick(lines.size())], lines[pick(lines.size())]);
          text = Joined(lines);
          break;
        case 6:
          text.resize(at);
          break;
        case 7: {
          const size_t start = text.find_last_of(",\n", at) + 1, end = text.find_first_of(",\n", at);
          text.replace(start, end == std::string::npos ? std::string::npos : end - start,
                       extremes[pick(std::size(extremes))]);
          break;
        }
      }
    }
    try {
      const FluidFileLoad load = ParseFluidFile(text, "damaged.csv");
      ++accepted;
      const LoadedFluid& fluid = load.Fluid;
      ASSERT_LE(fluid.ShortName.size(), ShortNameLimit);
      ASSERT_FALSE(fluid.ShortName.empty());
      ASSERT_FALSE(fluid.Sources.empty());
      ASSERT_LE(load.Warnings.size(), 4u);
      int okay = 0;
      for (const LoadedFluidRow& row : fluid.Rows) {
        if (row.Status != StatusOkay) {
          ASSERT_TRUE(row.Status == StatusFreeze || row.Status == StatusPressureLimit || row.Status == StatusNoData);
          ASSERT_EQ(row.Known, 0);
          continue;
        }
        ++okay;
        for (int k = 0; k < FluidPropertyCount; ++k) {
          const auto property = static_cast<FluidProperty>(k);
          const long double value = row.Properties.*PropertyMembers[k];
          ASSERT_TRUE(row.IsKnown(property) || !IsModelProperty(property)) << text;
          ASSERT_TRUE(row.IsKnown(property) ? std::isfinite(value) && value > 0 : std::isnan(value)) << text;
        }
      }
      ASSERT_GT(okay, 0);
    } catch (const FluidFileError& e) {
      ++refused;
      const int lineCount =
          static_cast<int>(std::count(text.begin(), text.end(), '\n') + std::count(text.begin(), text.end(), '\r')) + 1;
      ASSERT_GE(e.Line(), 0) << e.what();
      ASSERT_LE(e.Line(), lineCount) << e.what();
      ASSERT_GE(e.Column(), e.Line() == 0 ? 0 : 1) << e.what();
      ASSERT_LE(e.Column(), static_cast<int>(text.size()) + 1) << e.what();
      ASSERT_FALSE(e.Problem().empty());
    }
  }
  // Both outcomes were reached, so the damage was neither all harmless nor all fatal.
  EXPECT_GT(accepted, 500);
  EXPECT_GT(refused, 500);
}

}  // namespace
