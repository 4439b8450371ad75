#include "ui/ChartPrinting.h"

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

// Qt hands a finished job to the print service without looking at the answer,
// so a queue that rejects jobs would swallow the page silently. Ask first.
void CheckAcceptsJobs(const QString& printerName) {
  const QByteArray name = printerName.toLocal8Bit();
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
  if (!dest)
    throw PrintError(QStringLiteral("The printer %1 is not available: %2")
                         .arg(printerName, QString::fromLocal8Bit(cupsLastErrorString()))
                         .toStdString());
  const char* accepting =
      cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  const bool refuses = accepting && qstrcmp(accepting, "false") == 0;
  cupsFreeDests(1, dest);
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
