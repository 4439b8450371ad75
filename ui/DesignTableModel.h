// The ranked designs of a search as a table: one row per design, in rank
// order, the columns below. Cells show numbers in the locale's form; the sort
// role holds the plain value, so a sort proxy orders numbers as numbers.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "model/DesignSearch.h"

class DesignTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The columns, in the table's order.
  enum Column {
    RankColumn,
    FluidColumn,
    TemperatureColumn,
    DiameterColumn,
    PressureDropColumn,
    DistanceColumn,
    ChfColumn,
    MarginColumn,
    SuperheatColumn,
    WallTemperatureColumn,
    VolumeFlowColumn,
    PumpPowerColumn,
    ParetoColumn,
    ColumnCount
  };
  // The plain value of a cell: a number, or the fluid's name.
  static constexpr int SortRole = Qt::UserRole;

  explicit DesignTableModel(QObject* parent = nullptr);

  // Replaces every row.
  void SetRows(std::vector<DesignRow> rows);
  const std::vector<DesignRow>& Rows() const { return rows_; }
  const DesignRow& Row(int row) const { return rows_.at(static_cast<size_t>(row)); }

  // A column's full name and unit on one line, e.g. "Pressure drop (bar)";
  // the view's header shows a short heading over the unit.
  static QString HeaderText(int column);
  // A cell as the table shows it.
  static QString CellText(const DesignRow& row, int column);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<DesignRow> rows_;
};
