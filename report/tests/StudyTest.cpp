// The study file's text: a study written and read back is the same study,
// member for member; what the format does not hold is refused with its place.
#include <gtest/gtest.h>

#include <string>

#include "report/Study.h"

namespace {

TEST(Study, WrittenAndReadBackIsTheSameStudy) {
  Study study;
  study.Program = "spraycool 1.0";
  study.Saved = "2027-01-04T07:20:00Z";
  study.Inputs.Fluid = "Water";
  study.Inputs.Temperature = "30";
  study.Inputs.Diameter = "200:2000:50";
  DesignTexts design;
  design.HeatFlux = "150";
  design.MaxWallTemperature = "60";
  design.SafetyFactor = "1.5";
  design.RankBy = "margin";
  design.Top = "0";
  design.ParetoOnly = true;
  design.Space.Fluid = "water,r1234ze";
  design.Space.Distance = "20,30";
  study.Design = design;
  study.FluidFiles = {{"a \"quoted\" name.csv", "name,X\r\nshort name,\u00E9\n"}};

  const Study back = ParseStudy(StudyJson(study));
  EXPECT_EQ(back.Program, study.Program);
  EXPECT_EQ(back.Saved, study.Saved);
  EXPECT_EQ(back.Inputs.Fluid, study.Inputs.Fluid);
  EXPECT_EQ(back.Inputs.Temperature, study.Inputs.Temperature);
  EXPECT_EQ(back.Inputs.Diameter, study.Inputs.Diameter);
  EXPECT_FALSE(back.Inputs.PressureDrop.has_value());
  ASSERT_TRUE(back.Design.has_value());
  EXPECT_EQ(back.Design->HeatFlux, "150");
  EXPECT_FALSE(back.Design->MaxSuperheat.has_value());
  EXPECT_EQ(back.Design->MaxWallTemperature, "60");
  EXPECT_EQ(back.Design->SafetyFactor, "1.5");
  EXPECT_EQ(back.Design->RankBy, "margin");
  EXPECT_EQ(back.Design->Top, "0");
  EXPECT_TRUE(back.Design->ParetoOnly);
  EXPECT_EQ(back.Design->Space.Fluid, "water,r1234ze");
  EXPECT_EQ(back.Design->Space.Distance, "20,30");
  EXPECT_EQ(back.FluidFiles, study.FluidFiles);
  // Written again, byte for byte the same text.
  EXPECT_EQ(StudyJson(back), StudyJson(study));
}

TEST(Study, RefusesWhatTheFormatDoesNotHoldWithItsPlace) {
  const struct {
    const char* What;
    const char* Json;
    const char* Where;
  } cases[] = {
      {"an array", "[]", "/"},
      {"no format", R"({"version":1,"inputs":{}})", "/format"},
      {"a version in words", R"({"format":"spraycool-study","version":"1","inputs":{}})", "/version"},
      {"a fractional version", R"({"format":"spraycool-study","version":1.5,"inputs":{}})", "/version"},
      {"inputs as a list", R"({"format":"spraycool-study","version":1,"inputs":[]})", "/inputs"},
      {"an unknown input", R"({"format":"spraycool-study","version":1,"inputs":{"colour":"red"}})", "/inputs/colour"},
      {"pareto_only in words",
       R"({"format":"spraycool-study","version":1,"inputs":{},"design":{"heat_flux_W_per_cm2":"1","pareto_only":"yes"}})",
       "/design/pareto_only"},
      {"a fluid file without text",
       R"({"format":"spraycool-study","version":1,"inputs":{},"fluid_files":[{"name":"a.csv"}]})",
       "/fluid_files/0/text"},
      {"fluid files as an object", R"({"format":"spraycool-study","version":1,"inputs":{},"fluid_files":{}})",
       "/fluid_files"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    try {
      ParseStudy(c.Json);
      ADD_FAILURE() << "read";
    } catch (const StudyError& error) {
      EXPECT_EQ(error.Where(), c.Where) << error.what();
    }
  }
}

// The note of what a window or page Design tab cannot hold of a study's
// field: the diameters, pressure drops and distances it names, in that order.
TEST(Study, DesignFieldNotKeptNamesTheNarrowedInputs) {
  const std::string tail = " is not kept: the Design tab here searches every diameter, pressure drop and distance.";
  const struct {
    const char* json;
    std::string note;
  } cases[] = {
      {R"({"format":"spraycool-study","version":1,"inputs":{"diameter_um":"500"}})", ""},
      {R"({"format":"spraycool-study","version":1,"inputs":{},
          "design":{"heat_flux_W_per_cm2":"150","field":{"fluid":"water","temperature_C":"20:40:10"}}})", ""},
      {R"({"format":"spraycool-study","version":1,"inputs":{},
          "design":{"heat_flux_W_per_cm2":"150","field":{"diameter_um":"300:900:100"}}})",
       "The study's design field for diameter_um (300:900:100)" + tail},
      {R"({"format":"spraycool-study","version":1,"inputs":{},
          "design":{"heat_flux_W_per_cm2":"150","field":{"distance_mm":"20,30","pressure_drop_bar":"2"}}})",
       "The study's design field for pressure_drop_bar (2), distance_mm (20,30)" + tail},
      // A ranking the tab does not offer is said too; the tab's own is not.
      {R"({"format":"spraycool-study","version":1,"inputs":{},
          "design":{"heat_flux_W_per_cm2":"150","rank_by":"margin","top":"50","pareto_only":true}})",
       "The study's ranking (rank_by margin, top 50, pareto_only) is not kept: the Design tab here shows the best "
       "200 by pump power."},
      {R"({"format":"spraycool-study","version":1,"inputs":{},
          "design":{"heat_flux_W_per_cm2":"150","rank_by":"power","top":"200"}})", ""},
      {R"({"format":"spraycool-study","version":1,"inputs":{},
          "design":{"heat_flux_W_per_cm2":"150","field":{"temperature_C":"20,30,50"}}})",
       "The study's temperatures (20,30,50) are not kept: the Design tab here searches a span of temperatures by a "
       "step."},
      // The whole field by other steps is what the tabs' step fields search.
      {R"({"format":"spraycool-study","version":1,"inputs":{},
          "design":{"heat_flux_W_per_cm2":"150","field":{"diameter_um":"200:2000:7","temperature_C":"-40:130:1"}}})",
       ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DesignFieldNotKeptText(ParseStudy(c.json)), c.note) << c.json;
}

// The steps a study's field asks of the tabs: each list the whole field by
// a step, the temperatures a span by a step; none for any other list.
TEST(Study, DesignTabStepsOfAField) {
  const auto stepsOf = [](const char* field) {
    return DesignTabStepsOf(ParseStudy(std::string(R"({"format":"spraycool-study","version":1,"inputs":{},)") +
                                       R"("design":{"heat_flux_W_per_cm2":"150","field":)" + field + "}}")
                                .Design.value());
  };
  const std::optional<DesignTabSteps> fine =
      stepsOf(R"({"diameter_um":"200:2000:1","pressure_drop_bar":"1:15:1","distance_mm":"20:50:1","temperature_C":"20:60:1"})");
  ASSERT_TRUE(fine);
  EXPECT_EQ(fine->Diameter, 1);
  EXPECT_EQ(fine->Distance, 1);
  EXPECT_EQ(fine->Temperature, 1);
  const std::optional<DesignTabSteps> start = stepsOf(R"({"fluid":"water"})");
  ASSERT_TRUE(start);
  EXPECT_EQ(start->Diameter, 50);
  EXPECT_EQ(start->Temperature, 10);
  EXPECT_FALSE(stepsOf(R"({"diameter_um":"300:900:100"})"));  // not the whole field
  EXPECT_FALSE(stepsOf(R"({"distance_mm":"20,30"})"));
  EXPECT_FALSE(stepsOf(R"({"temperature_C":"25:45:10"})"));  // off the tab's -40 + k step
}

}  // namespace
