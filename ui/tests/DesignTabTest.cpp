// The Design tab in the real window: its table against spray-eval's design
// search for the same requirement, sorting, the explanation when nothing
// meets, quick successive changes, the margin map, and "Use this design".
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QTabBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "model/DesignRequirement.h"
#include "model/DesignSearch.h"
#include "report/DesignRows.h"
#include "ui/DesignCurves.h"
#include "ui/DesignMap.h"
#include "ui/DesignTab.h"
#include "ui/DesignTableModel.h"
#include "ui/FontSetup.h"
#include "ui/SprayChart.h"
#include "ui/SteadyLabel.h"
#include "ui/TextBox.h"
#include "ui/tests/FileDialogTestSupport.h"
#include "ui/tests/MainWindowTestSupport.h"
#include "data/KnownFluids.h"

namespace {

constexpr int SearchTimeoutMs = 60000;

// spray-eval's standard output and exit code for the arguments, with the
// fluids the window knows: spray-eval loads the shipped fluids and the
// user's folder (the same, by the same environment) itself, and is given
// every file loaded since, in the order they were loaded, so that each fluid
// has the window's FluidIndex there too.
struct Printed {
  QByteArray Out;
  int Code = -1;
};
QStringList KnownFluidArguments() {
  QStringList arguments;
  for (int32_t fluid = 1; fluid <= KnownFluidCount(); ++fluid)
    if (FluidOriginOf(fluid) == FluidOrigin::File) {
      const std::string_view path = FluidPath(fluid);
      arguments << QStringLiteral("--fluid-file") << QString::fromUtf8(path.data(), qsizetype(path.size()));
    }
  return arguments;
}
Printed SprayEval(const QStringList& arguments) {
  QProcess eval;
  eval.start(QStringLiteral(SPRAY_EVAL_PROGRAM), KnownFluidArguments() + arguments);
  if (!eval.waitForFinished(SearchTimeoutMs)) return {};
  return {eval.readAllStandardOutput(), eval.exitCode()};
}

// The design search's CSV for a heat flux, everything else at its default
// (whole field of every known fluid, 20 C superheat, safety factor 1), the
// best 200.
QByteArray DesignCsv(const QString& heatFlux) {
  const Printed p = SprayEval({"--design", "--heat-flux", heatFlux, "--top", "200", "--format", "csv"});
  return p.Code == 0 ? p.Out : QByteArray();
}

// The saved file whole: its "# " context lines, then the table.
QByteArray SavedFile(const DesignTab& tab, const QString& dir) {
  const QString path = dir + QStringLiteral("/table.csv");
  tab.SaveTable(path);
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The saved file's "# " lines at its head, each without its line feed.
QList<QByteArray> ContextLines(const QByteArray& saved) {
  QList<QByteArray> lines;
  for (const QByteArray& line : saved.split('\n')) {
    if (!line.startsWith("# ")) break;
    lines << line;
  }
  return lines;
}

// A saved file without its context lines.
QByteArray WithoutContext(const QByteArray& saved) {
  qsizetype start = 0;
  for (const QByteArray& line : ContextLines(saved)) start += line.size() + 1;
  return saved.mid(start);
}

QByteArray SavedTable(const DesignTab& tab, const QString& dir) { return WithoutContext(SavedFile(tab, dir)); }

double ShownNumber(const QAbstractItemModel& model, int row, int column) {
  bool ok = false;
  const double v = QLocale().toDouble(model.index(row, column).data().toString(), &ok);
  return ok ? v : std::nan("");
}

// The texts a plot shows: its text elements and its visible text items.
QStringList PlotTexts(QCustomPlot& plot) {
  QStringList texts;
  for (QCPLayoutElement* element : plot.plotLayout()->elements(true))
    if (auto* text = qobject_cast<QCPTextElement*>(element))
      if (!text->text().isEmpty()) texts << text->text();
  for (int i = 0; i < plot.itemCount(); ++i)
    if (auto* text = qobject_cast<QCPItemText*>(plot.item(i)))
      if (text->visible() && !text->text().isEmpty()) texts << text->text();
  return texts;
}

// Whether a pixel within the rectangle passes the test.
template <typename Test>
bool AnyPixel(const QImage& image, const QRect& area, Test test) {
  const QRect r = area & image.rect();
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (test(image.pixelColor(x, y))) return true;
  return false;
}

// The plot as it paints now (its queued replots done).
QImage Painted(QCustomPlot& plot) {
  plot.replot();
  return plot.toPixmap().toImage();
}

// The graphs that hold the given number of points.
std::vector<QCPGraph*> GraphsWithPoints(QCustomPlot& plot, int points) {
  std::vector<QCPGraph*> graphs;
  for (int i = 0; i < plot.graphCount(); ++i)
    if (plot.graph(i)->dataCount() == points) graphs.push_back(plot.graph(i));
  return graphs;
}

// The row of the view whose design has these inputs; -1 when none.
int ViewRowOf(const DesignTab& tab, const std::function<bool(const SweepCombination&)>& wanted) {
  for (int r = 0; r < tab.sortedModel->rowCount(); ++r)
    if (wanted(tab.tableModel->Row(tab.sortedModel->mapToSource(tab.sortedModel->index(r, 0)).row()).Row.Inputs))
      return r;
  return -1;
}

const DesignRow& ViewRow(const DesignTab& tab, int row) {
  return tab.tableModel->Row(tab.sortedModel->mapToSource(tab.sortedModel->index(row, 0)).row());
}

// Clicks a row of the table with Ctrl held, as a user adds it to the selection.
void CtrlClickRow(DesignTab& tab, int row) {
  tab.designTable->scrollTo(tab.sortedModel->index(row, 1));
  const QRect cell = tab.designTable->visualRect(tab.sortedModel->index(row, 1));
  QTest::mouseClick(tab.designTable->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
}

}  // namespace

class DesignTabTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallFontSubstitutions(); }
  void defaultTableIsSprayEvalsSearch();
  void sortsOnAnyColumn();
  void tableCellsLookAsStyledCells();
  void newResultsRepaintOnlyWhatChanged();
  void nothingMeetingShowsTheExplanation();
  void quickChangesEndWithTheLastRequirement();
  void closingTheWindowCancelsTheSearchAndWaitsForIt();
  void mapHoldsTheMarginAndMarksTheSelection();
  void curvesDrawTheSelectedDesigns();
  void curvesAxisLabelsFollowTheChartsWidth();
  void busyIndicatorShowsOnlyForASlowSearch();
  void useThisDesignRunsItOnUserInput();
  void tabKeyVisitsTheControlsInOrder();
  void saveTableAsWritesTheChosenFile();
  void saveTableAsAsksBeforeReplacingTheFinalName();
  void nothingToShowLeavesTheMapAndCurvesEmpty_data();
  void nothingToShowLeavesTheMapAndCurvesEmpty();
  void curvesLegendCoversNoDataAndNamesWhatIsNotDrawn();
  void mapRingIsWholeAtThePlotsEdge();
  void wallTemperatureGivesEachDesignItsRequirement();
  void tabWordsUseItsUnits();
  void numberFieldsShowShortValuesAndTakeTheNearest();
  void allowedSuperheatAtTheChartsEndIsDrawn();
  void stepsStartAtTodaysFieldAndTakeTheirRanges();
  void finerStepsGiveSprayEvalsRowsForTheSameField();
  // These load fluids, which stay known for the tests after them.
  void aBoxForEveryKnownFluid();
  void aFluidLoadedLaterGetsATickedBoxAndIsSearched();
};

#define WAIT_FOR_RESULTS(tab) QTRY_VERIFY_WITH_TIMEOUT(!(tab).Searching(), SearchTimeoutMs)

// The tab's rows, written by "Save Table As...", are byte for byte the
// command-line search's CSV for the default requirement; the shown cells are
// those rows in the locale's numbers.
void DesignTabTest::defaultTableIsSprayEvalsSearch() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  QCOMPARE(f.window->tabs->count(), 5);
  QCOMPARE(f.window->tabs->tabText(4), QStringLiteral("Design"));
  QCOMPARE(f.window->tabs->currentWidget(), f.window->inputTab);
  // The tab is built, and its search started, when it is first shown.
  QVERIFY(!tab.Built());
  QVERIFY(!tab.Searching());
  f.window->tabs->setCurrentWidget(&tab);
  QVERIFY(tab.Built());
  WAIT_FOR_RESULTS(tab);
  const QByteArray expected = DesignCsv(QStringLiteral("200"));
  QVERIFY(!expected.isEmpty());
  QCOMPARE(expected.count('\n'), 201);  // header and 200 rows
  QCOMPARE(SavedTable(tab, f.WorkDir()), expected);
  QCOMPARE(tab.resultStack->currentWidget(), tab.designTable);
  // The file begins with the search's context: the version, the requirement,
  // and the same search as spray-eval options, which give the same rows.
  const QList<QByteArray> context = ContextLines(SavedFile(tab, f.WorkDir()));
  QVERIFY(context.contains("# spraycool " SPRAY_PROJECT_VERSION " design search"));
  QVERIFY(context.contains("# requirement: 200 W/cm^2 at a wall superheat of at most 20 C, CHF safety factor 1"));
  const QByteArray command = "# the same search: spray-eval ";
  const auto again = std::find_if(context.begin(), context.end(), [&](const QByteArray& l) { return l.startsWith(command); });
  QVERIFY(again != context.end());
  QStringList options = QString::fromUtf8(again->mid(command.size())).split(QLatin1Char(' '));
  QCOMPARE(SprayEval(options << QStringLiteral("--format") << QStringLiteral("csv")).Out, expected);

  // Row by row in the view: the inputs as spray-eval prints them.
  const QList<QByteArray> lines = expected.split('\n');
  const QAbstractItemModel& shown = *tab.designTable->model();
  QCOMPARE(shown.rowCount(), 200);
  for (int r = 0; r < 200; ++r) {
    const QList<QByteArray> cells = lines[r + 1].split(',');  // rank, fluid, temperature, diameter, drop, distance
    QCOMPARE(shown.index(r, DesignTableModel::RankColumn).data().toString(), QString::fromLatin1(cells[0]));
    QCOMPARE(shown.index(r, DesignTableModel::FluidColumn).data().toString(), QString::fromLatin1(cells[1]).trimmed());
    for (int c = 2; c <= 5; ++c)
      QCOMPARE(ShownNumber(shown, r, c), cells[c].toDouble());
  }
  QVERIFY(shown.headerData(DesignTableModel::ChfColumn, Qt::Horizontal).toString().contains(QStringLiteral("W/cm")));
  QVERIFY(tab.TableText().startsWith(QStringLiteral("Rank\tFluid\tTemperature (\u00b0C)\t")));
  QCOMPARE(tab.TableText().count(QLatin1Char('\n')), 201);
}

// Clicking a header sorts the view on that column, numbers as numbers, and
// every design stays in the table.
void DesignTabTest::sortsOnAnyColumn() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  const QAbstractItemModel& shown = *tab.designTable->model();
  const struct {
    int column;
    Qt::SortOrder order;
  } cases[] = {{DesignTableModel::DiameterColumn, Qt::DescendingOrder},
               {DesignTableModel::ChfColumn, Qt::AscendingOrder},
               {DesignTableModel::TemperatureColumn, Qt::AscendingOrder},  // -40 before 10
               {DesignTableModel::PumpPowerColumn, Qt::DescendingOrder}};
  for (const auto& c : cases) {
    tab.designTable->sortByColumn(c.column, c.order);
    QCOMPARE(shown.rowCount(), 200);
    std::vector<int> ranks;
    for (int r = 0; r < shown.rowCount(); ++r) {
      ranks.push_back(shown.index(r, DesignTableModel::RankColumn).data().toInt());
      if (r == 0) continue;
      const double before = shown.index(r - 1, c.column).data(DesignTableModel::SortRole).toDouble();
      const double here = shown.index(r, c.column).data(DesignTableModel::SortRole).toDouble();
      QVERIFY2(c.order == Qt::AscendingOrder ? before <= here : before >= here,
               qPrintable(QStringLiteral("column %1, row %2").arg(c.column).arg(r)));
    }
    std::sort(ranks.begin(), ranks.end());
    for (int r = 0; r < 200; ++r) QCOMPARE(ranks[static_cast<size_t>(r)], r + 1);
  }
  // A click on the fluid header sorts names alphabetically.
  const QHeaderView* header = tab.designTable->horizontalHeader();
  tab.designTable->sortByColumn(DesignTableModel::RankColumn, Qt::DescendingOrder);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(DesignTableModel::FluidColumn) + 5, 5));
  QCOMPARE(header->sortIndicatorSection(), int(DesignTableModel::FluidColumn));
  for (int r = 1; r < shown.rowCount(); ++r)
    QVERIFY(QString::compare(shown.index(r - 1, DesignTableModel::FluidColumn).data().toString(),
                             shown.index(r, DesignTableModel::FluidColumn).data().toString()) *
                (header->sortIndicatorOrder() == Qt::AscendingOrder ? 1 : -1) <=
            0);
}

// 5000 W/cm^2 at 20 C superheat is beyond every design of the field: the
// table gives way to the search's own account, counts and nearest miss, the
// figures spray-eval writes, in the tab's units.
void DesignTabTest::nothingMeetingShowsTheExplanation() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  tab.heatFluxField->setValue(5000);
  WAIT_FOR_RESULTS(tab);
  QCOMPARE(tab.resultStack->currentWidget(), tab.explanationBox);
  QVERIFY(!tab.designTable->isVisible());
  const QString text = tab.explanationBox->toPlainText();

  QProcess eval;
  eval.start(QStringLiteral(SPRAY_EVAL_PROGRAM), KnownFluidArguments() + QStringList{"--design", "--heat-flux", "5000"});
  QVERIFY(eval.waitForFinished(SearchTimeoutMs));
  QCOMPARE(eval.exitCode(), 1);
  QString printed = QString::fromUtf8(eval.readAllStandardError()).trimmed();
  QVERIFY(printed.startsWith(QStringLiteral("spray-eval: no design meets 5000 W/cm^2")));
  printed.remove(0, QStringLiteral("spray-eval: ").size());
  printed[0] = printed[0].toUpper();
  // The command line's units, as the tab writes them.
  printed.replace(QStringLiteral("W/cm^2"), QStringLiteral("W/cm\u00b2"));
  printed.replace(QStringLiteral(" micrometres"), QStringLiteral(" \u00b5m"));
  static const QRegularExpression celsius(QStringLiteral("(\\d) C([,.])"));
  printed.replace(celsius, QStringLiteral("\\1 \u00b0C\\2"));
  QCOMPARE(text, printed);
  QVERIFY(text.contains(QStringLiteral("Nearest miss")));
  QCOMPARE(tab.tableModel->rowCount(), 0);
  QVERIFY(!tab.useDesignButton->isEnabled());

  // An empty search space: no fluid, or a span with no temperature of the
  // field. The core finds which input has no value; the tab says what to do.
  tab.heatFluxField->setValue(200);
  tab.fromTemperatureField->setValue(35);
  tab.toTemperatureField->setValue(38);
  WAIT_FOR_RESULTS(tab);
  QCOMPARE(tab.resultStack->currentWidget(), tab.explanationBox);
  QCOMPARE(tab.explanationBox->toPlainText(),
           QStringLiteral("No temperature of the tables lies from 35 \u00b0C to 38 \u00b0C: they run from -40 \u00b0C "
                          "to 130 \u00b0C by 10 \u00b0C."));
  tab.toTemperatureField->setValue(130);
  WAIT_FOR_RESULTS(tab);
  QCOMPARE(tab.resultStack->currentWidget(), tab.designTable);
  for (QCheckBox* box : tab.fluidBoxes) box->setChecked(false);
  WAIT_FOR_RESULTS(tab);
  QCOMPARE(tab.resultStack->currentWidget(), tab.explanationBox);
  QCOMPARE(tab.explanationBox->toPlainText(), QStringLiteral("Tick at least one fluid."));
}

// Two requirements in a row without waiting: whatever the first search's
// fate, the table ends with the second's rows, and stays so.
void DesignTabTest::quickChangesEndWithTheLastRequirement() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  QSignalSpy shown(&tab, &DesignTab::SearchShown);
  tab.heatFluxField->setValue(300);
  tab.heatFluxField->setValue(150);
  WAIT_FOR_RESULTS(tab);
  QTest::qWait(300);  // a late result of the first would arrive by now
  QCOMPARE(shown.count(), 1);
  QCOMPARE(tab.ShownResult().Requirement.HeatFlux, 150.0);
  const QByteArray expected = DesignCsv(QStringLiteral("150"));
  QVERIFY(!expected.isEmpty());
  QCOMPARE(SavedTable(tab, f.WorkDir()), expected);
  QVERIFY(!tab.busyIndicator->isVisible());
}

// The window closes in the middle of a search: closing cancels the search
// and waits for it to end. The search here holds on until it is cancelled
// (or a minute passes), and notes what it saw.
void DesignTabTest::closingTheWindowCancelsTheSearchAndWaitsForIt() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  struct Seen {
    std::atomic<bool> started{false}, cancelled{false}, ended{false};
  };
  const auto seen = std::make_shared<Seen>();
  tab.SetSearchFunction([seen](const SweepInputs& space, const DesignRequirement& r, const DesignSearchOptions& o) {
    seen->started = true;
    for (int i = 0; i < 6000 && !o.Cancel->load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    seen->cancelled = o.Cancel->load();
    DesignSearchResult result = SearchDesigns(space, r, o);
    seen->ended = true;
    return result;
  });
  tab.heatFluxField->setValue(400);
  QTRY_VERIFY_WITH_TIMEOUT(seen->started, SearchTimeoutMs);
  QVERIFY(!seen->ended);
  f.window.reset();
  QVERIFY(seen->ended);      // waited for: over before the window was gone
  QVERIFY(seen->cancelled);  // and cancelled, not waited out
}

// New results repaint the summary, the table and the plots, not the rest of
// the window: the requirement's other controls and the tab bar stay as
// painted. A summary that needs another line gets it.
void DesignTabTest::newResultsRepaintOnlyWhatChanged() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);

  // Paint events, counted per watched widget.
  struct PaintCount : QObject {
    std::map<QObject*, int> paints;
    int total = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint) {
        ++paints[watched];
        ++total;
      }
      return false;
    }
  } count;
  QTabBar* tabBar = f.window->tabs->findChild<QTabBar*>();
  const std::vector<QWidget*> still = {tab.fluidBoxes[0], tab.safetyFactorField, tab.useDesignButton, tabBar};
  const std::vector<QWidget*> changed = {tab.summaryLine->Label(), tab.designTable->viewport(), tab.marginMap,
                                         tab.curvesChart};
  for (QWidget* w : still) w->installEventFilter(&count);
  for (QWidget* w : changed) w->installEventFilter(&count);
  // The first results' paints are done once 100 ms pass without one (they
  // take longer in a sanitizer build).
  for (int before = -1, i = 0; i < 100 && count.total != before; ++i) {
    before = count.total;
    QTest::qWait(100);
  }
  count.paints.clear();
  const QString before = tab.summaryLine->Label()->text();
  tab.heatFluxField->setValue(210);
  WAIT_FOR_RESULTS(tab);
  QTRY_VERIFY(std::all_of(changed.begin(), changed.end(), [&](QWidget* w) { return count.paints[w] > 0; }));
  QTest::qWait(50);
  QVERIFY(tab.summaryLine->Label()->text() != before);
  for (QWidget* w : still) QVERIFY2(count.paints[w] == 0, qPrintable(w->objectName()));

  // A summary of fewer lines, then of more again: the label is always as
  // tall as its text needs at its width, whatever the font's metrics. A
  // summary wider than the label takes more than one line; "No design meets
  // the requirement." is narrower, and takes one.
  QLabel* label = tab.summaryLine->Label();
  const auto tallEnough = [label] { return label->height() == label->heightForWidth(label->width()); };
  const auto wraps = [label] { return label->fontMetrics().horizontalAdvance(label->text()) > label->width(); };
  QVERIFY(wraps());
  QVERIFY(tallEnough());
  const int wrappedHeight = label->height();
  tab.heatFluxField->setValue(90000);  // nothing meets
  WAIT_FOR_RESULTS(tab);
  QCOMPARE(label->text(), QStringLiteral("No design meets the requirement."));
  QVERIFY(!wraps());
  QTRY_VERIFY(tallEnough());
  QCOMPARE(label->height(), label->heightForWidth(QWIDGETSIZE_MAX));  // one line
  QVERIFY(label->height() < wrappedHeight);
  tab.heatFluxField->setValue(200);
  WAIT_FOR_RESULTS(tab);
  QVERIFY(wraps());
  QTRY_VERIFY(tallEnough());
  QVERIFY(label->height() > label->heightForWidth(QWIDGETSIZE_MAX));
}

// The table paints its own cells, for speed; they look exactly as Qt's
// styled cells: selected and plain rows, the current cell's focus frame,
// right- and left-aligned text, and texts elided in narrow columns.
void DesignTabTest::tableCellsLookAsStyledCells() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  QTableView& table = *tab.designTable;
  table.setFocus();
  table.selectRow(3);
  table.selectionModel()->select(table.model()->index(1, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
  table.setCurrentIndex(table.model()->index(3, DesignTableModel::ChfColumn));
  // Too narrow for their texts: these are elided.
  for (const int column : {int(DesignTableModel::FluidColumn), int(DesignTableModel::ChfColumn)}) {
    table.setColumnWidth(column, 22);
    const QString text = table.model()->index(0, column).data().toString();
    QVERIFY(table.fontMetrics().horizontalAdvance(text) > 22);
  }
  const QImage own = table.viewport()->grab().toImage();
  QStyledItemDelegate styled;
  QAbstractItemDelegate* ownDelegate = table.itemDelegate();
  table.setItemDelegate(&styled);
  const QImage expected = table.viewport()->grab().toImage();
  table.setItemDelegate(ownDelegate);
  QCOMPARE(own.size(), expected.size());
  QVERIFY(own == expected);
}

// The map's cell at the selected design is that design's margin (CHF over
// the heat flux), drawn as meeting, and the mark sits on it; selecting
// another row moves the map and the mark.
void DesignTabTest::mapHoldsTheMarginAndMarksTheSelection() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  for (int row : {0, 57}) {
    tab.designTable->selectRow(row);
    const DesignRow& d = tab.tableModel->Row(tab.sortedModel->mapToSource(tab.sortedModel->index(row, 0)).row());
    const SweepCombination& c = d.Row.Inputs;
    const double margin = tab.marginMap->MarginAt(c.DiameterMicrons, c.PressureDropBar);
    QCOMPARE(margin, d.Design.ChfMargin);
    QVERIFY(std::abs(margin - static_cast<double>(d.Row.CriticalHeatFlux) / 200) <= 1e-12 * margin);
    QVERIFY(tab.marginMap->MeetsAt(c.DiameterMicrons, c.PressureDropBar));
    QCOMPARE(tab.marginMap->selectedMark->dataCount(), 1);
    QCOMPARE(tab.marginMap->selectedMark->data()->at(0)->key, double(c.DiameterMicrons));
    QCOMPARE(tab.marginMap->selectedMark->data()->at(0)->value, double(c.PressureDropBar));
  }
  // The corner cells of the field of Water at 80 C and 20 mm, shown with the
  // table's design of 200 um and 2 bar there: each cell's value the margin of
  // the design evaluated alone, drawn as meeting exactly when that design
  // meets. The corners against the requirement (200 W/cm^2 at a superheat of
  // at most 20 C, factor 1), worked out by hand from the correlations and the
  // Water row at 80 C as for the start values:
  //   200 um, 1 bar:   CHF 190.5841698, q1 8.965227086 W/cm^2: margin 0.9529208492, dT_op 23.76777188 C: dimmed
  //   200 um, 15 bar:  CHF 365.6900857, q1 21.24707997 W/cm^2: margin 1.828450429, dT_op 9.853778581 C: meets
  //   2000 um, 1 bar:  CHF 463.5128992, q1 16.42503466 W/cm^2: margin 2.317564496, dT_op 12.81377949 C: meets
  //   2000 um, 15 bar: CHF 889.3816941, q1 38.92640102 W/cm^2: margin 4.446908471, dT_op 5.312409868 C: meets
  const int water80 = ViewRowOf(tab, [](const SweepCombination& c) {
    return c.FluidIndex == 7 && c.TemperatureCelsius == 80 && c.DiameterMicrons == 200 && c.PressureDropBar == 2 &&
           c.DistanceMillimetres == 20;
  });
  QVERIFY(water80 >= 0);
  tab.designTable->selectRow(water80);
  const struct {
    int diameter, drop;
    double margin;
    bool meets;
  } corners[] = {{200, 1, 0.9529208492, false},
                 {200, 15, 1.828450429, true},
                 {2000, 1, 2.317564496, true},
                 {2000, 15, 4.446908471, true}};
  int dimmed = 0;
  for (const auto& corner : corners) {
    const QString where = QStringLiteral("%1 um, %2 bar").arg(corner.diameter).arg(corner.drop);
    const double margin = tab.marginMap->MarginAt(corner.diameter, corner.drop);
    QVERIFY2(std::abs(margin - corner.margin) <= 1e-9 * corner.margin, qPrintable(where));
    QVERIFY2(tab.marginMap->MeetsAt(corner.diameter, corner.drop) == corner.meets, qPrintable(where));
    SweepCombination c = ViewRow(tab, water80).Row.Inputs;
    c.DiameterMicrons = corner.diameter;
    c.PressureDropBar = corner.drop;
    const DesignRow alone = EvaluateDesign(c, tab.ShownResult().Requirement);
    QCOMPARE(margin, alone.Design.ChfMargin);
    QCOMPARE(tab.marginMap->MeetsAt(corner.diameter, corner.drop), alone.Design.Meets());
    dimmed += !tab.marginMap->MeetsAt(corner.diameter, corner.drop);
  }
  QCOMPARE(dimmed, 1);
}

// Selecting several rows draws one curve per design (at most five), named by
// its inputs, with the requirement point at (20 C, 200 W/cm^2).
void DesignTabTest::curvesDrawTheSelectedDesigns() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  tab.designTable->selectRow(0);
  for (int row = 1; row < 7; ++row)
    tab.designTable->selectionModel()->select(tab.sortedModel->index(row, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
  DesignCurves& curves = *tab.curvesChart;
  QCOMPARE(curves.requirementMark->dataCount(), 1);
  QCOMPARE(curves.requirementMark->data()->at(0)->key, 20.0);
  QCOMPARE(curves.requirementMark->data()->at(0)->value, 200.0);
  QStringList names;
  for (int i = 0; i < curves.legend->itemCount(); ++i)
    if (auto* item = qobject_cast<QCPPlottableLegendItem*>(curves.legend->item(i)))
      if (item->plottable() != curves.requirementMark) names << item->plottable()->name();
  QCOMPARE(names.size(), DesignCurves::MaxDesigns);
  const DesignRow& first = tab.tableModel->Row(tab.sortedModel->mapToSource(tab.sortedModel->index(0, 0)).row());
  QCOMPARE(names[0], DesignCurves::DesignName(first));
  QVERIFY(names[0].contains(QString::number(first.Row.Inputs.DiameterMicrons) + QStringLiteral(" \u00b5m")));
}

// The curves chart laid out at one width and then another: once its replots
// have run, the superheat labels it shows are those chosen for the width it
// has, none overlapping another, 10 and 100 always among them.
void DesignTabTest::curvesAxisLabelsFollowTheChartsWidth() {
  DesignCurves curves;
  for (const int width : {900, 360, 640, 300}) {
    curves.resize(width, 300);
    curves.show();
    QVERIFY(QTest::qWaitForWindowExposed(&curves));
    QTest::qWait(50);  // the queued replots
    QCPAxis* axis = curves.xAxis;
    const QFontMetricsF metrics(axis->tickLabelFont());
    double right = -1e9;
    QStringList shown;
    const QVector<double> ticks = axis->tickVector();
    const QVector<QString> labels = axis->tickVectorLabels();
    for (qsizetype i = 0; i < ticks.size(); ++i) {
      if (labels[i].isEmpty()) continue;
      const double half = metrics.horizontalAdvance(labels[i]) / 2, x = axis->coordToPixel(ticks[i]);
      QVERIFY2(x - half > right, qPrintable(QStringLiteral("width %1: %2 overlaps the label before it").arg(width).arg(labels[i])));
      right = x + half;
      shown << labels[i];
    }
    QVERIFY2(shown.contains(QStringLiteral("10")) && shown.contains(QStringLiteral("100")),
             qPrintable(QStringLiteral("width %1: %2").arg(width).arg(shown.join(QLatin1Char(' ')))));
  }
}

// Shows of a widget, counted.
class ShowCounter : public QObject {
 public:
  int shows = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) ++shows;
    return false;
  }
};

// A search slower than the busy delay shows the indicator from the delay on
// until its result is shown; a search that answers at once never shows it.
void DesignTabTest::busyIndicatorShowsOnlyForASlowSearch() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  QVERIFY(!tab.busyIndicator->isVisible());
  ShowCounter counter;
  tab.busyIndicator->installEventFilter(&counter);

  tab.SetSearchFunction([](const SweepInputs& space, const DesignRequirement& r, const DesignSearchOptions& o) {
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * DesignTab::BusyDelayMs));
    return SearchDesigns(space, r, o);
  });
  QElapsedTimer clock;
  clock.start();
  tab.heatFluxField->setValue(210);
  QTRY_VERIFY_WITH_TIMEOUT(tab.busyIndicator->isVisible(), SearchTimeoutMs);
  QVERIFY2(clock.elapsed() >= DesignTab::BusyDelayMs, qPrintable(QString::number(clock.elapsed())));
  QVERIFY(tab.Searching());
  WAIT_FOR_RESULTS(tab);
  QVERIFY(!tab.busyIndicator->isVisible());
  QCOMPARE(tab.ShownResult().Requirement.HeatFlux, 210.0);

  // Answered at once, with a result found beforehand.
  const DesignSearchResult ready = SearchDesigns(tab.SearchSpace(), [&] {
    DesignRequirement r = tab.Requirement();
    r.HeatFlux = 220;
    return r;
  }(), DesignSearchOptions{.Top = DesignTab::TableRows});
  tab.SetSearchFunction([&ready](const SweepInputs&, const DesignRequirement&, const DesignSearchOptions&) {
    return ready;
  });
  counter.shows = 0;
  tab.heatFluxField->setValue(220);
  WAIT_FOR_RESULTS(tab);
  QTest::qWait(2 * DesignTab::BusyDelayMs);
  QCOMPARE(counter.shows, 0);
  QCOMPARE(tab.ShownResult().Requirement.HeatFlux, 220.0);
}

// "Use this design" puts the design into the list and fields, runs it once,
// brings "User Input" forward, and Details holds spray-eval's memo report for
// it apart from the time. A double-click on a row does the same.
void DesignTabTest::useThisDesignRunsItOnUserInput() {
  WindowFixture f;
  RecordingWindow& w = *f.window;
  DesignTab& tab = *w.designTab;
  w.tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  for (int row : {3, 120}) {
    w.tabs->setCurrentWidget(&tab);
    const DesignRow& d = tab.tableModel->Row(tab.sortedModel->mapToSource(tab.sortedModel->index(row, 0)).row());
    const SweepCombination c = d.Row.Inputs;
    const size_t runsBefore = w.runs.size();
    if (row == 3) {
      tab.designTable->selectRow(row);
      QTest::mouseClick(tab.useDesignButton, Qt::LeftButton);
    } else {
      tab.designTable->scrollTo(tab.sortedModel->index(row, 1));
      const QRect cell = tab.designTable->visualRect(tab.sortedModel->index(row, 1));
      // As a window system delivers it: a click, then the second press as a double-click.
      QTest::mouseClick(tab.designTable->viewport(), Qt::LeftButton, {}, cell.center());
      QTest::mouseDClick(tab.designTable->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QVERIFY2(w.tabs->currentWidget() == w.inputTab, qPrintable(QStringLiteral("row %1").arg(row)));
    QCOMPARE(w.runs.size(), runsBefore + 1);
    QCOMPARE(w.runs.back().Status, "Okay");
    QCOMPARE(w.fluidList->currentIndex(), c.FluidIndex - 1);
    QCOMPARE(w.temperatureField->Text(), QString::number(c.TemperatureCelsius));
    QCOMPARE(w.diameterField->Text(), QString::number(c.DiameterMicrons));
    QCOMPARE(w.pressureDropField->Text(), QString::number(c.PressureDropBar));
    QCOMPARE(w.distanceField->Text(), QString::number(c.DistanceMillimetres));

    const Printed memo = SprayEval({"--fluid", QString::number(c.FluidIndex), "--temperature",
                                    QString::number(c.TemperatureCelsius), "--diameter",
                                    QString::number(c.DiameterMicrons), "--pressure-drop",
                                    QString::number(c.PressureDropBar), "--distance",
                                    QString::number(c.DistanceMillimetres), "--form", "memo"});
    QCOMPARE(memo.Code, 0);
    QStringList shown = w.reportBox->toPlainText().split(QLatin1Char('\n'));
    QStringList printed = QString::fromUtf8(memo.Out).split(QLatin1Char('\n'));
    while (!printed.isEmpty() && printed.back().isEmpty()) printed.removeLast();
    QCOMPARE(shown.size(), printed.size());
    int timeLines = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
      if (shown[i].contains(QStringLiteral("Created on"))) {
        ++timeLines;
        QVERIFY(printed[i].contains(QStringLiteral("Created on")));
        continue;
      }
      QCOMPARE(shown[i], printed[i]);
    }
    QCOMPARE(timeLines, 1);
  }
}

// From the heat flux on, Tab visits the requirement row left to right, the
// fluids, the table and its three buttons, then leaves the tab's controls.
void DesignTabTest::tabKeyVisitsTheControlsInOrder() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  std::vector<QWidget*> expected = {tab.heatFluxField, tab.wallLimitList, tab.wallLimitField, tab.safetyFactorField,
                                    tab.fromTemperatureField, tab.toTemperatureField};
  expected.insert(expected.end(), tab.stepFields.begin(), tab.stepFields.end());
  expected.insert(expected.end(), tab.fluidBoxes.begin(), tab.fluidBoxes.end());
  expected.insert(expected.end(), {tab.designTable, tab.useDesignButton, tab.copyTableButton, tab.saveTableButton});
  tab.heatFluxField->setFocus(Qt::TabFocusReason);
  for (size_t i = 0; i < expected.size(); ++i) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus != nullptr && (focus == expected[i] || expected[i]->isAncestorOf(focus)),
             qPrintable(QStringLiteral("step %1: %2 has the focus, not %3")
                            .arg(i)
                            .arg(focus ? focus->objectName() : QStringLiteral("nothing"), expected[i]->objectName())));
    QVERIFY(!expected[i]->accessibleName().isEmpty());
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  QVERIFY(!tab.isAncestorOf(QApplication::focusWidget()));
}

// "Save Table As...": the file chosen in the dialog (".csv" added to a name
// without a suffix) holds spray-eval's CSV; a folder that does not exist
// gives the error box and no file.
void DesignTabTest::saveTableAsWritesTheChosenFile() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  const QByteArray expected = DesignCsv(QStringLiteral("200"));
  QVERIFY(!expected.isEmpty());
  const auto saveAs = [&](const QString& path) {
    bool answered = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, &tab, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || answered) return;
      answered = true;
      if (!ChooseFile(dialog, path)) dialog->close();  // the file is then missing, and the test fails
    });
    poll.start();
    QTest::mouseClick(tab.saveTableButton, Qt::LeftButton);
    poll.stop();
    f.Activate();
    return answered;
  };
  QVERIFY(saveAs(f.WorkDir() + QStringLiteral("/chosen")));
  QFile saved(f.WorkDir() + QStringLiteral("/chosen.csv"));
  QVERIFY(saved.open(QIODevice::ReadOnly));
  QCOMPARE(WithoutContext(saved.readAll()), expected);
  QVERIFY(f.messages.boxes.empty());

  const QString missing = f.WorkDir() + QStringLiteral("/no such folder/table.csv");
  QVERIFY(saveAs(missing));
  QTRY_COMPARE(f.messages.boxes.size(), size_t{1});
  QVERIFY2(f.messages.boxes[0].Text.contains(QStringLiteral("Cannot write")), qPrintable(f.messages.boxes[0].Text));
  QVERIFY(!QFile::exists(missing));
}

// An existing "X.csv", typed as "X": the dialog asks before replacing it,
// since the suffix is added before it looks; answered "No", the file stays.
void DesignTabTest::saveTableAsAsksBeforeReplacingTheFinalName() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  const QString existing = f.WorkDir() + QStringLiteral("/X.csv");
  {
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("kept\n");
  }
  QString question;
  bool answered = false;
  QTimer poll;
  poll.setInterval(10);
  connect(&poll, &QTimer::timeout, &tab, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || answered) return;
    answered = true;
    question = ChooseFileRefusingReplace(dialog, f.WorkDir() + QStringLiteral("/X"));
  });
  poll.start();
  QTest::mouseClick(tab.saveTableButton, Qt::LeftButton);
  poll.stop();
  f.Activate();
  QVERIFY(answered);
  for (const ShownBox& box : f.messages.boxes) question += box.Text;  // when the window's catcher answered first
  QVERIFY2(question.contains(QStringLiteral("X.csv")) && question.contains(QStringLiteral("already exists")),
           qPrintable(question));
  QFile kept(existing);
  QVERIFY(kept.open(QIODevice::ReadOnly));
  QCOMPARE(kept.readAll(), QByteArray("kept\n"));
  QVERIFY(!QFile::exists(f.WorkDir() + QStringLiteral("/X")));
}

void DesignTabTest::nothingToShowLeavesTheMapAndCurvesEmpty_data() {
  QTest::addColumn<int>("fault");
  QTest::addColumn<QString>("why");
  QTest::newRow("nothing meets") << 0 << QStringLiteral("No design meets the requirement.");
  QTest::newRow("no fluid") << 1 << QStringLiteral("Tick at least one fluid.");
  QTest::newRow("reversed span") << 2 << QStringLiteral("The lowest temperature is above the highest.");
}

// After a search with results (100 W/cm^2), a requirement that nothing
// meets, no fluid ticked, or a reversed span: the explanation replaces the
// table, the map has no cells, no ring and no colour scale, the curves no
// curve, point or legend of the past requirement; each says why; the buttons
// that would export an empty table are off.
void DesignTabTest::nothingToShowLeavesTheMapAndCurvesEmpty() {
  QFETCH(int, fault);
  QFETCH(QString, why);
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  tab.heatFluxField->setValue(100);
  WAIT_FOR_RESULTS(tab);
  QVERIFY(tab.tableModel->rowCount() > 0);
  QVERIFY(tab.copyTableButton->isEnabled() && tab.saveTableButton->isEnabled());
  if (fault == 0) {
    tab.heatFluxField->setValue(1000);
  } else if (fault == 1) {
    for (QCheckBox* box : tab.fluidBoxes) box->setChecked(false);
  } else {
    tab.fromTemperatureField->setValue(50);
    tab.toTemperatureField->setValue(20);
  }
  WAIT_FOR_RESULTS(tab);
  QCOMPARE(tab.resultStack->currentWidget(), tab.explanationBox);
  if (fault != 0) QCOMPARE(tab.explanationBox->toPlainText(), why);
  for (QPushButton* button : {tab.useDesignButton, tab.copyTableButton, tab.saveTableButton})
    QVERIFY2(!button->isEnabled(), qPrintable(button->text()));

  DesignMap& map = *tab.marginMap;
  QVERIFY(!map.marginScale->visible());
  QCOMPARE(map.selectedMark->dataCount(), 0);
  QVERIFY2(PlotTexts(map).contains(why), qPrintable(PlotTexts(map).join(QLatin1Char('|'))));
  // Above and below the line of text in its middle, the plot area shows no
  // cell: no colour of the scale (all strong colours) and no missed grey.
  const QImage mapImage = Painted(map);
  const QRect area = map.axisRect()->rect().adjusted(2, 2, -2, -2);
  for (const QRect& band : {QRect(area.left(), area.top(), area.width(), area.height() / 3),
                            QRect(area.left(), area.bottom() - area.height() / 3, area.width(), area.height() / 3)})
    QVERIFY2(!AnyPixel(mapImage, band,
                       [&](const QColor& c) { return c.hsvSaturation() > 40 || c == QColor(128, 128, 128); }),
             "a cell is drawn on the empty map");

  DesignCurves& curves = *tab.curvesChart;
  QVERIFY(!curves.legend->visible());
  for (int i = 0; i < curves.graphCount(); ++i) QCOMPARE(curves.graph(i)->dataCount(), 0);
  QVERIFY2(PlotTexts(curves).contains(why), qPrintable(PlotTexts(curves).join(QLatin1Char('|'))));
  for (const QString& text : PlotTexts(curves)) QVERIFY2(!text.contains(QStringLiteral("100")), qPrintable(text));
}

// Five designs selected: the legend lies outside the plot area, so it covers
// no curve, CHF line or requirement point. Two more selected: the five
// selected first stay drawn, in the order of selection, and the chart names
// the other two as not drawn.
void DesignTabTest::curvesLegendCoversNoDataAndNamesWhatIsNotDrawn() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  const int order[] = {3, 0, 5, 1, 2, 4, 6};
  tab.designTable->selectRow(order[0]);
  for (size_t i = 1; i < 5; ++i) CtrlClickRow(tab, order[i]);
  DesignCurves& curves = *tab.curvesChart;
  curves.replot();
  QCOMPARE(static_cast<int>(GraphsWithPoints(curves, 2).size()), 5);  // the CHF lines
  const QRect plotArea = curves.axisRect()->rect();
  QVERIFY(curves.legend->visible());
  QVERIFY2(!curves.legend->outerRect().intersects(plotArea),
           qPrintable(QStringLiteral("legend %1,%2 %3x%4 on the plot area")
                          .arg(curves.legend->outerRect().x())
                          .arg(curves.legend->outerRect().y())
                          .arg(curves.legend->outerRect().width())
                          .arg(curves.legend->outerRect().height())));
  QVERIFY(plotArea.height() > 60);  // room left for the curves

  for (size_t i = 5; i < 7; ++i) CtrlClickRow(tab, order[i]);
  QCOMPARE(tab.designTable->selectionModel()->selectedRows().size(), 7);
  QStringList names;
  for (int i = 0; i < curves.legend->itemCount(); ++i)
    if (auto* item = qobject_cast<QCPPlottableLegendItem*>(curves.legend->item(i)))
      if (item->plottable() != curves.requirementMark) names << item->plottable()->name();
  QCOMPARE(names.size(), DesignCurves::MaxDesigns);
  for (int i = 0; i < 5; ++i) QCOMPARE(names[i], DesignCurves::DesignName(ViewRow(tab, order[i])));
  const QString notDrawn = QStringLiteral("ranks %1, %2").arg(ViewRow(tab, order[5]).Rank).arg(ViewRow(tab, order[6]).Rank);
  bool named = false;
  for (const QString& text : PlotTexts(curves)) named = named || (text.contains(QStringLiteral("Not drawn")) && text.contains(notDrawn));
  QVERIFY2(named, qPrintable(PlotTexts(curves).join(QLatin1Char('|'))));
}

// A design at the smallest diameter and pressure drop sits in the corner
// cell: its ring is drawn whole, beyond the plot area's edges too.
void DesignTabTest::mapRingIsWholeAtThePlotsEdge() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  tab.heatFluxField->setValue(20);  // the smallest nozzle at 1 bar meets it
  WAIT_FOR_RESULTS(tab);
  const int corner = ViewRowOf(tab, [](const SweepCombination& c) { return c.DiameterMicrons == 200 && c.PressureDropBar == 1; });
  QVERIFY(corner >= 0);
  tab.designTable->selectRow(corner);
  DesignMap& map = *tab.marginMap;
  QCOMPARE(map.selectedMark->data()->at(0)->key, 200.0);
  const QImage with = Painted(map);
  map.selectedMark->setVisible(false);
  for (int i = 0; i < map.graphCount(); ++i) map.graph(i)->setVisible(false);
  const QImage without = Painted(map);
  const QRect area = map.axisRect()->rect();
  const QPoint centre(qRound(map.xAxis->coordToPixel(200)), qRound(map.yAxis->coordToPixel(1)));
  // The ring's pixels left of the plot area and below it.
  int left = 0, below = 0;
  for (int y = centre.y() - 8; y <= centre.y() + 8; ++y)
    for (int x = centre.x() - 8; x <= centre.x() + 8; ++x) {
      if (!with.rect().contains(x, y) || with.pixel(x, y) == without.pixel(x, y)) continue;
      left += x < area.left();
      below += y > area.bottom();
    }
  QVERIFY2(left > 3 && below > 3, qPrintable(QStringLiteral("%1 left, %2 below").arg(left).arg(below)));
}

// With a wall-temperature limit the allowed superheat is the limit less each
// design's saturation temperature: designs at -30 and 30 C under 100 C are
// allowed 130 C (beyond the chart, which says so) and 70 C (a point at 70 C
// in that design's colour).
void DesignTabTest::wallTemperatureGivesEachDesignItsRequirement() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  tab.wallLimitList->setCurrentIndex(1);
  tab.wallLimitField->setValue(100);
  WAIT_FOR_RESULTS(tab);
  QCOMPARE(tab.ShownResult().Requirement.Limit, WallLimit::MaxTemperature);
  const int cold = ViewRowOf(tab, [](const SweepCombination& c) { return c.TemperatureCelsius == -30; });
  const int warm = ViewRowOf(tab, [](const SweepCombination& c) { return c.TemperatureCelsius == 30; });
  QVERIFY(cold >= 0 && warm >= 0);
  tab.designTable->selectRow(cold);
  CtrlClickRow(tab, warm);
  DesignCurves& curves = *tab.curvesChart;
  QString coldName, warmName;
  QColor warmColour;
  for (int i = 0; i < curves.legend->itemCount(); ++i)
    if (auto* item = qobject_cast<QCPPlottableLegendItem*>(curves.legend->item(i))) {
      const QString name = item->plottable()->name();
      if (name.startsWith(DesignCurves::DesignName(ViewRow(tab, cold)))) coldName = name;
      if (name.startsWith(DesignCurves::DesignName(ViewRow(tab, warm)))) {
        warmName = name;
        warmColour = item->plottable()->pen().color();
      }
    }
  QVERIFY2(coldName.contains(QStringLiteral("130 \u00b0C")), qPrintable(coldName));
  QVERIFY2(warmName.contains(QStringLiteral("70 \u00b0C")), qPrintable(warmName));
  // One point each: at 70 C, filled with the warm design's colour; none at 130.
  std::vector<QCPGraph*> points;
  for (QCPGraph* g : GraphsWithPoints(curves, 1))
    if (g->lineStyle() == QCPGraph::lsNone) points.push_back(g);
  QCOMPARE(points.size(), size_t{1});
  QCOMPARE(points[0]->data()->at(0)->key, 70.0);
  QCOMPARE(points[0]->data()->at(0)->value, 200.0);
  QCOMPARE(points[0]->scatterStyle().brush().color(), warmColour);
}

// The tab writes W/cm², °C and µm: summary, explanation, map and curves;
// the User Input chart keeps its own texts.
void DesignTabTest::tabWordsUseItsUnits() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  // The fourteen fluids of a fresh installation (spray-eval --design
  // --heat-flux 200 gives the same counts); the tests that load more come last.
  QCOMPARE(tab.summaryLine->Label()->text(),
           QStringLiteral("200 W/cm\u00b2 at a wall superheat of at most 20 \u00b0C, CHF safety factor 1: 70127 of "
                          "835275 accepted combinations meet it; the first 200 by pump power, least first."));
  QCOMPARE(tab.curvesChart->xAxis->label(), QStringLiteral("Wall superheat (\u00b0C)"));
  QCOMPARE(tab.curvesChart->yAxis->label(), QStringLiteral("Heat flux (W/cm\u00b2)"));
  QVERIFY2(PlotTexts(*tab.marginMap).join(QLatin1Char('|')).contains(QStringLiteral(" \u00b0C, ")),
           qPrintable(PlotTexts(*tab.marginMap).join(QLatin1Char('|'))));
  QVERIFY(tab.marginMap->xAxis->label().contains(QStringLiteral("\u00b5m")));
  for (QWidget* w : tab.findChildren<QWidget*>()) {
    const QString name = w->accessibleName();
    QVERIFY2(!name.contains(QStringLiteral("cm2")) && !name.contains(QStringLiteral("(C)")), qPrintable(name));
  }
  QCOMPARE(f.window->chart->xAxis->label(), QStringLiteral("Wall Superheat (C)"));
  QCOMPARE(f.window->chart->yAxis->label(), QStringLiteral("Heat Flux (W/cm^2)"));
}

// Typed as a user would: "0.01" stays "0.01" in the heat-flux field and is
// searched; a value below a field's range, left with Tab, becomes the
// field's nearest allowed value, not the one it had before.
void DesignTabTest::numberFieldsShowShortValuesAndTakeTheNearest() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  const auto typeAndLeave = [](QAbstractSpinBox* field, const QString& text) {
    field->setFocus(Qt::TabFocusReason);
    QLineEdit* edit = field->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
  };
  QCOMPARE(tab.heatFluxField->text(), QStringLiteral("200 W/cm\u00b2"));
  typeAndLeave(tab.heatFluxField, QStringLiteral("0.01"));
  QCOMPARE(tab.heatFluxField->text(), QStringLiteral("0.01 W/cm\u00b2"));
  QCOMPARE(tab.heatFluxField->value(), 0.01);
  WAIT_FOR_RESULTS(tab);
  QCOMPARE(tab.ShownResult().Requirement.HeatFlux, 0.01);

  tab.safetyFactorField->setValue(1.5);
  typeAndLeave(tab.safetyFactorField, QStringLiteral("0.5"));  // below 1
  QCOMPARE(tab.safetyFactorField->value(), 1.0);
  tab.wallLimitField->setValue(20);
  typeAndLeave(tab.wallLimitField, QStringLiteral("0.01"));  // a superheat of at least 0.1
  QCOMPARE(tab.wallLimitField->value(), 0.1);
}

// A wall limit exactly 100 C above a design's saturation temperature allows
// it 100 C and a last bit: 130 C at 30 C, where 30 + (100 + 2^-46) = 130 +
// 2^-46 lies half way between two doubles and rounds to the even 130. Its
// requirement point is drawn at the chart's right end, not said to be off it.
void DesignTabTest::allowedSuperheatAtTheChartsEndIsDrawn() {
  DesignRequirement requirement;
  requirement.Limit = WallLimit::MaxTemperature;
  requirement.LimitValue = 130;
  DesignRow design = EvaluateDesign(SweepCombination{7, 30, 400, 3, 30}, requirement);
  design.Rank = 1;
  DesignCurves curves;
  curves.ShowDesigns({&design}, requirement);
  QCOMPARE(curves.DesignRequirementMarks().size(), size_t{1});
  QVERIFY(curves.DesignRequirementMarks()[0] != nullptr);
  QCOMPARE(curves.DesignRequirementMarks()[0]->data()->at(0)->key, 100.0);
  const QString name = curves.CurveGraphs()[0]->name();
  QVERIFY2(name.contains(QStringLiteral("allowed superheat 100 \u00b0C")) && !name.contains(QStringLiteral("off")),
           qPrintable(name));
}


// One box per known fluid, by FluidIndex, named by its short name, all
// ticked: the search space is every known fluid, as the command line's
// default. A fluid loaded before the tab is first shown has its box too.
void DesignTabTest::aBoxForEveryKnownFluid() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  const FluidAdded added = AddFluidFile(FixturePath("CoolX.csv").toStdString());
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  const QStringList names{"FC-87", "FC-72",   "FC-84",   "FC-77",  "OS-10",   "R134a",   "Water",
                          "R113",  "NH3",     "R1234yf", "R1234ze", "R245fa", "R1233zd", "Methanol"};
  QCOMPARE(tab.fluidBoxes.size(), size_t(KnownFluidCount()));
  for (size_t i = 0; i < tab.fluidBoxes.size(); ++i) {
    QCheckBox* box = tab.fluidBoxes[i];
    const QString name = i < 14 ? names[qsizetype(i)] : QString::fromUtf8(TrimmedFluidShortName(int32_t(i + 1)).data());
    QCOMPARE(box->text(), name);
    QVERIFY2(box->isChecked(), qPrintable(name));
    QCOMPARE(box->accessibleName(), QStringLiteral("Search fluid ") + name);
    QVERIFY(box->isVisible());
  }
  QCOMPARE(tab.fluidBoxes[size_t(added.FluidIndex - 1)]->text(), QStringLiteral("CoolX"));
  QCOMPARE(tab.SearchSpace().FluidIndices.Size(), uint64_t(KnownFluidCount()));
  QCOMPARE(tab.ShownResult().Space.FluidIndices.Size(), uint64_t(KnownFluidCount()));
  const QByteArray expected = DesignCsv(QStringLiteral("200"));  // with --fluid-file CoolX.csv
  QVERIFY(!expected.isEmpty());
  QCOMPARE(SavedTable(tab, f.WorkDir()), expected);
}

// A fluid loaded from the fluid list while the tab is open gets a box,
// ticked, after the others and before the table in the tab order, and the
// tab searches again with it: the table is then the command line's search
// with that file loaded. H2O.csv holds Water's data, so its designs rank
// beside Water's.
void DesignTabTest::aFluidLoadedLaterGetsATickedBoxAndIsSearched() {
  WindowFixture f;
  RecordingWindow& w = *f.window;
  DesignTab& tab = *w.designTab;
  FileDialogAnswerer dialogs;
  w.tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  const size_t boxes = tab.fluidBoxes.size();
  QSignalSpy shown(&tab, &DesignTab::SearchShown);
  w.tabs->setCurrentWidget(w.inputTab);
  dialogs.Answer(FixturePath("H2O.csv"));
  ChooseAddFluidFile(w.fluidList, AddEntryWay::PopupClick);
  QTRY_COMPARE(tab.fluidBoxes.size(), boxes + 1);
  QCheckBox* box = tab.fluidBoxes.back();
  QCOMPARE(box->text(), QStringLiteral("H2O"));
  QVERIFY(box->isChecked());
  QCOMPARE(box->objectName(), QStringLiteral("fluidBoxH2O"));
  QCOMPARE(box->accessibleName(), QStringLiteral("Search fluid H2O"));
  QTRY_VERIFY_WITH_TIMEOUT(shown.count() > 0 && !tab.Searching(), SearchTimeoutMs);
  QCOMPARE(tab.ShownResult().Space.FluidIndices.Size(), uint64_t(KnownFluidCount()));
  w.tabs->setCurrentWidget(&tab);
  QVERIFY(box->isVisible());
  QVERIFY(f.Activate());  // after the file dialog
  tab.fluidBoxes[boxes - 1]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(tab.fluidBoxes[boxes - 1], Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), box);
  QTest::keyClick(box, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), tab.designTable);
  const QByteArray expected = DesignCsv(QStringLiteral("200"));  // with --fluid-file H2O.csv
  QVERIFY(expected.contains(",H2O,"));
  QCOMPARE(SavedTable(tab, f.WorkDir()), expected);

  // A keystroke's search after it, and without it again.
  tab.heatFluxField->setValue(150);
  WAIT_FOR_RESULTS(tab);
  QCOMPARE(SavedTable(tab, f.WorkDir()), DesignCsv(QStringLiteral("150")));
  box->setChecked(false);
  WAIT_FOR_RESULTS(tab);
  QVERIFY(!SavedTable(tab, f.WorkDir()).contains(",H2O,"));
  QVERIFY(SavedTable(tab, f.WorkDir()).contains(",Water,"));
}


// The step fields start at the field of today's search (50 um, 1 bar, 5 mm,
// 10 C) and take a whole step from 1 up to their field's span (200..2000 um,
// 1..15 bar, 20..50 mm, -40..130 C); a 0 typed becomes the nearest, 1.
void DesignTabTest::stepsStartAtTodaysFieldAndTakeTheirRanges() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  const struct {
    const char* name;
    int start, maximum;
    const char* suffix;
  } fields[] = {{"diameterStepField", 50, 1800, " \u00b5m"},
                {"pressureDropStepField", 1, 14, " bar"},
                {"distanceStepField", 5, 30, " mm"},
                {"temperatureStepField", 10, 170, " \u00b0C"}};
  QCOMPARE(tab.stepFields.size(), std::size(fields));
  for (size_t i = 0; i < std::size(fields); ++i) {
    QSpinBox* field = tab.stepFields[i];
    QCOMPARE(field->objectName(), QString::fromLatin1(fields[i].name));
    QCOMPARE(field->value(), fields[i].start);
    QCOMPARE(field->minimum(), 1);
    QCOMPARE(field->maximum(), fields[i].maximum);
    QCOMPARE(field->suffix(), QString::fromUtf8(fields[i].suffix));
    QVERIFY(!field->accessibleName().isEmpty());
    field->setFocus();
    field->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(field, QStringLiteral("0"));
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(field->value(), 1);
  }
}

// At finer steps the tab searches the field by them, from each field's
// minimum: its rows are byte for byte spray-eval's for the same field, given
// by spray-eval's own options (the temperatures those of -40..130 by the step
// that lie within the tab's span).
void DesignTabTest::finerStepsGiveSprayEvalsRowsForTheSameField() {
  WindowFixture f;
  DesignTab& tab = *f.window->designTab;
  f.window->tabs->setCurrentWidget(&tab);
  WAIT_FOR_RESULTS(tab);
  const struct {
    int steps[4];  // diameter, pressure drop, distance, temperature
    double heatFlux;
    int lowest, highest;
    QStringList field;
  } cases[] = {
      {{1, 1, 1, 1}, 200, -40, 130,
       {"--temperature", "-40:130:1", "--diameter", "200:2000:1", "--pressure-drop", "1:15:1", "--distance", "20:50:1"}},
      {{1, 1, 1, 1}, 50, 20, 60,
       {"--temperature", "20:60:1", "--diameter", "200:2000:1", "--pressure-drop", "1:15:1", "--distance", "20:50:1"}},
      {{7, 2, 3, 4}, 300, 0, 100,
       {"--temperature", "0:100:4", "--diameter", "200:1999:7", "--pressure-drop", "1:15:2", "--distance", "20:50:3"}},
  };
  for (const auto& c : cases) {
    for (size_t i = 0; i < 4; ++i) tab.stepFields[i]->setValue(c.steps[i]);
    tab.fromTemperatureField->setValue(c.lowest);
    tab.toTemperatureField->setValue(c.highest);
    tab.heatFluxField->setValue(c.heatFlux);
    WAIT_FOR_RESULTS(tab);
    const Printed expected = SprayEval(QStringList{"--design", "--heat-flux", QString::number(c.heatFlux), "--top", "200",
                                                   "--format", "csv"} +
                                       c.field);
    QCOMPARE(expected.Code, 0);
    QVERIFY(expected.Out.count('\n') > 1);
    QCOMPARE(tab.resultStack->currentWidget(), tab.designTable);
    QCOMPARE(SavedTable(tab, f.WorkDir()), expected.Out);
  }
}

QTEST_MAIN(DesignTabTest)
#include "DesignTabTest.moc"
