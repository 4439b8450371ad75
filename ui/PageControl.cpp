#include "ui/PageControl.h"

#include <QTabBar>

namespace {

class FixedSizeTabBar : public QTabBar {
 public:
  FixedSizeTabBar(QSize tabSize, QWidget* parent) : QTabBar(parent), tabSize_(tabSize) {}

 protected:
  QSize tabSizeHint(int) const override { return tabSize_; }
  QSize minimumTabSizeHint(int) const override { return tabSize_; }

 private:
  QSize tabSize_;
};

}  // namespace

PageControl::PageControl(QSize tabSize, QWidget* parent) : QTabWidget(parent) {
  setTabBar(new FixedSizeTabBar(tabSize, this));
  tabBar()->setFocusPolicy(Qt::StrongFocus);
  tabBar()->setExpanding(false);
  tabBar()->setElideMode(Qt::ElideNone);
}
