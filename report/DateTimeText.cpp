#include "report/DateTimeText.h"

#include <string_view>

namespace {

std::string TwoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) + static_cast<char>('0' + value % 10);
}

// 0 = Sunday (Zeller-style count from a known Sunday, 31 Dec 1899).
int DayOfWeek(const CalendarTime& t) {
  const double days = ReportTimeOf({t.Year, t.Month, t.Day, 0, 0, 0});
  const long long sinceSunday = static_cast<long long>(days) - 1;
  return static_cast<int>(((sinceSunday % 7) + 7) % 7);
}

}  // namespace

std::string DateText(const CalendarTime& t, const RegionalSettings& settings) {
  const std::string_view pattern = settings.ShortDatePattern;
  std::string text;
  size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '\'') {  // quoted literal; '' is one quote
      size_t j = i + 1;
      if (j < pattern.size() && pattern[j] == '\'') {
        text += '\'';
        i = j + 1;
        continue;
      }
      while (j < pattern.size()) {
        if (pattern[j] == '\'') {
          if (j + 1 < pattern.size() && pattern[j + 1] == '\'') {
            text += '\'';
            j += 2;
            continue;
          }
          break;
        }
        text += pattern[j++];
      }
      i = j + 1;
      continue;
    }
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    const size_t month = static_cast<size_t>(t.Month - 1);
    if (c == 'd') {
      run = std::min<size_t>(run, 4);
      if (run == 1) text += std::to_string(t.Day);
      else if (run == 2) text += TwoDigits(t.Day);
      else if (run == 3) text += settings.ShortDayNames[static_cast<size_t>(DayOfWeek(t))];
      else text += settings.LongDayNames[static_cast<size_t>(DayOfWeek(t))];
    } else if (c == 'M') {
      run = std::min<size_t>(run, 4);
      if (run == 1) text += std::to_string(t.Month);
      else if (run == 2) text += TwoDigits(t.Month);
      else if (run == 3) text += settings.ShortMonthNames[month];
      else text += settings.LongMonthNames[month];
    } else if (c == 'y' && (run == 2 || run >= 4)) {
      run = run == 2 ? 2 : 4;
      if (run == 2) {
        text += TwoDigits(t.Year % 100);
      } else {
        std::string year = std::to_string(t.Year);
        text += std::string(year.size() < 4 ? 4 - year.size() : 0, '0') + year;
      }
    } else {
      text.append(pattern.substr(i, run));
    }
    i += run;
  }
  return text;
}

std::string TimeText(const CalendarTime& t, const RegionalSettings& settings) {
  int hour = t.Hour;
  if (settings.TwelveHourClock) hour = hour % 12 == 0 ? 12 : hour % 12;
  std::string text = settings.HourLeadingZero ? TwoDigits(hour) : std::to_string(hour);
  text += settings.TimeSeparator + TwoDigits(t.Minute) + settings.TimeSeparator + TwoDigits(t.Second);
  if (settings.TwelveHourClock) {
    const std::string& period = t.Hour < 12 ? settings.MorningText : settings.AfternoonText;
    text = settings.DayPeriodBeforeTime ? period + " " + text : text + " " + period;
  }
  return text;
}

std::string DateTimeText(double reportTime, const RegionalSettings& settings) {
  const CalendarTime t = CalendarTimeOf(reportTime);
  std::string text = DateText(t, settings);
  if (t.Hour != 0 || t.Minute != 0 || t.Second != 0) text += " " + TimeText(t, settings);
  return text;
}
