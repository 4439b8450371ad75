// What each chart of the program shows, free of any toolkit, so that the
// window and the browser page draw the same charts: the User Input tab's
// boiling chart, the Design tab's curves of the selected designs and its CHF
// margin map. A description holds the texts (title, legend, axis titles,
// tick labels, the notes), the series with their points, the colours by
// role with a light and a dark shade, the axis ranges and ticks, and the
// map's cells and colour range. Sizes are in pixels at the window's scale
// (points at 96 dots per inch). Texts are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/DesignSearch.h"
#include "model/SprayState.h"

namespace Charts {

// ---------------------------------------------------------------------------
// Colours.

struct Colour {
  uint8_t Red = 0, Green = 0, Blue = 0;
  // "#rrggbb".
  std::string Hex() const;
  friend bool operator==(const Colour&, const Colour&) = default;
};

// The background a dark shade is chosen for: the page's dark scheme.
inline constexpr Colour DarkBackground{0x1e, 0x1e, 0x1e};
// Lines, marks and texts that carry meaning contrast at least this much with
// their background.
inline constexpr double MinimumContrast = 4.5;

// The contrast ratio of two colours, (L1 + 0.05) / (L2 + 0.05), L the
// relative luminance of the Web Content Accessibility Guidelines 2.x.
double ContrastRatio(Colour a, Colour b);
// `wanted` where it contrasts MinimumContrast with the background; otherwise
// mixed towards black or white (whichever contrasts more with the
// background) just far enough to.
Colour ReadableOn(Colour wanted, Colour background);

// How a colour follows the background it is drawn on.
enum class ShadeRule {
  Kept,         // the same on any background (the goal's yellow in its black outline)
  KeptOnLight,  // as chosen on a light background; on a dark one made readable
  Readable,     // made readable on any background, mixed as ReadableOn does
  Text,         // the background's own text colour (the window's palette's)
};

// A colour by its role: the one drawn on a light background, and its shade
// on a dark one (DarkBackground, the page's; the window works its shade out
// from Light on its own palette's background by the rule).
struct Shade {
  Colour Light;
  Colour Dark;
  ShadeRule Rule = ShadeRule::Kept;
  friend bool operator==(const Shade&, const Shade&) = default;
};

// ---------------------------------------------------------------------------
// Numbers in texts and labels, in the form of the reader's locale.

struct Numbers {
  std::string Decimal = ".";
  // Between thousands in a text's numbers (a legend's); empty for none.
  std::string Group;
  // Between thousands in an axis's tick labels, which always have one
  // ("1,000", "1.000").
  std::string LabelGroup = ",";
  std::string Minus = "-";
  std::string Plus = "+";
  std::string Exponent = "e";
  // The locale's zero; the other digits follow it.
  char32_t Zero = U'0';
};

// At most `digits` significant digits, trailing zeros dropped, in the
// exponent form below 1e-4 or from 10^digits on (as printf's %g does).
std::string SignificantText(double value, int digits, const Numbers& numbers);
// A whole number with the labels' thousands separator.
std::string LabelText(int64_t value, const Numbers& numbers);

// ---------------------------------------------------------------------------
// Parts of a chart.

// Fonts are sized in pixels, so that every output draws them at the same
// size relative to the chart.
inline constexpr std::string_view FontFamily = "Arial";
inline constexpr int TitlePixels = 13;  // the User Input chart's title
inline constexpr int TextPixels = 11;   // axes, legends, feet, notes, the Design tab's titles

struct Point {
  double X = 0, Y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Tick {
  double Value = 0;
  std::string Label;
  friend bool operator==(const Tick&, const Tick&) = default;
};

// Between two tick labels, at least this many pixels; the labels are placed
// from the axis's maximum down, one that would come closer to the last
// placed left out (its tick kept).
inline constexpr double LabelGapPixels = 3;

struct Axis {
  std::string Title;
  double Minimum = 0, Maximum = 0;
  bool Logarithmic = false;
  // Labelled ticks and unlabelled minor ones. Both empty: the plotting
  // library chooses the ticks (the map's linear axes and colour scale).
  std::vector<Tick> Labelled;
  std::vector<double> Minor;
};

enum class Line { None, Solid, Dashed };
enum class Marker { None, Square, Diamond };

struct Series {
  // Its legend entry's text; empty for none.
  std::string Name;
  Shade Stroke;
  Line Style = Line::Solid;
  double Width = 1;  // pixels
  Marker Mark = Marker::None;
  double MarkSize = 0;  // pixels across
  Shade MarkOutline;
  double MarkOutlineWidth = 1;
  std::optional<Shade> MarkFill;  // none: an open mark
  // Drawn above the curves (the requirement's points).
  bool OnTop = false;
  // In series order; the drawing keeps a point's order and leaves out what
  // lies below the superheat axis's minimum.
  std::vector<Point> Points;
};

// A legend line: its text and the series whose look its icon shows.
struct LegendEntry {
  std::string Text;
  std::size_t Series = 0;
};

// The colours of a chart's frame: background, axes, titles.
inline constexpr Colour LightBackground{255, 255, 255};
// Axes, the Design tab's legend, notes and the map's title: black on a light
// background, the page's text colour on the dark one.
extern const Shade TextShade;

// ---------------------------------------------------------------------------
// The User Input tab's boiling chart.

struct BoilingChart {
  std::string Title;
  Shade TitleColour;  // the title and the foot
  Axis Superheat, Flux;
  // Nucleate boiling, the CHF line and the goal, in this order.
  std::vector<Series> Lines;
  std::vector<LegendEntry> Legend;
  // The legend's own box: white with black text on any background.
  Colour LegendBox{255, 255, 255}, LegendText{0, 0, 0};
  // The run's inputs under the plot, lines separated by "\n".
  std::string Foot;
};

// The chart of one accepted run (its 15 curve and goal slots), or before any
// run or after a refused one (`run` null): the series empty, the foot "Fluid".
// The goal is the requirement's heat flux at its allowed superheat for the
// run's saturation temperature (the Design tab's requirement; the start one
// marks 20 C and 200 W/cm^2, the run's own goal); off the axes it is not
// drawn and its legend entry says so.
BoilingChart DescribeBoilingChart(const SprayState* run, const Numbers& numbers,
                                  const DesignRequirement& requirement = {});

// The goal's legend text: "Goal (20C, 200W/cm^2)", or with " off the chart"
// where `onChart` is false; for a wall temperature limit before any run,
// the limit itself.
std::string GoalLegendText(const DesignRequirement& requirement, std::optional<double> superheat, bool onChart,
                           const Numbers& numbers);

// ---------------------------------------------------------------------------
// The Design tab's curves.

inline constexpr std::size_t MaxDrawnDesigns = 5;

// The legend's text for a design: its rank and inputs.
std::string DesignLegendName(const DesignRow& design);

// One drawn design's series, indices into CurvesChart::Lines.
struct DrawnDesign {
  std::size_t Curve = 0, Chf = 0;
  // The requirement point of a wall-temperature limit; none where its
  // allowed superheat lies off the chart, or for a superheat limit.
  std::optional<std::size_t> RequirementMark;
};

struct CurvesChart {
  std::string Title;
  Shade TitleColour;
  Axis Superheat, Flux;
  // The requirement first (a superheat limit's one point; for a
  // wall-temperature limit none, only the legend's look), then each drawn
  // design's curve, CHF line and requirement point.
  std::vector<Series> Lines;
  std::size_t Requirement = 0;
  std::vector<DrawnDesign> Designs;
  // Empty when nothing is to be drawn.
  std::vector<LegendEntry> Legend;
  // Under the legend: the designs not drawn; empty when all are.
  std::string NotDrawn;
  // In place of the curves: why none are drawn; empty while curves are.
  std::string Nothing;
};

// The first MaxDrawnDesigns of `designs` and the requirement.
CurvesChart DescribeDesignCurves(std::span<const DesignRow* const> designs, const DesignRequirement& requirement,
                                 const Numbers& numbers);
// No curves and no legend; `why` in the plot.
CurvesChart DescribeNoDesignCurves(std::string_view why);
// The colour of the i-th drawn design (0-based).
Shade DesignShade(std::size_t i);

// ---------------------------------------------------------------------------
// The Design tab's map.

// A cell that misses the requirement, under any palette: a neutral grey, as
// the scale's colours are all saturated, and it stands apart from a light
// and a dark background alike (about 3 : 1 from each).
inline constexpr Colour MissedCellColour{128, 128, 128};

struct GradientStop {
  double Position = 0;  // 0..1 along the colour scale
  Colour Stop;
};

struct MapChart {
  std::string Title;
  Shade TitleColour;
  Axis Diameter, PressureDrop;  // linear, half a step beyond the field's ends
  Axis Scale;                   // the colour scale: logarithmic over Low..High
  // The field's values: cells centred on them.
  std::vector<int32_t> Diameters, PressureDrops;
  // The CHF margin of each cell, the diameter slower than the pressure drop;
  // NaN for a refused combination (not drawn).
  std::vector<double> Margins;
  // Whether each cell meets the requirement: on the colour scale, or grey.
  std::vector<bool> Meets;
  // The colour scale's range: the meeting cells' margins, a decade at least.
  // Zero when none meets.
  double Low = 0, High = 0;
  // Interpolated in RGB between the stops.
  std::vector<GradientStop> Gradient;
  Colour Missed = MissedCellColour;
  // The selected design: a ring on a halo, one of which stands out on any cell.
  std::optional<Point> Selected;
  Colour Ring, Halo;
  double RingPixels = 0, RingWidth = 0, HaloWidth = 0;
  // In place of the map: why none is drawn; empty while one is.
  std::string Nothing;
};

// The field around `design` (its fluid, saturation temperature and
// distance over every diameter and pressure drop), evaluated.
MapChart DescribeDesignMap(const DesignRow& design, const DesignRequirement& requirement,
                           const Numbers& numbers = {});
// An empty map with no colour scale; `why` in the plot.
MapChart DescribeNoDesignMap(std::string_view why, const Numbers& numbers = {});

// Ticks of a linear axis at a readable step: about five labelled ticks, the
// step 1, 2, 2.5 or 5 times a power of ten (whichever is nearest the range
// over five), and minor ticks that divide the step evenly (by 5, or by 4
// for a step of 2 times a power of ten); labels without a thousands
// separator.
void ReadableTicks(Axis& axis, const Numbers& numbers);

}  // namespace Charts
