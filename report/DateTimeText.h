// The report's time stamp: the date in the short date pattern and, unless the
// time is exactly midnight to the second, one blank and the long time.
#pragma once

#include <string>

#include "model/ReportTime.h"
#include "report/RegionalSettings.h"

std::string DateText(const CalendarTime& time, const RegionalSettings& settings);
std::string TimeText(const CalendarTime& time, const RegionalSettings& settings);
std::string DateTimeText(double reportTime, const RegionalSettings& settings);
