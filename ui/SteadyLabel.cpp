#include "ui/SteadyLabel.h"

#include <QResizeEvent>

SteadyLabel::SteadyLabel(QWidget* parent) : QWidget(parent), label_(new QLabel(this)) {
  label_->setWordWrap(true);
  setSizePolicy(label_->sizePolicy());
}

void SteadyLabel::SetText(const QString& text) {
  if (text == label_->text()) return;
  label_->setText(text);
  // The label's own request for a layout ends here, at a holder without one;
  // the page is laid out again only for a change of height.
  if (heightForWidth(width()) != height()) updateGeometry();
}

QSize SteadyLabel::sizeHint() const { return label_->sizeHint(); }

QSize SteadyLabel::minimumSizeHint() const { return label_->minimumSizeHint(); }

void SteadyLabel::resizeEvent(QResizeEvent* event) {
  label_->setGeometry(QRect(QPoint(0, 0), event->size()));
}
