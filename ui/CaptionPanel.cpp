#include "ui/CaptionPanel.h"

#include <QAccessible>
#include <QPainter>
#include <qdrawutil.h>

#include "ui/Contrast.h"

namespace {

constexpr int CaptionFlags = Qt::AlignCenter | Qt::TextWordWrap;

}  // namespace

CaptionPanel::CaptionPanel(QWidget* parent) : QWidget(parent) {}

QRect CaptionPanel::CaptionRect() const { return fontMetrics().boundingRect(rect(), CaptionFlags, caption_); }

// Setting a value that the panel already has changes nothing on screen.
void CaptionPanel::SetColour(const QColor& colour) {
  if (colour == colour_) return;
  colour_ = colour;
  // The caption and the labels on the panel take their colour from the
  // panel's, not from the desktop's palette, which may be a dark one.
  QPalette p = palette();
  p.setColor(QPalette::WindowText, TextColourOn(colour));
  setPalette(p);
  update();
}

void CaptionPanel::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  update();
  // The caption is part of the panel's accessible name.
  QAccessibleEvent renamed(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
}

int CaptionPanel::FontPoints() const { return font().pointSize(); }

void CaptionPanel::SetFontPoints(int points) {
  if (points == FontPoints()) return;
  QFont f = font();
  f.setPointSize(points);
  setFont(f);  // repaints, and reaches the child controls
}

void CaptionPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), colour_);
  qDrawShadePanel(&painter, rect(), palette(), false, 1);
  if (!caption_.isEmpty()) {
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), CaptionFlags, caption_);
  }
}
