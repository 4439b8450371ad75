#include "ui/ChartPrinting.h"

#include <QLibrary>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

#include "ui/SprayChart.h"

namespace {

constexpr double PageMargin = 0.15;  // of the page's width and height, on each side
const QString JobTitle = QStringLiteral("Chart1");

// One page: begin, draw, end. Before throwing, the job is abandoned.
void PrintPage(SprayChart& chart, QPrinter& printer) {
  QCPPainter painter;
  if (!painter.begin(&printer))
    throw PrintError(
        QStringLiteral("The printer %1 cannot start the job").arg(printer.printerName()).toStdString());
  const QRectF page(0, 0, printer.width(), printer.height());
  chart.Render(painter, page.adjusted(PageMargin * page.width(), PageMargin * page.height(),
                                      -PageMargin * page.width(), -PageMargin * page.height()));
  if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
    printer.abort();
    painter.end();
    throw PrintError(
        QStringLiteral("The printer %1 reported an error").arg(printer.printerName()).toStdString());
  }
  if (!painter.end() || printer.printerState() == QPrinter::Error)
    throw PrintError(
        QStringLiteral("The printer %1 did not take the job").arg(printer.printerName()).toStdString());
}

// The print service's library (libcups.so.2), loaded by its name when a
// chart is first printed, as Qt's own print support loads it: linked to the
// program, it and the TLS and Kerberos libraries it needs would be loaded at
// every start. Each function has the type its header declares.
template <typename Function>
Function* CupsFunction(QLibrary& cups, const char* name) {
  return reinterpret_cast<Function*>(cups.resolve(name));
}

// Qt hands a finished job to the print service without looking at the answer,
// so a queue that rejects jobs would swallow the page silently. Ask first.
void CheckAcceptsJobs(const QString& printerName) {
  QLibrary cups(QStringLiteral("cups"), 2);
  auto* const getNamedDest = CupsFunction<decltype(cupsGetNamedDest)>(cups, "cupsGetNamedDest");
  auto* const lastErrorString = CupsFunction<decltype(cupsLastErrorString)>(cups, "cupsLastErrorString");
  auto* const getOption = CupsFunction<decltype(cupsGetOption)>(cups, "cupsGetOption");
  auto* const freeDests = CupsFunction<decltype(cupsFreeDests)>(cups, "cupsFreeDests");
  if (!getNamedDest || !lastErrorString || !getOption || !freeDests)
    throw PrintError(QStringLiteral("The printer %1 is not available: %2")
                         .arg(printerName, cups.errorString())
                         .toStdString());
  const QByteArray name = printerName.toLocal8Bit();
  cups_dest_t* dest = getNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
  if (!dest)
    throw PrintError(QStringLiteral("The printer %1 is not available: %2")
                         .arg(printerName, QString::fromLocal8Bit(lastErrorString()))
                         .toStdString());
  const char* accepting = getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  const bool refuses = accepting && qstrcmp(accepting, "false") == 0;
  freeDests(1, dest);
  if (refuses)
    throw PrintError(
        QStringLiteral("The printer %1 is not accepting jobs").arg(printerName).toStdString());
}

}  // namespace

void PrintChart(SprayChart& chart) {
  const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
  if (defaultPrinter.isNull()) throw PrintError("No default printer is set up");
  CheckAcceptsJobs(defaultPrinter.printerName());
  QPrinter printer(defaultPrinter, QPrinter::HighResolution);
  PrintChart(chart, printer);
}

void PrintChart(SprayChart& chart, QPrinter& printer) {
  const QPageLayout::Orientation saved = printer.pageLayout().orientation();
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(JobTitle);
  printer.setCopyCount(1);
  printer.setFullPage(true);  // the margins are the chart's own, measured from the paper's edges
  try {
    PrintPage(chart, printer);
  } catch (...) {
    printer.setPageOrientation(saved);
    throw;
  }
  printer.setPageOrientation(saved);
}
