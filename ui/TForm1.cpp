#include "ui/TForm1.h"

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "data/FluidPropertyTables.h"
#include "report/ResultsFile.h"
#include "ui/ApplicationTitle.h"
#include "ui/CaptionPanel.h"
#include "ui/ChartPrinting.h"
#include "ui/ErrorBox.h"
#include "ui/FormLayout.h"
#include "ui/NumericField.h"
#include "ui/PageControl.h"
#include "ui/PictureBox.h"
#include "ui/SprayChart.h"
#include "ui/TextBox.h"

namespace L = FormLayout;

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

TForm1::TForm1(SprayState& state, const RegionalSettings& settings, QWidget* parent)
    : QWidget(parent), state_(state), settings_(settings) {
  Q_INIT_RESOURCE(pictures);
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("SprayForm"));
  setWindowIcon(QIcon(QStringLiteral(":/pictures/spraycool.png")));
  setFont(QFont(QString::fromLatin1(L::WindowFontFamily), L::WindowFontPoints));
  move(L::WindowPosition);
  resize(L::WindowClientSize);

  PageControl1 = new PageControl(L::PageControlTab, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(PageControl1);

  CreateUserInputTab();
  CreateDetailsTab();
  CreatePictureTabs();
  PageControl1->setCurrentWidget(TabSheet1);
  NameControls();
  SetTabOrder();
  ConnectHandlers();
}

// Qt object names as the members are named, for finding controls by name.
void TForm1::NameControls() {
  const std::pair<QWidget*, const char*> names[] = {
      {PageControl1, "PageControl1"}, {TabSheet1, "TabSheet1"},     {ExitButton, "ExitButton"},
      {FluidPanel, "FluidPanel"},     {FluidComboBox, "FluidComboBox"}, {TempLabel, "TempLabel"},
      {TempSpinEdit, "TempSpinEdit"}, {Chart1, "Chart1"},           {SelectPanel, "SelectPanel"},
      {DiaLabel, "DiaLabel"},         {DiaSpinEdit, "DiaSpinEdit"}, {DPLabel, "DPLabel"},
      {DPSpinEdit, "DPSpinEdit"},     {DistanceLabel, "DistanceLabel"}, {DistanceSpinEdit, "DistanceSpinEdit"},
      {RunButton, "RunButton"},       {Image1, "Image1"},           {TabSheet2, "TabSheet2"},
      {PrintButton, "PrintButton"},   {Memo1, "Memo1"},             {TabSheet3, "TabSheet3"},
      {Image2, "Image2"},             {Tabsheet4, "Tabsheet4"},     {Image3, "Image3"}};
  for (const auto& [control, name] : names) control->setObjectName(QString::fromLatin1(name));
}

void TForm1::CreateUserInputTab() {
  TabSheet1 = new QWidget;
  PageControl1->addTab(TabSheet1, QStringLiteral("User Input"));

  ExitButton = CreateButton("Exit", L::ExitButton, TabSheet1);

  FluidPanel = new CaptionPanel(TabSheet1);
  FluidPanel->setGeometry(L::FluidPanel);
  FluidPanel->SetColour(L::FluidPanelStartColour);
  FluidPanel->SetFontPoints(L::FluidPanelAcceptedPoints);
  FluidPanel->SetCaption(FromUtf8(ConditionStatusText(StatusOkay)));
  FluidComboBox = new QComboBox(FluidPanel);
  for (std::string_view name : FluidDisplayNames) FluidComboBox->addItem(FromUtf8(name));
  FluidComboBox->setMaxVisibleItems(L::FluidComboBoxEntries);
  FluidComboBox->setCurrentIndex(StartFluidPosition);
  TempLabel = CreateLabel("Select Saturation Temp. (Celsius)", L::TempLabel, FluidPanel);
  TempSpinEdit = CreateNumericField(TemperatureField, L::TempSpinEdit, FluidPanel);
  const QString fluidTip = QStringLiteral("Select fluid here");
  for (QWidget* w : std::initializer_list<QWidget*>{FluidPanel, FluidComboBox, TempLabel, TempSpinEdit})
    w->setToolTip(fluidTip);
  FitFluidPanelControls();

  CreateChart1();

  SelectPanel = new CaptionPanel(TabSheet1);
  SelectPanel->setGeometry(L::SelectPanel);
  SelectPanel->SetColour(L::SelectPanelColour);
  DiaLabel = CreateLabel("Choose Nozzle Diameter (micro-m)", L::DiaLabel, SelectPanel);
  DiaSpinEdit = CreateNumericField(DiameterField, L::DiaSpinEdit, SelectPanel);
  DPLabel = CreateLabel("Choose Nozzle Pressure Drop  (bar)", L::DPLabel, SelectPanel);
  DPSpinEdit = CreateNumericField(PressureDropField, L::DPSpinEdit, SelectPanel);
  DistanceLabel = CreateLabel("Nozzle-to-Target Distance (mm)", L::DistanceLabel, SelectPanel);
  DistanceSpinEdit = CreateNumericField(DistanceField, L::DistanceSpinEdit, SelectPanel);

  RunButton = CreateButton("Print Graph", L::RunButton, TabSheet1);

  Image1 = new PictureBox(QStringLiteral(":/pictures/banner.jpg"), PictureBox::Placement::TopLeft, TabSheet1);
  Image1->setGeometry(L::Image1);
}

// The chart on "User Input": hidden until the first accepted run and no tab
// stop. Its context menu's failures show in the same error box as the handlers'.
void TForm1::CreateChart1() {
  Chart1 = new SprayChart(TabSheet1);
  Chart1->setGeometry(L::Chart1);
  Chart1->hide();
}

void TForm1::CreateDetailsTab() {
  TabSheet2 = new QWidget;
  PageControl1->addTab(TabSheet2, QStringLiteral("Details"));
  PrintButton = CreateButton("Append Results to file", L::PrintButton, TabSheet2);

  Memo1 = new TextBox(TabSheet2);
  Memo1->setGeometry(L::Memo1);
  Memo1->setFont(QFont(QString::fromLatin1(L::Memo1FontFamily), L::Memo1FontPoints));
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setTabChangesFocus(true);
}

void TForm1::CreatePictureTabs() {
  const auto pictureTab = [this](const char* caption, const char* resource, PictureBox*& image) {
    auto* tab = new QWidget;
    PageControl1->addTab(tab, QString::fromLatin1(caption));
    image = new PictureBox(QString::fromLatin1(resource), PictureBox::Placement::Centre, tab);
    auto* fill = new QVBoxLayout(tab);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(image);
    return tab;
  };
  TabSheet3 = pictureTab("About", ":/pictures/about.jpg", Image2);
  Tabsheet4 = pictureTab("Schematic", ":/pictures/schematic.jpg", Image3);
}

NumericField* TForm1::CreateNumericField(const NumericFieldRange& range, const QRect& place, QWidget* parent) {
  auto* field = new NumericField(range, QString::fromStdString(settings_.DecimalSeparator), parent);
  field->setGeometry(place);
  return field;
}

// Tab order within each parent: on "User Input" Exit, then the status panel
// (list, temperature), then the select panel (pressure drop, diameter,
// distance), then "Print Graph"; on "Details" the button, then the report.
void TForm1::SetTabOrder() {
  const QWidget* const chain[] = {PageControl1, ExitButton,       FluidComboBox, TempSpinEdit, DPSpinEdit,
                                  DiaSpinEdit,  DistanceSpinEdit, RunButton,     PrintButton,  Memo1};
  for (size_t i = 1; i < std::size(chain); ++i)
    setTabOrder(const_cast<QWidget*>(chain[i - 1]), const_cast<QWidget*>(chain[i]));
}

void TForm1::ConnectHandlers() {
  // `activated`: an entry chosen by mouse or keys, not the start value.
  connect(FluidComboBox, &QComboBox::activated, this,
          [this] { RunHandler(&TForm1::FluidComboBoxChange, FluidComboBox); });
  for (NumericField* field : {TempSpinEdit, DPSpinEdit, DiaSpinEdit, DistanceSpinEdit})
    connect(field, &NumericField::Changed, this, [this, field] { RunHandler(&TForm1::FluidComboBoxChange, field); });
  connect(RunButton, &QPushButton::clicked, this, [this] { RunHandler(&TForm1::RunButtonClick, RunButton); });
  connect(PrintButton, &QPushButton::clicked, this, [this] { RunHandler(&TForm1::PrintButtonClick, PrintButton); });
  connect(ExitButton, &QPushButton::clicked, this, [this] { RunHandler(&TForm1::ExitButtonClick, ExitButton); });
}

void TForm1::RunHandler(void (TForm1::*handler)(QObject*), QObject* sender) noexcept {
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

InputFields TForm1::ReadInputFields() const {
  InputFields f;
  f.DiameterMicrons = DiaSpinEdit->Value();
  f.PressureDropBar = DPSpinEdit->Value();
  f.DistanceMillimetres = DistanceSpinEdit->Value();
  f.TemperatureCelsius = TempSpinEdit->Value();
  f.FluidPosition = FluidComboBox->currentIndex();
  f.DiameterText = DiaSpinEdit->Text().toStdString();
  f.PressureDropText = DPSpinEdit->Text().toStdString();
  f.DistanceText = DistanceSpinEdit->Text().toStdString();
  f.TemperatureText = TempSpinEdit->Text().toStdString();
  f.FluidEntryText = FluidComboBox->itemText(f.FluidPosition).toStdString();
  return f;
}

// The one input handler of the list and the four fields; the sender does not matter.
void TForm1::FluidComboBoxChange(QObject*) { ApplyInputs(state_, ReadInputFields(), *this); }

// "Print Graph": prints the chart on the default printer, shows "Graph is
// printed", then disables the button. A failed print raises before the message
// box and leaves the button enabled.
void TForm1::RunButtonClick(QObject*) { PrintGraph(*Chart1, *RunButton, ApplicationTitle()); }

// "Append Results to file". A failed append raises and leaves the button enabled.
void TForm1::PrintButtonClick(QObject*) {
  AppendResultsToFile(state_, settings_);
  PrintButton->setEnabled(false);
}

// Ends the program at once: no question, nothing saved.
void TForm1::ExitButtonClick(QObject*) { QApplication::quit(); }

void TForm1::ClearChartSeries() { Chart1->ClearSeries(); }

void TForm1::ClearReportBox() { Memo1->clear(); }

void TForm1::ShowConditionStatus(ConditionStatus status) {
  if (status == StatusOkay) {
    FluidPanel->SetFontPoints(L::FluidPanelAcceptedPoints);
    FluidPanel->SetColour(L::FluidPanelAcceptedColour);
  } else {
    FluidPanel->SetColour(L::FluidPanelRefusedColour);
    FluidPanel->SetFontPoints(L::FluidPanelRefusedPoints);
  }
  FluidPanel->SetCaption(FromUtf8(ConditionStatusText(status)));
  FitFluidPanelControls();
}

void TForm1::FitFluidPanelControls() {
  FitHeight(FluidComboBox, L::FluidComboBox);
  FitHeight(TempSpinEdit, L::TempSpinEdit);
  TempLabel->adjustSize();
}

// Adds the run's points and foot caption, shows the chart, which brings "User
// Input" to the front, and repaints it at once, before the run goes on.
void TForm1::PlotBoilingCurve(const SprayState& state) {
  Chart1->AddRun(state);
  Chart1->show();
  PageControl1->setCurrentWidget(TabSheet1);
  Chart1->repaint();
}

void TForm1::FillDetailsReport(const SprayState& state) { ::FillDetailsReport(state, settings_, *this); }

void TForm1::EnablePrintGraph() { RunButton->setEnabled(true); }

void TForm1::AddReportLine(std::string_view line) { Memo1->appendPlainText(FromUtf8(line)); }

void TForm1::EnableAppendResults() { PrintButton->setEnabled(true); }
