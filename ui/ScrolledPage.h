// A tab page whose controls sit at fixed places on an inner page. Where the
// tab is smaller than the controls' extent, the page scrolls instead of
// cutting them off; the controls keep their places and sizes on the inner
// page. A control that takes the focus is scrolled into view.
#pragma once

#include <QScrollArea>

class ScrolledPage : public QScrollArea {
 public:
  explicit ScrolledPage(QWidget* parent = nullptr);

  // The inner page, the parent of the controls.
  QWidget* Page() const { return widget(); }

  // The inner page's least size: its controls' extent, shown or hidden, and
  // `margin` to the right and below. Call once the controls are placed.
  void FitToControls(int margin);
};
