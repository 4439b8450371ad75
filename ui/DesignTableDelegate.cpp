#include "ui/DesignTableDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

int DesignTableDelegate::WidthBound(const QString& text, const QFontMetrics& metrics, const QFont& font) const {
  if (font != advancesFont_) {
    advancesFont_ = font;
    advances_.fill(0);
  }
  int width = 0;
  for (const QChar c : text) {
    const char16_t code = c.unicode();
    if (code >= advances_.size()) return -1;
    int& advance = advances_[code];
    if (advance == 0) advance = metrics.horizontalAdvance(c) + 1;  // + 1: never 0, and rounding to spare
    width += advance;
  }
  return width;
}

void DesignTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& given, const QModelIndex& index) const {
  // The cell's own font, text colour and background, where the model gives
  // them, taken as the styled cell takes them.
  QStyleOptionViewItem option(given);
  if (const QVariant font = index.data(Qt::FontRole); font.isValid()) {
    option.font = qvariant_cast<QFont>(font).resolve(option.font);
    option.fontMetrics = QFontMetrics(option.font);
  }
  if (const QVariant foreground = index.data(Qt::ForegroundRole); foreground.canConvert<QBrush>())
    option.palette.setBrush(QPalette::Text, qvariant_cast<QBrush>(foreground));
  if (const QVariant background = index.data(Qt::BackgroundRole); background.canConvert<QBrush>())
    option.backgroundBrush = qvariant_cast<QBrush>(background);
  const QWidget* widget = option.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  // The cell's and the selection's background, as the style draws them for a
  // styled cell.
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);

  const QString text = index.data(Qt::DisplayRole).toString();
  if (!text.isEmpty()) {
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    const Qt::Alignment align =
        alignment.isValid() ? Qt::Alignment(alignment.toInt()) : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The styled cell's text margins.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = option.rect.adjusted(margin, 0, -margin, 0);
    const int bound = WidthBound(text, option.fontMetrics, option.font);
    const QString shown = bound >= 0 && bound <= area.width()
                              ? text
                              : option.fontMetrics.elidedText(text, option.textElideMode, area.width());
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : !(option.state & QStyle::State_Active)  ? QPalette::Inactive
                                                                                 : QPalette::Normal;
    painter->setPen(option.palette.color(
        group, option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(area, static_cast<int>(QStyle::visualAlignment(option.direction, align)) | Qt::TextSingleLine,
                      shown);
  }

  // The current cell's focus frame, as the styled cell draws it.
  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.rect = option.rect;
    focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
    const QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    focus.backgroundColor =
        option.palette.color(group, option.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
  }
}
