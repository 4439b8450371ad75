// The Design tab while a user types: the time from a key in the heat-flux
// field to the table, the map and the curves repainted with the new search's
// results, the whole search space (979,020 combinations at today's steps;
// 2.0 x 10^9 with --finest, by 1 um, 1 bar, 1 mm and 1 C) searched each time. Keys
// alternate Up and Down (200 and 210 W/cm^2), so every key is a new search.
// Prints the median and the worst of the keystrokes, the interface thread's
// processor time and the window's paint cycles per keystroke, the search,
// the map and the table alone for comparison, and the resident memory with
// the tab open.
//
// Two devices of the tab can be switched off, to measure what they gain:
// --styled-cells paints the table with Qt's styled delegate instead of the
// tab's own cell painter; --label-in-layout puts the summary's label itself
// in the page's layout instead of in its holder that keeps the label's
// layout requests from the page.
//
// Usage: design_tab_benchmark [--finest] [--styled-cells] [--label-in-layout] [KEYSTROKES]
// (default 200 keystrokes; run through bench/design_tab.sh, which chooses
// the platform and runs each way)
#include <QApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/SystemRegionalSettings.h"
#include "bench/LatencyFigures.h"
#include "model/DesignSearch.h"
#include "model/SprayRun.h"
#include "ui/DesignCurves.h"
#include "ui/DesignMap.h"
#include "ui/DesignTab.h"
#include "ui/DesignTableModel.h"
#include "ui/FontSetup.h"
#include "ui/MainWindow.h"
#include "ui/PageControl.h"
#include "ui/SteadyLabel.h"

namespace {

// Whether each of some widgets has painted since the last Reset.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(std::vector<QWidget*> widgets) : widgets_(std::move(widgets)), painted_(widgets_.size()) {
    for (QWidget* w : widgets_) w->installEventFilter(this);
  }
  void Reset() { std::fill(painted_.begin(), painted_.end(), false); }
  bool AllPainted() const { return std::all_of(painted_.begin(), painted_.end(), [](bool p) { return p; }); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      for (size_t i = 0; i < widgets_.size(); ++i)
        if (widgets_[i] == watched) painted_[i] = true;
    return false;
  }

 private:
  std::vector<QWidget*> widgets_;
  std::vector<bool> painted_;
};

// A line of /proc/self/status in megabytes, e.g. VmRSS or VmHWM.
double StatusMegabytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  return -1;
}

// The processor time of the calling thread so far.
double ThreadCpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  int keystrokes = 200;
  bool styledCells = false, labelInLayout = false, finest = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--finest") == 0)
      finest = true;
    else if (std::strcmp(argv[i], "--styled-cells") == 0)
      styledCells = true;
    else if (std::strcmp(argv[i], "--label-in-layout") == 0)
      labelInLayout = true;
    else
      keystrokes = std::max(2, std::atoi(argv[i]));
  }
  InstallFontSubstitutions();
  QTemporaryDir work;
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
    std::fprintf(stderr, "design_tab_benchmark: the window was not shown\n");
    return 1;
  }
  DesignTab& tab = *window.designTab;
  tab.Build();  // the tab's controls, as its first showing makes them
  // The devices switched off, before the first search is shown.
  if (styledCells) tab.designTable->setItemDelegate(new QStyledItemDelegate(tab.designTable));
  if (labelInLayout) {
    // The label takes its holder's place in the layout; the tab still sets
    // its texts through the holder.
    QLabel* label = tab.summaryLine->Label();
    QWidget* page = tab.summaryLine->parentWidget();
    delete page->layout()->replaceWidget(tab.summaryLine, label);
    tab.summaryLine->hide();
  }
  // The field's finest steps, before the first search is shown.
  if (finest)
    for (QSpinBox* step : tab.stepFields) step->setValue(1);
  window.tabs->setCurrentWidget(&tab);
  // Waits in an event loop, as the program does, until the results are
  // shown and the table, the map and the curves have each painted after
  // them: the plots replot from a queued event, and every widget paints in
  // the window's next paint cycle.
  QElapsedTimer clock;
  qint64 shownAt = 0;
  PaintWatch paints({tab.designTable->viewport(), tab.marginMap, tab.curvesChart});
  // Only paints after the results are shown count; the loop that waits for
  // them may run those paints before it returns.
  QObject::connect(&tab, &DesignTab::SearchShown, &tab, [&] {
    shownAt = clock.nsecsElapsed();
    paints.Reset();
  });
  const auto waitForResults = [&tab, &paints] {
    if (tab.Searching()) {
      QEventLoop loop;
      QObject::connect(&tab, &DesignTab::SearchShown, &loop, &QEventLoop::quit);
      loop.exec();
    }
    QElapsedTimer patience;
    patience.start();
    while (!paints.AllPainted() && patience.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    if (!paints.AllPainted()) std::fprintf(stderr, "design_tab_benchmark: a widget did not paint\n");
  };
  clock.start();
  waitForResults();
  QLineEdit* edit = tab.heatFluxField->findChild<QLineEdit*>();
  tab.heatFluxField->setFocus(Qt::TabFocusReason);

  // The window's paint cycles, counted.
  struct CycleCount : QObject {
    int cycles = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      cycles += event->type() == QEvent::UpdateRequest;
      return false;
    }
  } cycles;
  window.installEventFilter(&cycles);

  std::vector<double> total, shown, busy, search;
  int cyclesBefore = 0;
  for (int i = 0; i < keystrokes + 5; ++i) {  // the first five warm up
    if (i == 5) cyclesBefore = cycles.cycles;
    const double cpuBefore = ThreadCpuMilliseconds();
    clock.start();
    QTest::keyClick(edit, i % 2 == 0 ? Qt::Key_Up : Qt::Key_Down);
    waitForResults();
    const qint64 painted = clock.nsecsElapsed();
    if (i >= 5) {
      total.push_back(static_cast<double>(painted) / 1e6);
      shown.push_back(static_cast<double>(shownAt) / 1e6);
      busy.push_back(ThreadCpuMilliseconds() - cpuBefore);
    }
  }
  const double cyclesPerKey = static_cast<double>(cycles.cycles - cyclesBefore) / keystrokes;
  // The search alone, as the tab runs it, for comparison.
  for (int i = 0; i < 20; ++i) {
    DesignSearchOptions options;
    options.Top = DesignTab::TableRows;
    clock.start();
    const DesignSearchResult result = SearchDesigns(tab.SearchSpace(), tab.Requirement(), options);
    for (size_t place = 0; place < result.Ranked.size(); ++place) (void)RankedRow(result, place);
    search.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
  }

  // The map of the first design, evaluated and painted, alone.
  std::vector<double> map;
  const DesignRow first = tab.tableModel->Row(0);
  for (int i = 0; i < 50; ++i) {
    clock.start();
    tab.marginMap->ShowDesign(first, tab.ShownResult().Requirement);
    tab.marginMap->replot();
    map.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
  }

  // The table's visible cells painted alone.
  std::vector<double> table;
  for (int i = 0; i < 50; ++i) {
    clock.start();
    (void)tab.designTable->viewport()->grab();
    table.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
  }

  const DesignTabSteps steps = tab.Steps();
  std::printf(
      "Design tab, platform %s, steps %g um, %g bar, %g mm, %g C (%llu combinations), %d keystrokes, %zu rows "
      "shown; table cells by %s, summary label %s:\n",
      qPrintable(QGuiApplication::platformName()), steps.Diameter, steps.PressureDrop, steps.Distance,
      steps.Temperature, static_cast<unsigned long long>(*CombinationCount(tab.SearchSpace())), keystrokes,
              static_cast<size_t>(tab.ShownResult().Ranked.size()),
              styledCells ? "Qt's styled delegate" : "the tab's own painter",
              labelInLayout ? "in the page's layout" : "in its holder");
  Print("key to table, map and curves repainted", Summarise(total), 40, 2);
  Print("key to results taken in (before painting)", Summarise(shown), 40, 2);
  Print("interface thread's processor time", Summarise(busy), 40, 2);
  std::printf("  window paint cycles per keystroke: %.2f\n", cyclesPerKey);
  Print("search and 200 rows alone", Summarise(search), 40, 2);
  Print("margin map evaluated and drawn alone", Summarise(map), 40, 2);
  Print("table's visible cells painted alone", Summarise(table), 40, 2);
  std::printf("  resident memory with the tab open: %.1f MB now, %.1f MB at most\n", StatusMegabytes("VmRSS"),
              StatusMegabytes("VmHWM"));
  ModelShutDown(state);
  return 0;
}
