// The Design tab's own wording: units as the tab's fields write them, the
// problems named after the tab's controls, numbers with the given separator.
#include <gtest/gtest.h>

#include "model/DesignRequirement.h"
#include "model/DesignSearch.h"
#include "report/DesignTabTexts.h"

namespace {

DesignSearchResult Result(double heatFlux, WallLimit limit, double limitValue, double safety) {
  DesignSearchResult r;
  r.Requirement.HeatFlux = heatFlux;
  r.Requirement.Limit = limit;
  r.Requirement.LimitValue = limitValue;
  r.Requirement.SafetyFactor = safety;
  r.Options.Top = 200;
  return r;
}

}  // namespace

TEST(DesignTabTexts, ProblemsAreWordedForTheControls) {
  const struct {
    DesignProblem problem;
    int lowest, highest;
    const char* text;
  } cases[] = {
      {{DesignInput::Fluids}, -40, 130, "Tick at least one fluid."},
      {{DesignInput::Temperatures}, 50, 20, "The lowest temperature is above the highest."},
      // The tables hold -40..130 C by 10: nothing between 31 and 39.
      {{DesignInput::Temperatures}, 31, 39,
       "No temperature of the tables lies from 31 \u00b0C to 39 \u00b0C: they run from -40 \u00b0C to 130 \u00b0C by "
       "10 \u00b0C."},
      // The ranges of the tab's fields.
      {{DesignInput::HeatFlux}, -40, 130, "The heat flux must be from 0.01 to 100000 W/cm\u00b2."},
      {{DesignInput::MaxSuperheat}, -40, 130, "The maximum wall superheat must be from 0.1 to 1000 \u00b0C."},
      {{DesignInput::MaxWallTemperature}, -40, 130,
       "The maximum wall temperature must be from -100 to 1000 \u00b0C."},
      {{DesignInput::SafetyFactor}, -40, 130, "The safety factor must be from 1 to 100."},
      {{DesignInput::Fluids, true, 12}, -40, 130, "Fluid 12 is not a known fluid."},
  };
  for (const auto& c : cases) EXPECT_EQ(DesignTabProblemText(c.problem, c.lowest, c.highest), c.text);
  EXPECT_EQ(DesignTabProblemText({DesignInput::HeatFlux}, -40, 130, ","),
            "The heat flux must be from 0,01 to 100000 W/cm\u00b2.");
}

TEST(DesignTabTexts, RequirementInTheTabsUnits) {
  EXPECT_EQ(DesignTabRequirementText(Result(200, WallLimit::MaxSuperheat, 20, 1).Requirement),
            "200 W/cm\u00b2 at a wall superheat of at most 20 \u00b0C, CHF safety factor 1");
  // No exponent for a large or small value, as the fields write them; a comma where the locale has one.
  EXPECT_EQ(DesignTabRequirementText(Result(100000, WallLimit::MaxTemperature, -12.5, 1.25).Requirement, ","),
            "100000 W/cm\u00b2 at a wall temperature of at most -12,5 \u00b0C, CHF safety factor 1,25");
  EXPECT_EQ(DesignTabRequirementText(Result(0.01, WallLimit::MaxSuperheat, 0.1, 1).Requirement),
            "0.01 W/cm\u00b2 at a wall superheat of at most 0.1 \u00b0C, CHF safety factor 1");
}

TEST(DesignTabTexts, SummaryAndNothingMeets) {
  DesignSearchResult r = Result(200, WallLimit::MaxSuperheat, 20, 1);
  r.Counts = {.Combinations = 629370, .Accepted = 540015, .Meeting = 39741, .FailedMargin = 1, .FailedWall = 2,
              .Faulted = 0};
  r.Ranked.resize(200);
  EXPECT_EQ(DesignTabSummaryText(r),
            "200 W/cm\u00b2 at a wall superheat of at most 20 \u00b0C, CHF safety factor 1: 39741 of 540015 accepted "
            "combinations meet it; the first 200 by pump power, least first.");
  r.Counts.Faulted = 7;
  EXPECT_NE(DesignTabSummaryText(r).find("; 7 faulted;"), std::string::npos) << DesignTabSummaryText(r);

  DesignSearchResult none = Result(5000, WallLimit::MaxSuperheat, 20, 1);
  none.Counts = {.Combinations = 629370, .Accepted = 540015, .Meeting = 0, .FailedMargin = 540015,
                 .FailedWall = 321, .Faulted = 0};
  DesignRow miss;
  miss.Row.Inputs = {7, 130, 2000, 15, 20};  // Water
  miss.Row.CriticalHeatFlux = 1234.5678L;    // 2 decimals: 1234.57
  miss.Design.ChfMargin = 0.24691;           // 3 decimals: 0.247
  miss.Design.OperatingSuperheat = 40.1249;  // 2 decimals: 40.12
  none.NearestMiss = miss;
  EXPECT_EQ(DesignTabNothingMeetsText(none, ","),
            "No design meets 5000 W/cm\u00b2 at a wall superheat of at most 20 \u00b0C, CHF safety factor 1.\n"
            "Searched 540015 accepted combinations (of 629370): 540015 failed the CHF margin, 321 the wall limit.\n"
            "Nearest miss, the highest CHF: Water at 130 \u00b0C, 2000 \u00b5m, 15 bar, 20 mm: CHF 1234,57 W/cm\u00b2, "
            "margin 0,247, operating superheat 40,12 \u00b0C.");
  none.Counts.Faulted = 3;
  none.NearestMiss.reset();
  EXPECT_EQ(DesignTabNothingMeetsText(none),
            "No design meets 5000 W/cm\u00b2 at a wall superheat of at most 20 \u00b0C, CHF safety factor 1.\n"
            "Searched 540015 accepted combinations (of 629370): 540015 failed the CHF margin, 321 the wall limit; "
            "3 faulted.");
}
