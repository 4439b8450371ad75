// A picture control: a stored picture shown at its own size or, when it is
// larger than the box, scaled down to fit keeping its proportions; never
// enlarged. Drawn from the box's top-left corner or centred in it. The
// picture is read when it is first painted, so hidden tabs cost nothing at
// start-up.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

class PictureBox : public QWidget {
 public:
  enum class Placement { TopLeft, Centre };

  PictureBox(const QString& resource, Placement placement, QWidget* parent = nullptr);

  // The stored picture (read on first use) and where it is drawn in the box.
  const QImage& Picture() const;
  QRect PictureRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString resource_;
  Placement placement_;
  mutable QImage picture_;
  mutable bool read_ = false;
  QPixmap scaled_;  // the picture at the size last drawn
};
