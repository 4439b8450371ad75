#include "app/SystemRegionalSettings.h"

#include <QString>

#include <algorithm>

namespace {

// Position of the first pattern letter `c` outside quoted text, or -1.
qsizetype FindPatternLetter(const QString& pattern, const QString& letters, qsizetype from = 0) {
  bool quoted = false;
  for (qsizetype i = from; i < pattern.size(); ++i) {
    if (pattern[i] == u'\'') quoted = !quoted;
    else if (!quoted && letters.contains(pattern[i])) return i;
  }
  return -1;
}

// Reads the clock conventions out of a long time pattern such as
// "h:mm:ss AP t" or "HH:mm:ss t".
void ReadTimePattern(const QLocale& locale, RegionalSettings& s) {
  const QString pattern = locale.timeFormat(QLocale::LongFormat);
  const qsizetype hour = FindPatternLetter(pattern, QStringLiteral("hH"));
  const qsizetype period = FindPatternLetter(pattern, QStringLiteral("aA"));
  if (hour < 0) return;
  qsizetype hourEnd = hour;
  while (hourEnd < pattern.size() && pattern[hourEnd] == pattern[hour]) ++hourEnd;
  s.HourLeadingZero = hourEnd - hour >= 2;
  s.TwelveHourClock = period >= 0 && pattern[hour] == u'h';
  // The text between hour and minute is the separator when it is punctuation
  // ("13:05:09", "13.05.09"). Some locales put words there that belong to the
  // hour alone ("13 h 05 min 09 s", "13時05分09秒"); reused between minutes
  // and seconds they would misread, so those get ":".
  const qsizetype minute = FindPatternLetter(pattern, QStringLiteral("m"), hourEnd);
  if (minute > hourEnd) {
    QString separator = pattern.mid(hourEnd, minute - hourEnd);
    separator.remove(u'\'');
    const bool punctuation =
        !separator.isEmpty() && std::all_of(separator.cbegin(), separator.cend(), [](QChar c) { return c.isPunct(); });
    s.TimeSeparator = punctuation ? separator.toStdString() : ":";
  }
  if (s.TwelveHourClock) {
    s.DayPeriodBeforeTime = period < hour;
    // "A"/"AP" ask for capitals, "a"/"ap" for small letters, "Ap"/"aP" for the locale's own.
    QString am = locale.amText(), pm = locale.pmText();
    const QString token = pattern.mid(period, 2);
    if (token != QStringLiteral("Ap") && token != QStringLiteral("aP")) {
      const bool capitals = pattern[period] == u'A';
      am = capitals ? am.toUpper() : am.toLower();
      pm = capitals ? pm.toUpper() : pm.toLower();
    }
    s.MorningText = am.toStdString();
    s.AfternoonText = pm.toStdString();
  }
}

}  // namespace

RegionalSettings RegionalSettingsFromLocale(const QLocale& locale) {
  RegionalSettings s;
  const QString point = locale.decimalPoint();
  s.DecimalSeparator = point.isEmpty() ? "." : point.toStdString();
  s.ShortDatePattern = locale.dateFormat(QLocale::ShortFormat).toStdString();
  for (int m = 1; m <= 12; ++m) {
    s.ShortMonthNames[static_cast<size_t>(m - 1)] = locale.monthName(m, QLocale::ShortFormat).toStdString();
    s.LongMonthNames[static_cast<size_t>(m - 1)] = locale.monthName(m, QLocale::LongFormat).toStdString();
  }
  for (int d = 1; d <= 7; ++d) {  // Qt counts Monday 1 .. Sunday 7
    const size_t sundayFirst = static_cast<size_t>(d % 7);
    s.ShortDayNames[sundayFirst] = locale.dayName(d, QLocale::ShortFormat).toStdString();
    s.LongDayNames[sundayFirst] = locale.dayName(d, QLocale::LongFormat).toStdString();
  }
  ReadTimePattern(locale, s);
  return s;
}

RegionalSettings SystemRegionalSettings() { return RegionalSettingsFromLocale(QLocale::system()); }
