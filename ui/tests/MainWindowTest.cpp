// The main window driven as a user drives it: its start state, the status
// panel's looks, what typing, stepping and leaving a field do to the model
// runs, the buttons, the error box and the end of the program. Every test
// builds its own window; runs are counted by a window that records them.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <array>
#include <cmath>
#include <memory>

#include "data/ConditionStatus.h"
#include "data/FluidPropertyTables.h"
#include "model/InputRanges.h"
#include "model/SprayRun.h"
#include "ui/ApplicationTitle.h"
#include "ui/CaptionPanel.h"
#include "ui/DesignTab.h"
#include "ui/ErrorBox.h"
#include "ui/FontSetup.h"
#include "ui/PageControl.h"
#include "ui/PictureBox.h"
#include "ui/ShownPicture.h"
#include "ui/SprayChart.h"
#include "ui/tests/FileDialogTestSupport.h"
#include "ui/tests/MainWindowTestSupport.h"

namespace {

const QColor StartColour(212, 208, 200);
const QColor AcceptedColour(192, 220, 192);
const QColor RefusedColour(255, 0, 0);
const QString SelectFluidCaption = QStringLiteral("Select Fluid Conditions Here");

// The mean colour of an image, as (red, green, blue) in 0..255.
std::array<double, 3> MeanColour(const QImage& image) {
  std::array<double, 3> sum{};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      sum[0] += qRed(p);
      sum[1] += qGreen(p);
      sum[2] += qBlue(p);
    }
  for (double& s : sum) s /= double(image.width()) * image.height();
  return sum;
}

// The picture box shows its picture, scaled as the stored picture scales.
bool ShowsItsPicture(PictureBox* box, const QString& resource) {
  const QRect place = box->PictureRect();
  const QImage shown = box->grab().toImage().copy(place);
  const QImage expected =
      QImage(resource).scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const auto a = MeanColour(shown), b = MeanColour(expected);
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > 6) return false;
  return true;
}

QString Text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Chooses a fluid with the keys, as a user would: Home, then Down.
void ChooseFluid(QComboBox* list, int position) {
  list->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(list, Qt::Key_Home);
  for (int i = 0; i < position; ++i) QTest::keyClick(list, Qt::Key_Down);
}

QStringList ReportLines(const MainWindow& w) { return w.reportBox->toPlainText().split(QLatin1Char('\n')); }

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void startState();
  void controlPlaces_data();
  void controlPlaces();
  void textsFitTheirBoxes();
  void tabOrder();
  void conditionLooks_data();
  void conditionLooks();
  void waterSteppedDownToFreeze();
  void typingOverTheDiameter();
  void leavingByAClickCorrectsFirst();
  void emptiedTemperatureField();
  void upAt130RunsNothing();
  void enterBeepsAndRunsNothing();
  void pasteIsNotFiltered();
  void buttonsCycle();
  void valuesTheModelCannotRunAreRefusedOnThePanel();
  void errorBoxText_data();
  void errorBoxText();
  void applicationTitle_data();
  void applicationTitle();
  void endingTheProgram_data();
  void endingTheProgram();
  void placeOnTheScreen_data();
  void placeOnTheScreen();
  void focusAfterTheProgramChangesTab_data();
  void theGoalFollowsTheRequirement();
  void focusAfterTheProgramChangesTab();
  void addedFluidFileIsChosenAndRun();
  void partialFluidFileShowsWhatItLacks();
  void fluidFileNotLoadedLeavesTheList_data();
  void fluidFileNotLoadedLeavesTheList();
  void warningsOfAFluidFileShowOnce();
  void steppingTheClosedListStopsAtTheLastFluid();
};

void MainWindowTest::initTestCase() { InstallFontSubstitutions(); }

void MainWindowTest::startState() {
  WindowFixture f;
  MainWindow& w = *f.window;
  QCOMPARE(w.objectName(), QStringLiteral("mainWindow"));
  QCOMPARE(w.windowTitle(), QStringLiteral("SprayForm"));
  QCOMPARE(w.pos(), QPoint(253, 195));
  QCOMPARE(w.size(), QSize(945 - 8, 732 - 27));  // outer size less a classic frame
  // The icon: the program's picture at its stored size, pixel for pixel.
  QCOMPARE(w.windowIcon().availableSizes(), QList<QSize>{QSize(256, 256)});
  QCOMPARE(w.windowIcon().pixmap(QSize(256, 256)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
           QImage(QStringLiteral(":/pictures/spraycool.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied));

  QCOMPARE(w.tabs->count(), 5);
  const QStringList tabs{"User Input", "Details", "About", "Schematic", "Design"};
  for (int i = 0; i < 5; ++i) {
    QCOMPARE(w.tabs->tabText(i), tabs[i]);
    QCOMPARE(w.tabs->tabBar()->tabRect(i).size(), QSize(80, 25));
  }
  QCOMPARE(w.tabs->currentWidget(), w.inputTab);

  // The nine built-in fluids, the five shipped with the program (their
  // files' names), any fluid loaded since, then the entry that loads one.
  const QStringList fluids{"FC-87 (MW=288)",      "FC-72 (MW-338)",  "FC-84 (MW=388)",   "FC-77 (MW=438)",
                           "OS-10 (MW=138)",      "R134a (MW=102)",  "Water (MW=18)",    "R113 (MW=176)",
                           "NH3  (MW=17)",        "R1234yf (MW=114)", "R1234ze(E) (MW=114)", "R245fa (MW=134)",
                           "R1233zd(E) (MW=130)", "Methanol (MW=32)"};
  QCOMPARE(w.fluidList->count(), KnownFluidCount() + 1);
  QVERIFY(w.fluidList->count() >= 15);
  for (int i = 0; i < 14; ++i) QCOMPARE(w.fluidList->itemText(i), fluids[i]);
  for (int i = 14; i < KnownFluidCount(); ++i) QCOMPARE(w.fluidList->itemText(i), Text(FluidDisplayName(i + 1)));
  QCOMPARE(w.fluidList->itemText(w.fluidList->count() - 1), QStringLiteral("Add fluid file\u2026"));
  QCOMPARE(w.fluidList->currentText(), QStringLiteral("Water (MW=18)"));
  QVERIFY(!w.fluidList->isEditable());
  QCOMPARE(w.fluidList->maxVisibleItems(), 16);
  QCOMPARE(w.diameterField->Text(), QStringLiteral("400"));
  QCOMPARE(w.pressureDropField->Text(), QStringLiteral("3"));
  QCOMPARE(w.distanceField->Text(), QStringLiteral("30"));
  QCOMPARE(w.temperatureField->Text(), QStringLiteral("30"));

  QCOMPARE(w.statusPanel->Colour(), StartColour);
  QCOMPARE(w.statusPanel->Caption(), SelectFluidCaption);
  QCOMPARE(w.statusPanel->FontPoints(), 8);
  QCOMPARE(w.nozzlePanel->Colour(), QColor(166, 202, 240));
  QCOMPARE(w.nozzlePanel->Caption(), QString());

  QVERIFY(!w.chart->isVisible());
  // Nothing to print or append before the first accepted run.
  QVERIFY(!w.printGraphButton->isEnabled());
  QVERIFY(!w.appendResultsButton->isEnabled());
  QVERIFY(w.exitButton->isEnabled());

  // The report box: one empty line, editable, wrapping, a vertical scroll bar.
  QCOMPARE(w.reportBox->toPlainText(), QString());
  QCOMPARE(w.reportBox->blockCount(), 1);
  QVERIFY(!w.reportBox->isReadOnly());
  QCOMPARE(w.reportBox->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  QCOMPARE(w.reportBox->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

  // Fonts as the layout asks for them, drawn with the installed faces.
  QCOMPARE(w.font().family(), QStringLiteral("MS Sans Serif"));
  QCOMPARE(w.font().pointSize(), 8);
  QCOMPARE(QFontInfo(w.font()).family(), QStringLiteral("Liberation Sans"));
  QCOMPARE(w.reportBox->font().family(), QStringLiteral("Courier New"));
  QCOMPARE(w.reportBox->font().pointSize(), 8);
  QCOMPARE(QFontInfo(w.reportBox->font()).family(), QStringLiteral("Liberation Mono"));

  // The tooltip on the status panel and the controls inside it, nowhere else.
  const QString tip = QStringLiteral("Select fluid here");
  for (QWidget* c : {static_cast<QWidget*>(w.statusPanel), static_cast<QWidget*>(w.fluidList),
                     static_cast<QWidget*>(w.temperatureLabel), static_cast<QWidget*>(w.temperatureField)})
    QCOMPARE(c->toolTip(), tip);
  for (QWidget* c : w.findChildren<QWidget*>())
    if (c != w.statusPanel && !w.statusPanel->isAncestorOf(c)) QVERIFY2(c->toolTip().isEmpty(), qPrintable(c->objectName()));

  // Pictures: the banner from the top-left, scaled to 825 x 87; the others
  // centred at their own size.
  QCOMPARE(w.bannerPicture->StoredSize(), QSize(2433, 258));
  QCOMPARE(w.bannerPicture->PictureRect(), QRect(0, 0, 825, 87));
  QVERIFY(ShowsItsPicture(w.bannerPicture, QStringLiteral(":/pictures/banner.jpg")));
  // The banner's copy prepared by the build holds the JPEG's pixels decoded
  // at the size shown, and the box draws those.
  const QImage prepared(QStringLiteral(":/pictures/shown/banner.ppm"));
  QCOMPARE(prepared.size(), QSize(825, 87));
  QCOMPARE(prepared, DecodePicture(QStringLiteral(":/pictures/banner.jpg"), QSize(2433, 258), QSize(825, 87)));
  QCOMPARE(w.bannerPicture->grab().toImage().copy(0, 0, 825, 87).convertToFormat(prepared.format()), prepared);
  w.tabs->setCurrentIndex(2);
  QCOMPARE(w.aboutPicture->StoredSize(), QSize(765, 534));
  QCOMPARE(w.aboutPicture->PictureRect().size(), QSize(765, 534));
  QCOMPARE(w.aboutPicture->PictureRect().center(), w.aboutPicture->rect().center());
  QCOMPARE(w.aboutPicture->size(), w.aboutTab->size());
  QVERIFY(ShowsItsPicture(w.aboutPicture, QStringLiteral(":/pictures/about.jpg")));
  w.tabs->setCurrentIndex(3);
  QCOMPARE(w.schematicPicture->StoredSize(), QSize(738, 536));
  QCOMPARE(w.schematicPicture->PictureRect().center(), w.schematicPicture->rect().center());
  QVERIFY(ShowsItsPicture(w.schematicPicture, QStringLiteral(":/pictures/schematic.jpg")));

  // Creating and showing the window ran nothing: the state holds its defaults.
  QVERIFY(f.window->runs.empty());
  QCOMPARE(f.State().FluidIndex, 7);
  QCOMPARE(f.State().ChartFootText, std::string());
  QCOMPARE(f.State().LiquidDensity, 0.0L);
}

void MainWindowTest::controlPlaces_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QRect>("place");
  QTest::addColumn<QString>("text");
  QTest::newRow("exitButton") << "exitButton" << QRect(104, 501, 97, 41) << "Exit";
  QTest::newRow("printGraphButton") << "printGraphButton" << QRect(104, 424, 97, 41) << "Print Graph";
  QTest::newRow("statusPanel") << "statusPanel" << QRect(24, 213, 273, 129) << "";
  QTest::newRow("chart") << "chart" << QRect(328, 48, 497, 505) << "";
  QTest::newRow("nozzlePanel") << "nozzlePanel" << QRect(24, 32, 273, 145) << "";
  QTest::newRow("diameterField") << "diameterField" << QRect(208, 24, 60, 22) << "";
  QTest::newRow("pressureDropField") << "pressureDropField" << QRect(208, 60, 60, 22) << "";
  QTest::newRow("distanceField") << "distanceField" << QRect(208, 100, 60, 22) << "";
  QTest::newRow("temperatureField") << "temperatureField" << QRect(189, 91, 60, 22) << "";
  QTest::newRow("bannerPicture") << "bannerPicture" << QRect(16, 572, 825, 89) << "";
  QTest::newRow("appendResultsButton") << "appendResultsButton" << QRect(720, 608, 120, 40) << "Append Results to file";
  QTest::newRow("reportBox") << "reportBox" << QRect(100, 56, 680, 520) << "";
  // Labels size themselves to their text; their top-left corner is fixed.
  QTest::newRow("diameterLabel") << "diameterLabel" << QRect(24, 27, 0, 0) << "Choose Nozzle Diameter (micro-m)";
  QTest::newRow("pressureDropLabel") << "pressureDropLabel" << QRect(24, 66, 0, 0) << "Choose Nozzle Pressure Drop  (bar)";
  QTest::newRow("distanceLabel") << "distanceLabel" << QRect(24, 105, 0, 0) << "Nozzle-to-Target Distance (mm)";
  QTest::newRow("temperatureLabel") << "temperatureLabel" << QRect(24, 92, 0, 0) << "Select Saturation Temp. (Celsius)";
}

void MainWindowTest::controlPlaces() {
  QFETCH(QString, control);
  QFETCH(QRect, place);
  QFETCH(QString, text);
  WindowFixture f;
  MainWindow& w = *f.window;
  auto* c = w.findChild<QWidget*>(control);
  QVERIFY(c != nullptr);
  if (place.isEmpty()) QCOMPARE(c->pos(), place.topLeft());
  else QCOMPARE(c->geometry(), place);
  if (auto* button = qobject_cast<QPushButton*>(c)) QCOMPARE(button->text(), text);
  if (auto* label = qobject_cast<QLabel*>(c)) QCOMPARE(label->text(), text);

  // A resize moves and sizes nothing but the tab control and the two pictures that fill their tabs.
  const QRect before = c->geometry();
  w.resize(1200, 850);
  QTRY_COMPARE(w.tabs->size(), w.size());
  QCOMPARE(c->geometry(), before);
  w.tabs->setCurrentWidget(w.aboutTab);
  QTRY_COMPARE(w.aboutPicture->size(), w.aboutTab->size());
  QVERIFY(w.aboutTab->width() > 1100);
}

// With the installed faces, each label ends before its field and each
// caption fits its button or panel, at the 8-point start and in the
// 10-point refused looks, which the temperature label fits too.
void MainWindowTest::textsFitTheirBoxes() {
  WindowFixture f;
  MainWindow& w = *f.window;
  QVERIFY(w.diameterLabel->geometry().right() < w.diameterField->x());
  QVERIFY(w.pressureDropLabel->geometry().right() < w.pressureDropField->x());
  QVERIFY(w.distanceLabel->geometry().right() < w.distanceField->x());
  QVERIFY(w.temperatureLabel->geometry().right() < w.temperatureField->x());
  for (QPushButton* b : {w.exitButton, w.printGraphButton, w.appendResultsButton})
    QVERIFY(b->fontMetrics().horizontalAdvance(b->text()) + 8 < b->width());
  for (ConditionStatus s : {StatusOkay, StatusPressureLimit, StatusFreeze, StatusTemperatureRange, StatusNoData}) {
    w.ShowConditionStatus(s);
    // The caption's lines (more than one only where one would not fit) lie
    // between the list and the temperature row, inside the panel's width.
    const QRect caption = w.statusPanel->CaptionRect();
    QVERIFY2(caption.left() >= 2 && caption.right() < w.statusPanel->width() - 2, ConditionStatusWord(s).data());
    QVERIFY2(w.fluidList->geometry().bottom() < caption.top(), ConditionStatusWord(s).data());
    QVERIFY2(caption.bottom() < w.temperatureField->y(), ConditionStatusWord(s).data());
    QVERIFY2(caption.height() < 2 * w.statusPanel->fontMetrics().lineSpacing(), ConditionStatusWord(s).data());  // one line
    // The temperature label shows its text whole (on two lines where the
    // larger font needs them), ends before its field and lies inside the
    // panel, below the caption.
    QLabel* label = w.temperatureLabel;
    QVERIFY2(ShowsWholeText(label), ConditionStatusWord(s).data());
    QCOMPARE(label->pos(), QPoint(24, 92));
    QVERIFY2(label->geometry().right() < w.temperatureField->x(), ConditionStatusWord(s).data());
    QVERIFY2(caption.bottom() < label->y(), ConditionStatusWord(s).data());
    QVERIFY2(w.statusPanel->rect().adjusted(1, 1, -1, -1).contains(label->geometry()), ConditionStatusWord(s).data());
    // Each fluid's name shows in the closed list whole, or cut with an
    // ellipsis where the refused look's larger font makes it too long.
    for (int i = 0; i < w.fluidList->FluidCount(); ++i) {
      w.fluidList->setCurrentIndex(i);
      const QString name = w.fluidList->itemText(i), shown = w.fluidList->ShownText();
      QVERIFY2(w.fluidList->fontMetrics().horizontalAdvance(shown) <= w.fluidList->TextRect().width(),
               qPrintable(shown));
      if (shown != name) {
        QVERIFY2(s != StatusOkay, qPrintable(name));  // the accepted look shows every name whole
        QVERIFY2(shown.endsWith(QChar(0x2026)) && name.startsWith(shown.chopped(1)), qPrintable(shown));
      }
    }
    w.fluidList->setCurrentIndex(StartFluidPosition);
  }
}

void MainWindowTest::tabOrder() {
  WindowFixture f;
  MainWindow& w = *f.window;
  w.printGraphButton->setEnabled(true);  // as after an accepted run
  w.exitButton->setFocus(Qt::TabFocusReason);
  const QWidget* const expected[] = {w.fluidList,    w.temperatureField->Edit(), w.pressureDropField->Edit(),
                                     w.diameterField->Edit(), w.distanceField->Edit(), w.printGraphButton};
  for (const QWidget* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
  }
  QVERIFY(f.window->runs.empty());
  w.tabs->setCurrentWidget(w.detailsTab);
  w.appendResultsButton->setEnabled(true);  // as after an accepted run
  w.appendResultsButton->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w.appendResultsButton, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), w.reportBox);
}

void MainWindowTest::conditionLooks_data() {
  QTest::addColumn<int>("fluidPosition");
  QTest::addColumn<QString>("temperature");
  QTest::addColumn<QString>("status");
  QTest::addColumn<QColor>("colour");
  QTest::addColumn<int>("points");
  QTest::addColumn<QString>("caption");
  QTest::newRow("freeze limit: Water at 0 C") << 6 << "0" << "Freeze" << RefusedColour << 10 << "Freeze Limit Reached";
  QTest::newRow("pressure limit: FC-87 at 120 C")
      << 0 << "120" << "Plimit" << RefusedColour << 10 << "Pressure Limit (20 bar) Reached";
  QTest::newRow("out of the tables: -50 C typed")
      << 6 << "-50" << "Range" << RefusedColour << 10 << Text(ConditionStatusText(StatusTemperatureRange));
  QTest::newRow("out of the tables: 140 C typed")
      << 6 << "140" << "Range" << RefusedColour << 10 << Text(ConditionStatusText(StatusTemperatureRange));
  QTest::newRow("accepted: FC-72 at 50 C") << 1 << "50" << "Okay" << AcceptedColour << 8 << SelectFluidCaption;
}

// After an accepted run whose button actions are done, one condition: the
// panel's look, its font carried to the list, the label and the field, the
// report box and the buttons; then the accepted look coming back.
void MainWindowTest::conditionLooks() {
  QFETCH(int, fluidPosition);
  QFETCH(QString, temperature);
  QFETCH(QString, status);
  QFETCH(QColor, colour);
  QFETCH(int, points);
  QFETCH(QString, caption);
  WindowFixture f;
  MainWindow& w = *f.window;
  QTest::keyClick(w.diameterField->Edit(), Qt::Key_Up);
  QCOMPARE(f.window->runs.back().Status, "Okay");
  ChooseFluid(w.fluidList, fluidPosition);
  TypeOver(w.temperatureField, temperature.chopped(1));
  const long double density = f.State().LiquidDensity;
  w.printGraphButton->setEnabled(false);
  w.appendResultsButton->setEnabled(false);
  QTest::keyClick(w.temperatureField->Edit(), temperature.back().toLatin1());
  const bool accepted = status == QLatin1String("Okay");
  QCOMPARE(f.window->runs.back().Status, status.toStdString());
  QCOMPARE(f.window->runs.back().FluidIndex, fluidPosition + 1);
  QCOMPARE(f.window->runs.back().SaturationTemp, temperature.toDouble());
  QCOMPARE(w.statusPanel->Colour(), colour);
  QCOMPARE(w.statusPanel->Caption(), caption);
  for (QWidget* c : {static_cast<QWidget*>(w.statusPanel), static_cast<QWidget*>(w.fluidList),
                     static_cast<QWidget*>(w.temperatureLabel), static_cast<QWidget*>(w.temperatureField->Edit())})
    QCOMPARE(c->font().pointSize(), points);
  QVERIFY(w.chart->isVisible());  // shown by the first run, never hidden again
  QCOMPARE(w.reportBox->toPlainText().isEmpty(), !accepted);
  QCOMPARE(w.printGraphButton->isEnabled(), accepted);
  QCOMPARE(w.appendResultsButton->isEnabled(), accepted);
  if (!accepted) QCOMPARE(f.State().LiquidDensity, density);  // no table was read

  ChooseFluid(w.fluidList, 6);
  TypeOver(w.temperatureField, QStringLiteral("30"));
  QCOMPARE(w.statusPanel->Colour(), AcceptedColour);
  QCOMPARE(w.statusPanel->Caption(), SelectFluidCaption);
  QCOMPARE(w.statusPanel->FontPoints(), 8);
  QCOMPARE(w.fluidList->font().pointSize(), 8);
  QCOMPARE(w.temperatureField->Edit()->font().pointSize(), 8);
  QCOMPARE(w.reportBox->document()->blockCount(), MemoLineCount);
  QVERIFY(w.printGraphButton->isEnabled());
  QVERIFY(w.appendResultsButton->isEnabled());
}

void MainWindowTest::waterSteppedDownToFreeze() {
  WindowFixture f;
  MainWindow& w = *f.window;
  QTest::mouseClick(w.temperatureField->DownButton(), Qt::LeftButton);  // 20 C
  QTest::mouseClick(w.temperatureField->DownButton(), Qt::LeftButton);  // 10 C
  QCOMPARE(w.statusPanel->Colour(), AcceptedColour);
  w.printGraphButton->setEnabled(false);
  w.appendResultsButton->setEnabled(false);
  QTest::mouseClick(w.temperatureField->DownButton(), Qt::LeftButton);  // 0 C
  QCOMPARE(w.temperatureField->Text(), QStringLiteral("0"));
  QCOMPARE(f.window->runs.size(), size_t{3});
  QCOMPARE(f.window->runs.back().Status, "Freeze");
  QCOMPARE(w.statusPanel->Colour(), RefusedColour);
  QCOMPARE(w.statusPanel->Caption(), QStringLiteral("Freeze Limit Reached"));
  QCOMPARE(w.statusPanel->FontPoints(), 10);
  QCOMPARE(w.fluidList->font().pointSize(), 10);
  QCOMPARE(w.temperatureField->Edit()->font().pointSize(), 10);
  QVERIFY(w.temperatureField->height() >= 22);
  QVERIFY(w.reportBox->toPlainText().isEmpty());
  QVERIFY(!w.printGraphButton->isEnabled());
  QVERIFY(!w.appendResultsButton->isEnabled());
  QCOMPARE(f.window->plots, 2);
}

// Each keystroke runs the model with the typed integer, unclamped; leaving
// the field writes the nearer bound and runs once more.
void MainWindowTest::typingOverTheDiameter() {
  WindowFixture f;
  MainWindow& w = *f.window;
  TypeOver(w.diameterField, QStringLiteral("5000"));
  QCOMPARE(f.window->Diameters(), std::vector<long long>({5, 50, 500, 5000}));
  QCOMPARE(w.diameterField->Text(), QStringLiteral("5000"));
  QTest::keyClick(w.diameterField->Edit(), Qt::Key_Tab);
  QCOMPARE(w.diameterField->Text(), QStringLiteral("2000"));
  QCOMPARE(f.window->Diameters(), std::vector<long long>({5, 50, 500, 5000, 2000}));
  QCOMPARE(f.State().ChartFootText.substr(0, 16), std::string("d(micro-m)= 2000"));
}

// Leaving by clicking a button or another tab corrects the field and runs
// the model before the click takes effect.
void MainWindowTest::leavingByAClickCorrectsFirst() {
  WindowFixture f;
  MainWindow& w = *f.window;
  TypeOver(w.diameterField, QStringLiteral("5000"));
  // 5000 is refused: nothing to print until the correction's run.
  QVERIFY(!w.printGraphButton->isEnabled());
  QTest::mouseClick(w.pressureDropField->Edit(), Qt::LeftButton);
  QCOMPARE(w.diameterField->Text(), QStringLiteral("2000"));
  QCOMPARE(f.window->Diameters(), std::vector<long long>({5, 50, 500, 5000, 2000}));
  QVERIFY(w.printGraphButton->isEnabled());

  TypeOver(w.distanceField, QStringLiteral("9"));
  const size_t runs = f.window->runs.size();
  QTabBar* tabs = w.tabs->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  QCOMPARE(w.distanceField->Text(), QStringLiteral("20"));
  QCOMPARE(f.window->runs.size(), runs + 1);
  QCOMPARE(w.tabs->currentWidget(), w.detailsTab);  // the run did not take the user back
  QVERIFY(w.reportBox->toPlainText().contains(QStringLiteral("Exit diameter               (mm)        2.00")));
}

void MainWindowTest::emptiedTemperatureField() {
  WindowFixture f;
  MainWindow& w = *f.window;
  TypeOver(w.temperatureField, QString());
  QCOMPARE(w.temperatureField->Text(), QString());
  QCOMPARE(f.window->runs.size(), size_t{1});
  QCOMPARE(f.window->runs.back().SaturationTemp, -40.0L);
  QCOMPARE(f.window->runs.back().Status, "Freeze");
  QTest::keyClick(w.temperatureField->Edit(), Qt::Key_Tab);
  QCOMPARE(w.temperatureField->Text(), QString());
  QCOMPARE(f.window->runs.size(), size_t{1});
}

void MainWindowTest::upAt130RunsNothing() {
  WindowFixture f;
  MainWindow& w = *f.window;
  TypeOver(w.temperatureField, QStringLiteral("130"));
  const size_t runs = f.window->runs.size();
  QTest::keyClick(w.temperatureField->Edit(), Qt::Key_Up);
  QTest::mouseClick(w.temperatureField->UpButton(), Qt::LeftButton);
  QCOMPARE(w.temperatureField->Text(), QStringLiteral("130"));
  QCOMPARE(f.window->runs.size(), runs);
}

void MainWindowTest::enterBeepsAndRunsNothing() {
  WindowFixture f;
  MainWindow& w = *f.window;
  QSignalSpy beeps(w.diameterField, &NumericField::KeyRejected);
  w.diameterField->Edit()->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(w.diameterField->Edit(), Qt::Key_Return);
  QTest::keyClick(w.diameterField->Edit(), Qt::Key_Enter);
  QCOMPARE(beeps.count(), 2);
  QCOMPARE(w.diameterField->Text(), QStringLiteral("400"));
  QVERIFY(f.window->runs.empty());
  QVERIFY(f.messages.boxes.empty());
}

void MainWindowTest::pasteIsNotFiltered() {
  WindowFixture f;
  MainWindow& w = *f.window;
  QApplication::clipboard()->setText(QStringLiteral("12x"));
  w.diameterField->Edit()->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(w.diameterField->Edit(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(w.diameterField->Edit(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(w.diameterField->Text(), QStringLiteral("12x"));
  QCOMPARE(f.window->Diameters(), std::vector<long long>({200}));  // the field's minimum
  QCOMPARE(f.State().ChartFootText.substr(0, 17), std::string("d(micro-m)= 12x; "));
}

// "Append Results to file" works once after each accepted run and not
// before the first; a refused run disables both buttons and empties the
// chart's caption, so that no block or print names a refused condition.
void MainWindowTest::buttonsCycle() {
  WindowFixture f;
  MainWindow& w = *f.window;
  w.tabs->setCurrentWidget(w.detailsTab);
  QTest::mouseClick(w.appendResultsButton, Qt::LeftButton);  // before any run: disabled, nothing written
  QVERIFY(!QFile::exists(QString::fromLatin1(ResultsFileName)));

  TypeOver(w.temperatureField, QStringLiteral("50"));  // "5" and "50" accepted
  QVERIFY(w.appendResultsButton->isEnabled());
  QVERIFY(w.printGraphButton->isEnabled());
  QVERIFY(!w.chart->FootText().isEmpty());
  TypeOver(w.temperatureField, QStringLiteral("0"));  // refused: Water freezes
  QVERIFY(!w.appendResultsButton->isEnabled());
  QVERIFY(!w.printGraphButton->isEnabled());
  QCOMPARE(w.chart->FootText(), QString());
  QTest::mouseClick(w.appendResultsButton, Qt::LeftButton);
  QVERIFY(!QFile::exists(QString::fromLatin1(ResultsFileName)));

  TypeOver(w.temperatureField, QStringLiteral("40"));  // "4" refused, "40" accepted
  QVERIFY(w.appendResultsButton->isEnabled());
  QVERIFY(w.printGraphButton->isEnabled());
  QCOMPARE(w.tabs->currentWidget(), w.inputTab);  // the accepted run showed the chart's tab
  w.tabs->setCurrentWidget(w.detailsTab);
  QTest::mouseClick(w.appendResultsButton, Qt::LeftButton);
  QVERIFY(!w.appendResultsButton->isEnabled());
  QTest::mouseClick(w.appendResultsButton, Qt::LeftButton);  // disabled: nothing happens

  QFile file(QString::fromLatin1(ResultsFileName));
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray block = file.readAll();
  QCOMPARE(block.count("\r\n"), FileLineCount);
  QVERIFY(block.contains("Temperature                 (C)         40.00"));
  QVERIFY(f.messages.boxes.empty());
}

// Values the model cannot run, typed: refused on the status panel with the
// field's range, no box, no run, the text kept, and the keys after them
// still typed; a value in the range runs again.
void MainWindowTest::valuesTheModelCannotRunAreRefusedOnThePanel() {
  const struct {
    NumericField* MainWindow::*field;
    const char* typed;
    const char* caption;
  } cases[] = {
      {&MainWindow::diameterField, "0", "Diameter out of range (200 to 2000 micro-m)"},
      {&MainWindow::pressureDropField, "0", "Pressure drop out of range (1 to 15 bar)"},
      {&MainWindow::distanceField, "0", "Distance out of range (20 to 50 mm)"},
      {&MainWindow::diameterField, "-4", "Diameter out of range (200 to 2000 micro-m)"},
  };
  for (const auto& c : cases) {
    WindowFixture f;
    MainWindow& w = *f.window;
    QTest::keyClick(w.diameterField->Edit(), Qt::Key_Up);  // an accepted run first
    QVERIFY(!w.reportBox->toPlainText().isEmpty());
    TypeOver(w.*c.field, QString::fromLatin1(c.typed));
    QCOMPARE(f.messages.boxes.size(), size_t{0});
    QCOMPARE((w.*c.field)->Text(), QString::fromLatin1(c.typed));
    QCOMPARE(w.statusPanel->Caption(), QString::fromLatin1(c.caption));
    QVERIFY(w.statusPanel->Colour() != AcceptedColour);
    QVERIFY(w.reportBox->toPlainText().isEmpty());
    QVERIFY(!w.appendResultsButton->isEnabled());
    QVERIFY(!w.printGraphButton->isEnabled());
    // The focus stayed: the next key goes on the typed text.
    QTest::keyClicks((w.*c.field)->Edit(), QStringLiteral("5"));
    QCOMPARE((w.*c.field)->Text(), QString::fromLatin1(c.typed) + QStringLiteral("5"));
  }
  WindowFixture f;
  MainWindow& w = *f.window;
  TypeOver(w.diameterField, QStringLiteral("300"));
  QCOMPARE(w.reportBox->document()->blockCount(), MemoLineCount);
  QVERIFY(w.appendResultsButton->isEnabled());
}

void MainWindowTest::errorBoxText_data() {
  QTest::addColumn<QString>("faultText");
  QTest::addColumn<QString>("shown");
  QTest::newRow("results file") << "File access denied" << "File access denied.";
  QTest::newRow("model fault") << "Invalid floating point operation" << "Invalid floating point operation.";
  QTest::newRow("already ends in a full stop") << "No default printer is set up." << "No default printer is set up.";
  QTest::newRow("markup is shown as text") << "<b>x</b>" << "<b>x</b>.";
}

void MainWindowTest::errorBoxText() {
  QFETCH(QString, faultText);
  QFETCH(QString, shown);
  ErrorBox box(faultText, nullptr);
  QCOMPARE(box.text(), shown);
  QCOMPARE(box.textFormat(), Qt::PlainText);
  QCOMPARE(box.icon(), QMessageBox::Critical);
  QCOMPARE(box.windowTitle(), ApplicationTitleOf(QCoreApplication::applicationFilePath()));
}

void MainWindowTest::applicationTitle_data() {
  QTest::addColumn<QString>("programFile");
  QTest::addColumn<QString>("title");
  QTest::newRow("installed program") << "/usr/bin/spraycool" << "spraycool";
  QTest::newRow("bare name") << "spraycool" << "spraycool";
  QTest::newRow("cut at the first full stop") << "/opt/x/Spray.Cool.bin" << "Spray";
  QTest::newRow("first character kept, the rest lower case") << "/opt/SprayCOOL" << "Spraycool";
  QTest::newRow("small first character kept") << "build/sPRAY" << "spray";
  QTest::newRow("dots in the folder do not count") << "/home/a.b/tool" << "tool";
}

void MainWindowTest::applicationTitle() {
  QFETCH(QString, programFile);
  QFETCH(QString, title);
  QCOMPARE(ApplicationTitleOf(programFile), title);
}

void MainWindowTest::endingTheProgram_data() {
  QTest::addColumn<bool>("closeBox");
  QTest::newRow("Exit") << false;
  QTest::newRow("close box") << true;
}

// "Exit" and the close box end the message loop at once, without a question.
void MainWindowTest::endingTheProgram() {
  QFETCH(bool, closeBox);
  WindowFixture f;
  MainWindow& w = *f.window;
  TypeOver(w.diameterField, QStringLiteral("450"));
  QTimer::singleShot(0, &w, [&] {
    if (closeBox) w.close();
    else QTest::mouseClick(w.exitButton, Qt::LeftButton);
  });
  QTimer giveUp;  // the loop did not end by itself
  giveUp.setSingleShot(true);
  connect(&giveUp, &QTimer::timeout, this, [] { QApplication::exit(1); });
  giveUp.start(5000);
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(!w.isVisible());
  QVERIFY(f.messages.boxes.empty());
}

void MainWindowTest::placeOnTheScreen_data() {
  QTest::addColumn<QRect>("available");
  QTest::addColumn<QRect>("outer");
  // The layout: 945 x 732 at 253, 195, so it needs the area up to 1197, 926.
  const QRect layout(253, 195, 945, 732);
  QTest::newRow("1280 x 1024") << QRect(0, 0, 1280, 1024) << layout;
  QTest::newRow("just holds it") << QRect(253, 195, 945, 732) << layout;
  QTest::newRow("a panel on the left") << QRect(64, 0, 1216, 1024) << layout;
  // 927 - 900 = 27 pixels too low: moved up, same size.
  QTest::newRow("1280 x 900") << QRect(0, 0, 1280, 900) << QRect(253, 168, 945, 732);
  QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << QRect(79, 36, 945, 732);
  // Smaller than the layout: the whole area.
  QTest::newRow("800 x 600") << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
  QTest::newRow("800 x 600 below a 30-pixel panel") << QRect(0, 30, 800, 570) << QRect(0, 30, 800, 570);
  // 1400 x 1000 at a display scale of 1.5: 933 x 667 device-independent pixels.
  QTest::newRow("1400 x 1000 at 1.5") << QRect(0, 0, 933, 667) << QRect(0, 0, 933, 667);
  // Wide enough, too low: the full width, moved and shrunk to the height.
  QTest::newRow("1920 x 600") << QRect(0, 0, 1920, 600) << QRect(253, 0, 945, 600);
  // A second screen to the right of a first one.
  QTest::newRow("second screen") << QRect(1920, 0, 1024, 768) << QRect(1920, 36, 945, 732);
}

void MainWindowTest::placeOnTheScreen() {
  QFETCH(QRect, available);
  QFETCH(QRect, outer);
  QCOMPARE(MainWindow::PlaceWithin(available), outer);
}

void MainWindowTest::focusAfterTheProgramChangesTab_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("Use this design clicked") << "click";
  QTest::newRow("Use this design by Space") << "space";
  QTest::newRow("row double-clicked") << "double-click";
  QTest::newRow("an accepted run from Details") << "run";
}

// The chart's goal is the Design tab's requirement: after "Use this design"
// for 150 W/cm^2 at 25 C the chart marks that requirement, its legend names
// it, and a limit off the chart's axes draws no mark and says so.
void MainWindowTest::theGoalFollowsTheRequirement() {
  WindowFixture f;
  RecordingWindow& w = *f.window;
  DesignTab& tab = *w.designTab;
  w.InputChange(w.fluidList);
  const auto goal = [&] { return w.chart->goalSeries->DrawnPoints(); };
  QCOMPARE(goal(), (std::vector<ChartPoint>{{20, 200}}));
  QCOMPARE(w.chart->goalSeries->name(), QStringLiteral("Goal (20C, 200W/cm^2)"));

  w.tabs->setCurrentWidget(&tab);
  tab.heatFluxField->setValue(150);
  tab.wallLimitField->setValue(25);
  QTRY_VERIFY_WITH_TIMEOUT(!tab.Searching(), 60000);
  QMetaObject::invokeMethod(tab.useDesignButton, "click", Qt::QueuedConnection);
  QTRY_COMPARE(w.tabs->currentWidget(), w.inputTab);
  QCOMPARE(goal(), (std::vector<ChartPoint>{{25, 150}}));
  QCOMPARE(w.chart->goalSeries->name(), QStringLiteral("Goal (25C, 150W/cm^2)"));

  tab.wallLimitField->setValue(150);  // past the chart's 100 C
  QCOMPARE(goal(), std::vector<ChartPoint>{});
  QCOMPARE(w.chart->goalSeries->name(), QStringLiteral("Goal (150C, 150W/cm^2) off the chart"));
}

// When the program brings "User Input" to the front, the focus goes to the
// fluid list, never to "Exit": the next Space leaves the program running.
void MainWindowTest::focusAfterTheProgramChangesTab() {
  QFETCH(QString, how);
  WindowFixture f;
  RecordingWindow& w = *f.window;
  DesignTab& tab = *w.designTab;
  if (how == QStringLiteral("run")) {
    w.tabs->setCurrentWidget(w.detailsTab);
    w.appendResultsButton->setFocus(Qt::TabFocusReason);
  } else {
    w.tabs->setCurrentWidget(&tab);
    QTRY_VERIFY_WITH_TIMEOUT(!tab.Searching(), 60000);
    tab.designTable->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tab.designTable, Qt::Key_Down);  // the second row, selected with the keys
  }
  const size_t runsBefore = w.runs.size();
  int code = -1;
  QWidget* focus = nullptr;
  QTimer::singleShot(0, &w, [&] {
    if (how == QStringLiteral("click")) {
      QTest::mouseClick(tab.useDesignButton, Qt::LeftButton);
    } else if (how == QStringLiteral("space")) {
      tab.useDesignButton->setFocus(Qt::TabFocusReason);
      QTest::keyClick(tab.useDesignButton, Qt::Key_Space);
    } else if (how == QStringLiteral("double-click")) {
      // As a window system delivers it: a click, then the second press as a double-click.
      const QRect cell = tab.designTable->visualRect(tab.designTable->currentIndex());
      QTest::mouseClick(tab.designTable->viewport(), Qt::LeftButton, {}, cell.center());
      QTest::mouseDClick(tab.designTable->viewport(), Qt::LeftButton, {}, cell.center());
    } else {
      w.InputChange(w.fluidList);
    }
    focus = QApplication::focusWidget();
    if (focus != nullptr) QTest::keyClick(focus, Qt::Key_Space);
    // Space drops the fluid list down; Escape closes it again.
    if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
    QTimer::singleShot(100, &w, [] { QApplication::exit(7); });  // still running
  });
  code = QApplication::exec();
  QCOMPARE(code, 7);
  QVERIFY(w.isVisible());
  QCOMPARE(w.tabs->currentWidget(), w.inputTab);
  QCOMPARE(w.runs.size(), runsBefore + 1);
  QCOMPARE(focus, w.fluidList);
}

// "Add fluid file…" chosen from the opened list: the file dialog asks for a
// fluid file, the fluid is listed before the add entry and chosen, and the
// run is a fluid change's. H2O.csv holds the built-in Water table under
// another short name, so its report is Water's but for the fluid line (20)
// and the time. The same file again, by the popup's keys and by the
// context menu, chooses that fluid and lists nothing new.
void MainWindowTest::addedFluidFileIsChosenAndRun() {
  WindowFixture f;
  RecordingWindow& w = *f.window;
  FileDialogAnswerer dialogs;
  ChooseFluid(w.fluidList, StartFluidPosition);  // Water, with a run
  QCOMPARE(w.runs.back().FluidIndex, 7);
  const QStringList water = ReportLines(w);
  QCOMPARE(water.size(), MemoLineCount);
  QVERIFY(water[19].endsWith(QStringLiteral("   Water")));

  const int entries = w.fluidList->count();
  const size_t runs = w.runs.size();
  dialogs.Answer(FixturePath("H2O.csv"));
  ChooseAddFluidFile(w.fluidList, AddEntryWay::PopupClick);
  QTRY_COMPARE(w.runs.size(), runs + 1);
  QCOMPARE(dialogs.asked.size(), size_t{1});
  QCOMPARE(dialogs.asked[0].Title, QStringLiteral("Add Fluid File"));
  QCOMPARE(dialogs.asked[0].NameFilters, QStringList({"Fluid files (*.csv)", "All files (*)"}));
  QCOMPARE(dialogs.asked[0].Mode, QFileDialog::AcceptOpen);
  QCOMPARE(w.fluidList->count(), entries + 1);
  const int position = w.fluidList->count() - 2;
  QCOMPARE(w.fluidList->itemText(position), QStringLiteral("Water file (MW=18)"));
  QCOMPARE(w.fluidList->itemText(position + 1), FluidList::AddEntryText);
  QCOMPARE(w.fluidList->currentIndex(), position);
  QCOMPARE(w.runs.back().FluidIndex, position + 1);
  QCOMPARE(w.runs.back().Status, "Okay");
  QCOMPARE(Text(FluidPath(position + 1)), FixturePath("H2O.csv"));

  const QStringList h2o = ReportLines(w);
  QCOMPARE(h2o.size(), MemoLineCount);
  QVERIFY(h2o[0].startsWith(QStringLiteral(" Spray Results; Created on ")));  // the time
  QCOMPARE(h2o[19], water[19].chopped(5) + QStringLiteral("H2O"));
  for (int i = 1; i < MemoLineCount; ++i)
    if (i != 19) QCOMPARE(h2o[i], water[i]);
  // The chart's foot caption quotes the entry.
  QVERIFY(QString::fromStdString(f.State().ChartFootText).contains(QStringLiteral("Fluid= Water file (MW=18); ")));
  QVERIFY(f.messages.boxes.empty());  // no warnings

  for (AddEntryWay way : {AddEntryWay::PopupKeys, AddEntryWay::ContextMenu}) {
    ChooseFluid(w.fluidList, 1);  // FC-72
    const size_t before = w.runs.size();
    dialogs.Answer(FixturePath("H2O.csv"));
    ChooseAddFluidFile(w.fluidList, way);
    QTRY_COMPARE(w.runs.size(), before + 1);
    QCOMPARE(w.fluidList->count(), entries + 1);
    QCOMPARE(w.fluidList->currentIndex(), position);
    QCOMPARE(w.runs.back().FluidIndex, position + 1);
  }
  QCOMPARE(dialogs.asked.size(), size_t{3});
  QVERIFY(f.messages.boxes.empty());
}

// CoolX.csv gives three rows (0, 10, 20 C) without the vapour conductivity
// and refuses -40 C as frozen: at the start's 30 C the panel says the file
// has no data there and nothing is reported; at 20 C the report prints the
// file's values and "not available" for the conductivity it lacks.
void MainWindowTest::partialFluidFileShowsWhatItLacks() {
  WindowFixture f;
  RecordingWindow& w = *f.window;
  FileDialogAnswerer dialogs;
  dialogs.Answer(FixturePath("CoolX.csv"));
  ChooseAddFluidFile(w.fluidList, AddEntryWay::PopupClick);
  QTRY_COMPARE(w.runs.size(), size_t{1});
  QCOMPARE(w.fluidList->currentText(), QStringLiteral("Coolant X (MW=250)"));
  QCOMPARE(w.runs.back().Status, "NoData");
  QCOMPARE(w.statusPanel->Caption(), QStringLiteral("No data at this temperature in the fluid file"));
  QCOMPARE(w.statusPanel->Colour(), RefusedColour);
  QCOMPARE(w.statusPanel->FontPoints(), 10);
  QVERIFY(w.reportBox->toPlainText().isEmpty());

  TypeOver(w.temperatureField, QStringLiteral("20"));
  QCOMPARE(w.runs.back().Status, "Okay");
  QCOMPARE(w.statusPanel->Colour(), AcceptedColour);
  const QStringList report = ReportLines(w);
  QCOMPARE(report.size(), MemoLineCount);
  QCOMPARE(report.filter(QStringLiteral("not available")),
           QStringList{QStringLiteral("   Vapor thermal conductivity  (W/m.K)     not available")});
  // The file's 20 C row: 1660 kg/m^3, 0.068 W/(m K).
  QVERIFY(report.contains(QStringLiteral("   Liquid density              (kg/m^3)    1660.00")));
  QVERIFY(report.contains(QStringLiteral("   Liquid thermal conductivity (W/m.K)     0.068")));
  QVERIFY(report[19].endsWith(QStringLiteral("   CoolX")));

  TypeOver(w.temperatureField, QStringLiteral("-40"));
  QCOMPARE(w.runs.back().Status, "Freeze");
  QCOMPARE(w.statusPanel->Caption(), QStringLiteral("Freeze Limit Reached"));
  QVERIFY(f.messages.boxes.empty());
}

void MainWindowTest::fluidFileNotLoadedLeavesTheList_data() {
  QTest::addColumn<QString>("fileName");  // empty: the dialog is cancelled
  QTest::addColumn<QString>("row");       // the start of the line at fault
  QTest::addColumn<QString>("field");     // the field at fault, the last of its text on the line
  QTest::newRow("a value that is not a number") << "Broken.csv" << "10," << "16z0";
  QTest::newRow("a model property unknown") << "NoLatent.csv" << "20," << "unknown";
  QTest::newRow("cancelled") << "" << "" << "";
}

// A refused file: the error box gives the core's place of the fault (path,
// line, column); cancelling shows nothing. Either way the list holds what it
// held, on the fluid chosen before, and nothing runs.
void MainWindowTest::fluidFileNotLoadedLeavesTheList() {
  QFETCH(QString, fileName);
  QFETCH(QString, row);
  QFETCH(QString, field);
  WindowFixture f;
  RecordingWindow& w = *f.window;
  FileDialogAnswerer dialogs;
  QString path;
  if (fileName == QStringLiteral("Broken.csv"))
    path = WriteFluidFile(f.WorkDir(), fileName, "CoolX.csv", {{"10,1680,", "10,16z0,"}, {"CoolX", "Broken"}});
  else if (!fileName.isEmpty())
    path = WriteFluidFile(f.WorkDir(), fileName, "CoolX.csv", {{",114\n", ",unknown\n"}, {"CoolX", "NoLatent"}});
  ChooseFluid(w.fluidList, 1);  // FC-72
  const QStringList entries = [&] {
    QStringList texts;
    for (int i = 0; i < w.fluidList->count(); ++i) texts << w.fluidList->itemText(i);
    return texts;
  }();
  const size_t runs = w.runs.size();
  const int32_t known = KnownFluidCount();
  if (!path.isEmpty()) dialogs.Answer(path);
  ChooseAddFluidFile(w.fluidList, AddEntryWay::PopupClick);
  QTRY_COMPARE(dialogs.asked.size(), size_t{1});
  if (path.isEmpty()) {
    QTest::qWait(50);
    QVERIFY(f.messages.boxes.empty());
  } else {
    QTRY_COMPARE(f.messages.boxes.size(), size_t{1});
    const auto [line, column] = LineAndColumn(path, row, field);
    QVERIFY(line > 0 && column > 0);
    const ShownBox& box = f.messages.boxes[0];
    QCOMPARE(box.Icon, QMessageBox::Critical);
    const QString place = QStringLiteral("%1:%2:%3: ").arg(path).arg(line).arg(column);
    QVERIFY2(box.Text.startsWith(place) && box.Text.size() > place.size() + 1, qPrintable(box.Text));
    QVERIFY(f.Activate());
  }
  QCOMPARE(KnownFluidCount(), known);
  QStringList after;
  for (int i = 0; i < w.fluidList->count(); ++i) after << w.fluidList->itemText(i);
  QCOMPARE(after, entries);
  QCOMPARE(w.fluidList->currentIndex(), 1);
  QCOMPARE(w.runs.size(), runs);
  QCOMPARE(f.State().FluidIndex, 2);
}

// A fluid file whose liquid density rises from 30 C to 40 C is loaded with
// the core's warning, shown once in a box; loaded again it shows none.
void MainWindowTest::warningsOfAFluidFileShowOnce() {
  WindowFixture f;
  RecordingWindow& w = *f.window;
  FileDialogAnswerer dialogs;
  const QString path = WriteFluidFile(f.WorkDir(), QStringLiteral("Warm.csv"), "H2O.csv",
                                      {{"40,992.26,", "40,999.00,"}, {"H2O", "Warm"}, {"Water file", "Warm water"}});
  const int line = LineAndColumn(path, QStringLiteral("40,"), QStringLiteral("40")).first;
  QVERIFY(line > 0);
  dialogs.Answer(path);
  ChooseAddFluidFile(w.fluidList, AddEntryWay::PopupClick);
  QTRY_COMPARE(f.messages.boxes.size(), size_t{1});
  const ShownBox& box = f.messages.boxes[0];
  QCOMPARE(box.Icon, QMessageBox::Warning);
  QCOMPARE(box.Title, ApplicationTitle());
  QVERIFY2(box.Text.startsWith(QStringLiteral("%1:%2: warning: ").arg(path).arg(line)), qPrintable(box.Text));
  QVERIFY2(!box.Text.contains(QLatin1Char('\n')), qPrintable(box.Text));  // the one trend it breaks
  QTRY_COMPARE(w.runs.size(), size_t{1});
  QCOMPARE(w.fluidList->currentText(), QStringLiteral("Warm water (MW=18)"));
  QCOMPARE(w.runs.back().Status, "Okay");
  QVERIFY(f.Activate());

  ChooseFluid(w.fluidList, 0);
  dialogs.Answer(path);
  ChooseAddFluidFile(w.fluidList, AddEntryWay::PopupClick);
  QTRY_COMPARE(w.fluidList->currentText(), QStringLiteral("Warm water (MW=18)"));
  QTest::qWait(50);
  QCOMPARE(f.messages.boxes.size(), size_t{1});
}

// The closed list stepped with the keys, typed into or turned with the
// wheel stops at the last fluid: "Add fluid file…" is never chosen that
// way, and no dialog opens. The opened list still reaches it (above).
void MainWindowTest::steppingTheClosedListStopsAtTheLastFluid() {
  WindowFixture f;
  RecordingWindow& w = *f.window;
  FileDialogAnswerer dialogs;
  QSignalSpy requests(w.fluidList, &FluidList::AddFluidFileRequested);
  const int last = w.fluidList->FluidCount() - 1;
  w.fluidList->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(w.fluidList, Qt::Key_End);
  QCOMPARE(w.fluidList->currentIndex(), last);
  QCOMPARE(w.runs.size(), size_t{1});
  const auto wheelDown = [&] {
    const QPointF at = QPointF(w.fluidList->rect().center());
    QWheelEvent wheel(at, w.fluidList->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.fluidList, &wheel);
  };
  for (const char* how : {"Down", "Page Down", "End", "Ctrl+End", "wheel", "typed a"}) {
    if (QByteArray(how) == "Down") QTest::keyClick(w.fluidList, Qt::Key_Down);
    else if (QByteArray(how) == "Page Down") QTest::keyClick(w.fluidList, Qt::Key_PageDown);
    else if (QByteArray(how) == "End") QTest::keyClick(w.fluidList, Qt::Key_End);
    else if (QByteArray(how) == "Ctrl+End") QTest::keyClick(w.fluidList, Qt::Key_End, Qt::ControlModifier);
    else if (QByteArray(how) == "wheel") wheelDown();
    else QTest::keyClick(w.fluidList, Qt::Key_A);  // the add entry is the only one starting with A
    QCoreApplication::processEvents();
    QVERIFY2(w.fluidList->currentIndex() == last, how);
    QVERIFY2(QApplication::activeModalWidget() == nullptr, how);
  }
  QTest::qWait(50);
  QCOMPARE(requests.count(), 0);
  QVERIFY(dialogs.asked.empty());
  QCOMPARE(w.runs.size(), size_t{1});
  QTest::keyClick(w.fluidList, Qt::Key_Up);  // stepping back still runs
  QCOMPARE(w.fluidList->currentIndex(), last - 1);
  QCOMPARE(w.runs.size(), size_t{2});
  QTest::keyClick(w.fluidList, Qt::Key_Home);
  QCOMPARE(w.fluidList->currentIndex(), 0);
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
