#include "ui/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "data/FluidPropertyTables.h"
#include "report/ResultsFile.h"
#include "ui/ApplicationTitle.h"
#include "ui/CaptionPanel.h"
#include "ui/DesignTab.h"
#include "ui/ChartPrinting.h"
#include "ui/ErrorBox.h"
#include "ui/MainWindowLayout.h"
#include "ui/NumericField.h"
#include "ui/PageControl.h"
#include "ui/PictureBox.h"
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

}  // namespace

MainWindow::MainWindow(SprayState& state, const RegionalSettings& settings, QWidget* parent)
    : QWidget(parent), state_(state), settings_(settings) {
  Q_INIT_RESOURCE(pictures);
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(QStringLiteral("SprayForm"));
  setWindowIcon(QIcon(QStringLiteral(":/pictures/spraycool.png")));
  setFont(QFont(QString::fromLatin1(L::WindowFontFamily), L::WindowFontPoints));
  move(L::WindowPosition);
  resize(L::WindowClientSize);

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
  for (const auto& [field, label] : fields) {
    field->SetAccessibleNames(label->text());
    label->setBuddy(field);
  }
  statusPanel->setAccessibleName(QStringLiteral("Condition status"));
  chart->setAccessibleName(QStringLiteral("Boiling curve chart"));
  reportBox->setAccessibleName(QStringLiteral("Results report"));
}

void MainWindow::CreateUserInputTab() {
  inputTab = new QWidget;
  tabs->addTab(inputTab, QStringLiteral("User Input"));

  exitButton = CreateButton("Exit", L::ExitButton, inputTab);

  statusPanel = new CaptionPanel(inputTab);
  statusPanel->setGeometry(L::StatusPanel);
  statusPanel->SetColour(L::StatusPanelStartColour);
  statusPanel->SetFontPoints(L::StatusPanelAcceptedPoints);
  statusPanel->SetCaption(FromUtf8(ConditionStatusText(StatusOkay)));
  fluidList = new QComboBox(statusPanel);
  for (std::string_view name : FluidDisplayNames) fluidList->addItem(FromUtf8(name));
  fluidList->setMaxVisibleItems(L::FluidListEntries);
  fluidList->setCurrentIndex(StartFluidPosition);
  temperatureLabel = CreateLabel("Select Saturation Temp. (Celsius)", L::TemperatureLabel, statusPanel);
  temperatureField = CreateNumericField(TemperatureField, L::TemperatureField, statusPanel);
  const QString fluidTip = QStringLiteral("Select fluid here");
  for (QWidget* w : std::initializer_list<QWidget*>{statusPanel, fluidList, temperatureLabel, temperatureField})
    w->setToolTip(fluidTip);
  FitStatusPanelControls();

  CreateChart();

  nozzlePanel = new CaptionPanel(inputTab);
  nozzlePanel->setGeometry(L::NozzlePanel);
  nozzlePanel->SetColour(L::NozzlePanelColour);
  diameterLabel = CreateLabel("Choose Nozzle Diameter (micro-m)", L::DiameterLabel, nozzlePanel);
  diameterField = CreateNumericField(DiameterField, L::DiameterField, nozzlePanel);
  pressureDropLabel = CreateLabel("Choose Nozzle Pressure Drop  (bar)", L::PressureDropLabel, nozzlePanel);
  pressureDropField = CreateNumericField(PressureDropField, L::PressureDropField, nozzlePanel);
  distanceLabel = CreateLabel("Nozzle-to-Target Distance (mm)", L::DistanceLabel, nozzlePanel);
  distanceField = CreateNumericField(DistanceField, L::DistanceField, nozzlePanel);

  printGraphButton = CreateButton("Print Graph", L::PrintGraphButton, inputTab);

  bannerPicture = new PictureBox(QStringLiteral(":/pictures/banner.jpg"), PictureBox::Placement::TopLeft, inputTab);
  bannerPicture->setGeometry(L::BannerPicture);
}

// The chart on "User Input": hidden until the first accepted run and no tab
// stop. Its context menu's failures show in the same error box as the handlers'.
void MainWindow::CreateChart() {
  chart = new SprayChart(inputTab);
  chart->setGeometry(L::Chart);
  chart->hide();
}

void MainWindow::CreateDetailsTab() {
  detailsTab = new QWidget;
  tabs->addTab(detailsTab, QStringLiteral("Details"));
  appendResultsButton = CreateButton("Append Results to file", L::AppendResultsButton, detailsTab);

  reportBox = new TextBox(detailsTab);
  reportBox->setGeometry(L::ReportBox);
  reportBox->setFont(QFont(QString::fromLatin1(L::ReportBoxFontFamily), L::ReportBoxFontPoints));
  reportBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reportBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  reportBox->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  reportBox->setTabChangesFocus(true);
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
}

NumericField* MainWindow::CreateNumericField(const NumericFieldRange& range, const QRect& place, QWidget* parent) {
  auto* field = new NumericField(range, QString::fromStdString(settings_.DecimalSeparator), parent);
  field->setGeometry(place);
  return field;
}

// Tab order within each parent: on "User Input" Exit, then the status panel
// (list, temperature), then the select panel (pressure drop, diameter,
// distance), then "Print Graph"; on "Details" the button, then the report.
void MainWindow::SetTabOrder() {
  QWidget* const chain[] = {tabs,        exitButton,    fluidList,        temperatureField,    pressureDropField,
                            diameterField, distanceField, printGraphButton, appendResultsButton, reportBox};
  for (size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);
}

void MainWindow::ConnectHandlers() {
  // `activated`: an entry chosen by mouse or keys, not the start value.
  connect(fluidList, &QComboBox::activated, this,
          [this] { RunHandler(&MainWindow::InputChange, fluidList); });
  for (NumericField* field : {temperatureField, pressureDropField, diameterField, distanceField})
    connect(field, &NumericField::Changed, this, [this, field] { RunHandler(&MainWindow::InputChange, field); });
  connect(printGraphButton, &QPushButton::clicked, this, [this] { RunHandler(&MainWindow::PrintGraphButtonClick, printGraphButton); });
  connect(appendResultsButton, &QPushButton::clicked, this, [this] { RunHandler(&MainWindow::AppendResultsButtonClick, appendResultsButton); });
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
  f.FluidEntryText = fluidList->itemText(f.FluidPosition).toStdString();
  return f;
}

// The one input handler of the list and the four fields; the sender does not matter.
void MainWindow::InputChange(QObject*) { ApplyInputs(state_, ReadInputFields(), *this); }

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
  AppendResultsToFile(state_, settings_);
  appendResultsButton->setEnabled(false);
}

// Ends the program at once: no question, nothing saved.
void MainWindow::ExitButtonClick(QObject*) { QApplication::quit(); }

void MainWindow::UseDesign(const SweepCombination& combination) {
  const InputFields fields = FieldsOf(combination);
  {
    // One run for the whole design, not one per field set.
    const QSignalBlocker blockers[] = {QSignalBlocker(temperatureField), QSignalBlocker(diameterField),
                                       QSignalBlocker(pressureDropField), QSignalBlocker(distanceField)};
    fluidList->setCurrentIndex(fields.FluidPosition);
    temperatureField->SetText(QString::fromStdString(fields.TemperatureText));
    diameterField->SetText(QString::fromStdString(fields.DiameterText));
    pressureDropField->SetText(QString::fromStdString(fields.PressureDropText));
    distanceField->SetText(QString::fromStdString(fields.DistanceText));
  }
  tabs->setCurrentWidget(inputTab);
  RunHandler(&MainWindow::InputChange, fluidList);
}

void MainWindow::ClearChartSeries() { chart->ClearSeries(); }

void MainWindow::ClearReportBox() { reportBox->clear(); }

void MainWindow::ShowConditionStatus(ConditionStatus status) {
  if (status == StatusOkay) {
    statusPanel->SetFontPoints(L::StatusPanelAcceptedPoints);
    statusPanel->SetColour(L::StatusPanelAcceptedColour);
  } else {
    statusPanel->SetColour(L::StatusPanelRefusedColour);
    statusPanel->SetFontPoints(L::StatusPanelRefusedPoints);
  }
  statusPanel->SetCaption(FromUtf8(ConditionStatusText(status)));
  FitStatusPanelControls();
}

void MainWindow::FitStatusPanelControls() {
  FitHeight(fluidList, L::FluidList);
  FitHeight(temperatureField, L::TemperatureField);
  temperatureLabel->adjustSize();
}

// Adds the run's points and foot caption, shows the chart, which brings "User
// Input" to the front, and repaints it at once, before the run goes on.
void MainWindow::PlotBoilingCurve(const SprayState& state) {
  chart->AddRun(state);
  chart->show();
  tabs->setCurrentWidget(inputTab);
  chart->repaint();
}

void MainWindow::FillDetailsReport(const SprayState& state) { ::FillDetailsReport(state, settings_, *this); }

void MainWindow::EnablePrintGraph() { printGraphButton->setEnabled(true); }

void MainWindow::AddReportLine(std::string_view line) { reportBox->appendPlainText(FromUtf8(line)); }

void MainWindow::EnableAppendResults() { appendResultsButton->setEnabled(true); }
