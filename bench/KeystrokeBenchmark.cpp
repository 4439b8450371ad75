// What a user feels while typing: the time from a key typed into the diameter
// field to the chart repainted and the report box filled, which all happens
// inside the key's own event (the field's change runs the model, the chart
// repaints at once, the report is written), plus whatever the key left
// queued. Keys alternate Backspace and "0" over "400", so every key is an
// accepted run (40 and 400 micrometres). Prints the median and the worst of
// the keystrokes, then what one keystroke's parts cost.
//
// Usage: keystroke_benchmark [KEYSTROKES]   (default 200; run through
// bench/keystroke.sh, which chooses the platform)
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/SystemRegionalSettings.h"
#include "bench/LatencyFigures.h"
#include "model/SprayRun.h"
#include "model/WindowOperations.h"
#include "model/testing/ModelTestSupport.h"
#include "ui/FontSetup.h"
#include "ui/NumericField.h"
#include "ui/SprayChart.h"
#include "ui/MainWindow.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const int keystrokes = argc > 1 ? std::max(2, std::atoi(argv[1])) : 200;
  InstallFontSubstitutions();
  QTemporaryDir work;  // the results file, should anything write it, stays here
  QDir::setCurrent(work.path());

  // The fluids the program knows at its start, the user's folder aside (so
  // that the figures do not depend on one's own files).
  LoadShippedFluids();
  SprayState state;
  ModelStartUp(state);
  MainWindow window(state, SystemRegionalSettings());
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowExposed(&window)) {
    std::fprintf(stderr, "keystroke_benchmark: the window was not shown\n");
    return 1;
  }
  QLineEdit* edit = window.diameterField->Edit();
  edit->setFocus(Qt::MouseFocusReason);
  edit->end(false);
  window.InputChange(window.fluidList);  // the first run shows the chart
  QApplication::processEvents();

  std::vector<double> total, inEvent;
  QElapsedTimer clock;
  for (int i = 0; i < keystrokes + 10; ++i) {  // the first ten warm up
    const bool backspace = i % 2 == 0;
    clock.start();
    if (backspace) QTest::keyClick(edit, Qt::Key_Backspace);
    else QTest::keyClick(edit, Qt::Key_0);
    const qint64 handled = clock.nsecsElapsed();
    QApplication::processEvents();
    const qint64 settled = clock.nsecsElapsed();
    if (i >= 10) {
      inEvent.push_back(static_cast<double>(handled) / 1e6);
      total.push_back(static_cast<double>(settled) / 1e6);
    }
  }
  if (window.diameterField->Text() != QStringLiteral("400") || window.reportBox->toPlainText().isEmpty() ||
      window.chart->nucleateSeries->Points().empty()) {
    std::fprintf(stderr, "keystroke_benchmark: the runs did not end with a drawn chart and a report\n");
    return 1;
  }

  // The parts of one accepted run, each repeated on its own.
  std::vector<double> model, chart, report;
  for (int i = 0; i < keystrokes; ++i) {
    clock.start();
    window.chart->ClearSeries();
    window.chart->AddRun(state);
    window.chart->repaint();
    chart.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    clock.start();
    window.FillDetailsReport(state);
    report.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
  }
  // The model run alone, through a window that draws nothing.
  QuietWindow none;
  for (int i = 0; i < keystrokes; ++i) {
    clock.start();
    EvaluateSpray(state, none);
    model.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
  }

  std::printf("%d keystrokes into the diameter field, platform %s\n", keystrokes,
              qPrintable(QGuiApplication::platformName()));
  const LatencyFigures all = Summarise(total);
  Print("key to chart repainted and report filled", all, 44, 3);
  Print("  of which inside the key's own event", Summarise(inEvent), 44, 3);
  Print("chart: clear, add the run, repaint", Summarise(chart), 44, 3);
  Print("report box: fill the 41 lines", Summarise(report), 44, 3);
  Print("model run alone (clock read included)", Summarise(model), 44, 3);
  std::printf("  goal: median <= 8 ms (%s), worst <= 16 ms (%s)\n", all.median <= 8 ? "met" : "NOT met",
              all.worst <= 16 ? "met" : "NOT met");
  ModelShutDown(state);
  return 0;
}
