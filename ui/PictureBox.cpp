#include "ui/PictureBox.h"

#include <QImageReader>
#include <QPainter>

PictureBox::PictureBox(const QString& resource, Placement placement, QWidget* parent)
    : QWidget(parent), resource_(resource), placement_(placement) {}

QSize PictureBox::StoredSize() const {
  if (!storedSize_.isValid()) storedSize_ = QImageReader(resource_).size();
  return storedSize_;
}

QRect PictureBox::PictureRect() const {
  const QSize stored = StoredSize();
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
  if (shown_.size() != pixels) {
    // The JPEG decoder scales while decoding, then smooths to the exact size.
    QImageReader reader(resource_);
    if (pixels != StoredSize()) reader.setScaledSize(pixels);
    shown_ = QPixmap::fromImage(reader.read());
    shown_.setDevicePixelRatio(ratio);
  }
  QPainter(this).drawPixmap(target.topLeft(), shown_);
}
