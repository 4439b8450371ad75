// The file dialog of "Save Table As…" and "Save Chart As…": the chosen file
// type supplies a missing suffix before the dialog checks whether the file
// exists, so its question before replacing a file is about the name that
// will be written.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Asks for a file to save. `filters` are name filters such as "CSV file
// (*.csv)", the first chosen at the start; `startName` is the name offered.
// Returns the chosen path with its suffix, or an empty string when cancelled.
QString AskSaveFileName(QWidget* parent, const QString& title, const QString& startName, const QStringList& filters);
