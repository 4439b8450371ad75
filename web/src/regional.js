// The regional settings the report takes from the system on the desktop
// (short date form, long time form, decimal separator), read here from the
// browser's locale through Intl, in the form the core's report takes them.

const sample = new Date(2001, 1, 3, 1, 2, 3); // 3 February 2001, 01:02:03
const afternoon = new Date(2001, 1, 3, 13, 2, 3);

function quoted(text) {
  return text === '' ? '' : "'" + text.replace(/'/g, "''") + "'";
}

// The short date as a pattern of d, dd, M, MM, MMM, MMMM, yy, yyyy and quoted text.
function shortDatePattern(locale) {
  const parts = new Intl.DateTimeFormat(locale, { dateStyle: 'short' }).formatToParts(sample);
  let pattern = '';
  for (const part of parts) {
    if (part.type === 'day') pattern += part.value.length === 2 ? 'dd' : 'd';
    else if (part.type === 'month') {
      if (/^\d+$/.test(part.value)) pattern += part.value.length === 2 ? 'MM' : 'M';
      else pattern += part.value.length <= 4 ? 'MMM' : 'MMMM';
    } else if (part.type === 'year') pattern += part.value.length === 2 ? 'yy' : 'yyyy';
    else pattern += quoted(part.value);
  }
  return pattern;
}

function names(locale, option, values, make) {
  const format = new Intl.DateTimeFormat(locale, option);
  return values.map((v) => format.format(make(v)));
}

export function regionalSettings(locale) {
  const decimal = new Intl.NumberFormat(locale).formatToParts(1.5).find((p) => p.type === 'decimal');
  const months = [...Array(12).keys()];
  const days = [...Array(7).keys()]; // Sunday first: 4 February 2001 was a Sunday
  const time = new Intl.DateTimeFormat(locale, { timeStyle: 'medium' });
  const parts = time.formatToParts(sample);
  const hourAt = parts.findIndex((p) => p.type === 'hour');
  const minuteAt = parts.findIndex((p) => p.type === 'minute');
  const periodAt = parts.findIndex((p) => p.type === 'dayPeriod');
  const settings = {
    decimalSeparator: decimal ? decimal.value : '.',
    shortDatePattern: shortDatePattern(locale),
    shortMonthNames: names(locale, { month: 'short' }, months, (m) => new Date(2001, m, 15)),
    longMonthNames: names(locale, { month: 'long' }, months, (m) => new Date(2001, m, 15)),
    shortDayNames: names(locale, { weekday: 'short' }, days, (d) => new Date(2001, 1, 4 + d)),
    longDayNames: names(locale, { weekday: 'long' }, days, (d) => new Date(2001, 1, 4 + d)),
    twelveHourClock: periodAt >= 0,
    hourLeadingZero: hourAt >= 0 && parts[hourAt].value.length === 2,
    timeSeparator: ':',
    dayPeriodBeforeTime: periodAt >= 0 && periodAt < hourAt,
  };
  if (hourAt >= 0 && minuteAt === hourAt + 2) {
    const between = parts[hourAt + 1].value;
    // Punctuation only; words that belong to the hour alone would misread.
    if (/^[\p{P}]+$/u.test(between)) settings.timeSeparator = between;
  }
  if (periodAt >= 0) {
    settings.morningText = parts[periodAt].value;
    settings.afternoonText = time.formatToParts(afternoon).find((p) => p.type === 'dayPeriod').value;
  }
  return settings;
}
