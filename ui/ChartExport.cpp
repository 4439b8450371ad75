#include "ui/ChartExport.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "report/ChartFiles.h"
#include "ui/SaveFileDialog.h"
#include "ui/SprayChart.h"

namespace {

// Numbers for the clipboard: shortest exact form, the locale's decimal
// separator, no thousands separator, as spreadsheets read them.
QString DataText(double value) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale.toString(value, 'g', QLocale::FloatingPointShortest);
}

void WritePdf(SprayChart& chart, QIODevice& file) {
  QPdfWriter pdf(&file);
  pdf.setTitle(chart.TitleText());
  pdf.setCreator(QCoreApplication::applicationName());
  // One page the chart's size, a pixel taken as a point.
  pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(chart.size()), QPageSize::Point, QString(),
                                          QPageSize::ExactMatch),
                                QPageLayout::Portrait, QMarginsF()));
  QCPPainter painter;
  if (!painter.begin(&pdf)) throw ChartExportError("The PDF file cannot be started");
  chart.Render(painter, QRectF(0, 0, pdf.width(), pdf.height()));
  painter.end();
}

void WriteSvg(SprayChart& chart, QIODevice& file) {
  QSvgGenerator svg;
  svg.setOutputDevice(&file);
  svg.setSize(chart.size());
  svg.setResolution(96);  // a pixel of the screen
  svg.setViewBox(chart.rect());
  svg.setTitle(chart.TitleText());
  QCPPainter painter;
  if (!painter.begin(&svg)) throw ChartExportError("The SVG file cannot be started");
  chart.Render(painter, QRectF(chart.rect()));
  painter.end();
}

}  // namespace

void SaveChart(SprayChart& chart, const QString& path) {
  const std::string name = path.toStdString();
  const std::optional<ChartFiles::FileType> chosen = ChartFiles::TypeOf(name, ChartFiles::WindowTypes);
  if (!chosen) throw ChartExportError(ChartFiles::WrongSuffixText(name, ChartFiles::WindowTypes));
  const QString type = QString::fromUtf8(chosen->Suffix.data(), static_cast<qsizetype>(chosen->Suffix.size()));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    throw ChartExportError(
        QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()).toStdString());
  if (type == QLatin1String("pdf"))
    WritePdf(chart, file);
  else if (type == QLatin1String("svg"))
    WriteSvg(chart, file);
  else if (!chart.ToImage().save(&file, "PNG"))
    throw ChartExportError(QStringLiteral("Cannot write \"%1\"").arg(path).toStdString());
  if (!file.commit())
    throw ChartExportError(
        QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()).toStdString());
}

void SaveChartAs(SprayChart& chart, const std::function<void(const QString&)>& reportError) {
  QStringList filters;
  for (const ChartFiles::FileType& type : ChartFiles::WindowTypes)
    filters << QString::fromUtf8(type.Filter.data(), static_cast<qsizetype>(type.Filter.size()));
  const QString path = AskSaveFileName(&chart, QStringLiteral("Save Chart As"),
                                       QString::fromStdString(ChartFiles::StartName(ChartFiles::WindowTypes[0])), filters);
  if (path.isEmpty()) return;
  try {
    SaveChart(chart, path);
  } catch (const std::exception& e) {
    reportError(QString::fromStdString(e.what()));
  }
}

QString CurveDataText(const SprayChart& chart) {
  QString text = QStringLiteral("Superheat (C)\tNucleate Boiling (W/cm^2)\tCritical Heat Flux (W/cm^2)\n");
  // Both curves share their superheats; a superheat only one of them has
  // leaves the other's column empty.
  const std::vector<ChartPoint>& nucleate = chart.nucleateSeries->Points();
  const std::vector<ChartPoint>& chf = chart.chfSeries->Points();
  std::size_t i = chart.nucleateSeries->FirstDrawnIndex(), j = chart.chfSeries->FirstDrawnIndex();
  auto row = [&text](double x, const QString& a, const QString& b) {
    text += DataText(x) + QLatin1Char('\t') + a + QLatin1Char('\t') + b + QLatin1Char('\n');
  };
  while (i < nucleate.size() || j < chf.size()) {
    if (i < nucleate.size() && std::isnan(nucleate[i].X + nucleate[i].Y)) { ++i; continue; }
    if (j < chf.size() && std::isnan(chf[j].X + chf[j].Y)) { ++j; continue; }
    if (j == chf.size() || (i < nucleate.size() && nucleate[i].X < chf[j].X)) {
      row(nucleate[i].X, DataText(nucleate[i].Y), QString());
      ++i;
    } else if (i == nucleate.size() || chf[j].X < nucleate[i].X) {
      row(chf[j].X, QString(), DataText(chf[j].Y));
      ++j;
    } else {
      row(nucleate[i].X, DataText(nucleate[i].Y), DataText(chf[j].Y));
      ++i;
      ++j;
    }
  }
  return text;
}

void CopyCurveData(const SprayChart& chart) { QGuiApplication::clipboard()->setText(CurveDataText(chart)); }
