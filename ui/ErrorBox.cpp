#include "ui/ErrorBox.h"

#include "ui/ApplicationTitle.h"

ErrorBox::ErrorBox(const QString& faultText, QWidget* parent)
    : QMessageBox(QMessageBox::Critical, ApplicationTitle(), faultText + u'.', QMessageBox::Ok, parent) {
  setTextFormat(Qt::PlainText);
}
