#include <gtest/gtest.h>

#include <ctime>

#include "model/ReportTime.h"

namespace {

TEST(ReportTime, CountsDaysFrom30December1899) {
  EXPECT_EQ(ReportTimeOf({1899, 12, 30, 0, 0, 0}), 0.0);
  EXPECT_EQ(ReportTimeOf({1900, 1, 1, 0, 0, 0}), 2.0);
  EXPECT_EQ(ReportTimeOf({2005, 4, 18, 12, 0, 0}), 38460.5);
  EXPECT_EQ(ReportTimeOf({2026, 12, 15, 18, 0, 0}), 46371.75);
}

TEST(ReportTime, CalendarFieldsRoundTrip) {
  const CalendarTime cases[] = {
      {1899, 12, 30, 0, 0, 0}, {2000, 2, 29, 23, 59, 59}, {2026, 12, 15, 14, 7, 19},
      {2100, 3, 1, 12, 0, 1},  {1999, 12, 31, 0, 0, 1},
  };
  for (const auto& t : cases) {
    const CalendarTime back = CalendarTimeOf(ReportTimeOf(t, 999));
    EXPECT_EQ(back.Year, t.Year);
    EXPECT_EQ(back.Month, t.Month);
    EXPECT_EQ(back.Day, t.Day);
    EXPECT_EQ(back.Hour, t.Hour);
    EXPECT_EQ(back.Minute, t.Minute);
    EXPECT_EQ(back.Second, t.Second) << t.Year;
  }
}

TEST(ReportTime, AHairBeforeMidnightRoundsToTheNextDay) {
  const CalendarTime t = CalendarTimeOf(38460.9999999999);
  EXPECT_EQ(t.Day, 19);
  EXPECT_EQ(t.Hour, 0);
  EXPECT_EQ(t.Second, 0);
}

// The system clock read here, counted independently: seconds since 1970 in
// local time, over the 25569 days from 30 December 1899 to 1 January 1970.
TEST(ReportTime, CurrentTimeIsTheSystemClock) {
  const double now = CurrentReportTime();
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  ASSERT_NE(localtime_r(&seconds, &local), nullptr);
  const double expected = 25569 + static_cast<double>(seconds + local.tm_gmtoff) / 86400;
  EXPECT_NEAR(now, expected, 2.0 / 86400) << "days; a difference of " << (now - expected) * 86400 << " s";
}

}  // namespace
