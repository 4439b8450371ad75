// Answering Qt's own file dialog from a test, as a user typing a name would.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <vector>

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

// As ChooseFile, answering "No" when the dialog asks before replacing a file,
// and closing the dialog if it is still open then. Returns the question's
// text, empty when none was asked.
inline QString ChooseFileRefusingReplace(QFileDialog* dialog, const QString& path) {
  QString question;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, dialog, [&question, dialog] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || box == static_cast<QWidget*>(dialog) || !box->isVisible()) return;
    question = box->text();
    if (QAbstractButton* no = box->button(QMessageBox::No)) no->click();
    else box->reject();
  });
  poll.start();
  ChooseFile(dialog, path);
  poll.stop();
  if (dialog->isVisible()) dialog->reject();
  return question;
}

// Answers every file dialog that opens while it lives, as a user would: with
// the next of the paths given to Answer (typed into the name box), or by
// cancelling when none is left. Keeps what each dialog showed.
class FileDialogAnswerer : public QObject {
 public:
  struct Asked {
    QString Title;
    QStringList NameFilters;
    QFileDialog::AcceptMode Mode;
  };

  FileDialogAnswerer() {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [this] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible() || dialog == answered_) return;
      answered_ = dialog;
      asked.push_back({dialog->windowTitle(), dialog->nameFilters(), dialog->acceptMode()});
      if (!answers_.isEmpty()) ChooseFile(dialog, answers_.takeFirst());
      if (dialog->isVisible()) dialog->reject();  // cancelled, or the name was not taken
    });
    timer_.start();
  }

  // The answer to the next dialog; with none, it is cancelled.
  void Answer(const QString& path) { answers_.append(path); }

  std::vector<Asked> asked;

 private:
  QTimer timer_;
  QStringList answers_;
  QPointer<QFileDialog> answered_;  // the dialog answered last, until it has closed
};
