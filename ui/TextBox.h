// A multi-line plain-text box that refuses to paste clipboard contents that
// hold no text. Qt 6.4's QWidgetTextControl::insertFromMimeData compares the
// first of the data's formats with "text/markdown" without checking that
// there is one, so pasting an empty X11 clipboard or selection (as after a
// fresh log-in) reads through a null pointer and kills the program. Pasting
// by keys, context menu, middle button and drop all pass through
// insertFromMimeData, so refusing such data there, and reporting it as not
// insertable, covers every way in. Every multi-line text box of the window is
// one of these.
#pragma once

#include <QPlainTextEdit>

class TextBox : public QPlainTextEdit {
 public:
  explicit TextBox(QWidget* parent = nullptr);

  // True when the data holds text a plain-text box can take.
  static bool HoldsText(const QMimeData* source);

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};
