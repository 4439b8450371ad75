// What the window's charts draw, read from the QCustomPlot widgets and
// written as JSON (to the file SPRAY_CHARTS_JSON names) for the page test
// that compares the page's charts with them (web/tests/charts.test.mjs):
// the User Input chart after the start values' run, and the Design tab's
// curves and map for its default requirement with its first six rows
// selected, and for a wall-temperature limit of 110 C with its first three.
// Legend texts, pen and mark colours, and each axis's labelled ticks (value
// and label), the labels shown and the minor ticks.
#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableView>
#include <QTest>

#include "ui/DesignCurves.h"
#include "ui/DesignMap.h"
#include "ui/DesignTab.h"
#include "ui/FontSetup.h"
#include "ui/SprayChart.h"
#include "ui/tests/MainWindowTestSupport.h"

namespace {

// Collects an axis's ticks in three ways. "labelled" is every value and text held by a text
// ticker, and stays empty for another kind of ticker; "shown" is the labels of the axis's last
// layout; "minor" is generated afresh for the current range. Callers replot the chart first, or
// "shown" could lag behind the range.
QJsonObject AxisDrawn(QCPAxis* axis) {
  QJsonArray labelled, shown, minor;
  if (auto text = axis->ticker().dynamicCast<QCPAxisTickerText>()) {
    // The map is sorted by value, so the ticks come out in ascending order, including those
    // outside the axis's current range.
    const QMap<double, QString> ticks = text->ticks();
    for (auto it = ticks.begin(); it != ticks.end(); ++it)
      labelled.append(QJsonObject{{"value", it.key()}, {"label", it.value()}});
  }
  for (const QString& label : axis->tickVectorLabels())
    if (!label.isEmpty()) shown.append(label);
  QVector<double> ticks, subTicks;
  // The axis offers its major ticks and labels but not its minor ones, so the ticker is asked for
  // them again. The null last argument leaves out the labels, so the 'g' format and precision 6
  // have no effect on what is written.
  axis->ticker()->generate(axis->range(), axis->parentPlot()->locale(), QLatin1Char('g'), 6, ticks, &subTicks, nullptr);
  for (const double v : subTicks) minor.append(v);
  return {{"title", axis->label()},
          {"minimum", axis->range().lower},
          {"maximum", axis->range().upper},
          {"labelled", labelled},
          {"shown", shown},
          {"minor", minor}};
}

QString Name(const QColor& c) { return c.name(QColor::HexRgb); }

// Keys stand only for what is painted: a graph without a line has no "stroke" or "dashed", and one
// without a scatter shape has no "markOutline".
QJsonObject GraphDrawn(QCPGraph* g) {
  QJsonObject out{{"name", g->name()}, {"points", g->dataCount()}};
  if (g->lineStyle() != QCPGraph::lsNone) {
    out["stroke"] = Name(g->pen().color());
    out["dashed"] = g->pen().style() == Qt::DashLine;
  }
  if (!g->scatterStyle().isNone()) {
    out["markOutline"] = Name(g->scatterStyle().pen().color());
    // A brush with no style still returns a colour, so without this check a hollow mark would be
    // reported as filled.
    if (g->scatterStyle().brush().style() != Qt::NoBrush) out["markFill"] = Name(g->scatterStyle().brush().color());
  }
  return out;
}

// A hidden legend gives an empty list even when it holds items, since none of its texts are drawn.
QJsonArray LegendDrawn(QCustomPlot& plot) {
  QJsonArray texts;
  if (!plot.legend->visible()) return texts;
  for (int i = 0; i < plot.legend->itemCount(); ++i)
    if (auto* item = qobject_cast<QCPPlottableLegendItem*>(plot.legend->item(i))) texts.append(item->plottable()->name());
  return texts;
}

QStringList PlotTexts(QCustomPlot& plot) {
  QStringList texts;
  // The true makes the search recursive, so text elements inside nested layouts are found too.
  for (QCPLayoutElement* e : plot.plotLayout()->elements(true))
    if (auto* t = qobject_cast<QCPTextElement*>(e)) texts << t->text();
  return texts;
}

// Replots before reading, so that the axis labels match the present selection. "graphs" holds
// every graph of the plot in index order, while "curveColours" holds only the pens of those
// CurveGraphs() returns.
QJsonObject CurvesDrawn(DesignCurves& curves) {
  curves.replot();
  QJsonArray graphs;
  for (int i = 0; i < curves.graphCount(); ++i) graphs.append(GraphDrawn(curves.graph(i)));
  QJsonArray colours;
  for (QCPGraph* g : curves.CurveGraphs()) colours.append(Name(g->pen().color()));
  // value(0) gives an empty title when the plot has no text element, where indexing would be out
  // of range.
  return {{"title", PlotTexts(curves).value(0)},
          {"legend", LegendDrawn(curves)},
          {"curveColours", colours},
          {"requirement", GraphDrawn(curves.requirementMark)},
          {"graphs", graphs},
          {"notDrawn", curves.NotDrawnText()},
          {"x", AxisDrawn(curves.xAxis)},
          {"y", AxisDrawn(curves.yAxis)}};
}

QJsonObject MapDrawn(DesignMap& map) {
  map.replot();
  // The gradient the cells are coloured by: the colour map's own.
  QJsonArray gradient;
  // Stops are keyed by their position along the gradient, not by margin; "low" and "high" below
  // give the data range they are spread over.
  const QMap<double, QColor> stops = map.marginCells->gradient().colorStops();
  for (auto it = stops.begin(); it != stops.end(); ++it)
    gradient.append(QJsonObject{{"position", it.key()}, {"colour", Name(it.value())}});
  return {{"title", map.TitleText()},
          {"x", map.xAxis->label()},
          {"y", map.yAxis->label()},
          {"gradient", gradient},
          {"xAxis", AxisDrawn(map.xAxis)},
          {"yAxis", AxisDrawn(map.yAxis)},
          {"scale", map.marginScale->axis()->label()},
          {"low", map.marginCells->dataRange().lower},
          {"high", map.marginCells->dataRange().upper},
          {"missed", Name(DesignMap::MissedColour)},
          {"ring", Name(map.selectedMark->scatterStyle().pen().color())}};
}

// Row 0 starts the selection and the loop adds to it: with rows = 3 it adds rows 1 and 2. Indexes
// come from the sorted model, so rows count in displayed order.
void SelectFirst(DesignTab& tab, int rows) {
  tab.designTable->selectRow(0);
  for (int row = 1; row < rows; ++row)
    tab.designTable->selectionModel()->select(tab.sortedModel->index(row, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

}  // namespace

class ChartsDrawnDump : public QObject {
  Q_OBJECT

 private slots:
  // Each check returns from the method when it fails, so the steps after it, the writing included,
  // are not reached.
  void writeWhatTheWindowDraws() {
    const QByteArray path = qgetenv("SPRAY_CHARTS_JSON");
    QVERIFY2(!path.isEmpty(), "SPRAY_CHARTS_JSON names the file to write");
    InstallFontSubstitutions();
    WindowFixture f;
    RecordingWindow& w = *f.window;
    w.InputChange(w.fluidList);
    QCOMPARE(w.runs.back().Status, "Okay");
    SprayChart& chart = *w.chart;
    chart.replot();
    QJsonArray series;
    for (QCPGraph* g : {static_cast<QCPGraph*>(chart.nucleateSeries), static_cast<QCPGraph*>(chart.chfSeries),
                        static_cast<QCPGraph*>(chart.goalSeries)}) {
      QJsonObject drawn = GraphDrawn(g);
      drawn["stroke"] = Name(g->pen().color());  // the goal's too: the page draws its marks in it
      // Replaces the data count stored by GraphDrawn with the number of points the series reports
      // as drawn.
      drawn["points"] = static_cast<qint64>(static_cast<ChartSeries*>(g)->DrawnPoints().size());
      series.append(drawn);
    }
    const QJsonObject input{{"title", chart.TitleText()},
                            {"legend", LegendDrawn(chart)},
                            {"series", series},
                            {"foot", chart.FootText()},
                            {"x", AxisDrawn(chart.xAxis)},
                            {"y", AxisDrawn(chart.yAxis)}};

    DesignTab& tab = *w.designTab;
    w.tabs->setCurrentWidget(&tab);
    // The wait keeps the event loop running, so the search can finish; rows are selected only
    // after it has.
    QTRY_VERIFY_WITH_TIMEOUT(!tab.Searching(), 60000);
    SelectFirst(tab, 6);
    // Both results are copied into JSON here because the same widgets are redrawn for the
    // wall-temperature limit below.
    const QJsonObject superheat = CurvesDrawn(*tab.curvesChart);
    const QJsonObject map = MapDrawn(*tab.marginMap);

    tab.wallLimitList->setCurrentIndex(1);  // maximum wall temperature
    tab.wallLimitField->setValue(110);
    QTRY_VERIFY_WITH_TIMEOUT(!tab.Searching(), 60000);
    // The selection is made afresh on the new search's rows, this time 0 to 2.
    SelectFirst(tab, 3);
    const QJsonObject wall = CurvesDrawn(*tab.curvesChart);

    // Opened only after everything has been gathered, so a failed check above leaves an existing
    // file untouched.
    QFile out(QString::fromLocal8Bit(path));
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QJsonObject all{{"input", input}, {"curvesSuperheat", superheat}, {"map", map}, {"curvesWall", wall}};
    QVERIFY(out.write(QJsonDocument(all).toJson()) > 0);
  }
};

QTEST_MAIN(ChartsDrawnDump)
#include "ChartsDrawnDump.moc"
