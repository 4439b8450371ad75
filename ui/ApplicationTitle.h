// The application's title, the caption of its message boxes. The program sets
// no title of its own: the title is the program file's name without its
// folder, cut at its first full stop, with the first character as it is and
// every further character in lower case ("spraycool" for spraycool).
#pragma once

#include <QString>

QString ApplicationTitleOf(const QString& programFile);
// The title of the running program, from its executable file.
QString ApplicationTitle();
