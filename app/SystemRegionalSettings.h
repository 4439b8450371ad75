// Fills the report's regional settings from a Qt locale: the system's locale
// in the programs, any named locale in tests.
#pragma once

#include <QLocale>

#include "report/RegionalSettings.h"

RegionalSettings RegionalSettingsFromLocale(const QLocale& locale);
// From QLocale::system(), which follows LC_ALL, LC_* and LANG.
RegionalSettings SystemRegionalSettings();
