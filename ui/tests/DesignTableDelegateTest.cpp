// The design table's own cell painter against Qt's styled delegate, on a small
// table whose cells set what a styled cell honours: a font, a text colour, a
// background, an alignment. Both must paint the same pixels, selected and
// plain, with the current cell's focus frame, and with texts elided in a
// narrow column.
#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

#include "ui/DesignTableDelegate.h"
#include "ui/FontSetup.h"
#include "ui/MainWindowLayout.h"

class DesignTableDelegateTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { InstallFontSubstitutions(); }  // the program's fonts
  void cellsLookAsStyledCells();
};

void DesignTableDelegateTest::cellsLookAsStyledCells() {
  QStandardItemModel model(6, 3);
  for (int row = 0; row < model.rowCount(); ++row)
    for (int column = 0; column < model.columnCount(); ++column) {
      auto* item = new QStandardItem(QStringLiteral("R134a %1.%2 cell").arg(row).arg(column * 37));
      if (column == 1) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      model.setItem(row, column, item);
    }
  // The window's font, as the Design tab's table has it.
  const QFont windowFont(QString::fromLatin1(MainWindowLayout::WindowFontFamily), MainWindowLayout::WindowFontPoints);
  // The roles a cell may set, each on its own row, and all at once on one.
  QFont bold = windowFont;
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  const QBrush red(Qt::red), yellow(QColor(250, 240, 120));
  for (int column = 0; column < model.columnCount(); ++column) {
    model.item(1, column)->setForeground(red);
    model.item(2, column)->setFont(bold);
    model.item(3, column)->setBackground(yellow);
    model.item(4, column)->setForeground(red);
    model.item(4, column)->setFont(bold);
    model.item(4, column)->setBackground(yellow);
  }

  QTableView table;
  table.setFont(windowFont);
  table.setModel(&model);
  table.setAlternatingRowColors(true);
  table.setWordWrap(false);
  table.verticalHeader()->hide();
  table.verticalHeader()->setDefaultSectionSize(table.fontMetrics().height() + 4);  // as the Design tab's
  table.setSelectionBehavior(QAbstractItemView::SelectRows);
  table.setSelectionMode(QAbstractItemView::ExtendedSelection);
  table.setColumnWidth(0, 140);
  table.setColumnWidth(1, 140);
  table.setColumnWidth(2, 30);  // too narrow: its texts are elided
  table.resize(400, 300);
  table.show();
  table.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&table));
  table.setFocus();
  QVERIFY(table.fontMetrics().horizontalAdvance(model.item(0, 2)->text()) > 30);

  // Selected and plain, with and without the cell's own roles.
  table.selectRow(1);
  table.selectionModel()->select(model.index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  table.setCurrentIndex(model.index(4, 1));

  DesignTableDelegate own;
  QStyledItemDelegate styled;
  table.setItemDelegate(&own);
  const QImage ownCells = table.viewport()->grab().toImage();
  table.setItemDelegate(&styled);
  const QImage styledCells = table.viewport()->grab().toImage();
  table.setItemDelegate(nullptr);
  QCOMPARE(ownCells.size(), styledCells.size());
  if (ownCells != styledCells) {
    ownCells.save(QStringLiteral("design-table-own-cells.png"));
    styledCells.save(QStringLiteral("design-table-styled-cells.png"));
    QFAIL("the painted cells differ from the styled delegate's (both saved as PNG in the working folder)");
  }
}

QTEST_MAIN(DesignTableDelegateTest)
#include "DesignTableDelegateTest.moc"
