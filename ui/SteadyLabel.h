// A word-wrapped line of text, such as a summary that changes often, whose
// new texts re-lay out its page only when they need more or fewer lines.
// A QLabel in a layout asks its page for a new layout at every text; in a tab
// widget that repaints the whole window. Here the label sits in a holder
// without a layout, which fills it and passes its height on.
#pragma once

#include <QLabel>
#include <QWidget>

class SteadyLabel : public QWidget {
 public:
  explicit SteadyLabel(QWidget* parent = nullptr);

  // The label shown, for its name, text and look.
  QLabel* Label() const { return label_; }
  void SetText(const QString& text);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return label_->heightForWidth(width); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* label_;
};
