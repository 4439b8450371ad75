#include "ui/FluidList.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>

#include "data/KnownFluids.h"

const QString FluidList::AddEntryText = QStringLiteral("Add fluid file\u2026");

// The list's entries. The add entry reads as disabled while the closed list
// handles a key or the wheel, which Qt's stepping and keyboard search skip;
// at any other time it is enabled, for the opened list and assistive tools.
// Only what it reads changes, no signal: nothing is told of a change.
class FluidList::Entries : public QStandardItemModel {
 public:
  using QStandardItemModel::QStandardItemModel;
  bool closedStepping = false;

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags flags = QStandardItemModel::flags(index);
    if (closedStepping && index.row() == rowCount() - 1) flags &= ~Qt::ItemIsEnabled;
    return flags;
  }
};

FluidList::FluidList(QWidget* parent) : QComboBox(parent), entries_(new Entries(this)) {
  setModel(entries_);
  addItem(AddEntryText);
  ShowKnownFluids();
  connect(this, &QComboBox::activated, this, &FluidList::Activated);
  connect(this, &QComboBox::currentIndexChanged, this, [this](int position) {
    if (position >= 0 && position < FluidCount()) lastFluid_ = position;
  });
}

void FluidList::ShowKnownFluids() {
  for (int32_t fluid = FluidCount() + 1; fluid <= KnownFluidCount(); ++fluid) {
    insertItem(fluid - 1, QString());
    const QString sources = QString::fromStdString(FluidSourcesText(fluid));
    setItemData(fluid - 1, sources, Qt::ToolTipRole);
    setItemData(fluid - 1, sources, Qt::AccessibleDescriptionRole);
  }
  // A new fluid may share a listed one's display name: every label anew.
  for (int position = 0; position < FluidCount(); ++position) {
    const QString label = QString::fromStdString(FluidListLabel(position + 1));
    if (itemText(position) != label) setItemText(position, label);
  }
}

QRect FluidList::TextRect() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // As the style draws the label: the edit field less a pixel at each side.
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  return field.adjusted(1, 0, -1, 0);
}

QString FluidList::ShownText() const {
  return fontMetrics().elidedText(currentText(), Qt::ElideRight, TextRect().width());
}

// QComboBox's own painting, with the text cut to fit rather than clipped.
void FluidList::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  option.currentText = ShownText();
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void FluidList::keyPressEvent(QKeyEvent* event) {
  entries_->closedStepping = true;
  QComboBox::keyPressEvent(event);
  entries_->closedStepping = false;
}

void FluidList::wheelEvent(QWheelEvent* event) {
  entries_->closedStepping = true;
  QComboBox::wheelEvent(event);
  entries_->closedStepping = false;
}

void FluidList::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  connect(menu.addAction(AddEntryText), &QAction::triggered, this, &FluidList::RequestAddFluidFile);
  menu.exec(event->globalPos());
}

void FluidList::Activated(int position) {
  if (position == AddEntryPosition())
    RequestAddFluidFile();
  else if (position >= 0)
    emit FluidChosen(position);
}

void FluidList::RequestAddFluidFile() {
  {
    const QSignalBlocker quiet(this);
    setCurrentIndex(lastFluid_);
  }
  // After the popup's mouse or key event has been handled in full.
  QMetaObject::invokeMethod(this, &FluidList::AddFluidFileRequested, Qt::QueuedConnection);
}
