// "Print Graph" against a real print service. chart_print_test.sh starts
// cupsd, sets up the queues and runs one case of this program at a time,
// then reads back what was printed.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "ui/ChartPrinting.h"
#include "ui/SprayChart.h"
#include "ui/tests/ChartTestSupport.h"

namespace {

struct PrintOutcome {
  QString boxText;     // the message box shown, if any
  QString boxCaption;
  QString error;       // the printing error, if any
  bool buttonEnabled = true;
};

// The user presses "Print Graph" once; a message box is closed as soon as it
// shows. Until the main window exists, a plain button stands in for RunButton.
PrintOutcome PressPrintGraph(const SprayChart& chart) {
  PrintOutcome outcome;
  QPushButton button(QStringLiteral("Print Graph"));
  QTimer closer;
  closer.setInterval(10);
  QObject::connect(&closer, &QTimer::timeout, [&outcome] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      outcome.boxText = box->text();
      outcome.boxCaption = box->windowTitle();
      box->accept();
    }
  });
  closer.start();
  try {
    PrintGraph(chart, button, QStringLiteral("spraycool"));
  } catch (const PrintError& e) {
    outcome.error = QString::fromStdString(e.what());
  }
  outcome.buttonEnabled = button.isEnabled();
  return outcome;
}

void ExpectPrinted(const PrintOutcome& outcome) {
  QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
  QCOMPARE(outcome.boxText, QStringLiteral("Graph is printed"));
  QCOMPARE(outcome.boxCaption, QStringLiteral("spraycool"));
  QVERIFY(!outcome.buttonEnabled);
}

void ExpectRefused(const PrintOutcome& outcome, const QString& error) {
  QVERIFY2(outcome.error.contains(error), qPrintable(outcome.error));
  QVERIFY(outcome.boxText.isEmpty());
  QVERIFY(outcome.buttonEnabled);
}

}  // namespace

class ChartPrintTest : public QObject {
  Q_OBJECT

 private slots:
  // Before any run: the empty chart with the foot "Fluid".
  void printsTheEmptyChart() {
    SprayChart chart;
    ExpectPrinted(PressPrintGraph(chart));
  }

  void printsTheDefaultRun() {
    SprayChart chart;
    StartAndRun(chart, StartInputFields());
    ExpectPrinted(PressPrintGraph(chart));
  }

  void refusedByAQueueThatRejectsJobs() {
    SprayChart chart;
    ExpectRefused(PressPrintGraph(chart), QStringLiteral("is not accepting jobs"));
  }

  void refusedWithoutADefaultPrinter() {
    SprayChart chart;
    const PrintOutcome outcome = PressPrintGraph(chart);
    ExpectRefused(outcome, QStringLiteral("No default printer is set up"));
    QCOMPARE(outcome.error, QStringLiteral("No default printer is set up"));
  }
};

SPRAY_CHART_TEST_MAIN(ChartPrintTest)
#include "ChartPrintTest.moc"
