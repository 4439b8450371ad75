// The design search's settings as text: numbers take one sign at most, as
// whole numbers do; top runs up to the largest count of combinations.
#include <gtest/gtest.h>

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
