// "Print Graph" against a real print service. chart_print_test.sh starts
// cupsd, sets up the queues and runs one case of this program at a time,
// then reads back what was printed.
#include <QtTest>

#include "ui/ApplicationTitle.h"
#include "ui/FontSetup.h"
#include "ui/SprayChart.h"
#include "ui/tests/MainWindowTestSupport.h"

namespace {

// The user presses "Print Graph" once; the fixture closes every message box
// as soon as it shows and keeps what it said.
void PressPrintGraph(WindowFixture& f) { QTest::mouseClick(f.window->printGraphButton, Qt::LeftButton); }

void ExpectPrinted(const WindowFixture& f) {
  QCOMPARE(f.messages.boxes.size(), size_t{1});
  const ShownBox& box = f.messages.boxes.front();
  QCOMPARE(box.Text, QStringLiteral("Graph is printed"));
  QCOMPARE(box.Title, ApplicationTitle());
  QCOMPARE(box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  QVERIFY(!f.window->printGraphButton->isEnabled());
}

// The error box names the cause; "Graph is printed" is not shown and the
// button stays enabled for another try.
void ExpectRefused(const WindowFixture& f, const QString& cause) {
  QCOMPARE(f.messages.boxes.size(), size_t{1});
  const ShownBox& box = f.messages.boxes.front();
  QCOMPARE(box.Icon, QMessageBox::Critical);
  QVERIFY2(box.Text.contains(cause), qPrintable(box.Text));
  QVERIFY(box.Text.endsWith(QLatin1Char('.')));
  QCOMPARE(box.Title, ApplicationTitle());
  QVERIFY(f.window->printGraphButton->isEnabled());
}

}  // namespace

class ChartPrintTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallFontSubstitutions(); }

  // Before any run there is nothing to print: the button is disabled and a
  // press prints nothing and shows nothing.
  void nothingToPrintBeforeARun() {
    WindowFixture f;
    QVERIFY(!f.window->chart->isVisible());
    QVERIFY(!f.window->printGraphButton->isEnabled());
    PressPrintGraph(f);
    QVERIFY(f.messages.boxes.empty());
  }

  // An accepted run prints; "Print Graph" is disabled by a refused run and
  // comes back with the next accepted one.
  void printsTheDefaultRun() {
    WindowFixture f;
    f.window->InputChange(f.window->fluidList);
    QVERIFY(f.window->chart->isVisible());
    PressPrintGraph(f);
    ExpectPrinted(f);
    QVERIFY(f.Activate());
    TypeOver(f.window->temperatureField, QStringLiteral("0"));  // Water freezes
    QVERIFY(!f.window->printGraphButton->isEnabled());
    TypeOver(f.window->temperatureField, QStringLiteral("30"));
    QVERIFY(f.window->printGraphButton->isEnabled());
  }

  void refusedByAQueueThatRejectsJobs() {
    WindowFixture f;
    f.window->InputChange(f.window->fluidList);
    PressPrintGraph(f);
    ExpectRefused(f, QStringLiteral("is not accepting jobs"));
  }

  void refusedWithoutADefaultPrinter() {
    WindowFixture f;
    f.window->InputChange(f.window->fluidList);
    PressPrintGraph(f);
    ExpectRefused(f, QStringLiteral("No default printer is set up"));
    QCOMPARE(f.messages.boxes.front().Text, QStringLiteral("No default printer is set up."));
  }
};

QTEST_MAIN(ChartPrintTest)
#include "ChartPrintTest.moc"
