// Lines and marks that carry meaning on the User Input chart and on the
// Design tab's map and curves stand out from what they are drawn on, at least
// 4.5 : 1, under a light and a dark desktop palette; under the light one the
// User Input chart keeps its fixed red and green. The map's missed cells keep
// one grey, off its colour scale, under either palette.
#include <QApplication>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <cmath>

#include "ui/DesignCurves.h"
#include "ui/DesignMap.h"
#include "ui/DesignTab.h"
#include "ui/FontSetup.h"
#include "ui/SprayChart.h"
#include "ui/tests/ContrastTestSupport.h"
#include "ui/tests/MainWindowTestSupport.h"

namespace {

QString Described(const QString& what, const QColor& a, const QColor& b) {
  return QStringLiteral("%1: %2 on %3 contrasts %4 : 1").arg(what, a.name(), b.name()).arg(Contrast(a, b), 0, 'f', 2);
}

#define EXPECT_STANDS_OUT(colour, background, what) \
  QVERIFY2(Contrast(colour, background) >= 4.5, qPrintable(Described(what, colour, background)))

// A mark stands out when its fill or its outline does.
#define EXPECT_MARK_STANDS_OUT(style, background, what)                                                  \
  QVERIFY2(std::max(Contrast((style).brush().color(), background), Contrast((style).pen().color(), background)) >= \
               4.5,                                                                                        \
           qPrintable(Described(what, (style).brush().color(), background) + QStringLiteral(", outline ") + \
                      (style).pen().color().name()))

}  // namespace

class ChartContrastTest : public QObject {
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

  void palettes_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }

  // The User Input chart after a run: the curve, its markers, the CHF line
  // and the goal marker against the chart's background.
  void userInputChartLinesStandOut_data() { palettes_data(); }
  void userInputChartLinesStandOut() {
    QFETCH(bool, dark);
    QApplication::setPalette(dark ? DarkPalette() : light_);
    WindowFixture f;
    MainWindow& w = *f.window;
    w.InputChange(w.fluidList);
    QCOMPARE(f.window->runs.back().Status, "Okay");
    SprayChart& chart = *w.chart;
    const QColor background = chart.ToImage().pixelColor(2, 2);
    QCOMPARE(background, chart.palette().color(QPalette::Window));
    const QColor red = chart.nucleateSeries->pen().color(), green = chart.chfSeries->pen().color();
    if (!dark) {
      // The fixed colours, red (255, 0, 0) and green (0, 128, 0).
      QCOMPARE(red, QColor(255, 0, 0));
      QCOMPARE(green, QColor(0, 128, 0));
      QCOMPARE(chart.nucleateSeries->scatterStyle().pen().color(), QColor(Qt::black));
    } else {
      EXPECT_STANDS_OUT(red, background, QStringLiteral("nucleate-boiling curve"));
      EXPECT_STANDS_OUT(green, background, QStringLiteral("CHF line"));
      // Lighter shades of the same hues.
      QVERIFY2(red.hsvHue() == 0 && red.red() == 255 && red.green() > 0, qPrintable(red.name()));
      QVERIFY2(green.hsvHue() == 120 && green.green() > 128, qPrintable(green.name()));
      EXPECT_MARK_STANDS_OUT(chart.nucleateSeries->scatterStyle(), background, QStringLiteral("curve markers"));
    }
    EXPECT_MARK_STANDS_OUT(chart.goalSeries->scatterStyle(), background, QStringLiteral("goal marker"));
  }

  // The Design tab's curves of five designs, its requirement point, and the
  // map's ring against every colour it can lie on: the scale's, the missed
  // cells' grey and the background.
  void designChartsStandOut_data() { palettes_data(); }
  void designChartsStandOut() {
    QFETCH(bool, dark);
    QApplication::setPalette(dark ? DarkPalette() : light_);
    WindowFixture f;
    DesignTab& tab = *f.window->designTab;
    f.window->tabs->setCurrentWidget(&tab);
    QTRY_VERIFY_WITH_TIMEOUT(!tab.Searching(), 60000);
    tab.designTable->selectRow(0);
    for (int row = 1; row < 5; ++row)
      tab.designTable->selectionModel()->select(tab.sortedModel->index(row, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    DesignCurves& curves = *tab.curvesChart;
    const QColor background = curves.palette().color(QPalette::Window);
    int lines = 0;
    for (int i = 0; i < curves.graphCount(); ++i) {
      QCPGraph* g = curves.graph(i);
      if (g->dataCount() < 2) continue;
      EXPECT_STANDS_OUT(g->pen().color(), background, g->name().isEmpty() ? QStringLiteral("CHF line") : g->name());
      ++lines;
    }
    QCOMPARE(lines, 10);  // five curves, five CHF lines
    EXPECT_MARK_STANDS_OUT(curves.requirementMark->scatterStyle(), background, QStringLiteral("requirement point"));

    DesignMap& map = *tab.marginMap;
    const QColor mapBackground = map.palette().color(QPalette::Window);
    std::vector<QColor> under = {mapBackground, QColor(128, 128, 128)};  // and the missed cells' grey
    const QCPRange range(1, 2);
    for (int i = 0; i <= 100; ++i)
      under.push_back(QColor::fromRgb(map.marginCells->gradient().color(1 + i / 100.0, range)));
    QStringList ringColours;
    std::vector<QColor> rings;
    for (int i = 0; i < map.graphCount(); ++i)
      if (map.graph(i)->dataCount() == 1) {
        rings.push_back(map.graph(i)->scatterStyle().pen().color());
        ringColours << rings.back().name();
      }
    QVERIFY(!rings.empty());
    for (const QColor& c : under) {
      double best = 0;
      for (const QColor& ring : rings) best = std::max(best, Contrast(ring, c));
      QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("ring %1 on %2: %3 : 1")
                                           .arg(ringColours.join(QLatin1Char('/')), c.name())
                                           .arg(best, 0, 'f', 2)));
    }
  }

  // A cell that misses is drawn in one grey whatever the palette; no colour
  // of the scale comes near it, and the title names it.
  void missedCellsAreGreyUnderEitherPalette() {
    QColor seen[2];
    for (const bool dark : {false, true}) {
      QApplication::setPalette(dark ? DarkPalette() : light_);
      WindowFixture f;
      DesignTab& tab = *f.window->designTab;
      f.window->tabs->setCurrentWidget(&tab);
      QTRY_VERIFY_WITH_TIMEOUT(!tab.Searching(), 60000);
      tab.designTable->selectRow(0);
      DesignMap& map = *tab.marginMap;
      map.replot();
      const QImage image = map.toPixmap().toImage();
      // The first cell drawn as missing its requirement.
      bool found = false;
      for (int d = 200; d <= 2000 && !found; d += 50)
        for (int p = 1; p <= 15 && !found; ++p)
          if (!map.MeetsAt(d, p) && std::isfinite(map.MarginAt(d, p))) {
            const QPoint centre(qRound(map.xAxis->coordToPixel(d)), qRound(map.yAxis->coordToPixel(p)));
            if ((centre - QPoint(qRound(map.xAxis->coordToPixel(map.selectedMark->data()->at(0)->key)),
                                 qRound(map.yAxis->coordToPixel(map.selectedMark->data()->at(0)->value))))
                    .manhattanLength() < 20)
              continue;  // under the ring
            seen[dark] = image.pixelColor(centre);
            found = true;
          }
      QVERIFY(found);
      QString title;
      for (QCPLayoutElement* e : map.plotLayout()->elements(true))
        if (auto* t = qobject_cast<QCPTextElement*>(e)) title += t->text();
      QVERIFY2(title.contains(QStringLiteral("grey: misses")), qPrintable(title));
      const QCPRange range(1, 2);
      for (int i = 0; i <= 100; ++i) {
        const QColor scale = QColor::fromRgb(map.marginCells->gradient().color(1 + i / 100.0, range));
        const int distance = std::abs(scale.red() - seen[dark].red()) + std::abs(scale.green() - seen[dark].green()) +
                             std::abs(scale.blue() - seen[dark].blue());
        QVERIFY2(distance > 120, qPrintable(QStringLiteral("%1 near the scale's %2").arg(seen[dark].name(), scale.name())));
      }
    }
    QCOMPARE(seen[1], seen[0]);
    QCOMPARE(seen[0].hsvSaturation(), 0);
  }

 private:
  QPalette light_;
};

QTEST_MAIN(ChartContrastTest)
#include "ChartContrastTest.moc"
