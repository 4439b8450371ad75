// Studies in the window: one saved here opens in spray-eval with the same
// report, one spray-eval saved opens here with the same report and Design
// requirement, and a broken one changes nothing but says where it is broken.
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QProcess>
#include <QSpinBox>
#include <QTest>
#include <stdexcept>

#include "data/KnownFluids.h"
#include "report/Study.h"
#include "ui/DesignTab.h"
#include "ui/FontSetup.h"
#include "ui/tests/MainWindowTestSupport.h"

namespace {

// Runs spray-eval in dir, so bare names such as s.json or CoolX.csv in the arguments resolve
// there, and gives back what it printed. A program that does not start, runs longer than 20
// seconds or exits with a non-zero code gives an empty array, which is why callers check for an
// empty result before they compare or open anything.
QByteArray SprayEval(const QString& dir, const QStringList& arguments) {
  QProcess eval;
  eval.setWorkingDirectory(dir);
  eval.start(QStringLiteral(SPRAY_EVAL_PROGRAM), arguments);
  if (!eval.waitForFinished(20000) || eval.exitCode() != 0) return {};
  return eval.readAllStandardOutput();
}

// The report without its first line (the date and time).
QByteArray WithoutCreated(const QByteArray& report) { return report.mid(report.indexOf('\n') + 1); }

// The window's current state as the report's file form, cut by its first line like spray-eval's
// output, so that two reports written at different moments can be compared byte for byte.
QByteArray WindowReport(const WindowFixture& f) {
  return WithoutCreated(QByteArray::fromStdString(ReportText(f.State(), SystemRegionalSettings(), ReportForm::File)));
}

}  // namespace

// Each test builds its own WindowFixture, so values typed into one test's window do not reach the
// next one's.
class StudyWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this once before the first test, so the substitutions are in place before a
  // window is built.
  void initTestCase() { InstallFontSubstitutions(); }
  void aStudySavedHereRunsInSprayEvalAlike();
  void aStudySprayEvalSavedOpensHere();
  void aBrokenStudyChangesNothing();
  void theDesignTabsStepsTravelWithTheStudy();
};

// The Design tab's steps go into the study as the whole field by those steps,
// and come back as the same steps, with no note that anything is lost.
void StudyWindowTest::theDesignTabsStepsTravelWithTheStudy() {
  // Declared outside the block because it is all that passes from the first window to the second:
  // the first fixture is gone before the second is built, so the steps found there can only come
  // from the text.
  std::string text;
  {
    WindowFixture f;
    MainWindow& w = *f.window;
    // Called directly, as this test never switches to the Design tab; the step fields are filled
    // only after it.
    w.designTab->Build();
    const int steps[] = {7, 2, 3, 1};  // diameter, pressure drop, distance, temperature
    // The fields are taken by position, so the order of steps must match that of stepFields.
    for (size_t i = 0; i < std::size(steps); ++i) w.designTab->stepFields[i]->setValue(steps[i]);
    text = w.StudyText();
    const Study study = ParseStudy(text);
    QVERIFY(study.Design.has_value());
    // A step is written as from:to:step over the quantity's range, so the 7 set for the diameter
    // becomes 200:2000:7.
    QCOMPARE(study.Design->Space.Diameter.value_or(""), std::string("200:2000:7"));
    QCOMPARE(study.Design->Space.PressureDrop.value_or(""), std::string("1:15:2"));
    QCOMPARE(study.Design->Space.Distance.value_or(""), std::string("20:50:3"));
    QCOMPARE(study.Design->Space.Temperature.value_or(""), std::string("-40:130:1"));
    // Empty text means that the tab can hold the whole field; a field it cannot hold gives a
    // sentence, as the 300:900:200 study below shows.
    QCOMPARE(DesignFieldNotKeptText(study), std::string());
  }
  WindowFixture f;
  MainWindow& w = *f.window;
  w.OpenStudyText(text);
  QVERIFY(f.messages.boxes.empty());
  const DesignTabSteps opened = w.designTab->Steps();
  QCOMPARE(opened.Diameter, 7.0);
  QCOMPARE(opened.PressureDrop, 2.0);
  QCOMPARE(opened.Distance, 3.0);
  QCOMPARE(opened.Temperature, 1.0);
}

// Types two values that must travel through the file, then lets spray-eval compute from the study
// alone and compares its report with the window's.
void StudyWindowTest::aStudySavedHereRunsInSprayEvalAlike() {
  WindowFixture f;
  MainWindow& w = *f.window;
  TypeOver(w.temperatureField, QStringLiteral("60"));
  TypeOver(w.diameterField, QStringLiteral("900"));
  QFile file(f.WorkDir() + QStringLiteral("/window.json"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromStdString(w.StudyText()));
  // Closing writes out the buffered bytes; the other process could otherwise read an incomplete
  // file.
  file.close();
  const QByteArray out = SprayEval(f.WorkDir(), {QStringLiteral("--study"), file.fileName()});
  QVERIFY(!out.isEmpty());
  QCOMPARE(WithoutCreated(out), WindowReport(f));
}

void StudyWindowTest::aStudySprayEvalSavedOpensHere() {
  WindowFixture f;
  MainWindow& w = *f.window;
  // The copy lies in the program's working folder because the options below name the file without
  // a path.
  QVERIFY(QFile::copy(QStringLiteral(SPRAY_TEST_FIXTURES "/CoolX.csv"), f.WorkDir() + QStringLiteral("/CoolX.csv")));
  const QStringList options = {QStringLiteral("--fluid-file"), QStringLiteral("CoolX.csv"), QStringLiteral("--fluid"),
                               QStringLiteral("coolx"),        QStringLiteral("--temperature"), QStringLiteral("10"),
                               QStringLiteral("--distance"),   QStringLiteral("45")};
  // One run gives both halves of the comparison: the report it prints and the study it saves as
  // s.json.
  const QByteArray direct = SprayEval(f.WorkDir(), options + QStringList{QStringLiteral("--save-study"), QStringLiteral("s.json")});
  QVERIFY(!direct.isEmpty());
  QFile::remove(f.WorkDir() + QStringLiteral("/CoolX.csv"));  // the study carries it
  QFile file(f.WorkDir() + QStringLiteral("/s.json"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  w.OpenStudyText(file.readAll().toStdString());
  // The option said coolx in small letters; the list shows the fluid's full entry.
  QCOMPARE(w.fluidList->currentText(), QStringLiteral("Coolant X (MW=250)"));
  QCOMPARE(WindowReport(f), WithoutCreated(direct));

  // A design study: the Design tab takes its requirement and field.
  const QByteArray design = SprayEval(f.WorkDir(), {QStringLiteral("--design"), QStringLiteral("--heat-flux"), QStringLiteral("120"),
                                                    QStringLiteral("--max-wall-temperature"), QStringLiteral("70"),
                                                    QStringLiteral("--safety-factor"), QStringLiteral("1.5"),
                                                    QStringLiteral("--fluid"), QStringLiteral("water,r245fa"),
                                                    QStringLiteral("--temperature"), QStringLiteral("20:60:10"),
                                                    QStringLiteral("--save-study"), QStringLiteral("d.json")});
  // This report is not compared; it only shows that the run succeeded, so that d.json can be
  // opened.
  QVERIFY(!design.isEmpty());
  QFile designFile(f.WorkDir() + QStringLiteral("/d.json"));
  QVERIFY(designFile.open(QIODevice::ReadOnly));
  w.OpenStudyText(designFile.readAll().toStdString());
  DesignTab& tab = *w.designTab;
  QCOMPARE(tab.heatFluxField->value(), 120.0);
  QCOMPARE(tab.wallLimitField->value(), 70.0);
  QCOMPARE(tab.safetyFactorField->value(), 1.5);
  // The names water and r245fa arrive as fluid numbers, the form in which the tab gives its ticked
  // fluids.
  QCOMPARE(tab.TickedFluids(), (std::vector<int32_t>{7, 12}));
  QCOMPARE(tab.fromTemperatureField->value(), 20);
  QCOMPARE(tab.toTemperatureField->value(), 60);
  // A note about a lost field may show only after OpenStudyText has returned, so events run for a
  // moment first; checking at once could miss it.
  QTest::qWait(50);
  QVERIFY(f.messages.boxes.empty());  // nothing of that field is lost

  // A field of diameters, which the Design tab cannot hold: said as it opens.
  QVERIFY(!SprayEval(f.WorkDir(), {QStringLiteral("--design"), QStringLiteral("--heat-flux"), QStringLiteral("120"),
                                   QStringLiteral("--diameter"), QStringLiteral("300:900:200"),
                                   QStringLiteral("--save-study"), QStringLiteral("n.json")}).isEmpty());
  QFile narrowed(f.WorkDir() + QStringLiteral("/n.json"));
  QVERIFY(narrowed.open(QIODevice::ReadOnly));
  w.OpenStudyText(narrowed.readAll().toStdString());
  // Waits for the note. The list was empty before this study was opened, so exactly one box
  // belongs to it.
  QTRY_COMPARE(f.messages.boxes.size(), size_t(1));
  QCOMPARE(f.messages.boxes[0].Text,
           QStringLiteral("The study's design field for diameter_um (300:900:200) is not kept: the Design tab here "
                          "searches every diameter, pressure drop and distance."));
  // The requirement stands although the field of diameters was dropped.
  QCOMPARE(tab.heatFluxField->value(), 120.0);
}

void StudyWindowTest::aBrokenStudyChangesNothing() {
  WindowFixture f;
  MainWindow& w = *f.window;
  // A typed value, so that a window put back to its start values would show up as a change too.
  TypeOver(w.diameterField, QStringLiteral("700"));
  const QByteArray before = WindowReport(f);
  try {
    // Well-formed JSON with a known format and version, so the fault lies in the one input and not
    // in the text around it.
    w.OpenStudyText(R"({"format":"spraycool-study","version":1,"inputs":{"diameter_um":"5"}})");
    // Reached only if nothing was thrown; QFAIL records the failure and leaves the test.
    QFAIL("opened");
  } catch (const StudyError& error) {
    // The place is a path through the JSON's keys down to the faulty value.
    QCOMPARE(QString::fromStdString(error.Where()), QStringLiteral("/inputs/diameter_um"));
  }
  // The field and the report are both checked, as the text shown and the state behind it could
  // part.
  QCOMPARE(w.diameterField->Text(), QStringLiteral("700"));
  QCOMPARE(WindowReport(f), before);
}

QTEST_MAIN(StudyWindowTest)
#include "StudyWindowTest.moc"
