#include "ui/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& c) {
  const QColor rgb = c.toRgb();
  return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

QColor Mix(const QColor& from, const QColor& to, double share) {
  const auto mix = [share](float a, float b) { return a + (b - a) * static_cast<float>(share); };
  return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                          mix(from.blueF(), to.blueF()));
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TextColourOn(const QColor& background) {
  const QColor black(Qt::black), white(Qt::white);
  return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

QColor ReadableOn(const QColor& wanted, const QColor& background) {
  if (ContrastRatio(wanted, background) >= MinimumTextContrast) return wanted.toRgb();
  const QColor end = TextColourOn(background);
  // On the way to `end` the colours that contrast enough form the far part
  // (black or white reaches at least 4.58 against any colour), so halving
  // the interval finds where it begins.
  double low = 0, high = 1;
  for (int i = 0; i < 20; ++i) {
    const double middle = (low + high) / 2;
    (ContrastRatio(Mix(wanted, end, middle), background) >= MinimumTextContrast ? high : low) = middle;
  }
  return Mix(wanted, end, high).toRgb();
}

QColor FixedColourOn(const QColor& colour, const QColor& background) {
  if (TextColourOn(background) == QColor(Qt::black)) return colour.toRgb();
  return ReadableOn(colour, background);
}
