// The design search's settings as text: numbers take one sign at most, as
// whole numbers do; top runs up to the largest count of combinations.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "model/Sweep.h"
#include "report/DesignSettings.h"

TEST(DesignSettings, NumbersTakeOneSignAtMost) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"5", 5},        {"+5", 5},        {"-5", -5},      {"+.5", 0.5},     {"-1e+3", -1000},
      {"+-5", {}},     {"-+5", {}},      {"++5", {}},     {"--5", {}},      {"+", {}},
      {"-", {}},       {"+ 5", {}},      {"5-", {}},      {"+-inf", {}},    {"+-0", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDecimalNumber(c.text), c.value) << c.text;
}

TEST(DesignSettings, TopRunsToTheLargestCountOfCombinations) {
  EXPECT_EQ(ParseTopSetting("0"), 0u);
  EXPECT_EQ(ParseTopSetting("+20"), 20u);
  EXPECT_EQ(ParseTopSetting("-0"), 0u);
  EXPECT_EQ(ParseTopSetting("2147483648"), 2147483648u);  // past 32 bits
  EXPECT_EQ(ParseTopSetting("18446744073709551615"), 18446744073709551615u);
  struct Case {
    const char* text;
    const char* message;
  };
  const Case refused[] = {
      {"18446744073709551616",
       "'18446744073709551616' is too large: at most 18446744073709551615, the largest count of combinations"},
      {"-1", "'-1' is not a whole number of 0 or more"},
      {"-18446744073709551616", "'-18446744073709551616' is not a whole number of 0 or more"},
      {"+-1", "'+-1' is not a whole number of 0 or more"},
      {"2.5", "'2.5' is not a whole number of 0 or more"},
      {"", "'' is not a whole number of 0 or more"},
  };
  for (const Case& c : refused) {
    try {
      ParseTopSetting(c.text);
      ADD_FAILURE() << c.text << " was taken";
    } catch (const SweepValueError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

// The requirement's numbers lie within the Design tab's ranges, both ends
// included: each end is taken; a number just past it, as a user would type it
// and as the next double beyond, is refused with the range in the message.
TEST(DesignSettings, RequirementNumbersWithinTheirRanges) {
  struct Setting {
    const char* name;
    double (*parse)(std::string_view);
    double lowest, highest;
    const char* typedBelow;
    const char* typedAbove;
    const char* message;  // after the quoted text
  };
  const Setting settings[] = {
      {"heat flux", ParseHeatFluxSetting, 0.01, 100000, "0.0099", "100000.01",
       "is not a number in 0.01..100000 (W/cm^2)"},
      {"maximum superheat", ParseMaxSuperheatSetting, 0.1, 1000, "0.09", "1000.1", "is not a number in 0.1..1000 (C)"},
      {"maximum wall temperature", ParseMaxWallTemperatureSetting, -100, 1000, "-100.1", "1000.1",
       "is not a number in -100..1000 (C)"},
      {"safety factor", ParseSafetyFactorSetting, 1, 100, "0.999", "100.001", "is not a number in 1..100"},
  };
  const auto text = [](double value) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
  };
  for (const Setting& s : settings) {
    EXPECT_EQ(s.parse(text(s.lowest)), s.lowest) << s.name;
    EXPECT_EQ(s.parse(text(s.highest)), s.highest) << s.name;
    for (const std::string& refused :
         {std::string(s.typedBelow), std::string(s.typedAbove), text(std::nextafter(s.lowest, -INFINITY)),
          text(std::nextafter(s.highest, INFINITY)), std::string("nan"), std::string("-inf")}) {
      try {
        s.parse(refused);
        ADD_FAILURE() << s.name << " took " << refused;
      } catch (const SweepValueError& error) {
        EXPECT_EQ(std::string(error.what()), "'" + refused + "' " + s.message);
      }
    }
  }
}
