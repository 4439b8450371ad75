// The window's tab control: every tab has the same fixed size, whatever its
// text. Clicking a tab takes the focus, so a field being left is corrected
// (and the model run) before the tab changes.
#pragma once

#include <QSize>
#include <QTabWidget>

class PageControl : public QTabWidget {
 public:
  PageControl(QSize tabSize, QWidget* parent = nullptr);
};
