#include "ui/SprayChart.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <cmath>
#include <limits>
#include <utility>

#include "ui/ChartStyle.h"
#include "ui/ErrorBox.h"

using namespace ChartStyle;

namespace {

const QString ChartTitle = QStringLiteral("Heat Flux versus Wall Superheat for Saturated Sprays");
const QString StartFootText = QStringLiteral("Fluid");

const QColor ClRed(255, 0, 0);
const QColor ClGreen(0, 128, 0);
const QColor ClYellow(255, 255, 0);
const QColor ClBlue(0, 0, 255);

// A caption's lines as the foot shows them: CR LF, CR or LF (pasted into a
// field) start a new line.
QString CaptionLines(const std::string& text) {
  QString lines = QString::fromStdString(text);
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return lines;
}

// Numbers for the clipboard: shortest exact form, the locale's decimal
// separator, no thousands separator, as spreadsheets read them.
QString DataText(double value) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale.toString(value, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

SprayChart::SprayChart(QWidget* parent) : QCustomPlot(parent) {
  resize(ChartWidth, ChartHeight);
  setViewport(rect());
  SetUpFixedParts();
  reportError_ = [this](const QString& text) { ErrorBox(text, window()).exec(); };
}

void SprayChart::SetUpFixedParts() {
  setFocusPolicy(Qt::NoFocus);
  setInteractions({});  // no dragging, zooming or selecting: the axes stay fixed
  setBackground(palette().brush(QPalette::Window));

  StyleBoilingAxes(*this);

  // Rows: title, plot area, legend, foot.
  title_ = new QCPTextElement(this, ChartTitle, ChartFont(TitlePixels, true));
  title_->setTextColor(ClBlue);
  plotLayout()->insertRow(0);
  plotLayout()->addElement(0, 0, title_);

  legend->setVisible(true);
  legend->setFont(ChartFont(TextPixels));
  legend->setFillOrder(QCPLegend::foColumnsFirst);
  axisRect()->insetLayout()->take(legend);
  auto* legendRow = new QCPLayoutGrid;
  plotLayout()->addElement(2, 0, legendRow);
  legendRow->addElement(0, 0, new QCPLayoutElement(this));
  legendRow->addElement(0, 1, legend);
  legendRow->addElement(0, 2, new QCPLayoutElement(this));
  legendRow->setColumnStretchFactors({1, 0.001, 1});

  foot_ = new QCPTextElement(this, StartFootText, ChartFont(TextPixels));
  foot_->setTextColor(ClBlue);
  plotLayout()->addElement(3, 0, foot_);
  plotLayout()->setRowStretchFactors({0.001, 1, 0.001, 0.001});

  const QPen markerPen(Qt::black, 1);
  nucleateSeries = new ChartSeries(xAxis, yAxis);
  nucleateSeries->setName(QStringLiteral("Nucleate Boiling"));
  nucleateSeries->setPen(QPen(ClRed, 1, Qt::SolidLine, Qt::FlatCap));
  nucleateSeries->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, markerPen, ClRed, MarkerPixels));

  chfSeries = new ChartSeries(xAxis, yAxis);
  chfSeries->setName(QStringLiteral("Critical Heat Flux"));
  chfSeries->setPen(QPen(ClGreen, 1, Qt::SolidLine, Qt::FlatCap));

  goalSeries = new ChartSeries(xAxis, yAxis);
  goalSeries->setName(QStringLiteral("Goal (20C, 200W/cm^2)"));
  goalSeries->setPen(QPen(ClYellow, 1));
  goalSeries->setLineStyle(QCPGraph::lsNone);
  goalSeries->setScatterStyle(
      QCPScatterStyle(QCPScatterStyle::ssSquare, markerPen, ClYellow, MarkerPixels));

  for (int i = 0; i < legend->itemCount(); ++i) legend->item(i)->setFont(ChartFont(TextPixels));

  saveChartAction = new QAction(QStringLiteral("Save Chart As\u2026"), this);
  copyCurveDataAction = new QAction(QStringLiteral("Copy Curve Data"), this);
  connect(saveChartAction, &QAction::triggered, this, &SprayChart::SaveChartAs);
  connect(copyCurveDataAction, &QAction::triggered, this, &SprayChart::CopyCurveData);
  addAction(saveChartAction);
  addAction(copyCurveDataAction);
  setContextMenuPolicy(Qt::ActionsContextMenu);

  // A first layout, so that label placement starts from the real geometry.
  updateLayout();
}

void SprayChart::ClearSeries() {
  nucleateSeries->Clear();
  chfSeries->Clear();
  goalSeries->Clear();
  // Redrawn once control is back in the event loop, unless AddRun redraws
  // first (QCustomPlot's own queued replot would draw a second time then).
  if (!replotPending_) {
    replotPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (replotPending_) replot();
          replotPending_ = false;
        },
        Qt::QueuedConnection);
  }
}

void SprayChart::AddRun(const SprayState& state) {
  for (int i = 0; i < CurveSlots; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    nucleateSeries->Add(static_cast<double>(state.CurveSuperheat[slot]),
                 static_cast<double>(state.CurveNucleateFlux[slot]));
    chfSeries->Add(static_cast<double>(state.CurveSuperheat[slot]),
                 static_cast<double>(state.CurveChf[slot]));
    goalSeries->Add(static_cast<double>(state.GoalX[slot]), static_cast<double>(state.GoalY[slot]));
  }
  foot_->setText(CaptionLines(state.ChartFootText));
  // The buffers are drawn now; the owner's repaint() then shows them at once.
  replotPending_ = false;
  replot(rpQueuedRefresh);
}

QString SprayChart::FootText() const { return foot_->text(); }

void SprayChart::Render(QCPPainter& painter, const QRectF& target) const {
  // toPainter lays the chart out at the given size and puts its viewport
  // back afterwards; drawn at the screen size, the layout is the screen's.
  auto& chart = const_cast<SprayChart&>(*this);
  const bool vector = painter.paintEngine()->type() != QPaintEngine::Raster;
  const QCPPainter::PainterModes modes = painter.modes();
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / width(), target.height() / height());
  // On pages and in vector files, every line width scales with the chart.
  painter.setMode(QCPPainter::pmVectorized, vector);
  painter.setMode(QCPPainter::pmNonCosmetic, vector);
  chart.toPainter(&painter, width(), height());
  painter.restore();
  painter.setModes(modes);
}

QImage SprayChart::ToImage() const {
  QImage image(size(), QImage::Format_RGB32);
  QCPPainter painter(&image);
  Render(painter, QRectF(image.rect()));
  painter.end();
  return image;
}

void SprayChart::WritePdf(QIODevice& file) const {
  QPdfWriter pdf(&file);
  pdf.setTitle(ChartTitle);
  pdf.setCreator(QCoreApplication::applicationName());
  // One page the chart's size, a pixel taken as a point.
  pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(size()), QPageSize::Point, QString(),
                                          QPageSize::ExactMatch),
                                QPageLayout::Portrait, QMarginsF()));
  QCPPainter painter;
  if (!painter.begin(&pdf)) throw ChartExportError("The PDF file cannot be started");
  Render(painter, QRectF(0, 0, pdf.width(), pdf.height()));
  painter.end();
}

void SprayChart::WriteSvg(QIODevice& file) const {
  QSvgGenerator svg;
  svg.setOutputDevice(&file);
  svg.setSize(size());
  svg.setResolution(96);  // a pixel of the screen
  svg.setViewBox(rect());
  svg.setTitle(ChartTitle);
  QCPPainter painter;
  if (!painter.begin(&svg)) throw ChartExportError("The SVG file cannot be started");
  Render(painter, QRectF(rect()));
  painter.end();
}

void SprayChart::SaveChart(const QString& path) const {
  const QString type = QFileInfo(path).suffix().toLower();
  if (type != QLatin1String("pdf") && type != QLatin1String("png") && type != QLatin1String("svg"))
    throw ChartExportError(
        QStringLiteral("A chart is saved as .pdf, .png or .svg, not as \"%1\"").arg(path).toStdString());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    throw ChartExportError(
        QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()).toStdString());
  if (type == QLatin1String("pdf"))
    WritePdf(file);
  else if (type == QLatin1String("svg"))
    WriteSvg(file);
  else if (!ToImage().save(&file, "PNG"))
    throw ChartExportError(QStringLiteral("Cannot write \"%1\"").arg(path).toStdString());
  if (!file.commit())
    throw ChartExportError(
        QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()).toStdString());
}

QString SprayChart::CurveDataText() const {
  QString text = QStringLiteral("Superheat (C)\tNucleate Boiling (W/cm^2)\tCritical Heat Flux (W/cm^2)\n");
  // Both curves share their superheats; a superheat only one of them has
  // leaves the other's column empty.
  const std::vector<ChartPoint>& nucleate = nucleateSeries->Points();
  const std::vector<ChartPoint>& chf = chfSeries->Points();
  std::size_t i = nucleateSeries->FirstDrawnIndex(), j = chfSeries->FirstDrawnIndex();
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

void SprayChart::SetErrorReporter(std::function<void(const QString&)> reporter) {
  reportError_ = std::move(reporter);
}

void SprayChart::SaveChartAs() {
  struct FileType {
    QString filter, suffix;
  };
  const FileType types[] = {{QStringLiteral("PDF document (*.pdf)"), QStringLiteral("pdf")},
                            {QStringLiteral("PNG image (*.png)"), QStringLiteral("png")},
                            {QStringLiteral("SVG drawing (*.svg)"), QStringLiteral("svg")}};
  QStringList filters;
  for (const FileType& t : types) filters << t.filter;
  QString chosenFilter = types[0].filter;
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Chart As"),
                                              QStringLiteral("Chart1.pdf"),
                                              filters.join(QStringLiteral(";;")), &chosenFilter);
  if (path.isEmpty()) return;
  const QString suffix = QFileInfo(path).suffix().toLower();
  bool known = false;
  for (const FileType& t : types) known = known || suffix == t.suffix;
  if (!known)
    for (const FileType& t : types)
      if (t.filter == chosenFilter) path += QLatin1Char('.') + t.suffix;
  try {
    SaveChart(path);
  } catch (const std::exception& e) {
    reportError_(QString::fromStdString(e.what()));
  }
}

void SprayChart::CopyCurveData() { QGuiApplication::clipboard()->setText(CurveDataText()); }

void SprayChart::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) {
    setBackground(palette().brush(QPalette::Window));
    replot(rpQueuedReplot);
  }
  QCustomPlot::changeEvent(event);
}
