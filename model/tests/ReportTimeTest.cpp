#include <gtest/gtest.h>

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

TEST(ReportTime, CurrentTimeIsToday) {
  const double now = CurrentReportTime();
  EXPECT_GT(now, ReportTimeOf({2026, 1, 1, 0, 0, 0}));
  EXPECT_LT(now, ReportTimeOf({2200, 1, 1, 0, 0, 0}));
}

}  // namespace
