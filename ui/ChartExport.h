// The chart's ways out besides the printer: a PDF, PNG or SVG file, the
// "Save Chart As" file dialog, and the curve data on the clipboard. Every
// file is drawn by SprayChart::Render at the chart's screen size, so it looks
// like the chart on screen.
#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

class QWidget;
class SprayChart;

// A chart file that could not be written.
class ChartExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the chart to a PDF (vector), PNG or SVG file, chosen by the path's
// suffix. The file is replaced only when complete; throws ChartExportError.
void SaveChart(SprayChart& chart, const QString& path);

// "Save Chart As…": asks for a file (PDF, PNG or SVG; the chosen type supplies
// a missing suffix, before the dialog asks about replacing a file) and saves
// the chart there; a name with another suffix gets the error. Nothing happens when the
// dialog is cancelled; a failure's text goes to `reportError`.
void SaveChartAs(SprayChart& chart, const std::function<void(const QString&)>& reportError);

// The drawn curve points as tab-separated text with a header row:
// superheat, nucleate-boiling flux and CHF.
QString CurveDataText(const SprayChart& chart);

// "Copy Curve Data": CurveDataText on the clipboard.
void CopyCurveData(const SprayChart& chart);
