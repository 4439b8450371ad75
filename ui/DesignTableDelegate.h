// Paints the design table's cells: one line of text each, in the cell's font
// and colour on the view's row, cell and selection backgrounds, elided when
// the column is too narrow.
// The table is repainted after every keystroke of a requirement; Qt's styled
// delegate lays each cell's text out three times (size, elision, drawing),
// this one once. Sizes, and so the fitted column widths, are the styled
// delegate's.
#pragma once

#include <QStyledItemDelegate>
#include <array>

class DesignTableDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& given, const QModelIndex& index) const override;

 private:
  // An upper bound of the text's width from the advances of its characters
  // (kept for Latin-1 in the last font seen); -1 when a character has none kept.
  int WidthBound(const QString& text, const QFontMetrics& metrics, const QFont& font) const;

  mutable QFont advancesFont_;
  mutable std::array<int, 256> advances_{};  // 0: not measured yet
};
