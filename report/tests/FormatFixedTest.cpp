#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <limits>
#include <string>

#include "report/FormatFixed.h"

namespace {

TEST(FormatFixed, Cases) {
  const struct {
    long double value;
    int decimals;
    const char* expected;
  } cases[] = {
      // zero of either sign
      {0.0L, 2, "0.00"}, {0.0L, 0, "0"}, {0.0L, 4, "0.0000"}, {-0.0L, 2, "0.00"},
      // plain fixed form
      {0.4L, 2, "0.40"}, {0.6L, 2, "0.60"}, {30, 2, "30.00"}, {-4, 2, "-4.00"}, {-40, 2, "-40.00"},
      {2430.24L, 1, "2430.2"}, {1.8691L, 4, "1.8691"},
      // rounding half up on the first dropped digit
      {2.5L, 0, "3"}, {3.5L, 0, "4"}, {1.25L, 1, "1.3"}, {0.125L, 2, "0.13"},
      // at most 8 significant digits; further decimals are zeros
      {123456.789L, 4, "123456.7900"}, {12345.67891L, 4, "12345.6790"}, {1234567.5L, 0, "1234568"},
      // small values: rounding up into the first decimal place, or to zero
      {0.00005L, 4, "0.0001"}, {0.00004L, 4, "0.0000"}, {0.000049L, 4, "0.0000"}, {0.5L, 0, "1"},
      {0.4L, 0, "0"}, {1e-30L, 2, "0.00"}, {0.0123L, 4, "0.0123"},
      // negative values that round to zero lose their sign; those that round up keep it
      {-0.001L, 2, "0.00"}, {-0.004L, 2, "0.00"}, {-0.005L, 2, "-0.01"}, {-0.4L, 0, "0"},
      // carries through every kept digit
      {9.995L, 2, "10.00"}, {99.996L, 2, "100.00"}, {0.0995L, 2, "0.10"}, {999999.995L, 2, "1000000.00"},
      // scientific form beyond 8 digits before the point, exponent padded to the decimals
      {2.5e8L, 0, "2.5E8"}, {2e8L, 2, "2E08"}, {2e8L, 4, "2E0008"}, {-2.5e8L, 0, "-2.5E8"},
      {99999999.5L, 0, "1E8"}, {123456789, 0, "1.2345679E8"}, {1e20L, 2, "1E20"}, {99999999, 0, "99999999"},
      {12345678.9L, 2, "12345679.00"},
      // not numbers to round
      {std::numeric_limits<long double>::infinity(), 2, "INF"},
      {-std::numeric_limits<long double>::infinity(), 0, "-INF"},
      {std::numeric_limits<long double>::quiet_NaN(), 4, "NAN"},
      {-std::numeric_limits<long double>::quiet_NaN(), 2, "NAN"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected)
        << static_cast<double>(c.value) << " with " << c.decimals << " decimals";
}

TEST(FormatFixed, UsesTheGivenSeparatorAndNoThousandsSeparator) {
  EXPECT_EQ(FormatFixed(0.4L, 2, ","), "0,40");
  EXPECT_EQ(FormatFixed(1234567.25L, 1, ","), "1234567,3");
  EXPECT_EQ(FormatFixed(2.5e8L, 0, ","), "2,5E8");
  EXPECT_EQ(FormatFixed(0, 3, ","), "0,000");
}

// A Qt program sets the C library's locale from the environment; the number
// text must not follow it. The test set-up (tools/install-packages.sh test)
// generates the German locale.
TEST(FormatFixed, IgnoresTheCLibraryLocale) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  struct Restore {
    std::string locale;
    ~Restore() { std::setlocale(LC_ALL, locale.c_str()); }
  } restore{before};
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the de_DE.UTF-8 locale is missing; tools/install-packages.sh test generates it";
  char probe[32];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  EXPECT_STREQ(probe, "0,5");  // the locale is really in effect
  EXPECT_EQ(FormatFixed(0.4L, 2), "0.40");
  EXPECT_EQ(FormatFixed(123456.789L, 4), "123456.7900");
}

}  // namespace
