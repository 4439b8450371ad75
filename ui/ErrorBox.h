// The error box of a handler or a chart action that failed: an error icon,
// an OK button, the fault's text followed by a full stop (unless it already
// ends in one), and the application's title as its caption. Modal; the caller shows it with
// exec().
#pragma once

#include <QMessageBox>

class ErrorBox : public QMessageBox {
 public:
  ErrorBox(const QString& faultText, QWidget* parent);

  // The text the box shows for a fault's text.
  static QString MessageOf(const QString& faultText);
};
