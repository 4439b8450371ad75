#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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

TEST(ReportLines, DefaultWaterRunPrintsTheCorrelationsToTheLastDigit) {
  // Expected digits from a 50-digit decimal evaluation of the correlations.
  const ReferenceRun& run = DefaultWaterRun;
  const Lines memo = ReportLines(RunSpray(run.Fluid, run.Temperature, run.Diameter, run.PressureDrop, run.Distance),
                                 RegionalSettings{}, ReportForm::Memo);
  EXPECT_EQ(memo[6].substr(43), run.ExitVelocityMPerS.Text);
  EXPECT_EQ(memo[7].substr(43), "0.10");
  EXPECT_EQ(memo[8].substr(43), "12257");
  EXPECT_EQ(memo[10].substr(43), "1.84");
  EXPECT_EQ(memo[11].substr(43), "1.85");
  EXPECT_EQ(memo[12].substr(43), "172.11");
  EXPECT_EQ(memo[15].substr(43), "30.00");
  EXPECT_EQ(memo[16].substr(43), "2.6072");
  EXPECT_EQ(memo[17].substr(43), "2.6184");
  EXPECT_EQ(memo[20].substr(43), "995.72");
  EXPECT_EQ(memo[21].substr(43), "797.68");
  EXPECT_EQ(memo[26].substr(43), "10.01");
  EXPECT_EQ(memo[33].substr(43), "2430.2");
  EXPECT_EQ(memo[37].substr(43), std::string(run.ChfWPerCm2.Text) + " Source: Estes & Mudawar(1995)");
  EXPECT_EQ(memo[38].substr(43), "258.28 Source: Cho & Ponzel(1997)");
}

TEST(ReportLines, AmmoniaRunAndItsShortName) {
  const SprayState s = RunSpray(9, 30, 2000, 1, 50);
  RegionalSettings comma;
  comma.DecimalSeparator = ",";
  const Lines file = ReportLines(s, comma, ReportForm::File);
  EXPECT_EQ(file[19], " Selected Fluid is --------------------------------------   NH3  ");
  EXPECT_EQ(file[4].substr(43), "2,00");
  EXPECT_EQ(file[7].substr(43), "306,02");
  EXPECT_EQ(file[8].substr(43), "174586");
  EXPECT_EQ(file[12].substr(43), "153,50");
  EXPECT_EQ(file[16].substr(43), "10,4626");
  EXPECT_EQ(file[17].substr(43), "17,6171");
  EXPECT_EQ(file[37].substr(43, 7), "1450,54");
  EXPECT_EQ(file[38].substr(43, 5), "30,40");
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
  EXPECT_EQ(box.calls[7].substr(43), run.ExitVelocityMPerS.Text);
  EXPECT_EQ(box.calls[38].substr(43, run.ChfWPerCm2.Text.size()), run.ChfWPerCm2.Text);
  for (std::size_t i = 1; i <= 41; ++i) EXPECT_EQ(box.calls[i].find_first_of("\r\n"), std::string::npos) << i;
}

}  // namespace
