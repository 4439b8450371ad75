// The requests every front-end makes of the core: which input a refusal
// names and how each front-end's names read in it, one value where one
// combination is asked for, the design search's settings read in one order,
// and what the Design tab shows for each kind of outcome.
#include <cmath>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "report/Requests.h"

namespace {

// The names a command line would give the inputs.
std::string OptionName(RequestInput input) { return "--" + std::string(RequestInputKeyword(input)); }

template <typename Call>
RequestError RefusalOf(Call call) {
  try {
    call();
  } catch (const RequestError& error) {
    return error;
  }
  ADD_FAILURE() << "no refusal";
  return RequestError(std::nullopt, "");
}

}  // namespace

TEST(Requests, ARefusalNamesItsInputInEachFrontEndsSpelling) {
  struct Case {
    const char* name;
    std::function<void()> call;
    RequestInput input;
    const char* keywordMessage;
  };
  const Case cases[] = {
      {"temperature outside its range", [] { ParseInputValues(RequestInput::Temperature, "5000"); },
       RequestInput::Temperature, "temperature_C '5000' is not a whole number in -40..130 (C)"},
      {"diameter not a number", [] { ParseInputValues(RequestInput::Diameter, "abc"); }, RequestInput::Diameter,
       "diameter_um 'abc' is not a whole number in 200..2000 (micrometres)"},
      {"heat flux below its range", [] { ParseRequirementNumber(RequestInput::HeatFlux, "-5"); },
       RequestInput::HeatFlux, "heat_flux_W_per_cm2 '-5' is not a number in 0.01..100000 (W/cm^2)"},
      {"unknown rank", [] { ParseRank("x"); }, RequestInput::RankBy,
       "rank_by 'x' is none of power, flow, superheat, margin"},
      {"unknown report form", [] { ParseReportForm("html"); }, RequestInput::Form,
       "form 'html' is neither file nor memo"},
      {"unknown sweep format", [] { ParseSweepFormat("report"); }, RequestInput::Format,
       "format 'report' is none of csv, jsonl, table"},
      {"two values where one is asked for", [] { ParseCombination({.PressureDrop = "1,2,3"}); },
       RequestInput::PressureDrop, "pressure_drop_bar takes one value here, not 3; sweep() takes several"},
  };
  for (const Case& c : cases) {
    const RequestError error = RefusalOf(c.call);
    EXPECT_EQ(error.Input(), c.input) << c.name;
    EXPECT_EQ(std::string(error.what()), c.keywordMessage) << c.name;
    // The front-end's own name replaces the keyword, the rest stays the core's.
    std::string expected = c.keywordMessage;
    const std::string keyword(RequestInputKeyword(c.input));
    expected.replace(0, keyword.size(), "--" + keyword);
    EXPECT_EQ(error.Message(OptionName), expected) << c.name;
  }
}

TEST(Requests, TwoWallLimitsAreRefusedWithBothNames) {
  const RequestError error = RefusalOf([] {
    ParseDesignRequest({.HeatFlux = "200", .MaxSuperheat = "10", .MaxWallTemperature = "50"});
  });
  EXPECT_EQ(std::string(error.what()), "max_superheat_C and max_wall_temperature_C exclude each other; give one");
  EXPECT_EQ(error.Message(OptionName), "--max_superheat_C and --max_wall_temperature_C exclude each other; give one");
  EXPECT_NO_THROW(CheckOneWallLimit(true, false));
  EXPECT_NO_THROW(CheckOneWallLimit(false, true));
}

TEST(Requests, TheSpaceIsReadBeforeTheRequirement) {
  // Both are wrong: the space's refusal comes first, as every front-end has said it.
  const RequestError error =
      RefusalOf([] { ParseDesignRequest({.HeatFlux = "-5", .Space = {.Diameter = "1"}}); });
  EXPECT_EQ(error.Input(), RequestInput::Diameter);
}

TEST(Requests, ADesignRequestSpansTheWholeFieldWhereNotNarrowed) {
  const DesignRequest r = ParseDesignRequest({.HeatFlux = "150",
                                              .MaxWallTemperature = "85.5",
                                              .SafetyFactor = "1.5",
                                              .RankBy = "margin",
                                              .Top = "0",
                                              .ParetoOnly = true,
                                              .Space = {.Fluid = "water", .Distance = "20,25"}});
  EXPECT_EQ(r.Requirement.HeatFlux, 150);
  EXPECT_EQ(r.Requirement.Limit, WallLimit::MaxTemperature);
  EXPECT_EQ(r.Requirement.LimitValue, 85.5);
  EXPECT_EQ(r.Requirement.SafetyFactor, 1.5);
  EXPECT_EQ(r.Options.RankBy, DesignRank::Margin);
  EXPECT_EQ(r.Options.Top, 0u);
  EXPECT_TRUE(r.Options.ParetoOnly);
  // Water (7) alone; 18 table temperatures, 37 diameters (200..2000 by 50),
  // 15 pressure drops, the two distances given.
  ASSERT_EQ(r.Space.FluidIndices.Size(), 1u);
  EXPECT_EQ(r.Space.FluidIndices.Front(), 7);
  EXPECT_EQ(*CombinationCount(r.Space), 18u * 37 * 15 * 2);
  // Without a limit the start requirement's superheat holds.
  const DesignRequest plain = ParseDesignRequest({.HeatFlux = "200"});
  EXPECT_EQ(plain.Requirement.Limit, WallLimit::MaxSuperheat);
  EXPECT_EQ(plain.Requirement.LimitValue, 20);
  EXPECT_EQ(plain.Options.Top, 20u);
}

TEST(Requests, HelpTextsComeFromTheRanges) {
  EXPECT_EQ(WholeFieldText(), "-40..130 by 10, 200..2000 by 50, 1..15 by 1, 20..50 by 5");
  EXPECT_EQ(NumericRangeText(PressureDropField), "1..15");
}

TEST(Requests, ARefusedConditionHasNoReport) {
  // Water freezes at 0 C in the tables: the status panel's word is the refusal.
  const Evaluation e = Evaluate(ParseCombination({.Fluid = "water", .Temperature = "0"}));
  EXPECT_FALSE(e.Okay());
  const RequestError error = RefusalOf([&] { EvaluationReport(e, RegionalSettings{}, ReportForm::Memo); });
  EXPECT_FALSE(error.Input().has_value());
  EXPECT_EQ(std::string(error.what()), "Freeze Limit Reached");
}

TEST(Requests, CellPropertiesOutsideTheTablesHaveTheRangeStatus) {
  // 35 C lies halfway between Water's 30 and 40 C rows: IAPWS-95 gives a
  // saturated liquid density of 993.99 kg/m^3 there.
  const CellPropertiesResult inside = CellProperties("Water", "35");
  EXPECT_EQ(inside.TemperatureCelsius, 35);
  EXPECT_TRUE(inside.InTables);
  ASSERT_FALSE(inside.Values.empty());
  EXPECT_NEAR(*inside.Values.front(), 993.99, 0.05);
  const CellPropertiesResult below = CellProperties("Water", "-40");
  EXPECT_EQ(below.Status, StatusFreeze);
  EXPECT_THROW(CellProperties("Water", "1,2"), RequestError);
  // Below the first row the text itself is refused.
  EXPECT_THROW(CellProperties("Water", "-45"), RequestError);
}

TEST(Requests, TheDesignTabWordsEachOutcome) {
  const DesignRequirement start;
  DesignSearchOptions options;
  options.Top = 5;
  options.Threads = 1;

  const DesignTabOutcome none = RunDesignTabSearch(start, {}, -40, 130, options, ".");
  EXPECT_EQ(none.State, DesignTabState::Problem);
  EXPECT_EQ(none.Summary, "The requirement cannot be searched.");
  EXPECT_EQ(none.Explanation, none.NothingShown);

  DesignRequirement impossible;
  impossible.HeatFlux = 100000;
  const DesignTabOutcome nothing = RunDesignTabSearch(impossible, {7}, -40, 130, options, ".");
  EXPECT_EQ(nothing.State, DesignTabState::Nothing);
  EXPECT_EQ(nothing.Summary, "No design meets the requirement.");
  EXPECT_TRUE(nothing.Rows.empty());

  const DesignTabOutcome rows = RunDesignTabSearch(start, {7}, 20, 60, options, ",");
  EXPECT_EQ(rows.State, DesignTabState::Rows);
  EXPECT_EQ(rows.Rows.size(), 5u);
  EXPECT_EQ(rows.NothingShown, "Select a design in the table.");
  for (const DesignRow& row : rows.Rows) {
    EXPECT_GE(row.Row.Inputs.TemperatureCelsius, 20);
    EXPECT_LE(row.Row.Inputs.TemperatureCelsius, 60);
  }

  // A search that throws: the failure's own text kept, the box's a sentence.
  const DesignTabOutcome failed = RunDesignTabSearch(
      start, {7}, -40, 130, options, ".",
      [](const SweepInputs&, const DesignRequirement&, const DesignSearchOptions&) -> DesignSearchResult {
        throw std::runtime_error("disk on fire");
      });
  EXPECT_EQ(failed.State, DesignTabState::Failed);
  EXPECT_EQ(failed.Fault, "disk on fire");
  EXPECT_EQ(failed.Explanation, "Disk on fire");
  EXPECT_EQ(failed.Summary, "The search failed.");

  // A refusal inside the search is the requirement's problem, as a sentence.
  const DesignTabOutcome refused = RunDesignTabSearch(
      start, {7}, -40, 130, options, ".",
      [](const SweepInputs&, const DesignRequirement&, const DesignSearchOptions&) -> DesignSearchResult {
        throw std::invalid_argument("the heat flux is wrong");
      });
  EXPECT_EQ(refused.State, DesignTabState::Problem);
  EXPECT_EQ(refused.Explanation, "The heat flux is wrong");
}

// The tab's steps through the field: the axes from each field's minimum by
// the step, the temperatures of that grid within the span; a step that is no
// whole number from 1 to its field's span is the tab's problem, worded for it.
TEST(Requests, TheDesignTabSearchesTheFieldByItsSteps) {
  DesignTabSteps steps;
  const SweepInputs today = DesignTabSpace({7}, -40, 130, steps);  // 50 um, 1 bar, 5 mm, 10 C
  EXPECT_EQ(today.Temperatures, SweepAxis::FromSegments({{-40, 10, 18}}));
  EXPECT_EQ(today.Diameters, SweepAxis::FromSegments({{200, 50, 37}}));
  EXPECT_EQ(today.PressureDrops, SweepAxis::FromSegments({{1, 1, 15}}));
  EXPECT_EQ(today.Distances, SweepAxis::FromSegments({{20, 5, 7}}));
  steps = {7, 2, 3, 4};
  const SweepInputs space = DesignTabSpace({7, 9}, 0, 100, steps);
  EXPECT_EQ(space.FluidIndices, SweepAxis::FromSegments({{7, 2, 2}}));
  EXPECT_EQ(space.Temperatures, SweepAxis::FromSegments({{0, 4, 26}}));      // 0, 4, ... 100
  EXPECT_EQ(space.Diameters, SweepAxis::FromSegments({{200, 7, 258}}));      // 200 ... 1999
  EXPECT_EQ(space.PressureDrops, SweepAxis::FromSegments({{1, 2, 8}}));      // 1 ... 15
  EXPECT_EQ(space.Distances, SweepAxis::FromSegments({{20, 3, 11}}));        // 20 ... 50

  const DesignRequirement start;
  DesignSearchOptions options;
  options.Top = 5;
  options.Threads = 1;
  const struct {
    DesignTabSteps steps;
    const char* explanation;
  } refused[] = {
      {{0, 1, 5, 10}, "The diameter step must be a whole number from 1 to 1800 \u00b5m."},
      {{1801, 1, 5, 10}, "The diameter step must be a whole number from 1 to 1800 \u00b5m."},
      {{50, 15, 5, 10}, "The pressure drop step must be a whole number from 1 to 14 bar."},
      {{50, 1, 2.5, 10}, "The distance step must be a whole number from 1 to 30 mm."},
      {{50, 1, 5, -1}, "The temperature step must be a whole number from 1 to 170 \u00b0C."},
      {{50, 1, 5, std::nan("")}, "The temperature step must be a whole number from 1 to 170 \u00b0C."},
  };
  for (const auto& r : refused) {
    const DesignTabOutcome out = RunDesignTabSearch(start, {7}, -40, 130, options, ".", SearchDesigns, r.steps);
    EXPECT_EQ(out.State, DesignTabState::Problem);
    EXPECT_EQ(out.Summary, "The requirement cannot be searched.");
    EXPECT_EQ(out.Explanation, r.explanation);
    EXPECT_EQ(out.NothingShown, r.explanation);
    EXPECT_THROW(DesignTabSpace({7}, -40, 130, r.steps), std::invalid_argument);
  }
  // A step that leaves no temperature in the span says the tables' run by it.
  const DesignTabOutcome none = RunDesignTabSearch(start, {7}, 0, 100, options, ".", SearchDesigns, {50, 1, 5, 170});
  EXPECT_EQ(none.State, DesignTabState::Problem);
  EXPECT_EQ(none.Explanation,
            "No temperature of the tables lies from 0 \u00b0C to 100 \u00b0C: they run from -40 \u00b0C to 130 \u00b0C by 170 \u00b0C.");
}

// The tab's search in parts, for workers that share no memory: a field of
// 979,020 combinations (today's steps over the fourteen fluids: 14 x 18 x 37
// x 15 x 7) stays whole; the finest steps' 2,004,891,210 (14 x 171 x 1801 x
// 15 x 31) take one part per 20 million up to the workers; the parts'
// bytes merged show what the whole search shows, and bytes that are no part
// make a failed search, not a problem of the inputs.
TEST(Requests, TheDesignTabSearchInParts) {
  std::vector<int32_t> fourteen;
  for (int32_t f = 1; f <= 14; ++f) fourteen.push_back(f);
  const DesignTabSteps today, finest{1, 1, 1, 1}, refused{0, 1, 1, 1};
  EXPECT_EQ(DesignTabPartCount(fourteen, -40, 130, today, 15), 1u);
  EXPECT_EQ(DesignTabPartCount(fourteen, -40, 130, finest, 15), 15u);
  EXPECT_EQ(DesignTabPartCount(fourteen, -40, 130, finest, 500), 100u);
  EXPECT_EQ(DesignTabPartCount(fourteen, -40, 130, finest, 0), 1u);
  EXPECT_EQ(DesignTabPartCount(fourteen, -40, 130, refused, 15), 1u);
  EXPECT_EQ(DesignTabPartCount({}, -40, 130, finest, 15), 1u);

  DesignRequirement r;
  r.HeatFlux = 150;
  DesignSearchOptions options;
  options.Top = 200;
  options.Threads = 1;
  const DesignTabSteps steps{25, 2, 5, 5};
  const DesignTabOutcome whole = RunDesignTabSearch(r, {2, 6, 7}, -40, 130, options, ".", SearchDesigns, steps);
  ASSERT_EQ(whole.State, DesignTabState::Rows);
  std::vector<std::string> parts;
  for (size_t p = 0; p < 3; ++p) parts.push_back(DesignTabSearchPart(r, {2, 6, 7}, -40, 130, options, steps, p, 3));
  const DesignTabOutcome merged =
      RunDesignTabSearch(r, {2, 6, 7}, -40, 130, options, ".", MergedDesignTabSearch(parts), steps);
  EXPECT_EQ(merged.Summary, whole.Summary);
  ASSERT_EQ(merged.Rows.size(), whole.Rows.size());
  for (size_t i = 0; i < whole.Rows.size(); ++i) {
    EXPECT_EQ(merged.Rows[i].SweepIndex, whole.Rows[i].SweepIndex) << i;
    EXPECT_EQ(merged.Rows[i].Pareto, whole.Rows[i].Pareto) << i;
  }
  ASSERT_TRUE(whole.Result.NearestMiss.has_value());
  EXPECT_EQ(merged.Result.NearestMiss->SweepIndex, whole.Result.NearestMiss->SweepIndex);

  parts[1] = "no part";
  const DesignTabOutcome broken =
      RunDesignTabSearch(r, {2, 6, 7}, -40, 130, options, ".", MergedDesignTabSearch(parts), steps);
  EXPECT_EQ(broken.State, DesignTabState::Failed);
  EXPECT_EQ(broken.Fault, "not a design search part");
}
