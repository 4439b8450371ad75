#include "ui/DesignTab.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <new>
#include <stdexcept>
#include <string_view>

#include "report/DesignRows.h"
#include "report/ExportContext.h"
#include "report/DesignTabTexts.h"
#include "report/Requests.h"
#include "ui/CellGridLayout.h"
#include "ui/DesignCurves.h"
#include "ui/DesignMap.h"
#include "ui/DesignTableDelegate.h"
#include "ui/DesignTableModel.h"
#include "ui/ErrorBox.h"
#include "ui/SaveFileDialog.h"
#include "ui/SteadyLabel.h"
#include "ui/TextBox.h"

namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string DecimalSeparator() { return QLocale().decimalPoint().toStdString(); }

// The field's temperatures and nozzle axes, which never change. Its fluids
// are those known at its first call: the tab reads the fluids from its boxes.
const SweepInputs& WholeSpace() {
  static const SweepInputs field = WholeSearchSpace();
  return field;
}

// A number field that shows its value as briefly as it reads back ("0.01",
// "200", not "0.0" or "200.00"), with as many decimals as it takes, and that
// puts the nearest allowed value in place of an out-of-range one when left.
class NumberField : public QDoubleSpinBox {
 public:
  QString textFromValue(double value) const override {
    QLocale numbers = locale();
    numbers.setNumberOptions(numbers.numberOptions() | QLocale::OmitGroupSeparator);
    return numbers.toString(value, 'f', QLocale::FloatingPointShortest);
  }
};

QDoubleSpinBox* CreateDoubleField(DesignInput input) {
  const SettingField setting = SettingFieldOf(input);
  auto* field = new NumberField;
  field->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  field->setRange(setting.Range.Minimum, setting.Range.Maximum);
  field->setSingleStep(setting.Step);
  field->setDecimals(setting.Decimals);
  field->setValue(setting.Start);
  field->setAccelerated(true);
  return field;
}

QSpinBox* CreateTemperatureField(int value) {
  auto* field = new QSpinBox;
  const SweepAxis& temperatures = WholeSpace().Temperatures;
  field->setRange(temperatures.Front(), temperatures.Back());
  field->setSingleStep(temperatures.Size() > 1 ? temperatures[1] - temperatures[0] : 1);
  field->setValue(value);
  field->setSuffix(QStringLiteral(" \u00b0C"));
  field->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  return field;
}

// A step of the searched field: a whole number in the core's range, starting
// at today's field's step.
QSpinBox* CreateStepField(const DesignTabStepSetting& setting) {
  auto* field = new QSpinBox;
  field->setRange(setting.Range.Minimum, setting.Range.Maximum);
  field->setValue(setting.Range.Start);
  field->setSuffix(QStringLiteral(" ") + FromUtf8(setting.Unit));
  field->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  field->setAccelerated(true);
  return field;
}

QPushButton* CreateButton(const QString& text) {
  auto* button = new QPushButton(text);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// What a search hands back to the interface thread.

DesignTab::DesignTab(QWidget* parent) : QWidget(parent) {
  pool_.setMaxThreadCount(2);  // a cancelled search may still be ending when the next starts
  busyTimer_ = new QTimer(this);
  busyTimer_->setSingleShot(true);
  busyTimer_->setInterval(BusyDelayMs);
}

// The window starts without the tab's controls, plots and search (and the
// search's threads) until the tab is first shown.
void DesignTab::showEvent(QShowEvent* event) {
  Build();
  QWidget::showEvent(event);
}

void DesignTab::Build() {
  if (Built()) return;
  CreateControls();
  LayOut();
  NameControls();
  SetTabOrder();
  ConnectControls();
  StartSearch();
}

DesignTab::~DesignTab() {
  if (cancel_) cancel_->store(true);
  pool_.waitForDone();  // no worker may post to a destroyed tab
}

void DesignTab::CreateControls() {
  heatFluxField = CreateDoubleField(DesignInput::HeatFlux);
  heatFluxField->setSuffix(QStringLiteral(" W/cm\u00b2"));
  wallLimitList = new QComboBox;
  wallLimitList->addItem(QStringLiteral("Max. wall superheat"));
  wallLimitList->addItem(QStringLiteral("Max. wall temperature"));
  wallLimitField = CreateDoubleField(DesignInput::MaxSuperheat);
  wallLimitField->setSuffix(QStringLiteral(" \u00b0C"));
  safetyFactorField = CreateDoubleField(DesignInput::SafetyFactor);
  // Every known fluid is searched at first, as the command line's search does.
  fluidGrid_ = new CellGridLayout(12, 4);
  while (fluidBoxes.size() < static_cast<size_t>(KnownFluidCount())) AddFluidBox();
  fromTemperatureField = CreateTemperatureField(WholeSpace().Temperatures.Front());
  toTemperatureField = CreateTemperatureField(WholeSpace().Temperatures.Back());
  for (const DesignTabStepSetting& setting : DesignTabStepSettings) stepFields.push_back(CreateStepField(setting));

  // The busy bar sits in a holder of its own size without a layout, so that
  // showing and hiding it asks the page for no new layout: in a tab widget
  // that would repaint the whole window each time a search runs long.
  busyHolder_ = new QWidget;
  busyIndicator = new QProgressBar(busyHolder_);
  busyIndicator->setRange(0, 0);  // no steps: it only says "busy"
  busyIndicator->setTextVisible(false);
  busyHolder_->setFixedSize(120, busyIndicator->sizeHint().height());
  busyIndicator->setGeometry(busyHolder_->rect());
  busyIndicator->hide();
  summaryLine = new SteadyLabel;

  tableModel = new DesignTableModel(this);
  sortedModel = new QSortFilterProxyModel(this);
  sortedModel->setSourceModel(tableModel);
  sortedModel->setSortRole(DesignTableModel::SortRole);
  designTable = new QTableView;
  designTable->setModel(sortedModel);
  designTable->setItemDelegate(new DesignTableDelegate(designTable));
  designTable->setSortingEnabled(true);
  designTable->sortByColumn(DesignTableModel::RankColumn, Qt::AscendingOrder);
  designTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  designTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
  designTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  designTable->setAlternatingRowColors(true);
  designTable->setWordWrap(false);  // one line a cell: laid out faster, and the numbers never wrap
  designTable->verticalHeader()->hide();
  designTable->verticalHeader()->setDefaultSectionSize(designTable->fontMetrics().height() + 4);
  // Widths are fitted to the first rows shown, not at every search.
  designTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  designTable->setTabKeyNavigation(false);  // Tab moves on to the next control
  designTable->installEventFilter(this);    // its current cell is kept only while it has the focus
  explanationBox = new TextBox;
  explanationBox->setReadOnly(true);
  explanationBox->setTabChangesFocus(true);
  resultStack = new QStackedWidget;
  resultStack->addWidget(designTable);
  resultStack->addWidget(explanationBox);

  useDesignButton = CreateButton(QStringLiteral("Use this design"));
  copyTableButton = CreateButton(QStringLiteral("Copy Table"));
  saveTableButton = CreateButton(QStringLiteral("Save Table As\u2026"));
  marginMap = new DesignMap;
  curvesChart = new DesignCurves;
  // The table takes what the map and the curves leave.
  for (QWidget* plot : std::initializer_list<QWidget*>{marginMap, curvesChart}) plot->setFixedWidth(370);
}

void DesignTab::LayOut() {
  auto* requirementBox = new QGroupBox(QStringLiteral("Requirement"));
  auto* grid = new QGridLayout(requirementBox);
  auto label = [](const char* text, QWidget* buddy) {
    auto* l = new QLabel(QString::fromUtf8(text));
    l->setBuddy(buddy);
    return l;
  };
  grid->addWidget(label("&Heat flux", heatFluxField), 0, 0);
  grid->addWidget(heatFluxField, 0, 1);
  grid->addWidget(wallLimitList, 0, 2);
  grid->addWidget(wallLimitField, 0, 3);
  grid->addWidget(label("Safety &factor", safetyFactorField), 0, 4);
  grid->addWidget(safetyFactorField, 0, 5);
  grid->addWidget(label("Tem&peratures", fromTemperatureField), 0, 6);
  grid->addWidget(fromTemperatureField, 0, 7);
  grid->addWidget(label("to", toTemperatureField), 0, 8);
  grid->addWidget(toTemperatureField, 0, 9);
  // The fluids' boxes take as many rows as the tab's width needs.
  auto* fluids = new QHBoxLayout;
  auto* fluidsLabel = new QLabel(QStringLiteral("Fluids"));
  fluidsLabel->setFixedHeight(fluidBoxes.front()->sizeHint().height());  // on the first row's line
  fluids->addWidget(fluidsLabel, 0, Qt::AlignTop);
  fluids->addLayout(fluidGrid_, 1);
  grid->addLayout(fluids, 2, 0, 1, 10);
  // The field's steps, on a line of their own above the fluids.
  auto* steps = new QHBoxLayout;
  steps->addWidget(new QLabel(QStringLiteral("Steps")));
  const char* const stepLabels[] = {"&Diameter", "Pressure dr&op", "Dis&tance", "Te&mperature"};
  for (size_t i = 0; i < stepFields.size(); ++i) {
    steps->addWidget(label(stepLabels[i], stepFields[i]));
    steps->addWidget(stepFields[i]);
  }
  steps->addStretch(1);
  grid->addLayout(steps, 1, 0, 1, 10);

  auto* status = new QHBoxLayout;
  // The summary keeps its own height, centred on the busy bar's row, rather
  // than taking the row's: the busy bar's holder is always there.
  status->addWidget(summaryLine, 1, Qt::AlignVCenter);
  status->addWidget(busyHolder_);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(useDesignButton);
  buttons->addWidget(copyTableButton);
  buttons->addWidget(saveTableButton);
  buttons->addStretch(1);

  auto* left = new QVBoxLayout;
  left->addLayout(status);
  left->addWidget(resultStack, 1);
  left->addLayout(buttons);

  auto* right = new QVBoxLayout;
  // The curves' legend takes a line per design below their plot.
  right->addWidget(marginMap, 4);
  right->addWidget(curvesChart, 5);

  auto* body = new QHBoxLayout;
  body->addLayout(left, 1);
  body->addLayout(right);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(6, 6, 6, 6);
  page->addWidget(requirementBox);
  page->addLayout(body, 1);
}

// Object names are the members' names; accessible names say what each control holds.
void DesignTab::NameControls() {
  struct Named {
    QWidget* control;
    const char* name;
    const char* accessible;
  };
  const Named named[] = {
      {heatFluxField, "heatFluxField", "Heat flux to remove (W/cm\u00b2)"},
      {wallLimitList, "wallLimitList", "Wall limit: maximum superheat or maximum wall temperature"},
      {wallLimitField, "wallLimitField", "Wall limit (\u00b0C)"},
      {safetyFactorField, "safetyFactorField", "Safety factor on the CHF margin"},
      {fromTemperatureField, "fromTemperatureField", "Lowest saturation temperature searched (\u00b0C)"},
      {toTemperatureField, "toTemperatureField", "Highest saturation temperature searched (\u00b0C)"},
      {stepFields[0], "diameterStepField", "Nozzle diameter step searched (\u00b5m)"},
      {stepFields[1], "pressureDropStepField", "Pressure drop step searched (bar)"},
      {stepFields[2], "distanceStepField", "Nozzle-to-target distance step searched (mm)"},
      {stepFields[3], "temperatureStepField", "Saturation temperature step searched (\u00b0C)"},
      {busyIndicator, "busyIndicator", "Search running"},
      {resultStack, "resultStack", "Search results"},
      {designTable, "designTable", "Designs that meet the requirement"},
      {explanationBox, "explanationBox", "Why no design meets the requirement"},
      {useDesignButton, "useDesignButton", "Use this design on User Input"},
      {copyTableButton, "copyTableButton", "Copy the table"},
      {saveTableButton, "saveTableButton", "Save the table as a CSV file"},
      {marginMap, "marginMap", "CHF margin over nozzle diameter and pressure drop"},
      {curvesChart, "curvesChart", "Boiling curves of the selected designs"},
  };
  // The summary is read by its sentence, a new one announced as a new name.
  summaryLine->Label()->setObjectName(QStringLiteral("summaryLabel"));
  summaryLine->Label()->setAccessibleDescription(QStringLiteral("Search summary"));
  for (const Named& n : named) {
    n.control->setObjectName(QString::fromLatin1(n.name));
    n.control->setAccessibleName(QString::fromUtf8(n.accessible));
    // A spin box's edit box is announced as the spin box.
    if (qobject_cast<QAbstractSpinBox*>(n.control) != nullptr)
      if (auto* edit = n.control->findChild<QLineEdit*>()) edit->setAccessibleName(QString::fromUtf8(n.accessible));
  }
  // The table's corner button selects every row.
  for (QAbstractButton* corner : designTable->findChildren<QAbstractButton*>())
    corner->setAccessibleName(QStringLiteral("Select all designs"));
  marginMap->setFocusPolicy(Qt::NoFocus);
  curvesChart->setFocusPolicy(Qt::NoFocus);
}

// The requirement row left to right, the steps, the fluids, the table, then its buttons.
void DesignTab::SetTabOrder() {
  std::vector<QWidget*> chain = {heatFluxField, wallLimitList, wallLimitField, safetyFactorField,
                                 fromTemperatureField, toTemperatureField};
  chain.insert(chain.end(), stepFields.begin(), stepFields.end());
  chain.insert(chain.end(), fluidBoxes.begin(), fluidBoxes.end());
  chain.insert(chain.end(), {designTable, explanationBox, useDesignButton, copyTableButton, saveTableButton});
  for (size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

void DesignTab::ConnectControls() {
  for (QDoubleSpinBox* field : {heatFluxField, wallLimitField, safetyFactorField})
    connect(field, &QDoubleSpinBox::valueChanged, this, &DesignTab::StartSearch);
  for (QSpinBox* field : {fromTemperatureField, toTemperatureField})
    connect(field, &QSpinBox::valueChanged, this, &DesignTab::StartSearch);
  for (QSpinBox* field : stepFields) connect(field, &QSpinBox::valueChanged, this, &DesignTab::StartSearch);
  connect(wallLimitList, &QComboBox::currentIndexChanged, this, [this](int index) {
    // A wall temperature may lie below 0 C; a superheat may not.
    const SettingRange range = RangeOf(index == 0 ? DesignInput::MaxSuperheat : DesignInput::MaxWallTemperature);
    wallLimitField->setRange(range.Minimum, range.Maximum);
    StartSearch();
  });
  connect(busyTimer_, &QTimer::timeout, this, [this] { busyIndicator->setVisible(searching_); });
  connect(designTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, &DesignTab::SelectionChanged);
  connect(designTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DesignTab::SelectionChanged);
  connect(designTable, &QTableView::doubleClicked, this, &DesignTab::UseCurrentDesign);
  connect(useDesignButton, &QPushButton::clicked, this, &DesignTab::UseCurrentDesign);
  connect(copyTableButton, &QPushButton::clicked, this, &DesignTab::CopyTable);
  connect(saveTableButton, &QPushButton::clicked, this, &DesignTab::SaveTableAs);
}

QCheckBox* DesignTab::AddFluidBox() {
  const auto fluid = static_cast<int32_t>(fluidBoxes.size() + 1);
  const std::string_view shortName = TrimmedFluidShortName(fluid);
  auto* box = new QCheckBox(QString::fromUtf8(shortName.data(), static_cast<qsizetype>(shortName.size())));
  box->setChecked(true);
  QString name = box->text();
  name.remove(QLatin1Char('-'));
  box->setObjectName(QStringLiteral("fluidBox") + name);
  box->setAccessibleName(QStringLiteral("Search fluid ") + box->text());
  fluidGrid_->addWidget(box);
  connect(box, &QCheckBox::toggled, this, &DesignTab::StartSearch);
  fluidBoxes.push_back(box);
  return box;
}

void DesignTab::ShowKnownFluids() {
  if (!Built()) return;
  const size_t shown = fluidBoxes.size();
  while (fluidBoxes.size() < static_cast<size_t>(KnownFluidCount())) {
    QCheckBox* box = AddFluidBox();
    setTabOrder(fluidBoxes[fluidBoxes.size() - 2], box);  // after the last box, before the table
  }
  if (fluidBoxes.size() != shown) StartSearch();
}

DesignRequirement DesignTab::Requirement() const {
  DesignRequirement r;
  if (!Built()) return r;  // the start requirement, which the controls start at
  r.HeatFlux = heatFluxField->value();
  r.Limit = wallLimitList->currentIndex() == 0 ? WallLimit::MaxSuperheat : WallLimit::MaxTemperature;
  r.LimitValue = wallLimitField->value();
  r.SafetyFactor = safetyFactorField->value();
  return r;
}

// The ticked fluids, by FluidIndex.
std::vector<int32_t> DesignTab::TickedFluids() const {
  std::vector<int32_t> fluids;
  for (size_t i = 0; i < fluidBoxes.size(); ++i)
    if (fluidBoxes[i]->isChecked()) fluids.push_back(static_cast<int32_t>(i + 1));
  return fluids;
}

DesignTabSteps DesignTab::Steps() const {
  DesignTabSteps steps;
  if (!Built()) return steps;  // the start steps, which the fields start at
  for (size_t i = 0; i < stepFields.size(); ++i) steps.*DesignTabStepSettings[i].Step = stepFields[i]->value();
  return steps;
}

SweepInputs DesignTab::SearchSpace() const {
  return DesignTabSpace(TickedFluids(), fromTemperatureField->value(), toTemperatureField->value(), Steps());
}

void DesignTab::StartSearch() {
  emit RequirementChanged();
  const uint64_t generation = ++generation_;
  if (cancel_) cancel_->store(true);
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  searching_ = true;
  busyTimer_->start();

  auto task = [this, generation, cancel = cancel_, search = search_, fluids = TickedFluids(),
               requirement = Requirement(), lowest = fromTemperatureField->value(),
               highest = toTemperatureField->value(), steps = Steps(), separator = DecimalSeparator()] {
    DesignSearchOptions options;
    options.Top = TableRows;
    options.Cancel = cancel.get();
    // The search's own failures are its outcome's (RunDesignTabSearch catches them).
    auto outcome = std::make_shared<DesignTabOutcome>(
        RunDesignTabSearch(requirement, fluids, lowest, highest, options, separator, search, steps));
    if (cancel->load()) return;
    QMetaObject::invokeMethod(
        this, [this, generation, outcome] { ShowOutcome(generation, *outcome); }, Qt::QueuedConnection);
  };
  pool_.start(std::move(task));
}

void DesignTab::ShowOutcome(uint64_t generation, const DesignTabOutcome& outcome) {
  if (generation != generation_) return;  // a newer request is on its way
  searching_ = false;
  busyTimer_->stop();
  busyIndicator->hide();
  shown_ = outcome.Result;
  std::vector<DesignRow> rows;
  if (outcome.State == DesignTabState::Rows) rows = outcome.Rows;
  tableModel->SetRows(std::move(rows));
  selectionOrder_.clear();
  const bool meets = tableModel->rowCount() > 0;
  copyTableButton->setEnabled(meets);
  saveTableButton->setEnabled(meets);
  summaryLine->SetText(FromUtf8(outcome.Summary));
  nothingShown_ = FromUtf8(outcome.NothingShown);
  if (!meets) {
    ShowExplanation(FromUtf8(outcome.Explanation));
  } else {
    resultStack->setCurrentWidget(designTable);
    if (!columnsFitted_) {
      designTable->resizeColumnsToContents();
      columnsFitted_ = true;
    }
    // The first row shown becomes the selection; the map and the curves are
    // drawn once for it below, not at each selection signal.
    selecting_ = true;
    designTable->setCurrentIndex(sortedModel->index(0, 0));
    designTable->selectRow(0);
    if (!designTable->hasFocus()) SetCurrentCellAside();
    selecting_ = false;
  }
  SelectionChanged();
  emit SearchShown();
  // A fault is the window's error box as a handler's is; the tab goes on
  // searching at the next change.
  if (outcome.State == DesignTabState::Failed) ErrorBox(FromUtf8(outcome.Fault), window()).exec();
}

void DesignTab::ShowExplanation(const QString& text) {
  explanationBox->setPlainText(text);
  resultStack->setCurrentWidget(explanationBox);
}

// Qt's accessible table reports its current cell as focused whether or not
// the table has the focus, so while the focus is elsewhere the current cell
// is kept aside and the table has none; it is restored as the focus returns.
bool DesignTab::eventFilter(QObject* watched, QEvent* event) {
  if (watched == designTable && (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn)) {
    selecting_ = true;  // the selected designs stay the same: no new map or curves
    if (event->type() == QEvent::FocusOut) {
      SetCurrentCellAside();
    } else if (asideCurrent_.isValid()) {
      // A click brings the focus: the view must not scroll away from the cell clicked.
      const bool scroll = static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason;
      const bool autoScroll = designTable->hasAutoScroll();
      designTable->setAutoScroll(autoScroll && scroll);
      designTable->selectionModel()->setCurrentIndex(asideCurrent_, QItemSelectionModel::NoUpdate);
      designTable->setAutoScroll(autoScroll);
      asideCurrent_ = QPersistentModelIndex();
    }
    selecting_ = false;
  }
  return QWidget::eventFilter(watched, event);
}

void DesignTab::SetCurrentCellAside() {
  const QModelIndex current = designTable->currentIndex();
  if (!current.isValid()) return;
  asideCurrent_ = current;
  designTable->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

std::vector<const DesignRow*> DesignTab::SelectedDesigns() const {
  std::vector<const DesignRow*> designs;
  if (tableModel->rowCount() == 0) return designs;
  const QModelIndex current =
      designTable->currentIndex().isValid() ? designTable->currentIndex() : QModelIndex(asideCurrent_);
  if (current.isValid()) designs.push_back(&tableModel->Row(sortedModel->mapToSource(current).row()));
  QModelIndexList selected = designTable->selectionModel()->selectedRows();
  std::sort(selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  for (const QModelIndex& index : selected) {
    const DesignRow* row = &tableModel->Row(sortedModel->mapToSource(index).row());
    if (std::find(designs.begin(), designs.end(), row) == designs.end()) designs.push_back(row);
  }
  return designs;
}

std::vector<const DesignRow*> DesignTab::CurveDesigns() const {
  std::vector<const DesignRow*> designs;
  for (const int row : selectionOrder_) designs.push_back(&tableModel->Row(row));
  return designs;
}

void DesignTab::KeepSelectionOrder() {
  // The rows selected now, in the view's order; the ones selected before
  // keep their places, new ones come after them.
  QModelIndexList selected = designTable->selectionModel()->selectedRows();
  std::sort(selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  std::vector<int> now;
  for (const QModelIndex& index : selected) now.push_back(sortedModel->mapToSource(index).row());
  std::erase_if(selectionOrder_,
                [&now](int row) { return std::find(now.begin(), now.end(), row) == now.end(); });
  for (const int row : now)
    if (std::find(selectionOrder_.begin(), selectionOrder_.end(), row) == selectionOrder_.end())
      selectionOrder_.push_back(row);
}

void DesignTab::SelectionChanged() {
  if (selecting_) return;
  KeepSelectionOrder();
  const std::vector<const DesignRow*> designs = SelectedDesigns();
  useDesignButton->setEnabled(!designs.empty());
  if (designs.empty())
    marginMap->ShowNothing(nothingShown_);
  else
    marginMap->ShowDesign(*designs.front(), shown_.Requirement);
  const std::vector<const DesignRow*> curves = CurveDesigns();
  if (curves.empty())
    curvesChart->ShowNothing(nothingShown_);
  else
    curvesChart->ShowDesigns(curves, shown_.Requirement);
}

void DesignTab::UseCurrentDesign() {
  const std::vector<const DesignRow*> designs = SelectedDesigns();
  if (!designs.empty()) emit UseDesign(designs.front()->Row.Inputs);
}

QString DesignTab::TableText() const {
  QString text;
  for (int c = 0; c < DesignTableModel::ColumnCount; ++c)
    text += (c > 0 ? QStringLiteral("\t") : QString()) + DesignTableModel::HeaderText(c);
  text += QLatin1Char('\n');
  for (int r = 0; r < sortedModel->rowCount(); ++r) {
    const DesignRow& row = tableModel->Row(sortedModel->mapToSource(sortedModel->index(r, 0)).row());
    for (int c = 0; c < DesignTableModel::ColumnCount; ++c)
      text += (c > 0 ? QStringLiteral("\t") : QString()) + DesignTableModel::CellText(row, c);
    text += QLatin1Char('\n');
  }
  return text;
}

void DesignTab::SaveTable(const QString& path) const {
  // The search's context first, as "# " lines a reader of the file can
  // recompute it from.
  std::string csv = DesignContextLines(shown_, UtcTimeText()) + DesignHeader(SweepFormat::Csv);
  for (const DesignRow& row : tableModel->Rows()) AppendDesignRow(csv, row, SweepFormat::Csv);
  // QSaveFile writes a temporary file beside the target and renames it over
  // the target only when every byte is written.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(csv.data(), static_cast<qint64>(csv.size())) != qint64(csv.size()) ||
      !file.commit())
    throw std::runtime_error(
        QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()).toStdString());
}

void DesignTab::CopyTable() { QApplication::clipboard()->setText(TableText()); }

void DesignTab::SaveTableAs() {
  const QString path = AskSaveFileName(this, QStringLiteral("Save Table As"), QStringLiteral("Designs.csv"),
                                       {QStringLiteral("CSV file (*.csv)")});
  if (path.isEmpty()) return;
  try {
    SaveTable(path);
  } catch (const std::exception& e) {
    ErrorBox(QString::fromUtf8(e.what()), window()).exec();
  }
}
