#include "ui/MainWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <filesystem>

#include "data/KnownFluids.h"
#include "report/ResultsFile.h"
#include "ui/ResultsFileRow.h"
#include "ui/AccessibleControls.h"
#include "ui/ApplicationTitle.h"
#include "ui/CaptionPanel.h"
#include "ui/DesignTab.h"
#include "ui/ChartPrinting.h"
#include "ui/ErrorBox.h"
#include "ui/FluidList.h"
#include "ui/FluidMessageBox.h"
#include "ui/MainWindowLayout.h"
#include "ui/NumericField.h"
#include "ui/PageControl.h"
#include "ui/PictureBox.h"
#include "ui/ScrolledPage.h"
#include "ui/SprayChart.h"
#include "ui/TextBox.h"

namespace L = MainWindowLayout;

namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QLabel* CreateLabel(const char* text, QPoint place, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->move(place);
  label->adjustSize();  // labels size themselves to their text
  return label;
}

QPushButton* CreateButton(const char* text, const QRect& place, QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(text), parent);
  button->setGeometry(place);
  button->setAutoDefault(false);
  return button;
}

// A box keeps its layout height unless its font needs more; it is never squeezed.
void FitHeight(QWidget* control, const QRect& place) {
  control->setGeometry(place.x(), place.y(), place.width(), std::max(place.height(), control->sizeHint().height()));
}

// A label on one line where that ends before the field beside it; otherwise
// (the refused look's larger font) wrapped between words into the room left
// of the field, its top-left corner kept.
void FitLabelBeforeField(QLabel* label, const QWidget* field) {
  label->setWordWrap(false);
  label->adjustSize();
  const int room = field->x() - 1 - label->x();  // at least a pixel between them
  if (label->width() <= room) return;
  label->setWordWrap(true);
  label->resize(room, label->heightForWidth(room));
}

// A text kept beside the pictures, such as a picture's description.
QString ResourceText(const QString& resource) {
  QFile file(resource);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// The window icon, read as the PNG it is: a reader left to find the format
// itself first loads every image format plugin to ask it.
QIcon WindowIcon() {
  QImageReader reader(QStringLiteral(":/pictures/spraycool.png"), "png");
  reader.setAutoDetectImageFormat(false);
  return QIcon(QPixmap::fromImage(reader.read()));
}

}  // namespace

MainWindow::MainWindow(SprayState& state, const RegionalSettings& settings, QWidget* parent)
    : QWidget(parent), state_(state), settings_(settings) {
  Q_INIT_RESOURCE(pictures);
  InstallAccessibleControls();
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(QStringLiteral("SprayForm"));
  setWindowIcon(WindowIcon());
  setFont(QFont(QString::fromLatin1(L::WindowFontFamily), L::WindowFontPoints));
  const QScreen* screen = QGuiApplication::screenAt(L::WindowPosition);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect outer = PlaceWithin(screen != nullptr ? screen->availableGeometry() : QRect());
  move(outer.topLeft());
  resize(outer.width() - L::FrameWidth, outer.height() - L::FrameHeight);

  tabs = new PageControl(L::TabSize, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(tabs);

  CreateUserInputTab();
  CreateDetailsTab();
  CreatePictureTabs();
  CreateDesignTab();
  tabs->setCurrentWidget(inputTab);
  NameControls();
  SetAccessibleNames();
  SetTabOrder();
  ConnectHandlers();
}

// Each control's Qt object name is its member's name, for finding controls by
// name (tests, scripts, accessibility tools).
void MainWindow::NameControls() {
#define SPRAY_NAMED(member) std::pair<QWidget*, const char*>(member, #member)
  const std::pair<QWidget*, const char*> names[] = {
      SPRAY_NAMED(tabs),           SPRAY_NAMED(inputTab),          SPRAY_NAMED(exitButton),
      SPRAY_NAMED(statusPanel),    SPRAY_NAMED(fluidList),         SPRAY_NAMED(temperatureLabel),
      SPRAY_NAMED(temperatureField), SPRAY_NAMED(chart),           SPRAY_NAMED(nozzlePanel),
      SPRAY_NAMED(diameterLabel),  SPRAY_NAMED(diameterField),     SPRAY_NAMED(pressureDropLabel),
      SPRAY_NAMED(pressureDropField), SPRAY_NAMED(distanceLabel),  SPRAY_NAMED(distanceField),
      SPRAY_NAMED(printGraphButton), SPRAY_NAMED(bannerPicture),   SPRAY_NAMED(detailsTab),
      SPRAY_NAMED(appendResultsButton), SPRAY_NAMED(reportBox),    SPRAY_NAMED(aboutTab),
      SPRAY_NAMED(aboutPicture),   SPRAY_NAMED(schematicTab),      SPRAY_NAMED(schematicPicture),
      SPRAY_NAMED(designTab)};
#undef SPRAY_NAMED
  for (const auto& [control, name] : names) control->setObjectName(QString::fromLatin1(name));
}

// What assistive tools announce for every tab, input and button: the visible
// text where there is one, the field's label for a numeric field.
void MainWindow::SetAccessibleNames() {
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->widget(i)->setAccessibleName(tabs->tabText(i));
    tabs->tabBar()->setAccessibleTabName(i, tabs->tabText(i));
  }
  for (QPushButton* button : {exitButton, printGraphButton, appendResultsButton})
    button->setAccessibleName(button->text());
  fluidList->setAccessibleName(QStringLiteral("Fluid"));
  const std::pair<NumericField*, QLabel*> fields[] = {{temperatureField, temperatureLabel},
                                                      {diameterField, diameterLabel},
                                                      {pressureDropField, pressureDropLabel},
                                                      {distanceField, distanceLabel}};
  // A field and its label are described by the field's range; without a
  // description of their own, those on the status panel would take its
  // tooltip, which is about the fluid.
  for (const auto& [field, label] : fields) {
    field->SetAccessibleNames(label->text());
    const NumericFieldRange& range = field->Range();
    const QString description = QStringLiteral("From %1 to %2 in steps of %3")
                                    .arg(QString::number(range.Minimum).replace(QLatin1Char('-'), QChar(0x2212)))
                                    .arg(range.Maximum)
                                    .arg(range.Increment);
    field->setAccessibleDescription(description);
    label->setAccessibleDescription(description);
    label->setBuddy(field);
  }
  statusPanel->setAccessibleName(QStringLiteral("Condition status"));
  nozzlePanel->setAccessibleName(QStringLiteral("Nozzle"));
  bannerPicture->setAccessibleName(QStringLiteral("Banner"));
  bannerPicture->setAccessibleDescription(ResourceText(QStringLiteral(":/pictures/banner.txt")));
  aboutPicture->setAccessibleName(QStringLiteral("About the program"));
  aboutPicture->setAccessibleDescription(ResourceText(QStringLiteral(":/pictures/about.txt")));
  schematicPicture->setAccessibleName(QStringLiteral("Schematic diagram of the spray system"));
  schematicPicture->setAccessibleDescription(ResourceText(QStringLiteral(":/pictures/schematic.txt")));
  chart->setAccessibleName(QStringLiteral("Boiling curve chart"));
  reportBox->setAccessibleName(QStringLiteral("Results report"));
}

// The layout's outer place and size where the available area holds them;
// otherwise moved into the area, and shrunk where it is smaller.
QRect MainWindow::PlaceWithin(const QRect& available) {
  QRect outer(L::WindowPosition, L::WindowOuterSize);
  if (available.isEmpty() || available.contains(outer)) return outer;
  outer.setSize(outer.size().boundedTo(available.size()));
  outer.moveLeft(std::clamp(outer.left(), available.left(), available.right() + 1 - outer.width()));
  outer.moveTop(std::clamp(outer.top(), available.top(), available.bottom() + 1 - outer.height()));
  return outer;
}

void MainWindow::CreateUserInputTab() {
  auto* scrolled = new ScrolledPage;
  inputTab = scrolled;
  tabs->addTab(inputTab, QStringLiteral("User Input"));
  QWidget* page = scrolled->Page();

  exitButton = CreateButton("Exit", L::ExitButton, page);

  statusPanel = new CaptionPanel(page);
  statusPanel->setGeometry(L::StatusPanel);
  statusPanel->SetColour(L::StatusPanelStartColour);
  statusPanel->SetFontPoints(L::StatusPanelAcceptedPoints);
  statusPanel->SetCaption(FromUtf8(ConditionStatusText(StatusOkay)));
  fluidList = new FluidList(statusPanel);
  fluidList->setMaxVisibleItems(L::FluidListEntries);
  fluidList->setCurrentIndex(StartFluidPosition);
  temperatureLabel = CreateLabel("Select Saturation Temp. (Celsius)", L::TemperatureLabel, statusPanel);
  temperatureField = CreateNumericField(TemperatureField, L::TemperatureField, statusPanel);
  const QString fluidTip = QStringLiteral("Select fluid here");
  for (QWidget* w : std::initializer_list<QWidget*>{statusPanel, fluidList, temperatureLabel, temperatureField})
    w->setToolTip(fluidTip);
  FitStatusPanelControls();

  CreateChart(page);

  nozzlePanel = new CaptionPanel(page);
  nozzlePanel->setGeometry(L::NozzlePanel);
  nozzlePanel->SetColour(L::NozzlePanelColour);
  diameterLabel = CreateLabel("Choose Nozzle Diameter (micro-m)", L::DiameterLabel, nozzlePanel);
  diameterField = CreateNumericField(DiameterField, L::DiameterField, nozzlePanel);
  pressureDropLabel = CreateLabel("Choose Nozzle Pressure Drop  (bar)", L::PressureDropLabel, nozzlePanel);
  pressureDropField = CreateNumericField(PressureDropField, L::PressureDropField, nozzlePanel);
  distanceLabel = CreateLabel("Nozzle-to-Target Distance (mm)", L::DistanceLabel, nozzlePanel);
  distanceField = CreateNumericField(DistanceField, L::DistanceField, nozzlePanel);

  printGraphButton = CreateButton("Print Graph", L::PrintGraphButton, page);
  printGraphButton->setEnabled(false);  // until the first accepted run

  bannerPicture = new PictureBox(QStringLiteral(":/pictures/banner.jpg"), PictureBox::Placement::TopLeft, page,
                                 QStringLiteral(":/pictures/shown/banner.ppm"));
  bannerPicture->setGeometry(L::BannerPicture);
  scrolled->FitToControls(L::ScrolledPageMargin);
}

// The chart on "User Input": hidden until the first accepted run and no tab
// stop. Its context menu's failures show in the same error box as the handlers'.
void MainWindow::CreateChart(QWidget* page) {
  chart = new SprayChart(page);
  chart->setGeometry(L::Chart);
  chart->hide();
}

void MainWindow::CreateDetailsTab() {
  auto* scrolled = new ScrolledPage;
  detailsTab = scrolled;
  tabs->addTab(detailsTab, QStringLiteral("Details"));
  appendResultsButton = CreateButton("Append Results to file", L::AppendResultsButton, scrolled->Page());
  appendResultsButton->setEnabled(false);  // until the first accepted run

  saveStudyButton = CreateButton("", L::SaveStudyButton, scrolled->Page());
  saveStudyButton->setText(QStringLiteral("Save Study…"));
  saveStudyButton->setAccessibleName(QStringLiteral("Save Study"));
  openStudyButton = CreateButton("", L::OpenStudyButton, scrolled->Page());
  openStudyButton->setText(QStringLiteral("Open Study…"));
  openStudyButton->setAccessibleName(QStringLiteral("Open Study"));
  resultsFileRow = new ResultsFileRow(scrolled->Page());
  resultsFileRow->setGeometry(L::ResultsFileRow);
  // Another file chosen: the report shown may be appended to it too.
  connect(resultsFileRow, &ResultsFileRow::Chosen, this,
          [this] { appendResultsButton->setEnabled(!reportBox->toPlainText().isEmpty()); });

  reportBox = new TextBox(scrolled->Page());
  reportBox->setGeometry(L::ReportBox);
  reportBox->setFont(QFont(QString::fromLatin1(L::ReportBoxFontFamily), L::ReportBoxFontPoints));
  reportBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reportBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  reportBox->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  reportBox->setTabChangesFocus(true);
  scrolled->FitToControls(L::ScrolledPageMargin);
}

void MainWindow::CreatePictureTabs() {
  const auto pictureTab = [this](const char* caption, const char* resource, PictureBox*& image) {
    auto* tab = new QWidget;
    tabs->addTab(tab, QString::fromLatin1(caption));
    image = new PictureBox(QString::fromLatin1(resource), PictureBox::Placement::Centre, tab);
    auto* fill = new QVBoxLayout(tab);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(image);
    return tab;
  };
  aboutTab = pictureTab("About", ":/pictures/about.jpg", aboutPicture);
  schematicTab = pictureTab("Schematic", ":/pictures/schematic.jpg", schematicPicture);
}

// "Design" after the picture tabs; it is laid out by itself and keeps its
// own tab order.
void MainWindow::CreateDesignTab() {
  designTab = new DesignTab;
  tabs->addTab(designTab, QStringLiteral("Design"));
  connect(designTab, &DesignTab::UseDesign, this, &MainWindow::UseDesign);
  // The chart's goal is the Design tab's requirement.
  connect(designTab, &DesignTab::RequirementChanged, this, [this] { chart->SetRequirement(designTab->Requirement()); });
}

NumericField* MainWindow::CreateNumericField(const NumericFieldRange& range, const QRect& place, QWidget* parent) {
  auto* field = new NumericField(range, QString::fromStdString(settings_.DecimalSeparator), parent);
  field->setGeometry(place);
  return field;
}

// Tab order within each parent: on "User Input" Exit, then the status panel
// (list, temperature), then the select panel (pressure drop, diameter,
// distance), then "Print Graph"; on "Details" the button, the report, then
// "Results File…".
// The chain starts at the tab bar, not at the tab control: for a control
// with a focus proxy Qt inserts the next one after the control's last
// descendant, which left the tab bar in a chain of its own without the pages'
// controls.
void MainWindow::SetTabOrder() {
  QWidget* const chain[] = {tabs->tabBar(),   exitButton,    fluidList,        temperatureField,    pressureDropField,
                            diameterField,    distanceField, printGraphButton, appendResultsButton, reportBox,
                            resultsFileRow->chooseButton};
  for (size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);
}

void MainWindow::ConnectHandlers() {
  // A fluid chosen by mouse or keys, not the start value.
  connect(fluidList, &FluidList::FluidChosen, this, [this] { RunHandler(&MainWindow::InputChange, fluidList); });
  connect(fluidList, &FluidList::AddFluidFileRequested, this,
          [this] { RunHandler(&MainWindow::AddFluidFileClick, fluidList); });
  for (NumericField* field : {temperatureField, pressureDropField, diameterField, distanceField})
    connect(field, &NumericField::Changed, this, [this, field] { RunHandler(&MainWindow::InputChange, field); });
  connect(printGraphButton, &QPushButton::clicked, this, [this] { RunHandler(&MainWindow::PrintGraphButtonClick, printGraphButton); });
  connect(appendResultsButton, &QPushButton::clicked, this, [this] { RunHandler(&MainWindow::AppendResultsButtonClick, appendResultsButton); });
  connect(saveStudyButton, &QPushButton::clicked, this, [this] { RunHandler(&MainWindow::SaveStudyClick, saveStudyButton); });
  connect(openStudyButton, &QPushButton::clicked, this, [this] { RunHandler(&MainWindow::OpenStudyClick, openStudyButton); });
  connect(exitButton, &QPushButton::clicked, this, [this] { RunHandler(&MainWindow::ExitButtonClick, exitButton); });
}

void MainWindow::RunHandler(void (MainWindow::*handler)(QObject*), QObject* sender) noexcept {
  QString fault;
  try {
    (this->*handler)(sender);
    return;
  } catch (const std::exception& e) {
    fault = QString::fromUtf8(e.what());
  } catch (...) {
    fault = QStringLiteral("Unexpected error");
  }
  ErrorBox(fault, this).exec();
}

InputFields MainWindow::ReadInputFields() const {
  InputFields f;
  f.DiameterMicrons = diameterField->Value();
  f.PressureDropBar = pressureDropField->Value();
  f.DistanceMillimetres = distanceField->Value();
  f.TemperatureCelsius = temperatureField->Value();
  f.FluidPosition = fluidList->currentIndex();
  f.DiameterText = diameterField->Text().toStdString();
  f.PressureDropText = pressureDropField->Text().toStdString();
  f.DistanceText = distanceField->Text().toStdString();
  f.TemperatureText = temperatureField->Text().toStdString();
  // The fluid's display name, as the page and the sweeps give it; the list's
  // label may add the short name.
  f.FluidEntryText = std::string(FluidDisplayName(f.FluidPosition + 1));
  return f;
}

// The one input handler of the list and the four fields; the sender does not matter.
void MainWindow::InputChange(QObject*) { ApplyFieldInputs(state_, ReadInputFields(), *this); }

// "Print Graph": prints the chart on the default printer, shows "Graph is
// printed" until it is closed, then disables the button. A failed print
// raises before the message box and leaves the button enabled.
void MainWindow::PrintGraphButtonClick(QObject*) {
  PrintChart(*chart);
  QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), QStringLiteral("Graph is printed"), QMessageBox::Ok, this);
  box.exec();
  printGraphButton->setEnabled(false);
}

// "Append Results to file". A failed append raises and leaves the button enabled.
void MainWindow::AppendResultsButtonClick(QObject*) {
  AppendLinesToFile(resultsFileRow->Path(), ReportLines(state_, settings_, ReportForm::File));
  appendResultsButton->setEnabled(false);
  resultsFileRow->SayAppended();
}

// Ends the program at once: no question, nothing saved.
void MainWindow::ExitButtonClick(QObject*) { QApplication::quit(); }

void MainWindow::AddFluidFileClick(QObject*) {
  QFileDialog dialog(this, QStringLiteral("Add Fluid File"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QStringLiteral("Fluid files (*.csv)"), QStringLiteral("All files (*)")});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().front();
  const FluidAdded added = AddFluidFile(std::filesystem::path(QFile::encodeName(path).toStdString()));
  ShowKnownFluids();
  fluidList->setCurrentIndex(added.FluidIndex - 1);
  InputChange(fluidList);
  if (added.New) OfferToKeepFluidFile(path);
  ShowFluidMessages(WarningMessages(added), this);
}

void MainWindow::ShowKnownFluids() {
  fluidList->ShowKnownFluids();
  designTab->ShowKnownFluids();
}

void MainWindow::UseDesign(const SweepCombination& combination) {
  const InputFields fields = FieldsOf(combination);
  {
    // One run for the whole design, not one per field set.
    const QSignalBlocker blockers[] = {QSignalBlocker(temperatureField), QSignalBlocker(diameterField),
                                       QSignalBlocker(pressureDropField), QSignalBlocker(distanceField)};
    fluidList->ShowKnownFluids();  // a position past the list's fluids would choose nothing
    fluidList->setCurrentIndex(fields.FluidPosition);
    temperatureField->SetText(QString::fromStdString(fields.TemperatureText));
    diameterField->SetText(QString::fromStdString(fields.DiameterText));
    pressureDropField->SetText(QString::fromStdString(fields.PressureDropText));
    distanceField->SetText(QString::fromStdString(fields.DistanceText));
  }
  BringInputTabForward();
  RunHandler(&MainWindow::InputChange, fluidList);
}

// A tab change of the program's own ("Use this design", a run that shows
// the chart) leaves the focus on the fluid list. Left to the tab control,
// the focus would go to the tab's first control, "Exit", where the next
// Space or Enter would end the program.
void MainWindow::BringInputTabForward() {
  if (tabs->currentWidget() == inputTab) return;
  // Focus that stays on the page being hidden would be handed to "Exit" first.
  if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && isAncestorOf(focus)) focus->clearFocus();
  tabs->setCurrentWidget(inputTab);
  fluidList->setFocus(Qt::OtherFocusReason);
}

void MainWindow::ClearChartSeries() { chart->ClearSeries(); }

void MainWindow::ClearReportBox() { reportBox->clear(); }

void MainWindow::ShowConditionStatus(ConditionStatus status) {
  ShowStatusCaption(status == StatusOkay, FromUtf8(ConditionStatusText(status)));
}

void MainWindow::ShowFieldRefusal(std::string_view caption) { ShowStatusCaption(false, FromUtf8(caption)); }

void MainWindow::WithdrawResults() {
  appendResultsButton->setEnabled(false);
  printGraphButton->setEnabled(false);
  chart->ClearFoot();
}

void MainWindow::ShowStatusCaption(bool accepted, const QString& caption) {
  if (accepted) {
    statusPanel->SetFontPoints(L::StatusPanelAcceptedPoints);
    statusPanel->SetColour(L::StatusPanelAcceptedColour);
  } else {
    statusPanel->SetColour(L::StatusPanelRefusedColour);
    statusPanel->SetFontPoints(L::StatusPanelRefusedPoints);
  }
  const bool newCaption = caption != statusPanel->Caption();
  statusPanel->SetCaption(caption);  // a new caption renames the panel for assistive tools
  if (newCaption && !accepted) {
    // Where the platform has alerts, a refusal is one (on Linux the new name carries it).
    QAccessibleEvent alert(statusPanel, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
  }
  FitStatusPanelControls();
}

void MainWindow::FitStatusPanelControls() {
  FitHeight(fluidList, L::FluidList);
  FitHeight(temperatureField, L::TemperatureField);
  FitLabelBeforeField(temperatureLabel, temperatureField);
}

// Adds the run's points and foot caption, shows the chart, which brings "User
// Input" to the front, and repaints it at once, before the run goes on.
void MainWindow::PlotBoilingCurve(const SprayState& state) {
  chart->AddRun(state);
  chart->show();
  BringInputTabForward();
  chart->repaint();
}

void MainWindow::FillDetailsReport(const SprayState& state) { ::FillDetailsReport(state, settings_, *this); }

void MainWindow::EnablePrintGraph() { printGraphButton->setEnabled(true); }

void MainWindow::AddReportLine(std::string_view line) { reportBox->appendPlainText(FromUtf8(line)); }

void MainWindow::EnableAppendResults() { appendResultsButton->setEnabled(true); }
