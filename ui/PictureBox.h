// A picture control: a stored picture shown at its own size or, when it is
// larger than the box, scaled down to fit keeping its proportions; never
// enlarged. Drawn from the box's top-left corner or centred in it. The
// picture is decoded when it is first painted, directly at the size shown,
// so hidden tabs cost nothing at start-up and a large picture is never held
// at full size; a picture shown at start may come with a copy prepared at
// the size it is drawn (raw pixels, a PPM file made by the build), which is
// read instead where that is the size needed. Assistive tools read its name
// and description (set by its owner) as those of a picture.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

class PictureBox : public QWidget {
  Q_OBJECT

 public:
  enum class Placement { TopLeft, Centre };

  PictureBox(const QString& resource, Placement placement, QWidget* parent = nullptr,
             const QString& prepared = QString());

  // The stored picture's size (read from its header), and where it is drawn in the box.
  QSize StoredSize() const;
  QRect PictureRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage PreparedPicture(QSize pixels) const;

  QString resource_;
  QString prepared_;
  Placement placement_;
  mutable QSize storedSize_;
  QPixmap shown_;  // decoded at the size last drawn
};
