#include "ui/DesignTableModel.h"

#include <QLocale>
#include <cmath>
#include <utility>

#include "data/FluidPropertyTables.h"

namespace {

// Each column's heading (short, for the view's header), its full name, unit,
// decimals shown and value, in one place.
struct ColumnInfo {
  const char* heading;
  const char* name;
  const char* unit;  // UTF-8; empty for none
  int decimals;      // -1: not a number
  double (*value)(const DesignRow&);
};

const ColumnInfo Columns[DesignTableModel::ColumnCount] = {
    {"Rank", "Rank", "", 0, [](const DesignRow& r) { return static_cast<double>(r.Rank); }},
    {"Fluid", "Fluid", "", -1, nullptr},
    {"Temp.", "Temperature", "\u00b0C", 0, [](const DesignRow& r) { return double(r.Row.Inputs.TemperatureCelsius); }},
    {"Diam.", "Diameter", "\u00b5m", 0, [](const DesignRow& r) { return double(r.Row.Inputs.DiameterMicrons); }},
    {"\u0394p", "Pressure drop", "bar", 0, [](const DesignRow& r) { return double(r.Row.Inputs.PressureDropBar); }},
    {"Dist.", "Distance", "mm", 0, [](const DesignRow& r) { return double(r.Row.Inputs.DistanceMillimetres); }},
    {"CHF", "CHF", "W/cm\u00b2", 2, [](const DesignRow& r) { return static_cast<double>(r.Row.CriticalHeatFlux); }},
    {"Margin", "Margin", "", 3, [](const DesignRow& r) { return r.Design.ChfMargin; }},
    {"\u0394T op.", "Operating superheat", "\u00b0C", 2, [](const DesignRow& r) { return r.Design.OperatingSuperheat; }},
    {"Wall T", "Wall temperature", "\u00b0C", 2, [](const DesignRow& r) { return r.Design.WallTemperature; }},
    {"Flow", "Volume flow", "mL/s", 3, [](const DesignRow& r) { return static_cast<double>(r.Row.VolumeFlow); }},
    {"Pump", "Pump power", "W", 4, [](const DesignRow& r) { return r.Design.PumpPower; }},
    {"Pareto", "Pareto", "", -1, nullptr},
};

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
  const ColumnInfo& info = Columns[column];
  QString text = QString::fromUtf8(info.name);
  if (*info.unit != '\0') text += QStringLiteral(" (") + QString::fromUtf8(info.unit) + QLatin1Char(')');
  return text;
}

QString DesignTableModel::CellText(const DesignRow& row, int column) {
  if (column == FluidColumn) return FluidName(row);
  if (column == ParetoColumn) return row.Pareto ? QStringLiteral("yes") : QString();
  if (!ValidColumn(column)) return {};
  const ColumnInfo& info = Columns[column];
  return QLocale().toString(info.value(row), 'f', info.decimals);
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
      return Columns[column].value(row);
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
    const ColumnInfo& info = Columns[section];
    // Units on a second line keep the columns narrow.
    return *info.unit == '\0' ? QString::fromUtf8(info.heading)
                              : QString::fromUtf8(info.heading) + QStringLiteral("\n(") +
                                    QString::fromUtf8(info.unit) + QLatin1Char(')');
  }
  if (role == Qt::ToolTipRole) return HeaderText(section);
  return {};
}
