#include "ui/DesignTableModel.h"

#include <QLocale>
#include <cmath>
#include <string_view>
#include <utility>

#include "data/FluidPropertyTables.h"
#include "report/DesignTabColumns.h"

namespace {

static_assert(DesignTableModel::ColumnCount == DesignTabColumnCount, "the model's columns are the tab's table's");

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

const DesignTabColumn& ColumnAt(int column) { return DesignTabColumns()[static_cast<size_t>(column)]; }

QString FluidName(const DesignRow& row) { return QString::fromUtf8(TrimmedFluidShortName(row.Row.Inputs.FluidIndex)); }

bool ValidColumn(int column) { return column >= 0 && column < DesignTableModel::ColumnCount; }

}  // namespace

DesignTableModel::DesignTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void DesignTableModel::SetRows(std::vector<DesignRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

QString DesignTableModel::HeaderText(int column) {
  if (!ValidColumn(column)) return {};
  const DesignTabColumn& info = ColumnAt(column);
  QString text = Utf8(info.Name);
  if (!info.Unit.empty()) text += QStringLiteral(" (") + Utf8(info.Unit) + QLatin1Char(')');
  return text;
}

QString DesignTableModel::CellText(const DesignRow& row, int column) {
  if (column == FluidColumn) return FluidName(row);
  if (column == ParetoColumn) return row.Pareto ? QStringLiteral("yes") : QString();
  if (!ValidColumn(column)) return {};
  const DesignTabColumn& info = ColumnAt(column);
  return QLocale().toString(DesignTabValue(info, row), 'f', info.Decimals);
}

int DesignTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DesignTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant DesignTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || !ValidColumn(index.column())) return {};
  const DesignRow& row = Row(index.row());
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      return CellText(row, column);
    case SortRole:
      if (column == FluidColumn) return FluidName(row);
      if (column == ParetoColumn) return row.Pareto ? 1 : 0;
      return DesignTabValue(ColumnAt(column), row);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(column == FluidColumn || column == ParetoColumn
                                     ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                     : Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default:
      return {};
  }
}

QVariant DesignTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || !ValidColumn(section)) return QAbstractTableModel::headerData(section, orientation, role);
  if (role == Qt::DisplayRole) {
    const DesignTabColumn& info = ColumnAt(section);
    // Units on a second line keep the columns narrow.
    return info.Unit.empty() ? Utf8(info.Heading)
                             : Utf8(info.Heading) + QStringLiteral("\n(") + Utf8(info.Unit) + QLatin1Char(')');
  }
  if (role == Qt::ToolTipRole) return HeaderText(section);
  return {};
}
