#include "ui/CellGridLayout.h"

#include <algorithm>

CellGridLayout::CellGridLayout(int horizontalSpacing, int verticalSpacing)
    : horizontalSpacing_(horizontalSpacing), verticalSpacing_(verticalSpacing) {
  setContentsMargins(0, 0, 0, 0);
}

CellGridLayout::~CellGridLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void CellGridLayout::addItem(QLayoutItem* item) {
  items_.append(item);
  invalidate();
}

QLayoutItem* CellGridLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  QLayoutItem* item = items_.takeAt(index);
  invalidate();
  return item;
}

QSize CellGridLayout::CellSize() const {
  QSize cell(0, 0);
  for (const QLayoutItem* item : items_)
    if (!item->isEmpty()) cell = cell.expandedTo(item->sizeHint());
  return cell;
}

int CellGridLayout::ColumnsAt(int width) const {
  const int cellWidth = CellSize().width();
  if (cellWidth <= 0) return 1;
  return std::max(1, (width - contentsMargins().left() - contentsMargins().right() + horizontalSpacing_) /
                         (cellWidth + horizontalSpacing_));
}

int CellGridLayout::ShownCount() const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](QLayoutItem* i) { return !i->isEmpty(); }));
}

int CellGridLayout::HeightOfRows(int rows) const {
  if (rows <= 0) return 0;
  return rows * CellSize().height() + (rows - 1) * verticalSpacing_ + contentsMargins().top() +
         contentsMargins().bottom();
}

int CellGridLayout::heightForWidth(int width) const {
  const int shown = ShownCount();
  const int columns = ColumnsAt(width);
  return HeightOfRows((shown + columns - 1) / columns);
}

QSize CellGridLayout::minimumSize() const {
  const QMargins m = contentsMargins();
  return CellSize() + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize CellGridLayout::sizeHint() const {
  const int shown = ShownCount();
  const QMargins m = contentsMargins();
  const int width = shown * CellSize().width() + std::max(0, shown - 1) * horizontalSpacing_;
  return {width + m.left() + m.right(), HeightOfRows(shown > 0 ? 1 : 0)};
}

void CellGridLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const QRect inside = rect.marginsRemoved(contentsMargins());
  const QSize cell = CellSize();
  const int columns = ColumnsAt(rect.width());
  int place = 0;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const int column = place % columns, row = place / columns;
    const QPoint corner(inside.left() + column * (cell.width() + horizontalSpacing_),
                        inside.top() + row * (cell.height() + verticalSpacing_));
    item->setGeometry(QRect(corner, item->sizeHint()));
    ++place;
  }
}
