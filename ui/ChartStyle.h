// Qt's side of the chart descriptions (report/ChartDescriptions.h): fonts
// sized in pixels, a description's axis as a QCustomPlot axis with its
// labelled and minor ticks, its series' pens and marks, its colours on the
// window's palette, and a frame closed by the top and right axes.
#pragma once

#include <qcustomplot.h>

#include <QFont>
#include <QPalette>
#include <QString>
#include <initializer_list>

#include "report/ChartDescriptions.h"

namespace ChartStyle {

QFont ChartFont(int pixels, bool bold = false);

// The window's locale's numbers for the descriptions' texts and labels.
Charts::Numbers LocaleNumbers();

// A description's text or colour as Qt takes it.
QString Text(const std::string& text);
QColor ToQColor(Charts::Colour colour);
// A colour by its role on the palette's window colour.
QColor ShadeOn(const Charts::Shade& shade, const QPalette& palette);

// The axis as described: range and scale, title, labelled ticks placed from
// the maximum downwards (one that would overlap the last placed is left
// out, its tick kept) and the minor ticks.
void StyleAxis(QCPAxis* axis, const Charts::Axis& described);

// A graph's pen, line and marks as the series describes them, on the palette.
void StyleSeries(QCPGraph* graph, const Charts::Series& series, const QPalette& palette,
                 Qt::PenCapStyle cap = Qt::SquareCap);

// The top and right axes only close the frame around the plot area.
void FrameOnly(QCPAxis* axis);

// The plot's bottom and left axes as the superheat and flux axes, and the frame.
void StyleBoilingAxes(QCustomPlot& plot, const Charts::Axis& superheat, const Charts::Axis& flux);

// The plot's background becomes the palette's window colour and the axes'
// lines and texts the palette's text colour, made lighter or darker where
// needed to stay legible on that background. Returns the background.
QColor FollowPaletteOnAxes(QCustomPlot& plot, std::initializer_list<QCPAxis*> axes);

// A text centred over the plot's axis rect, for saying why the plot is empty
// ("No design meets the requirement."); hidden until given a text.
QCPItemText* AddCentredNote(QCustomPlot& plot);

}  // namespace ChartStyle
