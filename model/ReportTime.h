// ReportTime counts days since 30 December 1899 in local time; its fraction is
// the time of day. These convert between it and calendar fields.
#pragma once

#include <cstdint>

struct CalendarTime {
  int32_t Year = 1899, Month = 12, Day = 30;  // Month 1..12
  int32_t Hour = 0, Minute = 0, Second = 0;   // whole seconds; milliseconds dropped
};

double ReportTimeOf(const CalendarTime& time, int32_t milliseconds = 0);
// Rounds to the millisecond first, so a time a hair below midnight is the next day.
CalendarTime CalendarTimeOf(double reportTime);
// The current local date and time.
double CurrentReportTime();
