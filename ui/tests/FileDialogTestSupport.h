// Answering Qt's own file dialog from a test, as a user typing a name would.
#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>

// Puts `path` in the open dialog's name box and presses Save. The name is
// typed into the box itself: QFileDialog::selectFile leaves the box alone
// while it has the keyboard focus, which it gets as soon as the dialog's
// window is active, so selectFile alone saves under the old name whenever
// the window happens to be activated first. Returns false when the dialog
// has no name box (a platform's native dialog).
inline bool ChooseFile(QFileDialog* dialog, const QString& path) {
  auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (nameBox == nullptr) return false;
  dialog->selectFile(path);  // moves to the folder, where it exists
  nameBox->setText(path);
  static_cast<QDialog*>(dialog)->accept();  // as the Save button does; public in QDialog
  return true;
}
