// Test support for the chart: a stand-in for the main window's part in a
// model run, the start-up the chart's tests share, and colour checks on
// rendered pixels.
#pragma once

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include "model/SprayRun.h"
#include "model/WindowOperations.h"
#include "model/testing/ModelTestSupport.h"
#include "ui/FontSetup.h"
#include "ui/SprayChart.h"

// What the main window does with the chart during a model run.
class ChartWindow : public QuietWindow {
 public:
  explicit ChartWindow(SprayChart& chart) : chart_(chart) {}
  void ClearChartSeries() override { chart_.ClearSeries(); }
  void PlotBoilingCurve(const SprayState& state) override { chart_.AddRun(state); }

 private:
  SprayChart& chart_;
};

// One model run of these fields, from the state as it is, feeding the chart.
inline void RunInto(SprayChart& chart, SprayState& state, const InputFields& fields) {
  ChartWindow window(chart);
  ApplyInputs(state, fields, window);
}

// A fresh program state after one run of these fields.
inline SprayState StartAndRun(SprayChart& chart, const InputFields& fields) {
  SprayState state;
  ModelStartUp(state);
  RunInto(chart, state, fields);
  return state;
}

// The pixel that holds a point given in pixel coordinates.
inline QColor PixelAt(const QImage& image, double x, double y) {
  return image.pixelColor(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

// Colour families, also where a thin line is blended with the background.
inline bool HasHue(const QColor& c, int from, int to) {
  const int hue = c.hsvHue();
  return c.hsvSaturation() > 40 && hue >= 0 &&
         (from <= to ? hue >= from && hue <= to : hue >= from || hue <= to);
}
inline bool IsReddish(const QColor& c) { return HasHue(c, 345, 15); }
inline bool IsGreenish(const QColor& c) { return HasHue(c, 90, 150); }
inline bool IsYellowish(const QColor& c) { return HasHue(c, 45, 75); }
// Any of the three series' colours.
inline bool IsSeriesColour(const QColor& c) { return IsReddish(c) || IsGreenish(c) || IsYellowish(c); }

// Whether a pixel of the colour family lies within the rectangle.
template <typename Test>
bool AnyPixel(const QImage& image, const QRect& area, Test test) {
  const QRect r = area & image.rect();
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (test(image.pixelColor(x, y))) return true;
  return false;
}

// QtTest entry for the chart's tests: the offscreen platform unless another is
// chosen, a private runtime folder, and "Arial" drawn with the metric-compatible
// face, as the program maps it.
#define SPRAY_CHART_TEST_MAIN(TestClass)                                        \
  int main(int argc, char** argv) {                                             \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                         \
      qputenv("QT_QPA_PLATFORM", "offscreen");                                  \
    QTemporaryDir runtimeDir;                                                   \
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))                         \
      qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());              \
    QApplication app(argc, argv);                                               \
    InstallFontSubstitutions();                                                 \
    TestClass test;                                                             \
    return QTest::qExec(&test, argc, argv);                                     \
  }
