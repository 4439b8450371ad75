// Text that stays legible on a colour of its own, whatever the desktop's
// palette: the contrast ratio of two colours (Web Content Accessibility
// Guidelines 2.x) and the text colours chosen from it.
#pragma once

#include <QColor>

// At least this ratio for normal-size text.
inline constexpr double MinimumTextContrast = 4.5;

// (L1 + 0.05) / (L2 + 0.05), L1 the lighter colour's relative luminance.
double ContrastRatio(const QColor& a, const QColor& b);

// Black or white, whichever contrasts more with the background.
QColor TextColourOn(const QColor& background);

// `wanted` itself when it contrasts enough with the background; otherwise
// `wanted` mixed towards black or white (towards the text colour of the
// background) just far enough to reach MinimumTextContrast.
QColor ReadableOn(const QColor& wanted, const QColor& background);

// A fixed colour of a chart's lines and marks on the chart's background:
// the colour itself on a light background, for which it was chosen; on a dark
// one (white text contrasts more) ReadableOn, a lighter shade where it would
// contrast less than MinimumTextContrast.
QColor FixedColourOn(const QColor& colour, const QColor& background);
