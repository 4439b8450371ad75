#include "ui/ShownPicture.h"

#include <QImageReader>

QSize ShownPictureSize(QSize stored, QSize box) {
  if (stored.width() > box.width() || stored.height() > box.height()) return stored.scaled(box, Qt::KeepAspectRatio);
  return stored;
}

QImage DecodePicture(const QString& file, QSize stored, QSize pixels) {
  // The JPEG decoder scales while decoding, then smooths to the exact size.
  QImageReader reader(file);
  if (pixels != stored) reader.setScaledSize(pixels);
  return reader.read();
}
