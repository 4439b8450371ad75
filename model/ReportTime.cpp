#include "model/ReportTime.h"

#include <cmath>
#include <ctime>

namespace {

constexpr int64_t MillisecondsPerDay = 86400000;

// Days from 1 January 1970 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, CalendarTime& out) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  out.Year = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
  out.Month = static_cast<int32_t>(m);
  out.Day = static_cast<int32_t>(d);
}

const int64_t Epoch1899 = DaysFromCivil(1899, 12, 30);

}  // namespace

double ReportTimeOf(const CalendarTime& t, int32_t milliseconds) {
  const int64_t days = DaysFromCivil(t.Year, t.Month, t.Day) - Epoch1899;
  const int64_t ms = ((int64_t{t.Hour} * 60 + t.Minute) * 60 + t.Second) * 1000 + milliseconds;
  return static_cast<double>(days) + static_cast<double>(ms) / MillisecondsPerDay;
}

CalendarTime CalendarTimeOf(double reportTime) {
  int64_t days = static_cast<int64_t>(std::floor(reportTime));
  int64_t ms = std::llround((reportTime - static_cast<double>(days)) * MillisecondsPerDay);
  if (ms >= MillisecondsPerDay) {
    ++days;
    ms -= MillisecondsPerDay;
  }
  CalendarTime out;
  CivilFromDays(days + Epoch1899, out);
  const int64_t seconds = ms / 1000;
  out.Hour = static_cast<int32_t>(seconds / 3600);
  out.Minute = static_cast<int32_t>(seconds / 60 % 60);
  out.Second = static_cast<int32_t>(seconds % 60);
  return out;
}

double CurrentReportTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  const CalendarTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
  return ReportTimeOf(t, static_cast<int32_t>(now.tv_nsec / 1000000));
}
