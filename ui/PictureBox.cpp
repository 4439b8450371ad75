#include "ui/PictureBox.h"

#include <QImageReader>
#include <QPainter>

#include "ui/ShownPicture.h"

PictureBox::PictureBox(const QString& resource, Placement placement, QWidget* parent, const QString& prepared)
    : QWidget(parent), resource_(resource), prepared_(prepared), placement_(placement) {}

QSize PictureBox::StoredSize() const {
  if (!storedSize_.isValid()) storedSize_ = QImageReader(resource_).size();
  return storedSize_;
}

QRect PictureBox::PictureRect() const {
  const QSize stored = StoredSize();
  if (stored.isEmpty()) return {};
  QRect placed(QPoint(0, 0), ShownPictureSize(stored, size()));
  if (placement_ == Placement::Centre) placed.moveCenter(rect().center());
  return placed;
}

// The prepared copy where it has the size needed, read as the raw pixels
// it holds (without asking every image format plugin first); otherwise none.
QImage PictureBox::PreparedPicture(QSize pixels) const {
  if (prepared_.isEmpty()) return {};
  QImageReader reader(prepared_, "ppm");
  reader.setAutoDetectImageFormat(false);
  return reader.size() == pixels ? reader.read() : QImage();
}

void PictureBox::paintEvent(QPaintEvent*) {
  const QRect target = PictureRect();
  if (target.isEmpty()) return;
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(target.size()) * ratio).toSize();
  if (shown_.size() != pixels) {
    QImage picture = PreparedPicture(pixels);
    if (picture.isNull()) picture = DecodePicture(resource_, StoredSize(), pixels);
    shown_ = QPixmap::fromImage(picture);
    shown_.setDevicePixelRatio(ratio);
  }
  QPainter(this).drawPixmap(target.topLeft(), shown_);
}
