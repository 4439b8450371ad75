// The chart on its own: what a model run puts in it and how it is drawn,
// its axes and labels, the foot caption, export and printing to a file.
#include <QClipboard>
#include <QFileDialog>
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <vector>

#include "model/SprayRun.h"
#include "ui/ChartExport.h"
#include "ui/ChartPrinting.h"
#include "ui/ChartStyle.h"
#include "ui/SprayChart.h"
#include "model/testing/ReferenceRuns.h"
#include "ui/tests/FileDialogTestSupport.h"
#include "ui/tests/ChartTestSupport.h"

Q_DECLARE_METATYPE(std::vector<ChartPoint>)

// Failure output of QCOMPARE for a list of points.
char* toString(const std::vector<ChartPoint>& points) {
  QString text;
  for (const ChartPoint& p : points) text += QStringLiteral("(%1, %2) ").arg(p.X).arg(p.Y);
  return qstrdup(text.toUtf8().constData());
}

namespace {

constexpr int Fc87 = 1;
constexpr int Water = 7;
const QString ChartTitle = QStringLiteral("Heat Flux versus Wall Superheat for Saturated Sprays");
const QString DefaultFoot = QStringLiteral(
    "d(micro-m)= 400; DP(bar)= 3; h(mm)= 30; Fluid= Water (MW=18); T(C)= 30; Ver. 1.0/4/18/05");

// The first `count` slots of two curve arrays as chart points.
std::vector<ChartPoint> Slots(const CurveArray& x, const CurveArray& y, std::size_t count) {
  std::vector<ChartPoint> points;
  for (std::size_t i = 0; i < count; ++i)
    points.push_back({static_cast<double>(x[i]), static_cast<double>(y[i])});
  return points;
}

QPointF PixelOf(const SprayChart& chart, double x, double y) {
  return {chart.xAxis->coordToPixel(x), chart.yAxis->coordToPixel(y)};
}

// Standard output of a command-line tool that must succeed.
QString ToolOutput(const QString& program, const QStringList& arguments) {
  QProcess tool;
  tool.start(program, arguments);
  if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit ||
      tool.exitCode() != 0)
    qWarning() << program << arguments << "failed:" << tool.readAllStandardError();
  return QString::fromUtf8(tool.readAllStandardOutput());
}

// Width and height of the first page, from pdfinfo.
QSizeF PdfPageSize(const QString& path) {
  const QString info = ToolOutput(QStringLiteral("pdfinfo"), {path});
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
  return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

int PdfPages(const QString& path) {
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                        .match(ToolOutput(QStringLiteral("pdfinfo"), {path}));
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString PdfText(const QString& path) {
  return ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
}

// Waits for the application's modal dialog, then lets `act` handle it.
template <typename Act>
void WhenModalShows(Act act) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      poll->stop();
      poll->deleteLater();
      act(modal);
    }
  });
  poll->start();
}

}  // namespace

class SprayChartTest : public QObject {
  Q_OBJECT

  QLocale startLocale_;

 private slots:
  void cleanup() { QLocale::setDefault(startLocale_); }

  void startsEmptyWithTheFixedParts() {
    SprayChart chart;
    QCOMPARE(chart.size(), QSize(497, 505));
    QVERIFY(!chart.isVisible());
    QCOMPARE(chart.FootText(), QStringLiteral("Fluid"));
    for (const ChartSeries* s : {chart.nucleateSeries, chart.chfSeries, chart.goalSeries})
      QVERIFY(s->Points().empty());
    QCOMPARE(chart.xAxis->scaleType(), QCPAxis::stLogarithmic);
    QCOMPARE(chart.yAxis->scaleType(), QCPAxis::stLogarithmic);
    QCOMPARE(chart.xAxis->range(), QCPRange(1, 100));
    QCOMPARE(chart.yAxis->range(), QCPRange(1, 1000));
    QCOMPARE(chart.xAxis->label(), QStringLiteral("Wall Superheat (C)"));
    QCOMPARE(chart.yAxis->label(), QStringLiteral("Heat Flux (W/cm^2)"));
    QCOMPARE(chart.legend->itemCount(), 3);
    QCOMPARE(chart.nucleateSeries->name(), QStringLiteral("Nucleate Boiling"));
    QCOMPARE(chart.chfSeries->name(), QStringLiteral("Critical Heat Flux"));
    QCOMPARE(chart.goalSeries->name(), QStringLiteral("Goal (20C, 200W/cm^2)"));
    // The plot area is not filled: the window's colour shows through it.
    const QImage image = chart.ToImage();
    const QColor window = chart.palette().color(QPalette::Window);
    QCOMPARE(image.pixelColor(0, 0), window);
    QCOMPARE(image.pixelColor(chart.axisRect()->rect().center() + QPoint(7, 3)), window);
    QCOMPARE(chart.focusPolicy(), Qt::NoFocus);
    QCOMPARE(chart.contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(chart.actions(), QList<QAction*>({chart.saveChartAction, chart.copyCurveDataAction}));
    QCOMPARE(chart.saveChartAction->text(), QStringLiteral("Save Chart As\u2026"));
    QCOMPARE(chart.copyCurveDataAction->text(), QStringLiteral("Copy Curve Data"));
  }

  // Hidden until the first run draws it, a new chart is not drawn when the
  // event loop first runs (the window's start); asked for a replot later, it
  // replots.
  void aNewChartIsDrawnOnlyWhenAsked() {
    SprayChart chart;
    QSignalSpy replots(&chart, &QCustomPlot::afterReplot);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(replots.count(), 0);
    chart.ClearFoot();
    QTRY_COMPARE(replots.count(), 1);
  }

  // The start values: two curve points, the CHF beside them, the goal.
  void defaultRunHoldsTheCurve() {
    SprayChart chart;
    const SprayState s = StartAndRun(chart, StartInputFields());
    for (const ChartSeries* series : {chart.nucleateSeries, chart.chfSeries, chart.goalSeries})
      QCOMPARE(series->Points().size(), std::size_t{15});
    QCOMPARE(chart.nucleateSeries->DrawnPoints(), Slots(s.CurveSuperheat, s.CurveNucleateFlux, 2));
    QCOMPARE(chart.chfSeries->DrawnPoints(), Slots(s.CurveSuperheat, s.CurveChf, 2));
    QCOMPARE(chart.goalSeries->DrawnPoints(), std::vector<ChartPoint>({{20, 200}}));
    const std::vector<ChartPoint> curve = chart.nucleateSeries->DrawnPoints();
    QCOMPARE(curve[0].X, 1.0);
    QCOMPARE(curve[1].X, 2.0);
    // The curve and CHF of this run, worked out by hand.
    for (std::size_t i = 0; i < DefaultWaterRun.Curve.size(); ++i) {
      const double byHand = static_cast<double>(DefaultWaterRun.Curve[i].FluxWPerCm2);
      QVERIFY(std::abs(curve[i].Y - byHand) <= HandFigureTolerance * byHand);
    }
    const double chf = static_cast<double>(DefaultWaterRun.Figure(&SprayState::CriticalHeatFlux) / 10000);
    QVERIFY(std::abs(chart.chfSeries->DrawnPoints()[0].Y - chf) <= HandFigureTolerance * chf);
    // The 13 empty slots of each curve and 14 of the goal sort first, at 0.
    QCOMPARE(chart.nucleateSeries->FirstDrawnIndex(), std::size_t{13});
    QCOMPARE(chart.goalSeries->FirstDrawnIndex(), std::size_t{14});
    QCOMPARE(chart.nucleateSeries->Points().front(), (ChartPoint{0, 0}));
    QCOMPARE(chart.FootText(), DefaultFoot);
  }

  void defaultRunIsDrawnWhereItBelongs() {
    SprayChart chart;
    const SprayState s = StartAndRun(chart, StartInputFields());
    const QImage image = chart.ToImage();
    const QRect plot = chart.axisRect()->rect();

    // Marker centres in their series' colours.
    const QPointF second = PixelOf(chart, 2, static_cast<double>(s.CurveNucleateFlux[1]));
    QCOMPARE(PixelAt(image, second.x(), second.y()), QColor(255, 0, 0));
    const QPointF goal = PixelOf(chart, 20, 200);
    QCOMPARE(PixelAt(image, goal.x(), goal.y()), QColor(255, 255, 0));
    // The marker at superheat 1 shows its right half only.
    const QPointF first = PixelOf(chart, 1, static_cast<double>(s.CurveNucleateFlux[0]));
    QCOMPARE(PixelAt(image, first.x() + 2, first.y()), QColor(255, 0, 0));
    QVERIFY(!IsReddish(PixelAt(image, first.x() - 3, first.y())));
    // The green CHF line between superheats 1 and 2.
    const QPointF chf = PixelOf(chart, 1.5, static_cast<double>(s.CurveChf[0]));
    QVERIFY(AnyPixel(image, QRect(int(chf.x()), int(chf.y()) - 1, 1, 3), IsGreenish));
    // Nothing runs toward the empty slots, nor marks them: the plot area's
    // lower left, below the first marker and left of the second, holds no
    // colour of a series.
    const QRect lowerLeft(QPoint(plot.left(), int(first.y()) + 6),
                          QPoint(int(second.x()) - 6, plot.bottom()));
    QVERIFY(lowerLeft.height() > 100);
    QVERIFY(!AnyPixel(image, lowerLeft, IsSeriesColour));
    // Nothing of the series outside the plot area, left of it or below it.
    const QRect left(QPoint(0, plot.top()), QPoint(plot.left() - 2, plot.bottom()));
    const QRect below(QPoint(plot.left(), plot.bottom() + 2), QPoint(plot.right(), plot.bottom() + 30));
    QVERIFY(!AnyPixel(image, left, IsReddish));
    QVERIFY(!AnyPixel(image, below, IsReddish));
  }

  void fc87ShowsSixPointsUpTo32() {
    SprayChart chart;
    const SprayState s = StartAndRun(chart, Fields(Fc87, 30));
    const std::vector<ChartPoint> curve = chart.nucleateSeries->DrawnPoints();
    QCOMPARE(curve, Slots(s.CurveSuperheat, s.CurveNucleateFlux, 6));
    QCOMPARE(curve.back().X, 32.0);
    QCOMPARE(chart.nucleateSeries->Points().size(), std::size_t{15});
    QVERIFY(curve.back().Y > chart.chfSeries->DrawnPoints().back().Y);
  }

  // FC-87 at 50 C, 400 um, 1 bar, 50 mm: eight points, the last at 128 C.
  void curvePast100IsCutAtTheRightEdge() {
    SprayChart chart;
    StartAndRun(chart, Fields(Fc87, 50, 400, 1, 50));
    const std::vector<ChartPoint> curve = chart.nucleateSeries->DrawnPoints();
    QCOMPARE(curve.size(), std::size_t{8});
    QCOMPARE(curve.back().X, 128.0);
    const QImage image = chart.ToImage();
    const QRect plot = chart.axisRect()->rect();
    // Where the red line meets x = 100, between the points at 64 and 128.
    const ChartPoint a = curve[6], b = curve[7];
    const double t = std::log(100 / a.X) / std::log(b.X / a.X);
    const double yAt100 = std::exp(std::log(a.Y) + t * std::log(b.Y / a.Y));
    const double edgeY = chart.yAxis->coordToPixel(yAt100);
    QVERIFY(AnyPixel(image, QRect(plot.right() - 1, int(edgeY) - 2, 1, 5), IsReddish));
    const double chfY = chart.yAxis->coordToPixel(chart.chfSeries->DrawnPoints().back().Y);
    QVERIFY(AnyPixel(image, QRect(plot.right() - 1, int(chfY) - 1, 1, 3), IsGreenish));
    // Beyond the right edge, nothing of either line or of the last marker.
    const QRect beyond(QPoint(plot.right() + 2, plot.top()), QPoint(image.width() - 1, plot.bottom()));
    QVERIFY(!AnyPixel(image, beyond, IsSeriesColour));
  }

  void refusedRunEmptiesTheSeriesOnly() {
    SprayChart chart;
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    SprayState s = StartAndRun(chart, StartInputFields());
    chart.repaint();
    QVERIFY(AnyPixel(chart.grab().toImage(), chart.axisRect()->rect(), IsReddish));
    RunInto(chart, s, Fields(Water, 0));  // refused: freeze limit
    QCoreApplication::processEvents();  // the chart on screen follows once the run is over
    QVERIFY(!AnyPixel(chart.grab().toImage(), chart.axisRect()->rect(), IsSeriesColour));
    for (const ChartSeries* series : {chart.nucleateSeries, chart.chfSeries, chart.goalSeries})
      QVERIFY(series->Points().empty());
    QCOMPARE(chart.FootText(), DefaultFoot);
    QCOMPARE(chart.xAxis->range(), QCPRange(1, 100));
    QCOMPARE(chart.legend->itemCount(), 3);
    const QImage image = chart.ToImage();
    QVERIFY(!AnyPixel(image, chart.axisRect()->rect(), IsSeriesColour));
  }

  // Pieces of the caption come from the diameter field's text as shown.
  void footCaption_data() {
    QTest::addColumn<QString>("diameterText");
    QTest::addColumn<QString>("foot");
    const QString rest = QStringLiteral("; DP(bar)= 3; h(mm)= 30; Fluid= Water (MW=18); T(C)= 30; Ver. 1.0/4/18/05");
    QTest::newRow("empty field") << "" << "d(micro-m)= " + rest;
    QTest::newRow("typed beyond the range") << "5000" << "d(micro-m)= 5000" + rest;
    QTest::newRow("pasted CR LF") << "4\r\n00" << "d(micro-m)= 4\n00" + rest;
    QTest::newRow("pasted CR") << "4\r00" << "d(micro-m)= 4\n00" + rest;
    QTest::newRow("pasted LF") << "4\n00" << "d(micro-m)= 4\n00" + rest;
  }

  void footCaption() {
    QFETCH(QString, diameterText);
    QFETCH(QString, foot);
    InputFields fields = StartInputFields();
    fields.DiameterText = diameterText.toStdString();
    SprayChart chart;
    StartAndRun(chart, fields);
    QCOMPARE(chart.FootText(), foot);
  }

  // A fluid name too long for the chart's width shortens with an ellipsis,
  // so that the caption's both ends and every input stay readable; a name
  // that fits stays whole.
  void longFluidNameShortensInTheCaption() {
    for (const QString& name : {QStringLiteral("Water (MW=18)"),
                                QStringLiteral("Perfluoro-2-methyl-3-pentanone blend (MW=316)")}) {
      InputFields fields = StartInputFields();
      fields.FluidEntryText = name.toStdString();
      SprayChart chart;
      StartAndRun(chart, fields);
      const QString foot = chart.FootText();
      const QString before = QStringLiteral("d(micro-m)= 400; DP(bar)= 3; h(mm)= 30; Fluid= ");
      const QString after = QStringLiteral("; T(C)= 30; Ver. 1.0/4/18/05");
      QVERIFY2(foot.startsWith(before) && foot.endsWith(after), qPrintable(foot));
      const QString shown = foot.mid(before.size(), foot.size() - before.size() - after.size());
      QVERIFY(QFontMetricsF(ChartStyle::ChartFont(Charts::TextPixels)).horizontalAdvance(foot) <= chart.width());
      if (name.size() < 20) {
        QCOMPARE(shown, name);
      } else {
        QVERIFY2(shown.endsWith(QChar(0x2026)) && name.startsWith(shown.chopped(1)), qPrintable(shown));
      }
    }
  }

  // Points as added and as drawn, on the axes 1..100 and 1..1000.
  void drawingRules_data() {
    using Points = std::vector<ChartPoint>;
    const double nan = std::nan("");
    QTest::addColumn<Points>("added");
    QTest::addColumn<Points>("held");
    QTest::addColumn<Points>("drawn");
    QTest::newRow("empty slots sort first and are not drawn")
        << Points{{1, 5}, {0, 0}, {2, 6}, {0, 0}} << Points{{0, 0}, {0, 0}, {1, 5}, {2, 6}}
        << Points{{1, 5}, {2, 6}};
    QTest::newRow("equal x keep their order of adding")
        << Points{{4, 1}, {2, 2}, {4, 3}, {2, 4}} << Points{{2, 2}, {2, 4}, {4, 1}, {4, 3}}
        << Points{{2, 2}, {2, 4}, {4, 1}, {4, 3}};
    QTest::newRow("x below the axis minimum is not drawn")
        << Points{{0.5, 3}, {-2, 3}, {1.5, 4}} << Points{{-2, 3}, {0.5, 3}, {1.5, 4}}
        << Points{{1.5, 4}};
    QTest::newRow("values of 0 or less at the bottom edge")
        << Points{{2, 0}, {4, -3}, {8, 10}} << Points{{2, 0}, {4, -3}, {8, 10}}
        << Points{{2, 1}, {4, 1}, {8, 10}};
    QTest::newRow("beyond the axis maxima still drawn, to be cut at the edges")
        << Points{{50, 5000}, {200, 20}} << Points{{50, 5000}, {200, 20}}
        << Points{{50, 5000}, {200, 20}};
    QTest::newRow("missing values are left out")
        << Points{{2, nan}, {nan, 3}, {4, 5}} << Points{{2, nan}, {4, 5}, {nan, 3}}
        << Points{{4, 5}};
  }

  void drawingRules() {
    using Points = std::vector<ChartPoint>;
    QFETCH(Points, added);
    QFETCH(Points, held);
    QFETCH(Points, drawn);
    SprayChart chart;
    for (const ChartPoint& p : added) chart.nucleateSeries->Add(p.X, p.Y);
    const Points& got = chart.nucleateSeries->Points();
    QCOMPARE(got.size(), held.size());
    for (std::size_t i = 0; i < held.size(); ++i) {  // NaN never compares equal
      QVERIFY(got[i].X == held[i].X || (std::isnan(got[i].X) && std::isnan(held[i].X)));
      QVERIFY(got[i].Y == held[i].Y || (std::isnan(got[i].Y) && std::isnan(held[i].Y)));
    }
    QCOMPARE(chart.nucleateSeries->DrawnPoints(), drawn);
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    chart.ToImage();  // draws without a warning or a fault
  }

  // A flux of 0 is drawn on the bottom edge, and the line rises from there.
  void zeroFluxLineStartsAtTheBottomEdge() {
    SprayChart chart;
    chart.nucleateSeries->Add(2, 0);
    chart.nucleateSeries->Add(8, 10);
    const QImage image = chart.ToImage();
    const QPointF middle = PixelOf(chart, 4, std::sqrt(10.0));  // halfway on log axes
    QVERIFY(AnyPixel(image, QRect(int(middle.x()) - 1, int(middle.y()) - 1, 3, 3), IsReddish));
    const QPointF start = PixelOf(chart, 2, 1);
    QCOMPARE(PixelAt(image, start.x(), start.y() - 2), QColor(255, 0, 0));  // upper half of its marker
  }

  void axisLabels_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("thousand");
    QTest::newRow("C") << "C" << "1,000";
    QTest::newRow("English") << "en_US" << "1,000";
    QTest::newRow("German") << "de_DE" << "1.000";
  }

  void axisLabels() {
    QFETCH(QString, locale);
    QFETCH(QString, thousand);
    QLocale::setDefault(QLocale(locale));
    SprayChart chart;
    chart.ToImage();
    QCOMPARE(chart.yAxis->tickVector(), QVector<double>({1, 10, 100, 1000}));
    QCOMPARE(chart.yAxis->tickVectorLabels(),
             QVector<QString>({"1", "10", "100", thousand}));
    // Bottom: ticks at 10, 20, ..., 100; labels placed down from 100 where
    // they do not overlap; none at 1.
    QVector<double> ticks;
    for (int v = 10; v <= 100; v += 10) ticks.append(v);
    QCOMPARE(chart.xAxis->tickVector(), ticks);
    const QVector<QString> labels = chart.xAxis->tickVectorLabels();
    QCOMPARE(labels.first(), QStringLiteral("10"));
    QCOMPARE(labels.last(), QStringLiteral("100"));
    const QFontMetricsF metrics(chart.xAxis->tickLabelFont());
    double previousRight = -1e9;
    int shown = 0;
    for (int i = 0; i < ticks.size(); ++i) {
      if (labels[i].isEmpty()) continue;
      QCOMPARE(labels[i], QString::number(ticks[i]));
      const double half = metrics.horizontalAdvance(labels[i]) / 2;
      const double centre = chart.xAxis->coordToPixel(ticks[i]);
      QVERIFY2(centre - half > previousRight, qPrintable("label " + labels[i] + " overlaps"));
      previousRight = centre + half;
      ++shown;
    }
    QVERIFY(shown >= 7);
  }

  void axesStayFixed() {
    SprayChart chart;
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const QPoint centre = chart.axisRect()->rect().center();
    QWheelEvent wheel(centre, chart.mapToGlobal(centre), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&chart, &wheel);
    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseMove(&chart, centre + QPoint(80, 60));
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, centre + QPoint(80, 60));
    StartAndRun(chart, Fields(9, 30, 2000, 1, 50));  // NH3: eleven points, up to 1024 C
    QCOMPARE(chart.xAxis->range(), QCPRange(1, 100));
    QCOMPARE(chart.yAxis->range(), QCPRange(1, 1000));
  }

  void saveChart_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("PDF") << "chart.pdf";
    QTest::newRow("PNG") << "chart.png";
    QTest::newRow("SVG") << "chart.svg";
  }

  void saveChart() {
    QFETCH(QString, file);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    SprayChart chart;
    StartAndRun(chart, StartInputFields());
    SaveChart(chart, path);
    if (file.endsWith(QLatin1String(".pdf"))) {
      QCOMPARE(PdfPages(path), 1);
      QCOMPARE(PdfPageSize(path), QSizeF(497, 505));
      const QString text = PdfText(path);  // vector: the text is text
      QVERIFY2(text.contains(ChartTitle), qPrintable(text));
      QVERIFY(text.contains(DefaultFoot));
    } else if (file.endsWith(QLatin1String(".png"))) {
      const QImage image(path);
      QCOMPARE(image.size(), QSize(497, 505));
      QCOMPARE(image.convertToFormat(QImage::Format_RGB32), chart.ToImage());
    } else {
      QSvgRenderer svg(path);
      QVERIFY(svg.isValid());
      QCOMPARE(svg.viewBox(), QRect(0, 0, 497, 505));
      // SVG keeps no clipping: the marker at superheat 1 is cut by the chart itself.
      QImage drawn(497, 505, QImage::Format_RGB32);
      drawn.fill(Qt::white);
      QPainter painter(&drawn);
      svg.render(&painter);
      painter.end();
      const QPointF first = PixelOf(chart, 1, chart.nucleateSeries->DrawnPoints().front().Y);
      QVERIFY(IsReddish(PixelAt(drawn, first.x() + 2, first.y())));
      QVERIFY(!IsReddish(PixelAt(drawn, first.x() - 3, first.y())));
      QFile f(path);
      QVERIFY(f.open(QIODevice::ReadOnly));
      const QByteArray content = f.readAll();
      QVERIFY(content.contains(ChartTitle.toUtf8()));
      QVERIFY(content.contains(DefaultFoot.toUtf8()));
    }
  }

  void saveChartRefusesWhatItCannotWrite() {
    QTemporaryDir dir;
    SprayChart chart;
    QVERIFY_THROWS_EXCEPTION(ChartExportError, SaveChart(chart, dir.filePath("chart.jpg")));
    QVERIFY_THROWS_EXCEPTION(ChartExportError, SaveChart(chart, dir.filePath("missing/chart.pdf")));
    QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
  }

  // The context menu's "Save Chart As…": the file type chosen in the dialog
  // supplies a missing suffix; the chart and its series stay as they were.
  void saveActionWritesTheChosenFile() {
    QTemporaryDir dir;
    SprayChart chart;
    StartAndRun(chart, StartInputFields());
    QString failure;
    chart.SetErrorReporter([&failure](const QString& text) { failure = text; });
    WhenModalShows([&dir](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (!dialog || dialog->windowTitle() != QStringLiteral("Save Chart As")) {
        modal->close();  // the file is then missing, and the test fails
        return;
      }
      dialog->selectNameFilter(QStringLiteral("PNG image (*.png)"));
      if (!ChooseFile(dialog, dir.filePath("curve"))) modal->close();
    });
    chart.saveChartAction->trigger();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(QImage(dir.filePath("curve.png")).size(), QSize(497, 505));
    QCOMPARE(chart.nucleateSeries->Points().size(), std::size_t{15});
    QCOMPARE(chart.FootText(), DefaultFoot);
  }

  // An existing "X.png", typed as "X" with the PNG type chosen: the dialog
  // asks before replacing it, since the suffix is added before it looks;
  // answered "No", the file stays as it was.
  void saveActionAsksBeforeReplacingTheFinalName() {
    QTemporaryDir dir;
    {
      QFile file(dir.filePath("X.png"));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("kept");
    }
    SprayChart chart;
    StartAndRun(chart, StartInputFields());
    QString failure, question;
    chart.SetErrorReporter([&failure](const QString& text) { failure = text; });
    WhenModalShows([&dir, &question](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (!dialog) {
        modal->close();
        return;
      }
      dialog->selectNameFilter(QStringLiteral("PNG image (*.png)"));
      question = ChooseFileRefusingReplace(dialog, dir.filePath("X"));
    });
    chart.saveChartAction->trigger();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY2(question.contains(QStringLiteral("X.png")) && question.contains(QStringLiteral("already exists")),
             qPrintable(question));
    QFile kept(dir.filePath("X.png"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
    QVERIFY(!QFile::exists(dir.filePath("X")));
  }

  void copyCurveData_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << "C";
    QTest::newRow("German") << "de_DE";
  }

  // The drawn curve points only, exactly, in the locale's number form.
  void copyCurveData() {
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));
    SprayChart chart;
    const SprayState s = StartAndRun(chart, StartInputFields());
    chart.copyCurveDataAction->trigger();
    const QString text = QGuiApplication::clipboard()->text();
    QCOMPARE(text, CurveDataText(chart));
    const QStringList rows = text.split(QLatin1Char('\n'));
    QCOMPARE(rows.size(), 4);  // header, two points, nothing after the last line end
    QCOMPARE(rows[0], QStringLiteral(
        "Superheat (C)\tNucleate Boiling (W/cm^2)\tCritical Heat Flux (W/cm^2)"));
    QVERIFY(rows[3].isEmpty());
    const QLocale numbers(locale);
    for (std::size_t i = 0; i < 2; ++i) {
      const QStringList cells = rows[int(i) + 1].split(QLatin1Char('\t'));
      QCOMPARE(cells.size(), 3);
      QCOMPARE(numbers.toDouble(cells[0]), static_cast<double>(s.CurveSuperheat[i]));
      QCOMPARE(numbers.toDouble(cells[1]), static_cast<double>(s.CurveNucleateFlux[i]));
      QCOMPARE(numbers.toDouble(cells[2]), static_cast<double>(s.CurveChf[i]));
    }
    QCOMPARE(chart.nucleateSeries->Points().size(), std::size_t{15});
  }

  // One landscape page with the chart inside 15 % margins; the printer's
  // orientation is put back.
  void printsOneLandscapePageToAFile() {
    QTemporaryDir dir;
    SprayChart chart;
    StartAndRun(chart, StartInputFields());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("page.pdf"));
    printer.setPageOrientation(QPageLayout::Portrait);
    PrintChart(chart, printer);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    QCOMPARE(printer.docName(), QStringLiteral("Chart1"));
    const QString path = dir.filePath("page.pdf");
    QCOMPARE(PdfPages(path), 1);
    const QSizeF page = PdfPageSize(path);
    QVERIFY(page.width() > page.height());
    const QString text = PdfText(path);
    QVERIFY(text.contains(ChartTitle));
    QVERIFY(text.contains(DefaultFoot));
  }

  void printingThatCannotBeginFailsAndRestoresTheOrientation() {
    QTemporaryDir dir;
    SprayChart chart;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("missing/page.pdf"));
    printer.setPageOrientation(QPageLayout::Portrait);
    try {
      PrintChart(chart, printer);
      QFAIL("printing into a missing folder succeeded");
    } catch (const PrintError& e) {
      QVERIFY2(QString::fromStdString(e.what()).contains(QStringLiteral("cannot start")), e.what());
    }
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    QVERIFY(!QFile::exists(dir.filePath("missing/page.pdf")));
  }
};

SPRAY_CHART_TEST_MAIN(SprayChartTest)
#include "SprayChartTest.moc"
