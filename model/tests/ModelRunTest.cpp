#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/ConditionStatus.h"
#include "model/ChartFootText.h"
#include "data/KnownFluids.h"
#include "model/CellStatus.h"
#include "model/CheckedReal.h"
#include "model/FieldTexts.h"
#include "model/InputRanges.h"
#include "model/ReportTime.h"
#include "model/SprayRun.h"
#include "model/testing/ModelTestSupport.h"

namespace {

using Calls = std::vector<std::string>;

class ModelRun : public ::testing::Test {
 protected:
  void SetUp() override { ModelStartUp(state); }
  void Apply(const InputFields& fields) {
    window.calls.clear();
    ApplyInputs(state, fields, window);
  }
  SprayState state;
  RecordingWindow window;
};

const char* const DefaultCaption =
    "d(micro-m)= 400; DP(bar)= 3; h(mm)= 30; Fluid= Water (MW=18); T(C)= 30; Ver. 1.0/4/18/05";

TEST_F(ModelRun, StartUpGivesTheDefaultsAndNothingElse) {
  EXPECT_EQ(state.NozzleDiameter, 0.0004L);
  EXPECT_EQ(state.PressureDrop, 300000);
  EXPECT_EQ(state.DischargeCoefficient, 0.6L);
  EXPECT_EQ(state.TargetDistance, 0.03L);
  EXPECT_EQ(state.SaturationTemp, 30);
  EXPECT_EQ(state.TempIndex, 8);
  EXPECT_EQ(state.FluidIndex, 7);
  EXPECT_EQ(state.LiquidDensity, 0);
  EXPECT_EQ(state.NozzleArea, 0);
  EXPECT_EQ(state.CriticalHeatFlux, 0);
  EXPECT_EQ(state.ReferenceFlux, 0);
  EXPECT_EQ(state.CurveSuperheat, CurveArray{});
  EXPECT_EQ(state.GoalY, CurveArray{});
  EXPECT_EQ(state.ReportTime, 0);
  EXPECT_TRUE(state.ChartFootText.empty());
}

TEST_F(ModelRun, AcceptedRunCallsTheWindowInOrder) {
  const double before = CurrentReportTime();
  Apply(StartInputFields());
  const double after = CurrentReportTime();
  EXPECT_EQ(window.calls, (Calls{"ClearChartSeries", "ClearReportBox", "ShowConditionStatus Okay",
                                 std::string("PlotBoilingCurve ") + DefaultCaption, "FillDetailsReport",
                                 "EnablePrintGraph"}));
  EXPECT_EQ(state.ChartFootText, DefaultCaption);
  EXPECT_EQ(state.LiquidDensity, 995.72L);
  EXPECT_GE(state.ReportTime, before);
  EXPECT_LE(state.ReportTime, after);
}

TEST_F(ModelRun, RefusedRunKeepsTheLastAcceptedResults) {
  Apply(StartInputFields());
  const SprayState accepted = state;

  Apply(Fields(7, 0));  // Water at 0 C freezes
  EXPECT_EQ(window.calls,
            (Calls{"ClearChartSeries", "ClearReportBox", "ShowConditionStatus Freeze", "WithdrawResults"}));
  EXPECT_EQ(state.SaturationTemp, 0);
  EXPECT_EQ(state.TempIndex, 5);
  EXPECT_EQ(state.LiquidDensity, accepted.LiquidDensity);
  EXPECT_EQ(state.SurfaceTension, accepted.SurfaceTension);
  EXPECT_EQ(state.CriticalHeatFlux, accepted.CriticalHeatFlux);
  EXPECT_EQ(state.CurveNucleateFlux, accepted.CurveNucleateFlux);
  EXPECT_EQ(state.ReportTime, accepted.ReportTime);
  // A refused run leaves no caption that names its inputs.
  EXPECT_EQ(state.ChartFootText, "");

  Apply(Fields(1, 120));
  EXPECT_EQ(window.calls.back(), "WithdrawResults");
  EXPECT_EQ(window.calls[2], "ShowConditionStatus Plimit");
}

// R113 freezes at -36.2 C: its -40 C row is refused exactly as frozen Water's.
TEST_F(ModelRun, R113AtMinusFortyIsRefusedAsFrozen) {
  Apply(StartInputFields());
  const SprayState accepted = state;
  Apply(Fields(8, -40));
  EXPECT_EQ(window.calls,
            (Calls{"ClearChartSeries", "ClearReportBox", "ShowConditionStatus Freeze", "WithdrawResults"}));
  EXPECT_EQ(state.TempIndex, 1);
  EXPECT_EQ(state.CriticalHeatFlux, accepted.CriticalHeatFlux);
  EXPECT_EQ(state.LiquidDensity, accepted.LiquidDensity);
  Apply(Fields(8, -30));
  EXPECT_EQ(window.calls[2], "ShowConditionStatus Okay");
}

TEST_F(ModelRun, RefusedRunBeforeAnyAcceptedRunLeavesZeros) {
  Apply(Fields(9, 60));
  EXPECT_EQ(window.calls[2], "ShowConditionStatus Plimit");
  EXPECT_EQ(state.LiquidDensity, 0);
  EXPECT_EQ(state.ReportTime, 0);
}

TEST_F(ModelRun, TemperaturesBetweenRowsRunTheBlendOfTheirRows) {
  const struct {
    int32_t temperature, row;
  } cases[] = {{35, 8}, {-35, 1}, {-40, 1}, {130, 18}, {129, 17}, {29, 7}};
  for (const auto& c : cases) {
    Apply(Fields(2, c.temperature));  // FC-72 accepts every row
    EXPECT_EQ(state.TempIndex, c.row) << c.temperature;  // the row at or below
    EXPECT_EQ(state.SaturationTemp, c.temperature);
    EXPECT_EQ(window.calls[2], "ShowConditionStatus Okay") << c.temperature;
  }
  // Past either end of the tables, which the edge rows used to stand for.
  for (const int32_t temperature : {-45, -41, 131, 139}) {
    Apply(Fields(2, temperature));
    EXPECT_EQ(window.calls[2], "ShowConditionStatus Range") << temperature;
  }
  // Halfway between Water's 30 and 40 C rows (995.72 and 992.26 kg/m^3).
  Apply(Fields(7, 35));
  EXPECT_NEAR(static_cast<double>(state.LiquidDensity), 993.99, 1e-9);
}

TEST_F(ModelRun, TemperatureOutsideTheTablesIsRefusedWithoutReadingThem) {
  Apply(StartInputFields());
  const long double density = state.LiquidDensity;
  for (int32_t temperature : {-50, 140, -2147483647, 2147483647}) {
    Apply(Fields(2, temperature));
    EXPECT_EQ(window.calls,
              (Calls{"ClearChartSeries", "ClearReportBox", "ShowConditionStatus Range", "WithdrawResults"}))
        << temperature;
    EXPECT_EQ(state.LiquidDensity, density);
  }
  EXPECT_EQ(ConditionStatusText(StatusTemperatureRange), "Temperature out of range (-40 to 130 C)");
}

// Range for a row outside 1..18 or a fluid no list has, else the published
// tables' own status.
TEST(CellStatus, RangeOutsideTheTablesElseTheCellsStatus) {
  const struct {
    int32_t fluid, row;
    ConditionStatus status;
  } cases[] = {
      {7, 0, StatusTemperatureRange},  {7, 19, StatusTemperatureRange},
      {0, 8, StatusTemperatureRange},  {KnownFluidCount() + 1, 8, StatusTemperatureRange},
      {7, 5, StatusFreeze},            {7, 6, StatusOkay},
      {9, 10, StatusOkay},             {1, 17, StatusPressureLimit},
  };
  for (const auto& c : cases) EXPECT_EQ(CellStatus(c.fluid, c.row), c.status) << c.fluid << " " << c.row;
}

TEST_F(ModelRun, TypedValuesOutsideTheFieldsFaultWithTheirTexts) {
  const struct {
    InputFields fields;
    const char* fault;
  } cases[] = {
      {Fields(7, 30, 0), "Floating point division by zero"},
      {Fields(7, 30, 400, -1), "Invalid floating point operation"},
      {Fields(7, 30, 400, 3, 0), "Floating point division by zero"},
      {Fields(7, 30, -400), "Invalid floating point operation"},
  };
  for (const auto& c : cases) {
    window.calls.clear();
    try {
      ApplyInputs(state, c.fields, window);
      ADD_FAILURE() << "no fault for " << c.fault;
    } catch (const FloatingPointFault& fault) {
      EXPECT_STREQ(fault.what(), c.fault);
    }
    // The steps before the fault stay done; nothing after it runs.
    EXPECT_EQ(window.calls, (Calls{"ClearChartSeries", "ClearReportBox", "ShowConditionStatus Okay"}));
  }
}

// The window's input change refuses a typed value outside its field's range
// on the status panel, without a run: zero and negative values would fault.
TEST_F(ModelRun, TypedValuesOutsideTheFieldsAreRefusedWithoutARun) {
  const struct {
    InputFields fields;
    const char* caption;
  } cases[] = {
      {Fields(7, 30, 0), "Diameter out of range (200 to 2000 micro-m)"},
      {Fields(7, 30, -400), "Diameter out of range (200 to 2000 micro-m)"},
      {Fields(7, 30, 2001), "Diameter out of range (200 to 2000 micro-m)"},
      {Fields(7, 30, 400, -1), "Pressure drop out of range (1 to 15 bar)"},
      {Fields(7, 30, 400, 30000), "Pressure drop out of range (1 to 15 bar)"},
      {Fields(7, 30, 400, 3, 0), "Distance out of range (20 to 50 mm)"},
      {Fields(7, 30, 0, 0, 0), "Diameter out of range (200 to 2000 micro-m)"},  // the first field's
  };
  ApplyFieldInputs(state, StartInputFields(), window);
  const SprayState accepted = state;
  for (const auto& c : cases) {
    window.calls.clear();
    ApplyFieldInputs(state, c.fields, window);
    EXPECT_EQ(window.calls, (Calls{"ClearChartSeries", "ClearReportBox", std::string("ShowFieldRefusal ") + c.caption,
                                   "WithdrawResults"}));
    EXPECT_EQ(state.CriticalHeatFlux, accepted.CriticalHeatFlux);  // no run
    EXPECT_EQ(state.ChartFootText, "");
  }
  // The ends of the ranges run.
  for (const InputFields& fields : {Fields(7, 30, 200, 1, 20), Fields(7, 30, 2000, 15, 50)}) {
    window.calls.clear();
    ApplyFieldInputs(state, fields, window);
    EXPECT_EQ(window.calls.back(), "EnablePrintGraph");
  }
}

TEST(NumericFieldRules, TypedKeysAreDigitsSignsAndTheDecimalSeparator) {
  const struct {
    const char* typed;
    const char* separator;
    bool taken;
  } cases[] = {{"7", ".", true},  {"+", ".", true},     {"-", ",", true},    {".", ".", true},
               {",", ",", true},  {",", ".", false},    {"a", ".", false},   {"N", ".", false},
               {"\b", ".", true}, {"\xc3\xa9", ".", false}, {"12", ".", true},  {" ", ".", false}};
  for (const auto& c : cases)
    EXPECT_EQ(FieldTakesTyped(c.typed, c.separator), c.taken) << c.typed << " with " << c.separator;
}

// Counted by hand from the longest text of each range: "2000", "-40" and
// "130", "100000.00", "-100.0", "0.5" beside "-0.5".
TEST(NumericFieldRules, LongestValueCharsCountsSignDigitsSeparatorAndDecimals) {
  const struct {
    double minimum, maximum;
    int decimals, chars;
  } cases[] = {{200, 2000, 0, 4},      {1, 15, 0, 2},      {-40, 130, 0, 3},   {-400, 130, 0, 4},
               {0.01, 100000, 2, 9},  {-100, 1000, 1, 6}, {1, 100, 2, 6},    {-0.5, 0.5, 1, 4},
               {0, 9, 0, 1},          {0, 10, 0, 2},      {-9.99, 9.99, 2, 5}};
  for (const auto& c : cases)
    EXPECT_EQ(LongestValueChars(c.minimum, c.maximum, c.decimals), c.chars)
        << c.minimum << " to " << c.maximum << " with " << c.decimals << " decimals";
}

TEST_F(ModelRun, FaultLeavesEarlierResultsOfTheRunInPlace) {
  // Sentinels in every result, so that a value the run wrote (even a zero)
  // differs from one it never reached.
  constexpr long double Sentinel = -12345;
  for (long double SprayState::*field :
       {&SprayState::ExitVelocity, &SprayState::ExitReynolds, &SprayState::DiameterRatio,
        &SprayState::SauterDiameter, &SprayState::WeberD32, &SprayState::FluxWeber, &SprayState::CriticalHeatFlux,
        &SprayState::BoilingScale, &SprayState::ReferenceFlux})
    state.*field = Sentinel;

  EXPECT_THROW(ApplyInputs(state, Fields(7, 30, 0), window), FloatingPointFault);
  EXPECT_EQ(state.LiquidDensity, 995.72L);  // properties were copied
  EXPECT_GT(state.ExitVelocity, 24);        // the steps before the fault ran
  EXPECT_EQ(state.ExitReynolds, 0);         // (a zero nozzle diameter)
  // The drop diameter ratio faulted (ln 0); nothing from there on was written.
  EXPECT_EQ(state.DiameterRatio, Sentinel);
  EXPECT_EQ(state.SauterDiameter, Sentinel);
  EXPECT_EQ(state.WeberD32, Sentinel);
  EXPECT_EQ(state.FluxWeber, Sentinel);
  EXPECT_EQ(state.CriticalHeatFlux, Sentinel);
  EXPECT_EQ(state.BoilingScale, Sentinel);
  EXPECT_EQ(state.ReferenceFlux, Sentinel);
}

TEST_F(ModelRun, LargePressureDropDoesNotWrap) {
  Apply(Fields(7, 30, 400, 30000));
  EXPECT_EQ(state.PressureDrop, 3e9L);
  Apply(Fields(7, 30, 400, 2147483647));
  EXPECT_EQ(state.PressureDrop, 214748364700000.0L);
  EXPECT_EQ(window.calls.back(), "EnablePrintGraph");
}

TEST(ChartFootText, QuotesTheFieldsAsShown) {
  InputFields f = StartInputFields();
  EXPECT_EQ(BuildChartFootText(f), DefaultCaption);
  f.DiameterText = "";
  f.TemperatureText = "-";
  f.FluidEntryText = "NH3  (MW=17)";
  EXPECT_EQ(BuildChartFootText(f),
            "d(micro-m)= ; DP(bar)= 3; h(mm)= 30; Fluid= NH3  (MW=17); T(C)= -; Ver. 1.0/4/18/05");
}

// A field's text as the window and the page read, step and correct it, on
// the diameter field (200..2000 micrometres, arrows by 50).
TEST(NumericFieldRules, ReadStepAndCorrectTheText) {
  struct Case {
    const char* text;
    int32_t value;                     // the value the field holds
    int32_t up, down;                  // after one arrow step up, down
    std::optional<int32_t> corrected;  // on leaving; none: the text stays
  };
  const Case cases[] = {
      {"400", 400, 450, 350, std::nullopt},
      {"+2000", 2000, 2000, 1950, std::nullopt},
      {"1990", 1990, 2000, 1940, std::nullopt},
      {"5000", 5000, 2000, 2000, 2000},  // typed past the end: held as typed, stepped and corrected into the range
      {"-7", -7, 200, 200, 200},
      {"abc", 200, 250, 200, std::nullopt},  // no whole number: the minimum, the text kept
      {"", 200, 250, 200, std::nullopt},
      {"4.5", 200, 250, 200, std::nullopt},
      {"2147483648", 200, 250, 200, std::nullopt},  // past 32 bits: no whole number
      {"2147483647", 2147483647, 2000, 2000, 2000},  // a step from the largest does not wrap
      {"-2147483648", -2147483647 - 1, 200, 200, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FieldValueOf(DiameterField, c.text), c.value);
    EXPECT_EQ(SteppedFieldValue(DiameterField, c.text, DiameterField.Increment), c.up);
    EXPECT_EQ(SteppedFieldValue(DiameterField, c.text, -int64_t{DiameterField.Increment}), c.down);
    EXPECT_EQ(CorrectedFieldValue(DiameterField, c.text), c.corrected);
  }
}

TEST(ModelLifecycle, ShutDownReleasesTheCaption) {
  SprayState state;
  ModelStartUp(state);
  state.ChartFootText = DefaultCaption;
  ModelShutDown(state);
  EXPECT_TRUE(state.ChartFootText.empty());
}

}  // namespace
