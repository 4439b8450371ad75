// A raised panel in a colour of its own with a caption drawn centred in it,
// beneath the controls it holds. Its font is carried to those controls that
// have no font of their own; its text colour (caption and labels), black or
// white, is chosen to contrast with the panel's colour. Assistive tools read
// the caption with the panel's name, and hear of every new caption.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class CaptionPanel : public QWidget {
  Q_OBJECT

 public:
  explicit CaptionPanel(QWidget* parent = nullptr);

  QColor Colour() const { return colour_; }
  void SetColour(const QColor& colour);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  // Where the caption is drawn: centred, on one line where it fits, else
  // wrapped between words onto as few lines as the panel's width takes.
  QRect CaptionRect() const;
  int FontPoints() const;
  void SetFontPoints(int points);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor colour_;
  QString caption_;
};
