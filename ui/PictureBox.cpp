#include "ui/PictureBox.h"

#include <QPainter>

PictureBox::PictureBox(const QString& resource, Placement placement, QWidget* parent)
    : QWidget(parent), resource_(resource), placement_(placement) {}

const QImage& PictureBox::Picture() const {
  if (!read_) {
    picture_.load(resource_);
    read_ = true;
  }
  return picture_;
}

QRect PictureBox::PictureRect() const {
  const QSize stored = Picture().size();
  if (stored.isEmpty()) return {};
  QSize shown = stored;
  if (stored.width() > width() || stored.height() > height()) shown = stored.scaled(size(), Qt::KeepAspectRatio);
  QRect placed(QPoint(0, 0), shown);
  if (placement_ == Placement::Centre) placed.moveCenter(rect().center());
  return placed;
}

void PictureBox::paintEvent(QPaintEvent*) {
  const QRect target = PictureRect();
  if (target.isEmpty()) return;
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(target.size()) * ratio).toSize();
  if (scaled_.size() != pixels) {
    const QImage& stored = Picture();
    scaled_ = QPixmap::fromImage(pixels == stored.size()
                                     ? stored
                                     : stored.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    scaled_.setDevicePixelRatio(ratio);
  }
  QPainter(this).drawPixmap(target.topLeft(), scaled_);
}
