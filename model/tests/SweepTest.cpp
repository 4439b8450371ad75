#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "data/ConditionStatus.h"
#include "model/CheckedReal.h"
#include "model/InputRanges.h"
#include "model/SprayRun.h"
#include "model/ResultScales.h"
#include "model/Sweep.h"
#include "model/WholeNumber.h"

void PrintTo(const SweepSegment& s, std::ostream* out) {
  *out << "{" << s.From << ", " << s.Step << ", " << s.Count << "}";
}

namespace {

using Values = std::vector<int32_t>;

Values Range(int32_t from, int32_t to, int32_t step) {
  Values v;
  for (int32_t x = from; step > 0 ? x <= to : x >= to; x += step) v.push_back(x);
  return v;
}

TEST(SweepValues, FormsThatWork) {
  const struct {
    const char* text;
    NumericFieldRange range;
    Values expected;
  } cases[] = {
      {"400", DiameterField, {400}},
      {"+400", DiameterField, {400}},
      {"-40", TemperatureField, {-40}},
      {"1,3,5", PressureDropField, {1, 3, 5}},
      {"5,1,5", PressureDropField, {5, 1, 5}},  // order and repeats kept
      {"200:2000:50", DiameterField, Range(200, 2000, 50)},
      {"-40:130:10", TemperatureField, Range(-40, 130, 10)},
      {"130:-40:-10", TemperatureField, Range(130, -40, -10)},
      {"1:15:4", PressureDropField, {1, 5, 9, 13}},  // stops before TO
      {"50:20:-15", DistanceField, {50, 35, 20}},
      {"30:30:5", DistanceField, {30}},  // FROM = TO: one value
      {"30:30:-5", DistanceField, {30}},
      {"20:50:100", DistanceField, {20}},                   // step past TO
      {"1,5:7:1,15", PressureDropField, {1, 5, 6, 7, 15}},  // ranges within a list
      {"-40:-30:+5", TemperatureField, {-40, -35, -30}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInputValues(c.text, c.range, "unit"), c.expected) << c.text;
}

// A range is held as one segment, however many values it has; values that
// go on by one step join the segment before them.
TEST(SweepValues, RangesAreHeldAsSegments) {
  using Segments = std::vector<SweepSegment>;
  const struct {
    const char* text;
    NumericFieldRange range;
    Segments segments;
    Values values;
  } cases[] = {
      {"200:2000:50", DiameterField, {{200, 50, 37}}, Range(200, 2000, 50)},  // (2000 - 200) / 50 + 1
      {"130:-40:-10", TemperatureField, {{130, -10, 18}}, Range(130, -40, -10)},
      {"1:15:4", PressureDropField, {{1, 4, 4}}, {1, 5, 9, 13}},  // the step overshoots TO
      {"20:50:100", DistanceField, {{20, 0, 1}}, {20}},
      {"1,5:7:1,15", PressureDropField, {{1, 0, 1}, {5, 1, 3}, {15, 0, 1}}, {1, 5, 6, 7, 15}},
      {"1,2,3,4", PressureDropField, {{1, 1, 4}}, {1, 2, 3, 4}},
      {"5,5,5", PressureDropField, {{5, 0, 3}}, {5, 5, 5}},
      {"1:3:1,4:6:1,7", PressureDropField, {{1, 1, 7}}, Range(1, 7, 1)},
      {"3,5:15:2", PressureDropField, {{3, 2, 7}}, {3, 5, 7, 9, 11, 13, 15}},
      {"50:20:-15,20:50:15", DistanceField, {{50, -15, 3}, {20, 15, 3}}, {50, 35, 20, 20, 35, 50}},
      {"130:-40:-10,-40:130:85", TemperatureField, {{130, -10, 18}, {-40, 85, 3}},
       [] {
         Values v = Range(130, -40, -10);
         for (const int32_t t : {-40, 45, 130}) v.push_back(t);
         return v;
       }()},
  };
  for (const auto& c : cases) {
    const SweepAxis axis = ParseInputValues(c.text, c.range, "unit");
    EXPECT_EQ(axis.Segments(), c.segments) << c.text;
    EXPECT_EQ(axis.Size(), c.values.size()) << c.text;
    EXPECT_EQ(Values(axis.begin(), axis.end()), c.values) << c.text;
    // Each value by its position, across the segments' borders.
    for (size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_EQ(axis[i], c.values[i]) << c.text << " at " << i;
      EXPECT_EQ(*axis.IteratorAt(i), c.values[i]) << c.text << " at " << i;
    }
    EXPECT_TRUE(axis.IteratorAt(axis.Size()) == axis.end()) << c.text;
    EXPECT_THROW(axis.At(axis.Size()), std::out_of_range) << c.text;
  }
  EXPECT_EQ(ParseFluids("all").Segments(), (Segments{{1, 1, 9}}));
  EXPECT_EQ(ParseFluids("water,nh3,all").Segments(), (Segments{{7, 2, 2}, {1, 1, 9}}));
}

TEST(SweepValues, AxesAreEqualWhenTheirValuesAre) {
  SweepAxis a;  // 1, 2 by 1, then 4
  for (const int32_t v : {1, 2, 4}) a.Append(v);
  SweepAxis b;  // 1, then 2, 4 by 2
  b.Append(1);
  b.Append(SweepSegment{2, 2, 2});
  ASSERT_NE(a.Segments(), b.Segments());
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, (SweepAxis{1, 2, 4}));
  EXPECT_EQ(SweepAxis::FromSegments({{1, 1, 3}}), (SweepAxis{1, 2, 3}));
  EXPECT_NE(a, (SweepAxis{1, 2, 3}));
  EXPECT_NE(a, (SweepAxis{1, 2}));
  EXPECT_EQ(SweepAxis{}, Values{});
  EXPECT_EQ(SweepAxis(Values{-3, 0, 7}), (SweepAxis{-3, 0, 7}));
}

TEST(SweepValues, SegmentsThatCannotBeHeldAreRefused) {
  constexpr int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
  EXPECT_THROW(SweepAxis::FromSegments({{Max, 1, 2}}), std::out_of_range);
  EXPECT_THROW(SweepAxis::FromSegments({{Min, -1, 2}}), std::out_of_range);
  EXPECT_THROW(SweepAxis::FromSegments({{0, 2, (uint64_t{1} << 31) + 1}}), std::out_of_range);  // to 2^32
  EXPECT_THROW(SweepAxis::FromSegments({{0, 1, uint64_t{1} << 40}}), std::out_of_range);
  // The extremes themselves fit, and so does a step across the whole range.
  EXPECT_EQ(SweepAxis::FromSegments({{Min, 1, uint64_t{1} << 32}}).Back(), Max);
  EXPECT_EQ(SweepAxis({Min, Max}), SweepAxis::FromSegments({{Min, 0, 1}, {Max, 0, 1}}));
  // A value repeated 2^64 - 1 times is one segment; one more is too many.
  const uint64_t most = std::numeric_limits<uint64_t>::max();
  SweepAxis many = SweepAxis::FromSegments({{7, 0, most}});
  EXPECT_EQ(many.Size(), most);
  EXPECT_EQ(many[most - 1], 7);
  EXPECT_THROW(many.Append(7), std::length_error);
}

TEST(SweepValues, FormsThatAreRefusedWithTheirMessages) {
  const struct {
    const char* text;
    NumericFieldRange range;
    const char* unit;
    const char* message;
  } cases[] = {
      {"5000", DiameterField, "micrometres", "'5000' is not a whole number in 200..2000 (micrometres)"},
      {"", DistanceField, "mm", "'' is not a whole number in 20..50 (mm)"},
      {"2.5", PressureDropField, "bar", "'2.5' is not a whole number in 1..15 (bar)"},
      {"+-30", TemperatureField, "C", "'+-30' is not a whole number in -40..130 (C)"},
      {"-+30", TemperatureField, "C", "'-+30' is not a whole number in -40..130 (C)"},
      {"++3", PressureDropField, "bar", "'++3' is not a whole number in 1..15 (bar)"},
      {" 3", PressureDropField, "bar", "' 3' is not a whole number in 1..15 (bar)"},
      {"3 ", PressureDropField, "bar", "'3 ' is not a whole number in 1..15 (bar)"},
      {"99999999999", PressureDropField, "bar", "'99999999999' is not a whole number in 1..15 (bar)"},
      {"1,16", PressureDropField, "bar", "'16' in '1,16' is not a whole number in 1..15 (bar)"},
      {"1,,3", PressureDropField, "bar",
       "'1,,3' has an empty value; give a value, a list V,V,... or a range FROM:TO:STEP"},
      {"1,3,", PressureDropField, "bar",
       "'1,3,' has an empty value; give a value, a list V,V,... or a range FROM:TO:STEP"},
      {"200:2000", DiameterField, "micrometres", "'200:2000' is not a range FROM:TO:STEP of whole numbers"},
      {"200:2000:50:5", DiameterField, "micrometres",
       "'200:2000:50:5' is not a range FROM:TO:STEP of whole numbers"},
      {"100:2000:50", DiameterField, "micrometres",
       "'100' in '100:2000:50' is not a whole number in 200..2000 (micrometres)"},
      {"200:2050:50", DiameterField, "micrometres",
       "'2050' in '200:2050:50' is not a whole number in 200..2000 (micrometres)"},
      {"200::50", DiameterField, "micrometres",
       "'' in '200::50' is not a whole number in 200..2000 (micrometres)"},
      {"200:2000:0", DiameterField, "micrometres",
       "'0' in '200:2000:0' is not a step: FROM:TO:STEP needs a whole number STEP other than 0"},
      {"200:2000:x", DiameterField, "micrometres",
       "'x' in '200:2000:x' is not a step: FROM:TO:STEP needs a whole number STEP other than 0"},
      {"200:2000:", DiameterField, "micrometres",
       "'' in '200:2000:' is not a step: FROM:TO:STEP needs a whole number STEP other than 0"},
      {"-40:130:99999999999", TemperatureField, "C",
       "'99999999999' in '-40:130:99999999999' is too large a step: STEP is a whole number of at most 2147483647 "
       "in size"},
      {"130:-40:-2147483649", TemperatureField, "C",
       "'-2147483649' in '130:-40:-2147483649' is too large a step: STEP is a whole number of at most 2147483647 "
       "in size"},
      {"2000:200:50", DiameterField, "micrometres",
       "'2000:200:50' never reaches 200: counting down needs a negative step"},
      {"-40:130:-10", TemperatureField, "C",
       "'-40:130:-10' never reaches 130: counting up needs a positive step"},
      {"1,20:30:-5", DistanceField, "mm",
       "'1' in '1,20:30:-5' is not a whole number in 20..50 (mm)"},  // the first problem counts
  };
  for (const auto& c : cases) {
    try {
      ParseInputValues(c.text, c.range, c.unit);
      ADD_FAILURE() << "accepted '" << c.text << "'";
    } catch (const SweepValueError& error) {
      EXPECT_STREQ(error.what(), c.message) << c.text;
    }
  }
}

TEST(SweepValues, WholeNumbersTakeOneSignAndDigitsOnly) {
  EXPECT_EQ(ParseWholeNumber("+30"), 30);
  EXPECT_EQ(ParseWholeNumber("-30"), -30);
  EXPECT_EQ(ParseWholeNumber("-0"), 0);
  EXPECT_EQ(ParseWholeNumber("007"), 7);
  EXPECT_EQ(ParseWholeNumber("2147483647"), 2147483647);
  EXPECT_EQ(ParseWholeNumber("-2147483648"), -2147483647 - 1);
  for (const char* text : {"", "+", "-", "+-30", "-+30", "--30", "++30", "3e1", "0x1e", "30.0", "30 ", " 30",
                           "2147483648", "-2147483649", "\xd9\xa3"})
    EXPECT_EQ(ParseWholeNumber(text), std::nullopt) << text;
}

TEST(SweepValues, FluidsByNumberNameOrAll) {
  EXPECT_EQ(ParseFluids("all"), Range(1, 9, 1));
  EXPECT_EQ(ParseFluids("ALL"), Range(1, 9, 1));
  EXPECT_EQ(ParseFluids("water,NH3,1,r134a,fc-72,OS-10,r113"), (Values{7, 9, 1, 6, 2, 5, 8}));
  EXPECT_EQ(ParseFluids("+7"), Values{7});
  const struct {
    const char* text;
    const char* message;
  } refused[] = {
      {"xyz", "'xyz' names no fluid"},
      {"0", "'0' names no fluid"},
      {"10", "'10' names no fluid"},
      {"", "'' names no fluid"},
      {"water,xyz", "'xyz' in 'water,xyz' names no fluid"},
      {"+-7", "'+-7' names no fluid"},
      {"NH3 ", "'NH3 ' names no fluid"},  // the stored short name's blanks are no part of it
      {"water,,nh3", "'water,,nh3' has an empty value; give fluids F,F,... or all"},
  };
  for (const auto& c : refused) {
    try {
      ParseFluids(c.text);
      ADD_FAILURE() << "accepted '" << c.text << "'";
    } catch (const SweepValueError& error) {
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
    }
  }
}

// The help promises the first word of a fluid's listed name as well as its
// short name: every listed name, taken up to its first blank, picks its fluid.
TEST(SweepValues, TheFirstWordOfEachListedNamePicksItsFluid) {
  for (int32_t i = 1; i <= BuiltInFluidCount; ++i) {
    const std::string_view listed = FluidDisplayNames[i - 1];
    EXPECT_EQ(ParseFluids(listed.substr(0, listed.find(' '))), Values{i}) << listed;
  }
}

// A sweep is refused where it is made when an input has no value (the
// combinations' digits would divide by zero) or names no fluid.
TEST(SweepValues, ASweepChecksItsInputs) {
  // The fluids known in this process: the nine, and any loaded by a test before.
  const int32_t count = KnownFluidCount();
  const std::string known = std::to_string(count);
  const struct {
    SweepAxis SweepInputs::*input;
    Values values;
    std::string message;
  } refused[] = {
      {&SweepInputs::FluidIndices, {}, "the fluid list is empty; give at least one value"},
      {&SweepInputs::Temperatures, {}, "the temperature list is empty; give at least one value"},
      {&SweepInputs::Diameters, {}, "the diameter list is empty; give at least one value"},
      {&SweepInputs::PressureDrops, {}, "the pressure drop list is empty; give at least one value"},
      {&SweepInputs::Distances, {}, "the distance list is empty; give at least one value"},
      {&SweepInputs::FluidIndices, {7, count + 1}, "the fluid " + std::to_string(count + 1) + " is outside 1.." + known},
      {&SweepInputs::FluidIndices, {0, 7}, "the fluid 0 is outside 1.." + known},
  };
  for (const auto& c : refused) {
    SweepInputs in;
    in.*c.input = c.values;
    for (const SweepPrecision precision : {SweepPrecision::Extended, SweepPrecision::Double}) {
      try {
        Sweep sweep(in, precision);
        ADD_FAILURE() << "accepted: " << c.message;
      } catch (const SweepValueError& error) {
        EXPECT_EQ(error.what(), c.message);
      }
    }
  }
}

SweepInputs SmallSweep() {
  SweepInputs in;
  in.FluidIndices = {9, 7};
  in.Temperatures = {-40, 30, 100};
  in.Diameters = {400, 2000};
  in.PressureDrops = {1, 15};
  in.Distances = {20, 35, 50};
  return in;
}

TEST(SweepOrder, FluidSlowestDistanceFastest) {
  const SweepInputs in = SmallSweep();
  const Sweep sweep(in);
  ASSERT_EQ(sweep.Count(), 2u * 3 * 2 * 2 * 3);
  uint64_t index = 0;
  for (int32_t fluid : in.FluidIndices)
    for (int32_t temperature : in.Temperatures)
      for (int32_t diameter : in.Diameters)
        for (int32_t pressureDrop : in.PressureDrops)
          for (int32_t distance : in.Distances) {
            const SweepCombination c = sweep.Combination(index++);
            EXPECT_EQ(c.FluidIndex, fluid);
            EXPECT_EQ(c.TemperatureCelsius, temperature);
            EXPECT_EQ(c.DiameterMicrons, diameter);
            EXPECT_EQ(c.PressureDropBar, pressureDrop);
            EXPECT_EQ(c.DistanceMillimetres, distance);
          }
}

TEST(SweepOrder, CountsAndSingleCombinations) {
  SweepInputs in;
  EXPECT_FALSE(IsSweep(in));
  EXPECT_EQ(CombinationCount(in), 1u);
  const SweepCombination start = Sweep(in).Combination(0);
  EXPECT_EQ(start.FluidIndex, 7);
  EXPECT_EQ(start.TemperatureCelsius, 30);
  EXPECT_EQ(start.DiameterMicrons, 400);
  EXPECT_EQ(start.PressureDropBar, 3);
  EXPECT_EQ(start.DistanceMillimetres, 30);

  in.Distances = {30, 30};
  EXPECT_TRUE(IsSweep(in));
  // The whole search space of the five inputs.
  in = SweepInputs{Range(1, 9, 1), Range(-40, 130, 10), Range(200, 2000, 50), Range(1, 15, 1),
                   Range(20, 50, 5)};
  EXPECT_EQ(CombinationCount(in), 629370u);
  // More than 2^64 - 1 combinations cannot be counted or run.
  in.Diameters = SweepAxis::FromSegments({{400, 0, 1u << 16}});
  in.PressureDrops = SweepAxis::FromSegments({{3, 0, 1u << 16}});
  in.Distances = SweepAxis::FromSegments({{30, 0, 1u << 16}});
  in.Temperatures = SweepAxis::FromSegments({{30, 0, 1u << 16}});
  EXPECT_EQ(CombinationCount(in), std::nullopt);
  EXPECT_THROW(Sweep{in}, std::overflow_error);
}

SweepRow RowOnFreshState(const SweepCombination& c) {
  SprayState state;
  ModelStartUp(state);
  SweepRow row;
  EvaluateCombination(state, c, row);
  return row;
}

void ExpectSameRow(const SweepRow& a, const SweepRow& b) {
  EXPECT_EQ(a.Status, b.Status);
  EXPECT_EQ(a.FaultText, b.FaultText);
  for (long double SweepRow::*value :
       {&SweepRow::ExitVelocity, &SweepRow::ExitWeber, &SweepRow::ExitReynolds, &SweepRow::MassFlow,
        &SweepRow::VolumeFlow, &SweepRow::SauterDiameter, &SweepRow::MassFlux, &SweepRow::VolumeFlux,
        &SweepRow::CriticalHeatFlux, &SweepRow::ReferenceFlux})
    EXPECT_EQ(a.*value, b.*value);
  EXPECT_EQ(a.CurvePoints, b.CurvePoints);
  EXPECT_EQ(a.CurveSuperheat, b.CurveSuperheat);
  EXPECT_EQ(a.CurveFlux, b.CurveFlux);
}

// One state runs every combination in turn: nothing of an earlier run (a
// longer curve, an accepted result before a refusal) may show in a later row.
// One working unit of each result in the report's unit, by the units'
// definitions: 1 kg = 1000 g, 1 m^3 = 10^6 mL, 1 m = 10^6 micrometres =
// 1000 mm, 1 m^2 = 10^4 cm^2.
TEST(SweepRun, ResultsTakeTheReportsUnits) {
  const struct {
    long double SprayState::*result;
    long double inReportUnit;
  } cases[] = {
      {&SprayState::ExitVelocity, 1},      {&SprayState::ExitWeber, 1},
      {&SprayState::ExitReynolds, 1},      {&SprayState::MassFlow, 1000},
      {&SprayState::VolumeFlow, 1e6L},     {&SprayState::SauterDiameter, 1e6L},
      {&SprayState::MassFlux, 1},          {&SprayState::VolumeFlux, 1000},
      {&SprayState::CriticalHeatFlux, 1e-4L}, {&SprayState::ReferenceFlux, 1e-4L},
  };
  ASSERT_EQ(std::size(cases), std::size(ResultScales));
  SprayState state;
  for (const auto& c : cases) state.*c.result = 1;
  SweepRow row;
  RowFromState(state, StatusOkay, row);
  for (size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(ReportValue(state, cases[k].result), cases[k].inReportUnit) << k;
    EXPECT_EQ(row.*SweepRowResults[k], cases[k].inReportUnit) << k;
  }
  EXPECT_THROW(ScaleOf(&SprayState::NozzleDiameter), std::logic_error);
}

TEST(SweepRun, RowsDoNotDependOnTheRunsBefore) {
  Sweep sweep(SmallSweep());
  Sweep copy = sweep;
  SweepRow row;
  int refused = 0, accepted = 0;
  for (uint64_t i = sweep.Count(); i-- > 0;) {  // backwards, and on a copy, too
    copy.Run(i, row);
    ExpectSameRow(row, RowOnFreshState(sweep.Combination(i)));
  }
  for (uint64_t i = 0; i < sweep.Count(); ++i) {
    sweep.Run(i, row);
    ExpectSameRow(row, RowOnFreshState(sweep.Combination(i)));
    (row.Status == StatusOkay ? accepted : refused) += 1;
  }
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, 0);  // NH3 at 100 C reaches the pressure limit
}

TEST(SweepRun, RefusedRowsHaveTheirStatusAndNoResults) {
  const struct {
    SweepCombination combination;
    ConditionStatus status;
  } cases[] = {
      {{7, -40, 400, 3, 30}, StatusFreeze},           {{7, 0, 400, 3, 30}, StatusFreeze},
      {{8, -40, 2000, 1, 50}, StatusFreeze},  // R113 below its triple point
      {{1, 120, 400, 3, 30}, StatusPressureLimit},    {{9, 130, 2000, 15, 50}, StatusPressureLimit},
      {{7, 140, 400, 3, 30}, StatusTemperatureRange},  // beyond the tables, as a typed field allows
  };
  SprayState state;
  ModelStartUp(state);
  SweepRow row;
  for (const auto& c : cases) {
    EvaluateCombination(state, {7, 30, 400, 3, 30}, row);  // an accepted run first
    ASSERT_EQ(row.Status, StatusOkay);
    EvaluateCombination(state, c.combination, row);
    EXPECT_EQ(row.Status, c.status);
    EXPECT_EQ(row.Inputs.TemperatureCelsius, c.combination.TemperatureCelsius);
    EXPECT_EQ(row.CriticalHeatFlux, 0);
    EXPECT_EQ(row.ExitVelocity, 0);
    EXPECT_EQ(row.CurvePoints, 0);
    EXPECT_EQ(row.CurveFlux, CurveArray{});
  }
}

TEST(SweepRun, AFluidOutsideTheListIsRefusedBeforeAnyLookup) {
  SprayState state;
  ModelStartUp(state);
  SweepRow row;
  EXPECT_THROW(EvaluateCombination(state, {0, 30, 400, 3, 30}, row), std::out_of_range);
  EXPECT_THROW(EvaluateCombination(state, {10, 30, 400, 3, 30}, row), std::out_of_range);
}

TEST(SweepRun, AFaultIsARowWithTheFaultsText) {
  SprayState state;
  ModelStartUp(state);
  SweepRow row;
  EvaluateCombination(state, {7, 30, 0, 3, 30},
                      row);  // no nozzle: beyond the field, but a window can type it
  EXPECT_EQ(row.Status, StatusFault);
  EXPECT_TRUE(row.FaultText == FaultText::DivisionByZero || row.FaultText == FaultText::InvalidOperation)
      << row.FaultText;
  EXPECT_EQ(row.ExitVelocity, 0);
  EXPECT_EQ(row.CurvePoints, 0);
  EvaluateCombination(state, {7, 30, 400, 3, 30}, row);
  EXPECT_EQ(row.Status, StatusOkay);
  EXPECT_TRUE(row.FaultText.empty());
}

TEST(SweepRun, AcceptedRowHoldsTheCurvesPoints) {
  // NH3 with a large nozzle at low pressure takes eleven points to pass the CHF.
  const SweepRow row = RowOnFreshState({9, 30, 2000, 1, 50});
  ASSERT_EQ(row.Status, StatusOkay);
  ASSERT_EQ(row.CurvePoints, 11);
  for (int i = 0; i < row.CurvePoints; ++i) EXPECT_EQ(row.CurveSuperheat[i], 1 << i);
  EXPECT_LE(row.CurveFlux[9], row.CriticalHeatFlux);
  EXPECT_GT(row.CurveFlux[10], row.CriticalHeatFlux);
  EXPECT_EQ(row.CurveSuperheat[11], 0);
  EXPECT_EQ(row.CurveFlux[11], 0);
}

// The column path writes, for every row, what the row path gives: inputs,
// status, every result bit for bit (NaN where not Okay), the curve's point
// count, and the Fault rows of combinations the double kernel cannot compute
// (no nozzle, no pressure drop, a negative pressure drop, no distance) among
// ordinary ones, in blocks that start anywhere.
TEST(SweepRun, ColumnsHoldTheRowsOfTheRowPath) {
  const SweepInputs whole = WholeSearchSpace();
  SweepInputs faulting;
  faulting.FluidIndices = {1, 7};
  faulting.Temperatures = {-40, 30};
  faulting.Diameters = {0, 400, 2000};
  faulting.PressureDrops = {-3, 0, 3, 15};
  faulting.Distances = {0, 20, 50};
  for (const SweepInputs* given : {&whole, static_cast<const SweepInputs*>(&faulting)}) {
    const SweepInputs& inputs = *given;
    Sweep rows(inputs, SweepPrecision::Double), columns(inputs, SweepPrecision::Double);
    const size_t n = static_cast<size_t>(rows.Count());
    std::vector<uint8_t> fluid(n), status(n);
    std::vector<int32_t> temperature(n), diameter(n), drop(n), distance(n), points(n);
    std::vector<std::vector<double>> results(std::size(SweepRowResults), std::vector<double>(n));
    std::vector<std::pair<uint64_t, std::string>> faults;
    // Blocks of odd sizes, so that they begin and end inside kernel blocks.
    for (size_t first = 0; first < n; first += 997) {
      const size_t end = std::min(n, first + 997);
      SweepColumns out;
      out.Fluid = fluid.data() + first;
      out.Temperature = temperature.data() + first;
      out.Diameter = diameter.data() + first;
      out.PressureDrop = drop.data() + first;
      out.Distance = distance.data() + first;
      out.Status = status.data() + first;
      for (size_t k = 0; k < results.size(); ++k) out.Results[k] = results[k].data() + first;
      out.CurvePoints = points.data() + first;
      out.Faults = &faults;
      columns.RunColumns(first, end, out);
    }
    size_t faultRows = 0;
    SweepRow row;
    for (size_t i = 0; i < n; ++i) {
      rows.Run(i, row);
      ASSERT_EQ(fluid[i], row.Inputs.FluidIndex) << i;
      ASSERT_EQ(temperature[i], row.Inputs.TemperatureCelsius) << i;
      ASSERT_EQ(diameter[i], row.Inputs.DiameterMicrons) << i;
      ASSERT_EQ(drop[i], row.Inputs.PressureDropBar) << i;
      ASSERT_EQ(distance[i], row.Inputs.DistanceMillimetres) << i;
      ASSERT_EQ(status[i], SweepStatusCode(row.Status)) << i;
      const bool okay = row.Status == StatusOkay;
      ASSERT_EQ(points[i], okay ? row.CurvePoints : 0) << i;
      for (size_t k = 0; k < results.size(); ++k) {
        if (okay)
          ASSERT_EQ(results[k][i], static_cast<double>(row.*SweepRowResults[k])) << i << " result " << k;
        else
          ASSERT_TRUE(std::isnan(results[k][i])) << i << " result " << k;
      }
      if (row.Status == StatusFault) {
        ASSERT_LT(faultRows, faults.size());
        EXPECT_EQ(faults[faultRows].first, i);
        EXPECT_EQ(faults[faultRows].second, row.FaultText);
        ++faultRows;
      }
    }
    EXPECT_EQ(faultRows, faults.size());
    if (given == &faulting) {
      EXPECT_GT(faultRows, 0U);
    }
  }
}

// Inputs whose values would take 40 GB one by one: 10,000 ranges of a million
// values each. Their segments hold a few hundred kB, and every combination is
// found by position.
TEST(SweepLarge, TenThousandRangesOfAMillionValues) {
  constexpr NumericFieldRange Wide{1, 1000000, 1, 1};
  std::string text;
  for (int i = 0; i < 10000; ++i) text += i == 0 ? "1:1000000:1" : ",1:1000000:1";
  SweepInputs in;
  in.Distances = ParseInputValues(text, Wide, "unit");
  EXPECT_EQ(in.Distances.Size(), 10000000000u);
  EXPECT_EQ(in.Distances.Segments().size(), 10000u);
  EXPECT_LT(in.Distances.HeldBytes(), 10 * text.size());
  EXPECT_EQ(CombinationCount(in), 10000000000u);
  const Sweep sweep(in);
  EXPECT_EQ(sweep.Count(), 10000000000u);
  EXPECT_EQ(sweep.Combination(9999999999u).DistanceMillimetres, 1000000);
  // 1,234,567,890 = range 1234, position 567,890: the value 567,891.
  EXPECT_EQ(sweep.Combination(1234567890u).DistanceMillimetres, 567891);
  EXPECT_EQ(sweep.Combination(1000000u).DistanceMillimetres, 1);
  EXPECT_EQ(sweep.Combination(999999u).DistanceMillimetres, 1000000);
  const SweepCombination last = sweep.Combination(9999999999u);
  EXPECT_EQ(last.FluidIndex, 7);
  EXPECT_EQ(last.PressureDropBar, 3);

  // The fluid slowest: a second fluid doubles the count, and its first
  // combination follows the first fluid's last.
  in.FluidIndices = {1, 9};
  EXPECT_EQ(CombinationCount(in), 20000000000u);
  EXPECT_EQ(CombinationAt(in, 9999999999u).FluidIndex, 1);
  EXPECT_EQ(CombinationAt(in, 10000000000u).FluidIndex, 9);
  EXPECT_EQ(CombinationAt(in, 10000000000u).DistanceMillimetres, 1);
}

// The double rows of a sweep over long lists of pressure drops and distances
// are those of each combination run alone, also where a block of the kernel
// passes from one pressure drop to the next and from one range to the next.
TEST(SweepLarge, DoubleRowsDeepInLongListsAreThoseOfTheCombinationAlone) {
  std::string drops, distances;
  for (int i = 0; i < 10000; ++i) {
    drops += i == 0 ? "1:15:1" : ",1:15:1";
    distances += i == 0 ? "20:50:1" : ",20:50:1";
  }
  SweepInputs in;
  in.PressureDrops = ParseInputValues(drops, PressureDropField, "bar");
  in.Distances = ParseInputValues(distances, DistanceField, "mm");
  Sweep sweep(in, SweepPrecision::Double);
  ASSERT_EQ(sweep.Count(), 150000ull * 310000);
  const struct {
    uint64_t index;
    int32_t pressureDrop, distance;
  } cases[] = {
      {0, 1, 20},
      {309999, 1, 50},   // the last distance of the first pressure drop
      {310000, 2, 20},   // the next pressure drop, within the same block of 1024 pairs
      {310005, 2, 25},
      {310030, 2, 50},   // the end of the first range of distances
      {310031, 2, 20},   // the next range
      {150000ull * 310000 - 1, 15, 50},
      {14ull * 310000 + 31 * 5000 + 17, 15, 37},
  };
  SweepRow row, alone;
  for (const auto& c : cases) {
    sweep.Run(c.index, row);
    EXPECT_EQ(row.Inputs.PressureDropBar, c.pressureDrop) << c.index;
    EXPECT_EQ(row.Inputs.DistanceMillimetres, c.distance) << c.index;
    Sweep one(SweepInputs{{7}, {30}, {400}, {c.pressureDrop}, {c.distance}}, SweepPrecision::Double);
    one.Run(0, alone);
    EXPECT_EQ(row.Status, StatusOkay);
    ExpectSameRow(row, alone);
  }

  // Columns over the same border, row by row as Run gives them.
  const uint64_t first = 309990, end = 310040, n = end - first;
  std::vector<uint8_t> fluid(n), status(n);
  std::vector<int32_t> temperature(n), diameter(n), drop(n), distance(n), points(n);
  std::vector<std::vector<double>> results(std::size(SweepRowResults), std::vector<double>(n));
  SweepColumns columns;
  columns.Fluid = fluid.data();
  columns.Temperature = temperature.data();
  columns.Diameter = diameter.data();
  columns.PressureDrop = drop.data();
  columns.Distance = distance.data();
  columns.Status = status.data();
  for (size_t k = 0; k < results.size(); ++k) columns.Results[k] = results[k].data();
  columns.CurvePoints = points.data();
  Sweep(in, SweepPrecision::Double).RunColumns(first, end, columns);
  for (uint64_t j = 0; j < n; ++j) {
    sweep.Run(first + j, row);
    EXPECT_EQ(drop[j], row.Inputs.PressureDropBar) << j;
    EXPECT_EQ(distance[j], row.Inputs.DistanceMillimetres) << j;
    EXPECT_EQ(drop[j], first + j < 310000 ? 1 : 2) << j;
    EXPECT_EQ(status[j], SweepStatusCode(row.Status)) << j;
    EXPECT_EQ(points[j], row.CurvePoints) << j;
    for (size_t k = 0; k < results.size(); ++k)
      EXPECT_EQ(results[k][j], static_cast<double>(row.*SweepRowResults[k])) << j << " " << k;
  }
}

}  // namespace
