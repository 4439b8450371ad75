// The window on a screen smaller than its layout, and in a window made
// smaller than it: it opens inside the screen's available area, and the
// pages with a fixed layout scroll, so every control can be reached and used
// with the keys and the mouse. CTest runs this program on an 800 x 600
// screen, on a 1400 x 1000 screen at a display scale of 1.5, and on a screen
// that holds the layout (run_offscreen.sh sets the screen up).
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QScreen>
#include <QScrollArea>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "data/KnownFluids.h"
#include "report/ResultsFile.h"
#include "ui/CaptionPanel.h"
#include "ui/DesignTab.h"
#include "ui/FontSetup.h"
#include "ui/PictureBox.h"
#include "ui/SprayChart.h"
#include "ui/tests/MainWindowTestSupport.h"

namespace {

// The layout's outer size and place on the screen (a classic frame: 4-pixel
// borders and a 19-pixel caption around a 937 x 705 client area).
const QRect LayoutOuter(253, 195, 945, 732);

// The part of `control` that shows on the screen: clipped by every parent
// up to the window, and by the screen.
QRect ShownPart(QWidget* control) {
  QRect shown = control->rect();
  for (QWidget* w = control; w != nullptr; w = w->parentWidget()) {
    if (w != control) shown = shown.intersected(w->rect());
    if (w->isWindow()) break;
    shown.translate(w->pos());
  }
  const QRect onScreen = shown.translated(control->window()->geometry().topLeft());
  return onScreen.intersected(control->screen()->geometry());
}

bool WhollyShown(QWidget* control) { return ShownPart(control).size() == control->size(); }

QScrollArea* ScrollingPage(QWidget* tab) { return qobject_cast<QScrollArea*>(tab); }

// Where the Design tab's fluid boxes are wrong, what is wrong; empty when
// every box shows whole, at its own width, inside the requirement box, on
// the screen, over no other box, in reading order (left to right, then down).
QString FluidBoxesFault(DesignTab& tab) {
  QGroupBox* requirement = tab.findChild<QGroupBox*>();
  if (requirement == nullptr) return QStringLiteral("no requirement box");
  std::vector<QRect> places;
  for (QCheckBox* box : tab.fluidBoxes) {
    const QRect place(box->mapTo(requirement, QPoint(0, 0)), box->size());
    const QString name = box->text();
    if (!box->isVisible()) return name + QStringLiteral(" hidden");
    if (!requirement->contentsRect().contains(place)) return name + QStringLiteral(" outside the requirement box");
    if (!WhollyShown(box)) return name + QStringLiteral(" not wholly on the screen");
    if (box->width() < box->sizeHint().width()) return name + QStringLiteral(" narrower than its text");
    for (const QRect& other : places)
      if (other.intersects(place)) return name + QStringLiteral(" over another box");
    const bool inOrder = places.empty() || place.y() > places.back().y() ||
                         (place.y() == places.back().y() && place.x() > places.back().x());
    if (!inOrder) return name + QStringLiteral(" out of order");
    places.push_back(place);
  }
  return {};
}

}  // namespace

class SmallScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallFontSubstitutions(); }

  // Where the available area holds the layout's place and size, the window
  // takes them; otherwise it opens inside the area, shrunk where it is smaller.
  void windowOpensInsideTheScreen() {
    WindowFixture f;
    MainWindow& w = *f.window;
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))  // the display scale is in force
      QCOMPARE(w.devicePixelRatioF(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    const QRect available = w.screen()->availableGeometry();
    const QRect outer(w.pos(), w.size() + QSize(8, 27));
    if (available.contains(LayoutOuter)) {
      QCOMPARE(outer, LayoutOuter);
    } else {
      QVERIFY2(available.contains(outer), qPrintable(QStringLiteral("window %1,%2 %3x%4 outside the screen's %5x%6")
                                                          .arg(outer.x()).arg(outer.y()).arg(outer.width())
                                                          .arg(outer.height()).arg(available.width())
                                                          .arg(available.height())));
      QVERIFY(available.contains(w.frameGeometry()));
      // As large as the area allows, up to the layout's size.
      QCOMPARE(outer.size(), LayoutOuter.size().boundedTo(available.size()));
    }
  }

  // In the window as it opens, and in one made 800 x 600: "Append Results
  // to file" is reached with Tab from the tab bar, scrolled into view, and
  // pressed with Space; it appends the report.
  void appendResultsReachedWithTheKeys_data() {
    QTest::addColumn<QSize>("windowSize");
    QTest::newRow("as opened") << QSize();
    QTest::newRow("800 x 600") << QSize(800, 600);
  }
  void appendResultsReachedWithTheKeys() {
    QFETCH(QSize, windowSize);
    WindowFixture f;
    RecordingWindow& w = *f.window;
    if (windowSize.isValid()) w.resize(windowSize - QSize(8, 27));
    QTest::keyClick(w.diameterField->Edit(), Qt::Key_Up);  // an accepted run
    QCOMPARE(w.runs.back().Status, "Okay");

    w.tabs->tabBar()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(w.tabs->tabBar(), Qt::Key_Right);  // "Details"
    QCOMPARE(w.tabs->currentWidget(), w.detailsTab);
    QTest::keyClick(w.tabs->tabBar(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.appendResultsButton);
    QTRY_VERIFY2(WhollyShown(w.appendResultsButton),
                 qPrintable(QStringLiteral("%1 of 120 x 40 shown").arg(ShownPart(w.appendResultsButton).width())));
    QTest::keyClick(w.appendResultsButton, Qt::Key_Space);
    QVERIFY(!w.appendResultsButton->isEnabled());
    QFile file(QString::fromLatin1(ResultsFileName));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count("\r\n"), FileLineCount);
    QVERIFY(f.messages.boxes.empty());
  }

  // In the window as it opens and in one made 800 x 600, in the accepted
  // and the refused look (Water freezes at 0 C): with the temperature field
  // scrolled into view, the label beside it shows its text whole, on the
  // screen, and ends before the field.
  void temperatureLabelShowsWhole_data() {
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QString>("caption");
    QTest::newRow("as opened, accepted") << QSize() << "40" << "Select Fluid Conditions Here";
    QTest::newRow("as opened, refused") << QSize() << "0" << "Freeze Limit Reached";
    QTest::newRow("800 x 600, accepted") << QSize(800, 600) << "40" << "Select Fluid Conditions Here";
    QTest::newRow("800 x 600, refused") << QSize(800, 600) << "0" << "Freeze Limit Reached";
  }
  void temperatureLabelShowsWhole() {
    QFETCH(QSize, windowSize);
    QFETCH(QString, temperature);
    QFETCH(QString, caption);
    WindowFixture f;
    MainWindow& w = *f.window;
    if (windowSize.isValid()) w.resize(windowSize - QSize(8, 27));
    TypeOver(w.temperatureField, temperature);
    QCOMPARE(w.statusPanel->Caption(), caption);
    QTRY_VERIFY(WhollyShown(w.temperatureField));
    QVERIFY(WhollyShown(w.temperatureLabel));
    QVERIFY(ShowsWholeText(w.temperatureLabel));
    QVERIFY(w.temperatureLabel->geometry().right() < w.temperatureField->x());
  }

  // The Design tab's fluid boxes, the fourteen of a fresh installation and
  // then 24 with eight-character names, in the window as it opens and made
  // 800 x 600: they wrap onto rows inside the requirement box, and the table
  // keeps room for its rows.
  void designFluidBoxesFitTheTab() {
    WindowFixture f;
    MainWindow& w = *f.window;
    DesignTab& tab = *w.designTab;
    w.tabs->setCurrentWidget(&tab);
    QTRY_VERIFY_WITH_TIMEOUT(!tab.Searching(), 60000);
    const QSize opened = w.size();
    const auto check = [&](const char* when) {
      for (const QSize size : {opened, QSize(800, 600) - QSize(8, 27)}) {
        w.resize(size);
        QTest::qWait(20);
        const QString fault = FluidBoxesFault(tab);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("%1 fluids, %2 x %3: %4")
                                                 .arg(when).arg(size.width()).arg(size.height()).arg(fault)));
        QVERIFY2(tab.designTable->viewport()->height() >= 8 * tab.designTable->verticalHeader()->defaultSectionSize(),
                 when);
      }
    };
    QCOMPARE(tab.fluidBoxes.size(), size_t(KnownFluidCount()));
    check("the known");
    QFile fixture(QStringLiteral(SPRAY_FLUID_FIXTURES "/H2O.csv"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(fixture.readAll());
    for (int i = 1; KnownFluidCount() < 24; ++i) {
      const QString name = QStringLiteral("Wide%1").arg(i, 4, 10, QLatin1Char('0'));
      QString fluid = text;
      fluid.replace(QStringLiteral("short name,H2O"), QStringLiteral("short name,") + name);
      fluid.replace(QStringLiteral("Water file"), name);
      AddFluidText(fluid.toStdString(), (name + QStringLiteral(".csv")).toStdString());
    }
    tab.ShowKnownFluids();
    QCOMPARE(tab.fluidBoxes.size(), size_t{24});
    QTRY_VERIFY_WITH_TIMEOUT(!tab.Searching(), 60000);
    check("24");
  }

  // In an 800 x 600 window the pages scroll to every control, which keeps
  // its place and size on the page; a click where the button shows presses it.
  void pagesScrollToEveryControl() {
    WindowFixture f;
    MainWindow& w = *f.window;
    w.resize(QSize(800, 600) - QSize(8, 27));
    QTest::keyClick(w.diameterField->Edit(), Qt::Key_Up);  // shows the chart
    QTest::qWait(20);
    QCOMPARE(w.appendResultsButton->geometry(), QRect(720, 608, 120, 40));
    QCOMPARE(w.bannerPicture->geometry(), QRect(16, 572, 825, 89));
    QCOMPARE(w.chart->geometry(), QRect(328, 48, 497, 505));

    const auto scrollToEnd = [](QScrollArea* page) {
      QVERIFY(page != nullptr);
      page->horizontalScrollBar()->setValue(page->horizontalScrollBar()->maximum());
      page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    };
    // The banner (825 pixels wide) is wider than the window: its far corner
    // is out of sight until the page is scrolled to its end.
    const auto shows = [](QWidget* c, QPoint corner) {
      return ShownPart(c).contains(c->mapTo(c->window(), corner) + c->window()->geometry().topLeft());
    };
    const QPoint farCorner = w.bannerPicture->rect().bottomRight();
    QVERIFY(!shows(w.bannerPicture, farCorner));
    scrollToEnd(ScrollingPage(w.inputTab));
    QVERIFY(shows(w.bannerPicture, farCorner));
    // Each control that takes the focus is scrolled wholly into view.
    for (QWidget* c : std::initializer_list<QWidget*>{w.printGraphButton, w.fluidList, w.distanceField,
                                                      w.exitButton, w.temperatureField, w.diameterField}) {
      c->setFocus(Qt::TabFocusReason);
      QTRY_VERIFY2(WhollyShown(c), qPrintable(c->objectName()));
    }

    w.tabs->tabBar()->setFocus(Qt::MouseFocusReason);  // as a click on "Details" leaves it
    w.tabs->setCurrentWidget(w.detailsTab);
    QVERIFY(!WhollyShown(w.appendResultsButton));
    scrollToEnd(ScrollingPage(w.detailsTab));
    QVERIFY(WhollyShown(w.appendResultsButton));
    const QPoint centre = w.appendResultsButton->mapTo(&w, w.appendResultsButton->rect().center());
    QCOMPARE(w.childAt(centre), w.appendResultsButton);
    QTest::mouseClick(w.childAt(centre), Qt::LeftButton);
    QVERIFY(!w.appendResultsButton->isEnabled());
    QVERIFY(QFile::exists(QString::fromLatin1(ResultsFileName)));
  }
};

QTEST_MAIN(SmallScreenTest)
#include "SmallScreenTest.moc"
