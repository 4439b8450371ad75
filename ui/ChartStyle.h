// The look of the boiling charts, shared by the User Input chart and the
// Design tab's curves: fonts sized in pixels, fixed log-log axes of wall
// superheat (1..100 C) and heat flux (1..1000 W/cm^2) with chosen labelled
// ticks and unlabelled minor ticks, and a frame closed by the top and right
// axes.
#pragma once

#include <qcustomplot.h>

#include <QFont>
#include <QString>
#include <QVector>
#include <initializer_list>

namespace ChartStyle {

// Fonts are sized in pixels (points at 96 dots per inch), so that every
// output device draws them at the same size relative to the chart.
inline const QString ChartFontFamily = QStringLiteral("Arial");
inline constexpr int TitlePixels = 13;  // 10 points
inline constexpr int TextPixels = 11;   // 8 points: foot, axes, legend
inline constexpr double MarkerPixels = 8;

inline constexpr double SuperheatMinimum = 1, SuperheatMaximum = 100, SuperheatLabelStep = 10;
inline constexpr double FluxMinimum = 1, FluxMaximum = 1000;

QFont ChartFont(int pixels, bool bold = false);

// Whole numbers with the locale's thousands separator, even where the locale
// leaves it out by default (the C locale): 1000 is "1,000" or "1.000".
QString LabelText(int value);

// A logarithmic axis over minimum..maximum with labelled ticks at `labels`
// and minor ticks at 2..9 times each power of ten. Labels are placed from the
// maximum downwards; one that would overlap the last placed is left out, its
// tick kept.
void StyleAxis(QCPAxis* axis, double minimum, double maximum, const QString& title, const QVector<int>& labels);

// The top and right axes only close the frame around the plot area.
void FrameOnly(QCPAxis* axis);

// The plot's bottom and left axes as wall superheat and heat flux, with the
// given titles, and the frame.
void StyleBoilingAxes(QCustomPlot& plot, const QString& superheatTitle, const QString& fluxTitle);

// The plot's background becomes the palette's window colour and the axes'
// lines and texts the palette's text colour, made lighter or darker where
// needed to stay legible on that background. Returns the background.
QColor FollowPaletteOnAxes(QCustomPlot& plot, std::initializer_list<QCPAxis*> axes);

// A text centred over the plot's axis rect, for saying why the plot is empty
// ("No design meets the requirement."); hidden until given a text.
QCPItemText* AddCentredNote(QCustomPlot& plot);

}  // namespace ChartStyle
