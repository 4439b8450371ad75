// A layout of equal cells, each as wide as the widest item and as high as
// the highest, filled left to right and wrapped onto as many rows as its
// width needs: a row of check boxes that grows by a row where it would pass
// the window's edge, with its columns lined up. Each item keeps its own
// size, at its cell's top-left corner.
#pragma once

#include <QLayout>
#include <QList>

class CellGridLayout : public QLayout {
 public:
  CellGridLayout(int horizontalSpacing, int verticalSpacing);
  ~CellGridLayout() override;

  // The number of columns at a width (at least one).
  int ColumnsAt(int width) const;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override { return items_.value(index); }
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  // One cell: the layout may be as narrow as that.
  QSize minimumSize() const override;
  // Every item in one row.
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  QSize CellSize() const;
  int ShownCount() const;  // items not hidden
  int HeightOfRows(int rows) const;

  QList<QLayoutItem*> items_;
  int horizontalSpacing_, verticalSpacing_;
};
