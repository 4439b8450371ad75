#include "ui/ScrolledPage.h"

#include <QApplication>

ScrolledPage::ScrolledPage(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);  // the controls are the tab stops, not the page
  setWidgetResizable(true);     // the page fills the tab where the tab is large enough
  setWidget(new QWidget);
  // The tab's own background shows through, as on a page without scrolling.
  viewport()->setAutoFillBackground(false);
  Page()->setAutoFillBackground(false);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // The whole control, not only the text cursor that ensureWidgetVisible
    // shows for an edit box.
    if (now == nullptr || !Page()->isAncestorOf(now)) return;
    const QRect place(now->mapTo(Page(), QPoint(0, 0)), now->size());
    ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + 1, place.height() / 2 + 1);
  });
}

void ScrolledPage::FitToControls(int margin) {
  QRect extent;
  for (const QWidget* control : Page()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    extent |= control->geometry();
  Page()->setMinimumSize(extent.right() + 1 + margin, extent.bottom() + 1 + margin);
}
