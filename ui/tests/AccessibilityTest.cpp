// The window under a light and a dark desktop palette: text on the panels of
// fixed colour and on the chart contrasts with what it is drawn on, at least
// 4.5 : 1, in every look of the status panel; every tab, input and button has
// a name for assistive tools; and what those tools read through Qt's
// accessibility interfaces and hear of through its events: the status
// caption, the numeric fields as spin buttons, the lists, the pictures, the
// Design tab's summary and table.
#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QTableView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <cmath>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "ui/CaptionPanel.h"
#include "ui/DesignTab.h"
#include "ui/PictureBox.h"
#include "ui/SteadyLabel.h"
#include "ui/FontSetup.h"
#include "ui/SprayChart.h"
#include "ui/tests/ContrastTestSupport.h"
#include "ui/tests/FileDialogTestSupport.h"
#include "ui/tests/MainWindowTestSupport.h"

namespace {

// The accessibility events raised while one is installed, as (object, type, name then).
struct HeardEvent {
  QObject* Object;
  QAccessible::Event Type;
  QString Name;
};
std::vector<HeardEvent>* heard = nullptr;

void Hear(QAccessibleEvent* event) {
  if (heard == nullptr) return;
  QAccessibleInterface* iface = event->accessibleInterface();
  heard->push_back({event->object(), event->type(), iface != nullptr ? iface->text(QAccessible::Name) : QString()});
}

// Qt raises accessibility events only while a screen reader listens; Qt's
// own tests switch them on through the platform's accessibility, as here.
class Listening {
 public:
  Listening() {
    heard = &events;
    QAccessible::installUpdateHandler(Hear);
    SetActive(true);
  }
  ~Listening() {
    SetActive(false);
    QAccessible::installUpdateHandler(nullptr);
    heard = nullptr;
  }
  Listening(const Listening&) = delete;
  Listening& operator=(const Listening&) = delete;
  bool Heard(QObject* object, QAccessible::Event type, const QString& nameContains = QString()) const {
    return std::any_of(events.begin(), events.end(), [&](const HeardEvent& e) {
      return e.Object == object && e.Type == type && e.Name.contains(nameContains);
    });
  }
  std::vector<HeardEvent> events;

 private:
  static void SetActive(bool active) {
    if (QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
      platform->setActive(active);
  }
};

QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

#define EXPECT_LEGIBLE(text, background, what)                                                       \
  QVERIFY2(Contrast(text, background) >= 4.5,                                                         \
           qPrintable(QStringLiteral("%1: %2 on %3 contrasts %4 : 1")                                 \
                          .arg(what, QColor(text).name(), QColor(background).name())                  \
                          .arg(Contrast(text, background), 0, 'f', 2)))

// The caption and every label of a panel against the panel's colour.
void ExpectLegiblePanel(CaptionPanel* panel) {
  EXPECT_LEGIBLE(panel->palette().color(QPalette::WindowText), panel->Colour(),
                 panel->objectName() + QStringLiteral(" caption"));
  for (QLabel* label : panel->findChildren<QLabel*>())
    EXPECT_LEGIBLE(label->palette().color(label->foregroundRole()), panel->Colour(), label->objectName());
}

// The chart's texts against its background as drawn.
void ExpectLegibleChart(SprayChart* chart) {
  const QColor background = chart->ToImage().pixelColor(2, 2);
  QCOMPARE(background, chart->palette().color(QPalette::Window));  // it follows the window colour
  for (QCPAxis* axis : {chart->xAxis, chart->yAxis}) {
    EXPECT_LEGIBLE(axis->labelColor(), background, QStringLiteral("axis title"));
    EXPECT_LEGIBLE(axis->tickLabelColor(), background, QStringLiteral("axis labels"));
  }
  for (int row : {0, 3}) {  // the title above the plot, the foot below the legend
    auto* text = qobject_cast<QCPTextElement*>(chart->plotLayout()->element(row, 0));
    QVERIFY(text != nullptr);
    EXPECT_LEGIBLE(text->textColor(), background, text->text().left(20));
  }
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InstallFontSubstitutions();
    light_ = QApplication::style()->standardPalette();
    // The formula against the guidelines' own figures: black on white is
    // 21 : 1; pure red (L = 0.2126) on black is 0.2626 / 0.05 = 5.252 : 1.
    QCOMPARE(Contrast(Qt::black, Qt::white), 21.0);
    QVERIFY(std::abs(Contrast(Qt::red, Qt::black) - 5.252) < 1e-6);
  }
  void cleanup() { QApplication::setPalette(light_); }

  void legibleUnderEveryPalette_data() {
    QTest::addColumn<bool>("darkAtStart");
    QTest::addColumn<bool>("darkAfterStart");
    QTest::newRow("light") << false << false;
    QTest::newRow("dark") << true << true;
    QTest::newRow("light, then switched to dark") << false << true;
  }

  // The status panel in its three looks (start grey, accepted green, refused
  // red), the nozzle panel's light blue, and the chart.
  void legibleUnderEveryPalette() {
    QFETCH(bool, darkAtStart);
    QFETCH(bool, darkAfterStart);
    QApplication::setPalette(darkAtStart ? DarkPalette() : light_);
    WindowFixture f;
    MainWindow& w = *f.window;
    QApplication::setPalette(darkAfterStart ? DarkPalette() : light_);
    QCoreApplication::processEvents();
    QCOMPARE(w.palette().color(QPalette::WindowText),
             (darkAfterStart ? DarkPalette() : light_).color(QPalette::WindowText));

    ExpectLegiblePanel(w.statusPanel);  // start: grey
    ExpectLegiblePanel(w.nozzlePanel);
    w.InputChange(w.fluidList);  // accepted: green, and the chart drawn
    QCOMPARE(f.window->runs.back().Status, "Okay");
    ExpectLegiblePanel(w.statusPanel);
    ExpectLegibleChart(w.chart);
    TypeOver(w.temperatureField, QStringLiteral("0"));  // Water freezes: red
    QCOMPARE(f.window->runs.back().Status, "Freeze");
    ExpectLegiblePanel(w.statusPanel);
  }

  // The status caption is read with the panel's name, and every new caption
  // renames the panel, an event that screen readers announce; a refusal is
  // also an alert.
  void statusCaptionIsAnnounced() {
    WindowFixture f;
    MainWindow& w = *f.window;
    QAccessibleInterface* panel = Accessible(w.statusPanel);
    QVERIFY(panel != nullptr);
    QCOMPARE(panel->text(QAccessible::Name), QStringLiteral("Condition status: Select Fluid Conditions Here"));
    QCOMPARE(panel->text(QAccessible::Value), QStringLiteral("Select Fluid Conditions Here"));
    Listening listening;
    TypeOver(w.temperatureField, QStringLiteral("0"));  // Water freezes
    QCOMPARE(panel->text(QAccessible::Name), QStringLiteral("Condition status: Freeze Limit Reached"));
    QVERIFY(listening.Heard(w.statusPanel, QAccessible::NameChanged, QStringLiteral("Freeze Limit Reached")));
    QVERIFY(listening.Heard(w.statusPanel, QAccessible::Alert));
    listening.events.clear();
    TypeOver(w.temperatureField, QStringLiteral("30"));  // "3" still freezes, "30" is accepted
    QVERIFY(listening.Heard(w.statusPanel, QAccessible::NameChanged, QStringLiteral("Select Fluid Conditions Here")));
    QVERIFY(!listening.Heard(w.statusPanel, QAccessible::Alert));
    ChooseFluidByKeys(w, 0);  // FC-87: at 30 C accepted, at 120 C past the pressure limit
    TypeOver(w.temperatureField, QStringLiteral("120"));
    QVERIFY(listening.Heard(w.statusPanel, QAccessible::NameChanged, QStringLiteral("Pressure Limit (20 bar) Reached")));
  }

  // Each numeric field is a spin button with its range and the value the
  // model reads; a change of the text is a change of value.
  void numericFieldsAreSpinButtons_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("start");
    QTest::newRow("temperature") << "temperatureField" << -40 << 130 << 10 << 30;
    QTest::newRow("diameter") << "diameterField" << 200 << 2000 << 50 << 400;
    QTest::newRow("pressure drop") << "pressureDropField" << 1 << 15 << 1 << 3;
    QTest::newRow("distance") << "distanceField" << 20 << 50 << 5 << 30;
  }
  void numericFieldsAreSpinButtons() {
    QFETCH(QString, field);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, step);
    QFETCH(int, start);
    WindowFixture f;
    auto* control = f.window->findChild<NumericField*>(field);
    QVERIFY(control != nullptr);
    QAccessibleInterface* spin = Accessible(control);
    QVERIFY(spin != nullptr);
    QCOMPARE(spin->role(), QAccessible::SpinBox);
    QVERIFY(!spin->text(QAccessible::Name).isEmpty());
    QVERIFY(spin->text(QAccessible::Description).contains(QString::number(maximum)));
    QAccessibleValueInterface* value = spin->valueInterface();
    QVERIFY(value != nullptr);
    QCOMPARE(value->minimumValue().toInt(), minimum);
    QCOMPARE(value->maximumValue().toInt(), maximum);
    QCOMPARE(value->minimumStepSize().toInt(), step);
    QCOMPARE(value->currentValue().toInt(), start);
    QCOMPARE(spin->text(QAccessible::Value), QString::number(start));
    // The edit box and the two arrow buttons are its children.
    QCOMPARE(spin->childCount(), 3);
    QCOMPARE(spin->child(0)->role(), QAccessible::EditableText);

    Listening listening;
    QTest::keyClick(control->Edit(), Qt::Key_Up);
    QCOMPARE(value->currentValue().toInt(), std::min(start + step, maximum));
    QVERIFY(listening.Heard(control, QAccessible::ValueChanged));
    TypeOver(control, QStringLiteral("5000"));  // not limited while typing
    QCOMPARE(value->currentValue().toInt(), 5000);
    TypeOver(control, QStringLiteral("-"));  // no number: the model reads the minimum
    QCOMPARE(value->currentValue().toInt(), minimum);
    QCOMPARE(spin->text(QAccessible::Value), QStringLiteral("-"));
  }

  // The spin button itself offers its text for reading and editing, as Qt's
  // own spin boxes do, so that a screen reader or a voice-control tool can
  // set a value: an edit through it changes the text and runs the model as
  // typing does; text that typing would refuse changes nothing. Water
  // freezes at 0 C and below, which the status panel reports.
  void numericFieldsTakeEditedText_data() {
    QTest::addColumn<QString>("edit");  // replace, insert or delete
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("runs");
    QTest::newRow("the whole text replaced") << "replace" << 0 << 2 << "0" << "0" << true;
    QTest::newRow("a sign inserted") << "insert" << 0 << 0 << "-" << "-30" << true;
    QTest::newRow("a digit deleted") << "delete" << 0 << 1 << "" << "0" << true;
    QTest::newRow("a number in words refused") << "replace" << 0 << 2 << "zero" << "30" << false;
    QTest::newRow("a line break refused") << "insert" << 2 << 2 << "\n" << "30" << false;
  }
  void numericFieldsTakeEditedText() {
    QFETCH(QString, edit);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QFETCH(bool, runs);
    WindowFixture f;
    RecordingWindow& w = *f.window;
    QAccessibleInterface* spin = Accessible(w.temperatureField);
    QAccessibleTextInterface* read = spin->textInterface();
    QAccessibleEditableTextInterface* editable = spin->editableTextInterface();
    QVERIFY(read != nullptr);
    QVERIFY(editable != nullptr);
    QCOMPARE(read->characterCount(), 2);
    QCOMPARE(read->text(0, read->characterCount()), QStringLiteral("30"));

    Listening listening;
    const size_t before = w.runs.size();
    if (edit == QLatin1String("replace")) editable->replaceText(start, end, text);
    else if (edit == QLatin1String("insert")) editable->insertText(start, text);
    else editable->deleteText(start, end);
    QCOMPARE(w.temperatureField->Text(), after);
    QCOMPARE(read->text(0, read->characterCount()), after);
    QCOMPARE(w.runs.size(), before + (runs ? 1 : 0));
    QCOMPARE(listening.Heard(w.temperatureField, QAccessible::ValueChanged), runs);
    if (!runs) return;
    QCOMPARE(static_cast<double>(w.runs.back().SaturationTemp), after.toDouble());
    QCOMPARE(spin->valueInterface()->currentValue().toInt(), after.toInt());
    QCOMPARE(w.statusPanel->Caption(), QStringLiteral("Freeze Limit Reached"));
  }

  // The lists are named by their role, with the chosen entry as their value;
  // labels and fields on the status panel do not take its tooltip about the
  // fluid as their description.
  void listsAreNamedByTheirRole() {
    WindowFixture f;
    MainWindow& w = *f.window;
    QAccessibleInterface* list = Accessible(w.fluidList);
    QCOMPARE(list->role(), QAccessible::ComboBox);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Fluid"));
    QCOMPARE(list->text(QAccessible::Value), QStringLiteral("Water (MW=18)"));
    QCOMPARE(list->text(QAccessible::Description), QStringLiteral("Select fluid here"));
    QCOMPARE(list->childCount(), 1);  // the entries shown when it drops down
    // Every known fluid, then "Add fluid file…", which is read as an entry
    // like the others and chosen as one.
    QAccessibleInterface* entries = list->child(0);
    QCOMPARE(entries->childCount(), KnownFluidCount() + 1);
    QAccessibleInterface* add = entries->child(entries->childCount() - 1);
    QCOMPARE(add->text(QAccessible::Name), QStringLiteral("Add fluid file\u2026"));
    QVERIFY(!add->state().disabled);
    {
      FileDialogAnswerer dialogs;  // cancels the dialog
      ChooseAddFluidFile(w.fluidList, AddEntryWay::PopupKeys);
      QTRY_COMPARE(dialogs.asked.size(), size_t{1});
      QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
      QVERIFY(f.Activate());
    }
    QCOMPARE(list->text(QAccessible::Value), QStringLiteral("Water (MW=18)"));  // back on the fluid
    ChooseFluidByKeys(w, 1);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Fluid"));
    QCOMPARE(list->text(QAccessible::Value), w.fluidList->itemText(1));
    for (QWidget* c : {static_cast<QWidget*>(w.temperatureLabel), static_cast<QWidget*>(w.temperatureField)}) {
      const QString description = Accessible(c)->text(QAccessible::Description);
      QVERIFY2(!description.contains(QStringLiteral("fluid")), qPrintable(description));
    }

    w.tabs->setCurrentWidget(w.designTab);
    QAccessibleInterface* wallLimit = Accessible(w.designTab->wallLimitList);
    QCOMPARE(wallLimit->text(QAccessible::Name), w.designTab->wallLimitList->accessibleName());
    QCOMPARE(wallLimit->text(QAccessible::Value), QStringLiteral("Max. wall superheat"));
  }

  // The pictures are graphics with names and descriptions (the About page's
  // notes as text); the banner and the nozzle panel are named.
  void picturesAndPanelsAreDescribed() {
    WindowFixture f;
    MainWindow& w = *f.window;
    QCOMPARE(Accessible(w.nozzlePanel)->text(QAccessible::Name), QStringLiteral("Nozzle"));
    for (PictureBox* picture : {w.bannerPicture, w.aboutPicture, w.schematicPicture}) {
      QAccessibleInterface* graphic = Accessible(picture);
      QCOMPARE(graphic->role(), QAccessible::Graphic);
      QVERIFY2(!graphic->text(QAccessible::Name).isEmpty(), qPrintable(picture->objectName()));
      QVERIFY(graphic->imageInterface() != nullptr);
      QCOMPARE(graphic->imageInterface()->imageDescription(), graphic->text(QAccessible::Description));
      QCOMPARE(graphic->imageInterface()->imageSize(), picture->PictureRect().size());
    }
    // What the About page shows: nine numbered notes, the correlations'
    // sources, the range of the tables, the version and date.
    const QString about = Accessible(w.aboutPicture)->text(QAccessible::Description);
    for (int note = 1; note <= 9; ++note)
      QVERIFY2(about.contains(QStringLiteral("\n%1. ").arg(note)), qPrintable(QString::number(note)));
    for (const char* phrase : {"Estes and Mudawar, 1995", "Cho and Ponzel, 1997", "\u221240 \u00b0C to 120 \u00b0C",
                               "30\u00b0 semi-vertex angle", "Version 1.00", "April 2005"})
      QVERIFY2(about.contains(QString::fromUtf8(phrase)), phrase);
    const QString schematic = Accessible(w.schematicPicture)->text(QAccessible::Description);
    for (const char* part : {"pump", "reservoir", "nozzle", "target", "condenser", "fan", "gauge"})
      QVERIFY2(schematic.contains(QLatin1String(part)), part);
  }

  // The search summary is read by its sentence, and a new sentence is announced.
  void designSummaryReadsItsSentence() {
    WindowFixture f;
    DesignTab& tab = *f.window->designTab;
    f.window->tabs->setCurrentWidget(&tab);
    QTRY_VERIFY_WITH_TIMEOUT(!tab.Searching(), 60000);
    QLabel* summary = tab.summaryLine->Label();
    QAccessibleInterface* line = Accessible(summary);
    QVERIFY(summary->text().contains(QStringLiteral("meet")));
    QCOMPARE(line->text(QAccessible::Name), summary->text());
    QCOMPARE(line->text(QAccessible::Description), QStringLiteral("Search summary"));
    Listening listening;
    tab.heatFluxField->setValue(300);
    QTRY_VERIFY_WITH_TIMEOUT(!tab.Searching(), 60000);
    QCOMPARE(line->text(QAccessible::Name), summary->text());
    QVERIFY(listening.Heard(summary, QAccessible::NameChanged, summary->text()));
  }

  // After Tab leaves the table, no cell of it reports the focus beside the
  // control that has it; back in the table, its current cell has it again.
  void noStaleFocusInTheTable() {
    WindowFixture f;
    DesignTab& tab = *f.window->designTab;
    f.window->tabs->setCurrentWidget(&tab);
    QTRY_VERIFY_WITH_TIMEOUT(!tab.Searching(), 60000);
    QAccessibleTableInterface* table = Accessible(tab.designTable)->tableInterface();
    QVERIFY(table != nullptr);
    const auto focusedCells = [&] {
      int focused = 0;
      for (int r = 0; r < std::min(table->rowCount(), 20); ++r)
        for (int c = 0; c < table->columnCount(); ++c) focused += table->cellAt(r, c)->state().focused ? 1 : 0;
      return focused;
    };
    tab.fluidBoxes.back()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tab.fluidBoxes.back(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), tab.designTable);
    QTest::keyClick(tab.designTable, Qt::Key_Down);
    QTest::keyClick(tab.designTable, Qt::Key_Down);
    QCOMPARE(focusedCells(), 1);
    QVERIFY(table->cellAt(2, 0)->state().focused);
    QCOMPARE(table->selectedRows(), QList<int>{2});

    QTest::keyClick(tab.designTable, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), tab.useDesignButton);
    QVERIFY(Accessible(tab.useDesignButton)->state().focused);
    QCOMPARE(focusedCells(), 0);
    QCOMPARE(table->selectedRows(), QList<int>{2});  // the selection stays

    QTest::keyClick(tab.useDesignButton, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), tab.designTable);
    QCOMPARE(focusedCells(), 1);
    QVERIFY(table->cellAt(2, 0)->state().focused);
  }

  void everyControlHasAName() {
    WindowFixture f;
    MainWindow& w = *f.window;
    for (int i = 0; i < w.tabs->count(); ++i) {
      QCOMPARE(w.tabs->tabBar()->accessibleTabName(i), w.tabs->tabText(i));
      QCOMPARE(w.tabs->widget(i)->accessibleName(), w.tabs->tabText(i));
    }
    int named = 0;
    for (QWidget* c : w.findChildren<QWidget*>()) {
      const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c) ||
                           qobject_cast<QLineEdit*>(c) || qobject_cast<QPlainTextEdit*>(c) ||
                           qobject_cast<NumericField*>(c);
      if (!control) continue;
      QVERIFY2(!c->accessibleName().isEmpty(),
               qPrintable(QStringLiteral("%1 (%2) has no accessible name")
                              .arg(c->objectName(), QString::fromLatin1(c->metaObject()->className()))));
      ++named;
    }
    QVERIFY(named >= 3 + 1 + 4 * 4 + 1);  // buttons, list, fields with edit box and arrows, report
    // A field is announced by its label.
    QCOMPARE(w.diameterField->Edit()->accessibleName(), w.diameterLabel->text());
    QCOMPARE(w.diameterField->UpButton()->accessibleName(), QStringLiteral("Increase ") + w.diameterLabel->text());
  }

 private:
  // Chooses a fluid with the keys: Home, then Down.
  static void ChooseFluidByKeys(MainWindow& w, int position) {
    w.fluidList->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(w.fluidList, Qt::Key_Home);
    for (int i = 0; i < position; ++i) QTest::keyClick(w.fluidList, Qt::Key_Down);
  }

  QPalette light_;
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
