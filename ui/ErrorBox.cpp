#include "ui/ErrorBox.h"

#include "ui/ApplicationTitle.h"

QString ErrorBox::MessageOf(const QString& faultText) {
  return faultText.endsWith(u'.') ? faultText : faultText + u'.';
}

ErrorBox::ErrorBox(const QString& faultText, QWidget* parent)
    : QMessageBox(QMessageBox::Critical, ApplicationTitle(), MessageOf(faultText), QMessageBox::Ok, parent) {
  setTextFormat(Qt::PlainText);
}
