// The system's regional settings as far as the report uses them: the decimal
// separator, the short date pattern and the parts of the long time format.
// The program fills this once from the system locale; the core never reads
// the environment itself. The defaults are those of the C locale.
#pragma once

#include <array>
#include <string>

struct RegionalSettings {
  std::string DecimalSeparator = ".";
  // Date pattern: d dd ddd dddd, M MM MMM MMMM, yy yyyy; text in single quotes
  // is literal, '' is a quote; other characters stand as they are.
  std::string ShortDatePattern = "d MMM yyyy";
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames{"January", "February", "March",     "April",
                                             "May",     "June",     "July",      "August",
                                             "September", "October", "November", "December"};
  // Sunday first.
  std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
  bool TwelveHourClock = false;
  bool HourLeadingZero = true;
  std::string TimeSeparator = ":";
  std::string MorningText = "AM";
  std::string AfternoonText = "PM";
  bool DayPeriodBeforeTime = false;  // "AM 9:05:00" rather than "9:05:00 AM"
};
