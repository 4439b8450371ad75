// The window under a light and a dark desktop palette: text on the panels of
// fixed colour and on the chart contrasts with what it is drawn on, at least
// 4.5 : 1, in every look of the status panel; every tab, input and button has
// a name for assistive tools.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <cmath>

#include "ui/CaptionPanel.h"
#include "ui/FontSetup.h"
#include "ui/SprayChart.h"
#include "ui/tests/MainWindowTestSupport.h"

namespace {

// Contrast ratio as the Web Content Accessibility Guidelines 2.x define it:
// each sRGB channel c in 0..1 is made linear, c / 12.92 for c <= 0.04045 and
// ((c + 0.055) / 1.055)^2.4 above; the relative luminance is
// L = 0.2126 R + 0.7152 G + 0.0722 B; the ratio is (L1 + 0.05) / (L2 + 0.05)
// with L1 the lighter of the two.
double Luminance(const QColor& colour) {
  const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  const QColor c = colour.toRgb();
  return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark desktop palette: light text on dark grey, as dark themes have it.
QPalette DarkPalette() {
  QPalette p;
  const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, Qt::red);
  p.setColor(QPalette::Highlight, QColor(42, 130, 218));
  p.setColor(QPalette::HighlightedText, Qt::black);
  p.setColor(QPalette::ToolTipBase, window);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::Light, QColor(90, 90, 90));
  p.setColor(QPalette::Midlight, QColor(70, 70, 70));
  p.setColor(QPalette::Dark, QColor(25, 25, 25));
  p.setColor(QPalette::Mid, QColor(40, 40, 40));
  p.setColor(QPalette::Shadow, Qt::black);
  return p;
}

#define EXPECT_LEGIBLE(text, background, what)                                                       \
  QVERIFY2(Contrast(text, background) >= 4.5,                                                         \
           qPrintable(QStringLiteral("%1: %2 on %3 contrasts %4 : 1")                                 \
                          .arg(what, QColor(text).name(), QColor(background).name())                  \
                          .arg(Contrast(text, background), 0, 'f', 2)))

// The caption and every label of a panel against the panel's colour.
void ExpectLegiblePanel(CaptionPanel* panel) {
  EXPECT_LEGIBLE(panel->palette().color(QPalette::WindowText), panel->Colour(),
                 panel->objectName() + QStringLiteral(" caption"));
  for (QLabel* label : panel->findChildren<QLabel*>())
    EXPECT_LEGIBLE(label->palette().color(label->foregroundRole()), panel->Colour(), label->objectName());
}

// The chart's texts against its background as drawn.
void ExpectLegibleChart(SprayChart* chart) {
  const QColor background = chart->ToImage().pixelColor(2, 2);
  QCOMPARE(background, chart->palette().color(QPalette::Window));  // it follows the window colour
  for (QCPAxis* axis : {chart->xAxis, chart->yAxis}) {
    EXPECT_LEGIBLE(axis->labelColor(), background, QStringLiteral("axis title"));
    EXPECT_LEGIBLE(axis->tickLabelColor(), background, QStringLiteral("axis labels"));
  }
  for (int row : {0, 3}) {  // the title above the plot, the foot below the legend
    auto* text = qobject_cast<QCPTextElement*>(chart->plotLayout()->element(row, 0));
    QVERIFY(text != nullptr);
    EXPECT_LEGIBLE(text->textColor(), background, text->text().left(20));
  }
}

}  // namespace

class AccessibilityTest : public QObject {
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

  void legibleUnderEveryPalette_data() {
    QTest::addColumn<bool>("darkAtStart");
    QTest::addColumn<bool>("darkAfterStart");
    QTest::newRow("light") << false << false;
    QTest::newRow("dark") << true << true;
    QTest::newRow("light, then switched to dark") << false << true;
  }

  // The status panel in its three looks (start grey, accepted green, refused
  // red), the nozzle panel's light blue, and the chart.
  void legibleUnderEveryPalette() {
    QFETCH(bool, darkAtStart);
    QFETCH(bool, darkAfterStart);
    QApplication::setPalette(darkAtStart ? DarkPalette() : light_);
    WindowFixture f;
    MainWindow& w = *f.window;
    QApplication::setPalette(darkAfterStart ? DarkPalette() : light_);
    QCoreApplication::processEvents();
    QCOMPARE(w.palette().color(QPalette::WindowText),
             (darkAfterStart ? DarkPalette() : light_).color(QPalette::WindowText));

    ExpectLegiblePanel(w.statusPanel);  // start: grey
    ExpectLegiblePanel(w.nozzlePanel);
    w.InputChange(w.fluidList);  // accepted: green, and the chart drawn
    QCOMPARE(f.window->runs.back().Status, "Okay");
    ExpectLegiblePanel(w.statusPanel);
    ExpectLegibleChart(w.chart);
    TypeOver(w.temperatureField, QStringLiteral("0"));  // Water freezes: red
    QCOMPARE(f.window->runs.back().Status, "Freeze");
    ExpectLegiblePanel(w.statusPanel);
  }

  void everyControlHasAName() {
    WindowFixture f;
    MainWindow& w = *f.window;
    for (int i = 0; i < w.tabs->count(); ++i) {
      QCOMPARE(w.tabs->tabBar()->accessibleTabName(i), w.tabs->tabText(i));
      QCOMPARE(w.tabs->widget(i)->accessibleName(), w.tabs->tabText(i));
    }
    int named = 0;
    for (QWidget* c : w.findChildren<QWidget*>()) {
      const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c) ||
                           qobject_cast<QLineEdit*>(c) || qobject_cast<QPlainTextEdit*>(c) ||
                           qobject_cast<NumericField*>(c);
      if (!control) continue;
      QVERIFY2(!c->accessibleName().isEmpty(),
               qPrintable(QStringLiteral("%1 (%2) has no accessible name")
                              .arg(c->objectName(), QString::fromLatin1(c->metaObject()->className()))));
      ++named;
    }
    QVERIFY(named >= 3 + 1 + 4 * 4 + 1);  // buttons, list, fields with edit box and arrows, report
    // A field is announced by its label.
    QCOMPARE(w.diameterField->Edit()->accessibleName(), w.diameterLabel->text());
    QCOMPARE(w.diameterField->UpButton()->accessibleName(), QStringLiteral("Increase ") + w.diameterLabel->text());
  }

 private:
  QPalette light_;
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
