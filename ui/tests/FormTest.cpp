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
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <array>
#include <cmath>
#include <memory>

#include "data/FluidPropertyTables.h"
#include "ui/ApplicationTitle.h"
#include "ui/CaptionPanel.h"
#include "ui/ErrorBox.h"
#include "ui/FontSetup.h"
#include "ui/PageControl.h"
#include "ui/PictureBox.h"
#include "ui/SprayChart.h"
#include "ui/tests/FormTestSupport.h"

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

}  // namespace

class FormTest : public QObject {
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
  void diameterZeroShowsTheFault();
  void errorBoxText_data();
  void errorBoxText();
  void applicationTitle_data();
  void applicationTitle();
  void endingTheProgram_data();
  void endingTheProgram();
};

void FormTest::initTestCase() { InstallFontSubstitutions(); }

void FormTest::startState() {
  FormFixture f;
  TForm1& w = *f.form;
  QCOMPARE(w.objectName(), QStringLiteral("Form1"));
  QCOMPARE(w.windowTitle(), QStringLiteral("SprayForm"));
  QCOMPARE(w.pos(), QPoint(253, 195));
  QCOMPARE(w.size(), QSize(945 - 8, 732 - 27));  // outer size less a classic frame

  QCOMPARE(w.PageControl1->count(), 4);
  const QStringList tabs{"User Input", "Details", "About", "Schematic"};
  for (int i = 0; i < 4; ++i) {
    QCOMPARE(w.PageControl1->tabText(i), tabs[i]);
    QCOMPARE(w.PageControl1->tabBar()->tabRect(i).size(), QSize(80, 25));
  }
  QCOMPARE(w.PageControl1->currentWidget(), w.TabSheet1);

  QCOMPARE(w.FluidComboBox->count(), FluidCount);
  for (int i = 0; i < FluidCount; ++i) QCOMPARE(w.FluidComboBox->itemText(i), Text(FluidDisplayNames[i]));
  QCOMPARE(w.FluidComboBox->currentText(), QStringLiteral("Water (MW=18)"));
  QVERIFY(!w.FluidComboBox->isEditable());
  QCOMPARE(w.FluidComboBox->maxVisibleItems(), 9);
  QCOMPARE(w.DiaSpinEdit->Text(), QStringLiteral("400"));
  QCOMPARE(w.DPSpinEdit->Text(), QStringLiteral("3"));
  QCOMPARE(w.DistanceSpinEdit->Text(), QStringLiteral("30"));
  QCOMPARE(w.TempSpinEdit->Text(), QStringLiteral("30"));

  QCOMPARE(w.FluidPanel->Colour(), StartColour);
  QCOMPARE(w.FluidPanel->Caption(), SelectFluidCaption);
  QCOMPARE(w.FluidPanel->FontPoints(), 8);
  QCOMPARE(w.SelectPanel->Colour(), QColor(166, 202, 240));
  QCOMPARE(w.SelectPanel->Caption(), QString());

  QVERIFY(!w.Chart1->isVisible());
  QVERIFY(w.RunButton->isEnabled());
  QVERIFY(w.PrintButton->isEnabled());
  QVERIFY(w.ExitButton->isEnabled());

  // The report box: one empty line, editable, wrapping, a vertical scroll bar.
  QCOMPARE(w.Memo1->toPlainText(), QString());
  QCOMPARE(w.Memo1->blockCount(), 1);
  QVERIFY(!w.Memo1->isReadOnly());
  QCOMPARE(w.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  QCOMPARE(w.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

  // Fonts as the layout asks for them, drawn with the installed faces.
  QCOMPARE(w.font().family(), QStringLiteral("MS Sans Serif"));
  QCOMPARE(w.font().pointSize(), 8);
  QCOMPARE(QFontInfo(w.font()).family(), QStringLiteral("Liberation Sans"));
  QCOMPARE(w.Memo1->font().family(), QStringLiteral("Courier New"));
  QCOMPARE(w.Memo1->font().pointSize(), 8);
  QCOMPARE(QFontInfo(w.Memo1->font()).family(), QStringLiteral("Liberation Mono"));

  // The tooltip on the status panel and the controls inside it, nowhere else.
  const QString tip = QStringLiteral("Select fluid here");
  for (QWidget* c : {static_cast<QWidget*>(w.FluidPanel), static_cast<QWidget*>(w.FluidComboBox),
                     static_cast<QWidget*>(w.TempLabel), static_cast<QWidget*>(w.TempSpinEdit)})
    QCOMPARE(c->toolTip(), tip);
  for (QWidget* c : w.findChildren<QWidget*>())
    if (c != w.FluidPanel && !w.FluidPanel->isAncestorOf(c)) QVERIFY2(c->toolTip().isEmpty(), qPrintable(c->objectName()));

  // Pictures: the banner from the top-left, scaled to 825 x 87; the others
  // centred at their own size.
  QCOMPARE(w.Image1->StoredSize(), QSize(2433, 258));
  QCOMPARE(w.Image1->PictureRect(), QRect(0, 0, 825, 87));
  QVERIFY(ShowsItsPicture(w.Image1, QStringLiteral(":/pictures/banner.jpg")));
  w.PageControl1->setCurrentIndex(2);
  QCOMPARE(w.Image2->StoredSize(), QSize(765, 534));
  QCOMPARE(w.Image2->PictureRect().size(), QSize(765, 534));
  QCOMPARE(w.Image2->PictureRect().center(), w.Image2->rect().center());
  QCOMPARE(w.Image2->size(), w.TabSheet3->size());
  QVERIFY(ShowsItsPicture(w.Image2, QStringLiteral(":/pictures/about.jpg")));
  w.PageControl1->setCurrentIndex(3);
  QCOMPARE(w.Image3->StoredSize(), QSize(738, 536));
  QCOMPARE(w.Image3->PictureRect().center(), w.Image3->rect().center());
  QVERIFY(ShowsItsPicture(w.Image3, QStringLiteral(":/pictures/schematic.jpg")));

  // Creating and showing the window ran nothing: the state holds its defaults.
  QVERIFY(f.form->runs.empty());
  QCOMPARE(f.State().FluidIndex, 7);
  QCOMPARE(f.State().ChartFootText, std::string());
  QCOMPARE(f.State().LiquidDensity, 0.0L);
}

void FormTest::controlPlaces_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QRect>("place");
  QTest::addColumn<QString>("text");
  QTest::newRow("ExitButton") << "ExitButton" << QRect(104, 501, 97, 41) << "Exit";
  QTest::newRow("RunButton") << "RunButton" << QRect(104, 424, 97, 41) << "Print Graph";
  QTest::newRow("FluidPanel") << "FluidPanel" << QRect(24, 213, 273, 129) << "";
  QTest::newRow("Chart1") << "Chart1" << QRect(328, 48, 497, 505) << "";
  QTest::newRow("SelectPanel") << "SelectPanel" << QRect(24, 32, 273, 145) << "";
  QTest::newRow("DiaSpinEdit") << "DiaSpinEdit" << QRect(208, 24, 60, 22) << "";
  QTest::newRow("DPSpinEdit") << "DPSpinEdit" << QRect(208, 60, 60, 22) << "";
  QTest::newRow("DistanceSpinEdit") << "DistanceSpinEdit" << QRect(208, 100, 60, 22) << "";
  QTest::newRow("TempSpinEdit") << "TempSpinEdit" << QRect(189, 91, 60, 22) << "";
  QTest::newRow("Image1") << "Image1" << QRect(16, 572, 825, 89) << "";
  QTest::newRow("PrintButton") << "PrintButton" << QRect(720, 608, 120, 40) << "Append Results to file";
  QTest::newRow("Memo1") << "Memo1" << QRect(100, 56, 680, 520) << "";
  // Labels size themselves to their text; their top-left corner is fixed.
  QTest::newRow("DiaLabel") << "DiaLabel" << QRect(24, 27, 0, 0) << "Choose Nozzle Diameter (micro-m)";
  QTest::newRow("DPLabel") << "DPLabel" << QRect(24, 66, 0, 0) << "Choose Nozzle Pressure Drop  (bar)";
  QTest::newRow("DistanceLabel") << "DistanceLabel" << QRect(24, 105, 0, 0) << "Nozzle-to-Target Distance (mm)";
  QTest::newRow("TempLabel") << "TempLabel" << QRect(24, 92, 0, 0) << "Select Saturation Temp. (Celsius)";
}

void FormTest::controlPlaces() {
  QFETCH(QString, control);
  QFETCH(QRect, place);
  QFETCH(QString, text);
  FormFixture f;
  TForm1& w = *f.form;
  auto* c = w.findChild<QWidget*>(control);
  QVERIFY(c != nullptr);
  if (place.isEmpty()) QCOMPARE(c->pos(), place.topLeft());
  else QCOMPARE(c->geometry(), place);
  if (auto* button = qobject_cast<QPushButton*>(c)) QCOMPARE(button->text(), text);
  if (auto* label = qobject_cast<QLabel*>(c)) QCOMPARE(label->text(), text);

  // A resize moves and sizes nothing but the tab control and the two pictures that fill their tabs.
  const QRect before = c->geometry();
  w.resize(1200, 850);
  QTRY_COMPARE(w.PageControl1->size(), w.size());
  QCOMPARE(c->geometry(), before);
  w.PageControl1->setCurrentWidget(w.TabSheet3);
  QTRY_COMPARE(w.Image2->size(), w.TabSheet3->size());
  QVERIFY(w.TabSheet3->width() > 1100);
}

// With the installed faces, each label ends before its field and each
// caption fits its button or panel, at the 8-point start and in the
// 10-point refused looks.
void FormTest::textsFitTheirBoxes() {
  FormFixture f;
  TForm1& w = *f.form;
  QVERIFY(w.DiaLabel->geometry().right() < w.DiaSpinEdit->x());
  QVERIFY(w.DPLabel->geometry().right() < w.DPSpinEdit->x());
  QVERIFY(w.DistanceLabel->geometry().right() < w.DistanceSpinEdit->x());
  QVERIFY(w.TempLabel->geometry().right() < w.TempSpinEdit->x());
  for (QPushButton* b : {w.ExitButton, w.RunButton, w.PrintButton})
    QVERIFY(b->fontMetrics().horizontalAdvance(b->text()) + 8 < b->width());
  for (ConditionStatus s : {StatusOkay, StatusPressureLimit, StatusFreeze, StatusTemperatureRange}) {
    w.ShowConditionStatus(s);
    QVERIFY(w.FluidPanel->fontMetrics().horizontalAdvance(w.FluidPanel->Caption()) + 4 < w.FluidPanel->width());
    // The caption's line lies between the list and the temperature row.
    const int captionHeight = w.FluidPanel->fontMetrics().height();
    const int captionTop = (w.FluidPanel->height() - captionHeight) / 2;
    QVERIFY(w.FluidComboBox->geometry().bottom() < captionTop);
    QVERIFY(captionTop + captionHeight <= w.TempSpinEdit->y());
    const int entryWidth = w.FluidComboBox->fontMetrics().horizontalAdvance(QStringLiteral("FC-87 (MW=288)"));
    QVERIFY(entryWidth + 30 < w.FluidComboBox->width());
  }
}

void FormTest::tabOrder() {
  FormFixture f;
  TForm1& w = *f.form;
  w.ExitButton->setFocus(Qt::TabFocusReason);
  const QWidget* const expected[] = {w.FluidComboBox,    w.TempSpinEdit->Edit(), w.DPSpinEdit->Edit(),
                                     w.DiaSpinEdit->Edit(), w.DistanceSpinEdit->Edit(), w.RunButton};
  for (const QWidget* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
  }
  QVERIFY(f.form->runs.empty());
  w.PageControl1->setCurrentWidget(w.TabSheet2);
  w.PrintButton->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w.PrintButton, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), w.Memo1);
}

void FormTest::conditionLooks_data() {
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
void FormTest::conditionLooks() {
  QFETCH(int, fluidPosition);
  QFETCH(QString, temperature);
  QFETCH(QString, status);
  QFETCH(QColor, colour);
  QFETCH(int, points);
  QFETCH(QString, caption);
  FormFixture f;
  TForm1& w = *f.form;
  QTest::keyClick(w.DiaSpinEdit->Edit(), Qt::Key_Up);
  QCOMPARE(f.form->runs.back().Status, "Okay");
  ChooseFluid(w.FluidComboBox, fluidPosition);
  TypeOver(w.TempSpinEdit, temperature.chopped(1));
  const long double density = f.State().LiquidDensity;
  w.RunButton->setEnabled(false);
  w.PrintButton->setEnabled(false);
  QTest::keyClick(w.TempSpinEdit->Edit(), temperature.back().toLatin1());
  const bool accepted = status == QLatin1String("Okay");
  QCOMPARE(f.form->runs.back().Status, status.toStdString());
  QCOMPARE(f.form->runs.back().FluidIndex, fluidPosition + 1);
  QCOMPARE(f.form->runs.back().SaturationTemp, temperature.toDouble());
  QCOMPARE(w.FluidPanel->Colour(), colour);
  QCOMPARE(w.FluidPanel->Caption(), caption);
  for (QWidget* c : {static_cast<QWidget*>(w.FluidPanel), static_cast<QWidget*>(w.FluidComboBox),
                     static_cast<QWidget*>(w.TempLabel), static_cast<QWidget*>(w.TempSpinEdit->Edit())})
    QCOMPARE(c->font().pointSize(), points);
  QVERIFY(w.Chart1->isVisible());  // shown by the first run, never hidden again
  QCOMPARE(w.Memo1->toPlainText().isEmpty(), !accepted);
  QCOMPARE(w.RunButton->isEnabled(), accepted);
  QCOMPARE(w.PrintButton->isEnabled(), accepted);
  if (!accepted) QCOMPARE(f.State().LiquidDensity, density);  // no table was read

  ChooseFluid(w.FluidComboBox, 6);
  TypeOver(w.TempSpinEdit, QStringLiteral("30"));
  QCOMPARE(w.FluidPanel->Colour(), AcceptedColour);
  QCOMPARE(w.FluidPanel->Caption(), SelectFluidCaption);
  QCOMPARE(w.FluidPanel->FontPoints(), 8);
  QCOMPARE(w.FluidComboBox->font().pointSize(), 8);
  QCOMPARE(w.TempSpinEdit->Edit()->font().pointSize(), 8);
  QCOMPARE(w.Memo1->document()->blockCount(), MemoLineCount);
  QVERIFY(w.RunButton->isEnabled());
  QVERIFY(w.PrintButton->isEnabled());
}

void FormTest::waterSteppedDownToFreeze() {
  FormFixture f;
  TForm1& w = *f.form;
  QTest::mouseClick(w.TempSpinEdit->DownButton(), Qt::LeftButton);  // 20 C
  QTest::mouseClick(w.TempSpinEdit->DownButton(), Qt::LeftButton);  // 10 C
  QCOMPARE(w.FluidPanel->Colour(), AcceptedColour);
  w.RunButton->setEnabled(false);
  w.PrintButton->setEnabled(false);
  QTest::mouseClick(w.TempSpinEdit->DownButton(), Qt::LeftButton);  // 0 C
  QCOMPARE(w.TempSpinEdit->Text(), QStringLiteral("0"));
  QCOMPARE(f.form->runs.size(), size_t{3});
  QCOMPARE(f.form->runs.back().Status, "Freeze");
  QCOMPARE(w.FluidPanel->Colour(), RefusedColour);
  QCOMPARE(w.FluidPanel->Caption(), QStringLiteral("Freeze Limit Reached"));
  QCOMPARE(w.FluidPanel->FontPoints(), 10);
  QCOMPARE(w.FluidComboBox->font().pointSize(), 10);
  QCOMPARE(w.TempSpinEdit->Edit()->font().pointSize(), 10);
  QVERIFY(w.TempSpinEdit->height() >= 22);
  QVERIFY(w.Memo1->toPlainText().isEmpty());
  QVERIFY(!w.RunButton->isEnabled());
  QVERIFY(!w.PrintButton->isEnabled());
  QCOMPARE(f.form->plots, 2);
}

// Each keystroke runs the model with the typed integer, unclamped; leaving
// the field writes the nearer bound and runs once more.
void FormTest::typingOverTheDiameter() {
  FormFixture f;
  TForm1& w = *f.form;
  TypeOver(w.DiaSpinEdit, QStringLiteral("5000"));
  QCOMPARE(f.form->Diameters(), std::vector<long long>({5, 50, 500, 5000}));
  QCOMPARE(w.DiaSpinEdit->Text(), QStringLiteral("5000"));
  QTest::keyClick(w.DiaSpinEdit->Edit(), Qt::Key_Tab);
  QCOMPARE(w.DiaSpinEdit->Text(), QStringLiteral("2000"));
  QCOMPARE(f.form->Diameters(), std::vector<long long>({5, 50, 500, 5000, 2000}));
  QCOMPARE(f.State().ChartFootText.substr(0, 16), std::string("d(micro-m)= 2000"));
}

// Leaving by clicking a button or another tab corrects the field and runs
// the model before the click takes effect.
void FormTest::leavingByAClickCorrectsFirst() {
  FormFixture f;
  TForm1& w = *f.form;
  TypeOver(w.DiaSpinEdit, QStringLiteral("5000"));
  std::vector<long long> runsAtClick;
  connect(w.RunButton, &QPushButton::clicked, this, [&] { runsAtClick = f.form->Diameters(); });
  QTest::mouseClick(w.RunButton, Qt::LeftButton);
  QCOMPARE(runsAtClick, std::vector<long long>({5, 50, 500, 5000, 2000}));
  // The tests' print service has no printer: the click ends in the error box.
  QCOMPARE(f.messages.boxes.size(), size_t{1});
  QCOMPARE(f.messages.boxes.back().Text, QStringLiteral("No default printer is set up."));
  QVERIFY(f.Activate());

  TypeOver(w.DistanceSpinEdit, QStringLiteral("9"));
  const size_t runs = f.form->runs.size();
  QTabBar* tabs = w.PageControl1->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  QCOMPARE(w.DistanceSpinEdit->Text(), QStringLiteral("20"));
  QCOMPARE(f.form->runs.size(), runs + 1);
  QCOMPARE(w.PageControl1->currentWidget(), w.TabSheet2);  // the run did not take the user back
  QVERIFY(w.Memo1->toPlainText().contains(QStringLiteral("Exit diameter               (mm)        2.00")));
}

void FormTest::emptiedTemperatureField() {
  FormFixture f;
  TForm1& w = *f.form;
  TypeOver(w.TempSpinEdit, QString());
  QCOMPARE(w.TempSpinEdit->Text(), QString());
  QCOMPARE(f.form->runs.size(), size_t{1});
  QCOMPARE(f.form->runs.back().SaturationTemp, -40.0L);
  QCOMPARE(f.form->runs.back().Status, "Freeze");
  QTest::keyClick(w.TempSpinEdit->Edit(), Qt::Key_Tab);
  QCOMPARE(w.TempSpinEdit->Text(), QString());
  QCOMPARE(f.form->runs.size(), size_t{1});
}

void FormTest::upAt130RunsNothing() {
  FormFixture f;
  TForm1& w = *f.form;
  TypeOver(w.TempSpinEdit, QStringLiteral("130"));
  const size_t runs = f.form->runs.size();
  QTest::keyClick(w.TempSpinEdit->Edit(), Qt::Key_Up);
  QTest::mouseClick(w.TempSpinEdit->UpButton(), Qt::LeftButton);
  QCOMPARE(w.TempSpinEdit->Text(), QStringLiteral("130"));
  QCOMPARE(f.form->runs.size(), runs);
}

void FormTest::enterBeepsAndRunsNothing() {
  FormFixture f;
  TForm1& w = *f.form;
  QSignalSpy beeps(w.DiaSpinEdit, &NumericField::KeyRejected);
  w.DiaSpinEdit->Edit()->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(w.DiaSpinEdit->Edit(), Qt::Key_Return);
  QTest::keyClick(w.DiaSpinEdit->Edit(), Qt::Key_Enter);
  QCOMPARE(beeps.count(), 2);
  QCOMPARE(w.DiaSpinEdit->Text(), QStringLiteral("400"));
  QVERIFY(f.form->runs.empty());
  QVERIFY(f.messages.boxes.empty());
}

void FormTest::pasteIsNotFiltered() {
  FormFixture f;
  TForm1& w = *f.form;
  QApplication::clipboard()->setText(QStringLiteral("12x"));
  w.DiaSpinEdit->Edit()->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(w.DiaSpinEdit->Edit(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(w.DiaSpinEdit->Edit(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(w.DiaSpinEdit->Text(), QStringLiteral("12x"));
  QCOMPARE(f.form->Diameters(), std::vector<long long>({200}));  // the field's minimum
  QCOMPARE(f.State().ChartFootText.substr(0, 17), std::string("d(micro-m)= 12x; "));
}

// "Append Results to file" works once after each accepted run (and once
// before the first); a refused run changes neither button.
void FormTest::buttonsCycle() {
  FormFixture f;
  TForm1& w = *f.form;
  w.PageControl1->setCurrentWidget(w.TabSheet2);
  QTest::mouseClick(w.PrintButton, Qt::LeftButton);  // before any run: the defaults' report
  QVERIFY(!w.PrintButton->isEnabled());
  QVERIFY(QFile::exists(QString::fromLatin1(ResultsFileName)));
  w.RunButton->setEnabled(false);  // as a completed print leaves it

  TypeOver(w.TempSpinEdit, QStringLiteral("0"));  // refused
  QVERIFY(!w.PrintButton->isEnabled());
  QVERIFY(!w.RunButton->isEnabled());

  TypeOver(w.TempSpinEdit, QStringLiteral("40"));  // "4" refused, "40" accepted
  QVERIFY(w.PrintButton->isEnabled());
  QVERIFY(w.RunButton->isEnabled());
  QCOMPARE(w.PageControl1->currentWidget(), w.TabSheet1);  // the accepted run showed the chart's tab
  w.PageControl1->setCurrentWidget(w.TabSheet2);
  QTest::mouseClick(w.PrintButton, Qt::LeftButton);
  QVERIFY(!w.PrintButton->isEnabled());
  QTest::mouseClick(w.PrintButton, Qt::LeftButton);  // disabled: nothing happens

  QFile file(QString::fromLatin1(ResultsFileName));
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll().count("\r\n"), 2 * FileLineCount);
  QVERIFY(f.messages.boxes.empty());
}

// A diameter of 0 typed: the run faults after clearing the report box; the
// error box shows the fault and the window goes on.
void FormTest::diameterZeroShowsTheFault() {
  FormFixture f;
  TForm1& w = *f.form;
  QTest::keyClick(w.DiaSpinEdit->Edit(), Qt::Key_Up);
  QVERIFY(!w.Memo1->toPlainText().isEmpty());
  TypeOver(w.DiaSpinEdit, QStringLiteral("0"));
  QTRY_COMPARE(f.messages.boxes.size(), size_t{1});
  const ShownBox& box = f.messages.boxes[0];
  QCOMPARE(box.Text, QStringLiteral("Floating point division by zero."));
  QCOMPARE(box.Icon, QMessageBox::Critical);
  QCOMPARE(box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  QCOMPARE(box.Title, ApplicationTitle());
  QVERIFY(w.Memo1->toPlainText().isEmpty());
  QCOMPARE(w.FluidPanel->Colour(), AcceptedColour);
  QVERIFY(f.Activate());

  TypeOver(w.DiaSpinEdit, QStringLiteral("300"));
  QCOMPARE(f.messages.boxes.size(), size_t{1});
  QCOMPARE(w.Memo1->document()->blockCount(), MemoLineCount);
}

void FormTest::errorBoxText_data() {
  QTest::addColumn<QString>("faultText");
  QTest::addColumn<QString>("shown");
  QTest::newRow("results file") << "File access denied" << "File access denied.";
  QTest::newRow("model fault") << "Invalid floating point operation" << "Invalid floating point operation.";
  QTest::newRow("already ends in a full stop") << "No default printer is set up." << "No default printer is set up.";
  QTest::newRow("markup is shown as text") << "<b>x</b>" << "<b>x</b>.";
}

void FormTest::errorBoxText() {
  QFETCH(QString, faultText);
  QFETCH(QString, shown);
  ErrorBox box(faultText, nullptr);
  QCOMPARE(box.text(), shown);
  QCOMPARE(box.textFormat(), Qt::PlainText);
  QCOMPARE(box.icon(), QMessageBox::Critical);
  QCOMPARE(box.windowTitle(), ApplicationTitleOf(QCoreApplication::applicationFilePath()));
}

void FormTest::applicationTitle_data() {
  QTest::addColumn<QString>("programFile");
  QTest::addColumn<QString>("title");
  QTest::newRow("installed program") << "/usr/bin/spraycool" << "spraycool";
  QTest::newRow("bare name") << "spraycool" << "spraycool";
  QTest::newRow("cut at the first full stop") << "/opt/x/Spray.Cool.bin" << "Spray";
  QTest::newRow("first character kept, the rest lower case") << "/opt/SprayCOOL" << "Spraycool";
  QTest::newRow("small first character kept") << "build/sPRAY" << "spray";
  QTest::newRow("dots in the folder do not count") << "/home/a.b/tool" << "tool";
}

void FormTest::applicationTitle() {
  QFETCH(QString, programFile);
  QFETCH(QString, title);
  QCOMPARE(ApplicationTitleOf(programFile), title);
}

void FormTest::endingTheProgram_data() {
  QTest::addColumn<bool>("closeBox");
  QTest::newRow("Exit") << false;
  QTest::newRow("close box") << true;
}

// "Exit" and the close box end the message loop at once, without a question.
void FormTest::endingTheProgram() {
  QFETCH(bool, closeBox);
  FormFixture f;
  TForm1& w = *f.form;
  TypeOver(w.DiaSpinEdit, QStringLiteral("450"));
  QTimer::singleShot(0, &w, [&] {
    if (closeBox) w.close();
    else QTest::mouseClick(w.ExitButton, Qt::LeftButton);
  });
  QTimer giveUp;  // the loop did not end by itself
  giveUp.setSingleShot(true);
  connect(&giveUp, &QTimer::timeout, this, [] { QApplication::exit(1); });
  giveUp.start(5000);
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(!w.isVisible());
  QVERIFY(f.messages.boxes.empty());
}

QTEST_MAIN(FormTest)
#include "FormTest.moc"
