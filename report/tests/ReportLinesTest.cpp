#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "data/KnownFluids.h"
#include "model/SprayRun.h"
#include "model/testing/ModelTestSupport.h"
#include "model/testing/ReferenceRuns.h"
#include "report/ReportLines.h"

namespace {

using Lines = std::vector<std::string>;

SprayState StartUpState() {
  SprayState s;
  ModelStartUp(s);
  return s;
}

// The file form of the state before any run, as the append writes it.
const Lines StartUpFileBlock = {
    " Spray Results; Created on 30 Dec 1899;  Version:1.0/4/18/05",
    "",
    "    Parameter                  Units      Value          Remarks",
    " Nozzle Parameters --------------------------------------",
    "   Exit diameter               (mm)        0.40",
    "   Pressure loss               (bar)       3.00",
    "   Exit Velocity               (m/s)       0.00",
    "   Exit Weber Number           (---)       0.00",
    "   Exit Reynolds Number        (---)       0",
    "   Discharge Coefficient       (---)       0.60",
    "   Mass flow                   (g/s)       0.00",
    "   Volume flow                 (mL/s)      0.00",
    "   Sauder mean diameter        (micro-m)   0.00",
    " Target Properties --------------------------------------",
    "   Assumed semi-vertex angle   (degrees)   30.00",
    "   Target diameter             (mm)        0.00",
    "   Target mass flux            (kg/m^2.s)  0.0000",
    "   Target volume flux          (mm/s)      0.0000",
    " Fluid Properties ---------------------------------------",
    " Selected Fluid is --------------------------------------   Water",
    "   Liquid density              (kg/m^3)    0.00",
    "   Liquid viscosity(*1E6)      (kg/m.s)    0.00",
    "   Liquid specific heat        (kJ/kg.K)   0.000",
    "   Liquid thermal conductivity (W/m.K)     0.000",
    "",
    "   Vapor density               (kg/m^3)    0.0000",
    "   Vapor viscosity(*1E6)       (kg/m.s)    0.00",
    "   Vapor specific heat         (kJ/kg.K)   0.0000",
    "   Vapor thermal conductivity  (W/m.K)     0.000",
    " Operating Saturated Conditions -------------------------",
    "   Temperature                 (C)         30.00",
    "   Pressure                    (bar)       0.0000",
    "",
    "   Latent heat of vaporization (kJ/kg)     0.0",
    "   Surface tension             (N/m)       0.0000",
    "",
    " Calculated Values --(for saturated conditions)----------",
    "   Critical heat flux          (W/cm^2)    0.00 Source: Estes & Mudawar(1995)",
    "   Reference flux at 10-C DT   (W/cm^2)    0.00 Source: Cho & Ponzel(1997)",
    "",
    std::string(80, '*'),
    "\f",
};

TEST(ReportLines, StartUpStateInFileForm) {
  EXPECT_EQ(ReportLines(StartUpState(), RegionalSettings{}, ReportForm::File), StartUpFileBlock);
}

TEST(ReportLines, MemoFormDiffersOnlyWhereItShould) {
  const SprayState s = RunSpray(7, 30, 400, 3, 30);
  const Lines memo = ReportLines(s, RegionalSettings{}, ReportForm::Memo);
  const Lines file = ReportLines(s, RegionalSettings{}, ReportForm::File);
  ASSERT_EQ(memo.size(), 41u);
  ASSERT_EQ(file.size(), 42u);
  EXPECT_EQ(memo[2], "    Parameter                  Units        Value          Remarks");
  EXPECT_EQ(memo[2].size(), 66u);
  EXPECT_EQ(file[2].size(), 64u);
  EXPECT_EQ(memo[9].substr(0, 43), "   Discharge Coefficent        (---)       ");
  EXPECT_EQ(file[9].substr(0, 43), "   Discharge Coefficient       (---)       ");
  const std::set<size_t> blankLines = {1, 24, 32, 35, 39};  // lines 2, 25, 33, 36, 40
  for (size_t i = 0; i < memo.size(); ++i) {
    if (blankLines.count(i)) {
      EXPECT_EQ(memo[i], " ") << "line " << i + 1;
      EXPECT_EQ(file[i], "") << "line " << i + 1;
    } else if (i != 2 && i != 9) {
      EXPECT_EQ(memo[i], file[i]) << "line " << i + 1;
    }
  }
  EXPECT_EQ(file[41], "\f");
}

TEST(ReportLines, FixedLineLengths) {
  const Lines memo = ReportLines(RunSpray(7, 30, 400, 3, 30), RegionalSettings{}, ReportForm::Memo);
  const std::set<size_t> headings = {3, 13, 18, 29, 36};  // lines 4, 14, 19, 30, 37
  for (size_t i : headings) EXPECT_EQ(memo[i].size(), 57u) << "line " << i + 1;
  EXPECT_EQ(memo[19].size(), 65u);
  EXPECT_EQ(memo[40], std::string(80, '*'));
  // Value lines: a 43-character label, then the value from column 44.
  for (size_t i = 4; i < 40; ++i) {
    if (headings.count(i) || i == 19 || memo[i] == " ") continue;
    ASSERT_GT(memo[i].size(), 43u) << "line " << i + 1;
    EXPECT_EQ(memo[i][42], ' ') << "line " << i + 1;
    EXPECT_NE(memo[i][43], ' ') << "line " << i + 1;
  }
}

// A printed value against the hand calculation of its run: the line (as
// numbered in the report's line table, from 1), the text after the label, and
// the hand figure it shows, scaled to the printed unit.
struct PrintedFigure {
  int line;
  const char* text;  // the value, and the remark where the line has one
  long double SprayState::*field;
  long double scale;
};

// The text's number (a decimal comma read as a point) is the hand figure
// rounded to the text's decimals: the expected texts are the hand
// calculation's, not the program's.
::testing::AssertionResult RoundsTheHandFigure(const ReferenceRun& run, const PrintedFigure& p) {
  std::string number = std::string(p.text).substr(0, std::string(p.text).find(' '));
  std::replace(number.begin(), number.end(), ',', '.');
  const std::size_t point = number.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1);
  const long double figure = run.Figure(p.field) * p.scale;
  if (fabsl(std::stold(number) - figure) <= 0.5L * std::pow(10.0L, -decimals)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << p.text << " is not the hand figure " << static_cast<double>(figure)
                                       << " rounded";
}

void ExpectPrinted(const Lines& lines, const ReferenceRun& run, const std::vector<PrintedFigure>& cases) {
  for (const PrintedFigure& p : cases) {
    SCOPED_TRACE("line " + std::to_string(p.line));
    EXPECT_TRUE(RoundsTheHandFigure(run, p));
    EXPECT_EQ(lines[static_cast<std::size_t>(p.line - 1)].substr(43), p.text);
  }
}

// The start values' report shows the hand calculation of DefaultWaterRun
// (model/testing/ReferenceRuns.h) to the last printed digit.
TEST(ReportLines, DefaultWaterRunPrintsItsHandFigures) {
  const ReferenceRun& run = DefaultWaterRun;
  const Lines memo = ReportLines(RunSpray(run.Fluid, run.Temperature, run.Diameter, run.PressureDrop, run.Distance),
                                 RegionalSettings{}, ReportForm::Memo);
  ExpectPrinted(memo, run,
                {
                    {7, "24.55", &SprayState::ExitVelocity, 1},
                    {8, "0.10", &SprayState::ExitWeber, 1},
                    {9, "12257", &SprayState::ExitReynolds, 1},
                    {11, "1.84", &SprayState::MassFlow, 1000},
                    {12, "1.85", &SprayState::VolumeFlow, 1000000},
                    {13, "172.11", &SprayState::SauterDiameter, 1000000},
                    {16, "30.00", &SprayState::TargetDiameter, 1000},
                    {17, "2.6072", &SprayState::MassFlux, 1},
                    {18, "2.6184", &SprayState::VolumeFlux, 1000},
                    {21, "995.72", &SprayState::LiquidDensity, 1},
                    {22, "797.68", &SprayState::LiquidViscosity, 1000000},
                    {27, "10.01", &SprayState::VaporViscosity, 1000000},
                    {34, "2430.2", &SprayState::LatentHeat, 1},
                    {38, "47.46 Source: Estes & Mudawar(1995)", &SprayState::CriticalHeatFlux, 1e-4L},
                    {39, "258.28 Source: Cho & Ponzel(1997)", &SprayState::ReferenceFlux, 1e-4L},
                });
}

// NH3's short name keeps its two blanks; the numbers of AmmoniaRun's hand
// calculation print with a decimal comma in the file form.
TEST(ReportLines, AmmoniaRunAndItsShortName) {
  const ReferenceRun& run = AmmoniaRun;
  RegionalSettings comma;
  comma.DecimalSeparator = ",";
  const Lines file = ReportLines(RunSpray(run.Fluid, run.Temperature, run.Diameter, run.PressureDrop, run.Distance),
                                 comma, ReportForm::File);
  EXPECT_EQ(file[19], " Selected Fluid is --------------------------------------   NH3  ");
  EXPECT_EQ(file[4].substr(43), "2,00");
  ExpectPrinted(file, run,
                {
                    {8, "306,02", &SprayState::ExitWeber, 1},
                    {9, "174586", &SprayState::ExitReynolds, 1},
                    {13, "153,50", &SprayState::SauterDiameter, 1000000},
                    {17, "10,4626", &SprayState::MassFlux, 1},
                    {18, "17,6171", &SprayState::VolumeFlux, 1000},
                    {38, "1450,54 Source: Estes & Mudawar(1995)", &SprayState::CriticalHeatFlux, 1e-4L},
                    {39, "30,40 Source: Cho & Ponzel(1997)", &SprayState::ReferenceFlux, 1e-4L},
                });
}

// A loaded fluid keeps the layout: its short name as written (7 characters
// for R1233zd, so the fluid line is 67 long), and the two conductivities its
// file marks unknown say so in their values' place, in both forms; every
// other line is the same in kind as a built-in fluid's.
TEST(ReportLines, LoadedFluidPrintsItsNameAndUnknownValuesInTheLayout) {
  LoadShippedFluids();
  const int32_t r1233zd = FindFluidByShortName("R1233zd").value();
  const SprayState state = RunSpray(r1233zd, 30);
  for (const ReportForm form : {ReportForm::Memo, ReportForm::File}) {
    const Lines lines = ReportLines(state, RegionalSettings{}, form);
    ASSERT_EQ(lines.size(), form == ReportForm::Memo ? 41u : 42u);
    EXPECT_EQ(lines[19], " Selected Fluid is --------------------------------------   R1233zd");
    EXPECT_EQ(lines[23], "   Liquid thermal conductivity (W/m.K)     not available");
    EXPECT_EQ(lines[28], "   Vapor thermal conductivity  (W/m.K)     not available");
    // The file's own 30 C values, rounded as the report rounds.
    EXPECT_EQ(lines[20], "   Liquid density              (kg/m^3)    1250.58");
    EXPECT_EQ(lines[26], "   Vapor viscosity(*1E6)       (kg/m.s)    11.29");
    EXPECT_EQ(lines[27], "   Vapor specific heat         (kJ/kg.K)   0.8398");
    EXPECT_EQ(lines[31], "   Pressure                    (bar)       1.5472");
    // The hand calculation of model/tests/ShippedFluidRunTest.cpp: 150.5369329 W/cm^2.
    EXPECT_EQ(lines[37], "   Critical heat flux          (W/cm^2)    150.54 Source: Estes & Mudawar(1995)");
    for (const std::string& line : lines) EXPECT_EQ(line.find("nan"), std::string::npos) << line;
  }
}

TEST(ReportLines, NegativeTemperatureAndTimeInTheHeader) {
  SprayState s = StartUpState();
  s.SaturationTemp = -40;
  s.FluidIndex = 8;
  s.ReportTime = 38460.5;  // 18 April 2005, noon
  const Lines memo = ReportLines(s, RegionalSettings{}, ReportForm::Memo);
  EXPECT_EQ(memo[0], " Spray Results; Created on 18 Apr 2005 12:00:00;  Version:1.0/4/18/05");
  EXPECT_EQ(memo[30].substr(43), "-40.00");
  EXPECT_EQ(memo[19], " Selected Fluid is --------------------------------------   R113 ");
}

class RecordingBox : public ReportBox {
 public:
  Lines calls;
  void ClearReportBox() override { calls.push_back("clear"); }
  void AddReportLine(std::string_view line) override { calls.emplace_back(line); }
  void EnableAppendResults() override { calls.push_back("enable"); }
};

// The box is emptied, gets the 41 lines of the report box's form (one blank
// for an empty line, LF form without line ends) and is enabled, in this order.
TEST(ReportLines, FillDetailsReportEmptiesAddsAndEnables) {
  const ReferenceRun& run = DefaultWaterRun;
  const SprayState s = RunSpray(run.Fluid, run.Temperature, run.Diameter, run.PressureDrop, run.Distance);
  RecordingBox box;
  FillDetailsReport(s, RegionalSettings{}, box);
  ASSERT_EQ(box.calls.size(), 1u + 41u + 1u);
  EXPECT_EQ(box.calls.front(), "clear");
  EXPECT_EQ(box.calls.back(), "enable");
  EXPECT_EQ(box.calls[1].rfind(" Spray Results; Created on ", 0), 0u) << box.calls[1];
  EXPECT_EQ(box.calls[2], " ");
  EXPECT_EQ(box.calls[20], " Selected Fluid is --------------------------------------   Water");
  EXPECT_EQ(box.calls[7].substr(43), "24.55");  // line 7, the exit velocity
  EXPECT_EQ(box.calls[38].substr(43), "47.46 Source: Estes & Mudawar(1995)");  // line 38, the CHF
  for (std::size_t i = 1; i <= 41; ++i) EXPECT_EQ(box.calls[i].find_first_of("\r\n"), std::string::npos) << i;
}

}  // namespace
