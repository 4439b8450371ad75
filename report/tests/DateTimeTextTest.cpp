#include <gtest/gtest.h>

#include "model/ReportTime.h"
#include "report/DateTimeText.h"

namespace {

RegionalSettings EnglishUs() {
  RegionalSettings s;
  s.ShortDatePattern = "M/d/yy";
  s.TwelveHourClock = true;
  s.HourLeadingZero = false;
  return s;
}

RegionalSettings German() {
  RegionalSettings s;
  s.DecimalSeparator = ",";
  s.ShortDatePattern = "dd.MM.yy";
  return s;
}

double At(int hour, int minute, int second, int milliseconds = 0) {
  return ReportTimeOf({2005, 4, 18, hour, minute, second}, milliseconds);
}

TEST(DateTimeText, TwelveHourClockAfterTheTime) {
  const RegionalSettings us = EnglishUs();
  EXPECT_EQ(DateTimeText(At(13, 5, 9), us), "4/18/05 1:05:09 PM");
  EXPECT_EQ(DateTimeText(At(0, 30, 0), us), "4/18/05 12:30:00 AM");
  EXPECT_EQ(DateTimeText(At(12, 0, 1), us), "4/18/05 12:00:01 PM");
  EXPECT_EQ(DateTimeText(At(11, 59, 59, 999), us), "4/18/05 11:59:59 AM");
}

TEST(DateTimeText, DayPeriodBeforeTheTimeAndOwnTexts) {
  RegionalSettings s = EnglishUs();
  s.ShortDatePattern = "yyyy/M/d";
  s.DayPeriodBeforeTime = true;
  s.HourLeadingZero = true;
  s.MorningText = "vorm.";
  s.AfternoonText = "nachm.";
  EXPECT_EQ(DateTimeText(At(9, 5, 0), s), "2005/4/18 vorm. 09:05:00");
  EXPECT_EQ(DateTimeText(At(21, 5, 0), s), "2005/4/18 nachm. 09:05:00");
}

TEST(DateTimeText, TwentyFourHourClock) {
  const RegionalSettings de = German();
  EXPECT_EQ(DateTimeText(At(13, 5, 9), de), "18.04.05 13:05:09");
  EXPECT_EQ(DateTimeText(At(9, 5, 9), de), "18.04.05 09:05:09");
  RegionalSettings dotted = de;
  dotted.TimeSeparator = ".";
  dotted.HourLeadingZero = false;
  EXPECT_EQ(DateTimeText(At(9, 5, 9), dotted), "18.04.05 9.05.09");
}

TEST(DateTimeText, MidnightToTheSecondShowsTheDateAlone) {
  EXPECT_EQ(DateTimeText(At(0, 0, 0), German()), "18.04.05");
  EXPECT_EQ(DateTimeText(At(0, 0, 0, 400), German()), "18.04.05");  // milliseconds disregarded
  EXPECT_EQ(DateTimeText(At(0, 0, 1), German()), "18.04.05 00:00:01");
}

TEST(DateTimeText, DayZeroIs30December1899WithoutTime) {
  EXPECT_EQ(DateTimeText(0, RegionalSettings{}), "30 Dec 1899");
  EXPECT_EQ(DateTimeText(0, EnglishUs()), "12/30/99");
  EXPECT_EQ(DateTimeText(0, German()), "30.12.99");
}

TEST(DateTimeText, PatternNamesAndQuotedText) {
  RegionalSettings s;
  s.ShortDatePattern = "dddd, d 'de' MMMM 'de' yyyy (ddd MMM, ''yy)";
  EXPECT_EQ(DateText(CalendarTimeOf(At(0, 0, 0)), s), "Monday, 18 de April de 2005 (Mon Apr, '05)");
  EXPECT_EQ(DateText(CalendarTimeOf(0), s), "Saturday, 30 de December de 1899 (Sat Dec, '99)");
}

}  // namespace
