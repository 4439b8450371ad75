#include "ui/TextBox.h"

#include <QMimeData>

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {}

// Only data with formats reaches Qt's own insertion: hasText() asks for the
// text/plain format, so an empty format list never gets past this.
bool TextBox::HoldsText(const QMimeData* source) {
  return source != nullptr && !source->formats().isEmpty() && source->hasText();
}

bool TextBox::canInsertFromMimeData(const QMimeData* source) const {
  return HoldsText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void TextBox::insertFromMimeData(const QMimeData* source) {
  if (HoldsText(source)) QPlainTextEdit::insertFromMimeData(source);
}
