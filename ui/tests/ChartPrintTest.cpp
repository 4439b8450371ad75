// "Print Graph" against a real print service. chart_print_test.sh starts
// cupsd, sets up the queues and runs one case of this program at a time,
// then reads back what was printed.
#include <QtTest>

#include "ui/ApplicationTitle.h"
#include "ui/FontSetup.h"
#include "ui/SprayChart.h"
#include "ui/tests/FormTestSupport.h"

namespace {

// The user presses "Print Graph" once; the fixture closes every message box
// as soon as it shows and keeps what it said.
void PressPrintGraph(FormFixture& f) { QTest::mouseClick(f.form->RunButton, Qt::LeftButton); }

void ExpectPrinted(const FormFixture& f) {
  QCOMPARE(f.messages.boxes.size(), size_t{1});
  const ShownBox& box = f.messages.boxes.front();
  QCOMPARE(box.Text, QStringLiteral("Graph is printed"));
  QCOMPARE(box.Title, ApplicationTitle());
  QCOMPARE(box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  QVERIFY(!f.form->RunButton->isEnabled());
}

// The error box names the cause; "Graph is printed" is not shown and the
// button stays enabled for another try.
void ExpectRefused(const FormFixture& f, const QString& cause) {
  QCOMPARE(f.messages.boxes.size(), size_t{1});
  const ShownBox& box = f.messages.boxes.front();
  QCOMPARE(box.Icon, QMessageBox::Critical);
  QVERIFY2(box.Text.contains(cause), qPrintable(box.Text));
  QVERIFY(box.Text.endsWith(QLatin1Char('.')));
  QCOMPARE(box.Title, ApplicationTitle());
  QVERIFY(f.form->RunButton->isEnabled());
}

}  // namespace

class ChartPrintTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallFontSubstitutions(); }

  // Before any run: the hidden, empty chart with the foot "Fluid".
  void printsTheEmptyChart() {
    FormFixture f;
    QVERIFY(!f.form->Chart1->isVisible());
    PressPrintGraph(f);
    ExpectPrinted(f);
  }

  // Then "Print Graph" stays disabled through a refused run and comes back
  // with the next accepted one.
  void printsTheDefaultRun() {
    FormFixture f;
    f.form->FluidComboBoxChange(f.form->FluidComboBox);
    QVERIFY(f.form->Chart1->isVisible());
    PressPrintGraph(f);
    ExpectPrinted(f);
    QVERIFY(f.Activate());
    TypeOver(f.form->TempSpinEdit, QStringLiteral("0"));  // Water freezes
    QVERIFY(!f.form->RunButton->isEnabled());
    TypeOver(f.form->TempSpinEdit, QStringLiteral("30"));
    QVERIFY(f.form->RunButton->isEnabled());
  }

  void refusedByAQueueThatRejectsJobs() {
    FormFixture f;
    PressPrintGraph(f);
    ExpectRefused(f, QStringLiteral("is not accepting jobs"));
  }

  void refusedWithoutADefaultPrinter() {
    FormFixture f;
    PressPrintGraph(f);
    ExpectRefused(f, QStringLiteral("No default printer is set up"));
    QCOMPARE(f.messages.boxes.front().Text, QStringLiteral("No default printer is set up."));
  }
};

QTEST_MAIN(ChartPrintTest)
#include "ChartPrintTest.moc"
