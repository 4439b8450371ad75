#include "report/ChartDescriptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>

#include "data/KnownFluids.h"
#include "model/Sweep.h"

namespace Charts {

namespace {

// ---------------------------------------------------------------------------
// Colours.

double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(Colour c) {
  return 0.2126 * Linear(c.Red / 255.0) + 0.7152 * Linear(c.Green / 255.0) + 0.0722 * Linear(c.Blue / 255.0);
}

Colour Mix(Colour from, Colour to, double share) {
  const auto mix = [share](uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(std::lround(a + (b - a) * share));
  };
  return {mix(from.Red, to.Red), mix(from.Green, to.Green), mix(from.Blue, to.Blue)};
}

constexpr Colour Black{0, 0, 0}, White{255, 255, 255};

bool OnLight(Colour background) { return ContrastRatio(Black, background) >= ContrastRatio(White, background); }

// A colour chosen for a light background, with its shade on the dark one.
Shade Chosen(Colour light, ShadeRule rule = ShadeRule::Readable) {
  return {light, ReadableOn(light, DarkBackground), rule};
}
Shade Kept(Colour colour) { return {colour, colour, ShadeRule::Kept}; }

// The User Input chart's fixed colours (red curve, green CHF line, yellow
// goal, blue title); on a dark background each takes a lighter shade where
// its own would not stand out.
const Shade CurveRed = Chosen({255, 0, 0}, ShadeRule::KeptOnLight);
const Shade ChfGreen = Chosen({0, 128, 0}, ShadeRule::KeptOnLight);
const Shade GoalYellow = Kept({255, 255, 0});
const Shade TitleBlue = Chosen({0, 0, 255});
const Shade MarkBlack = Kept({0, 0, 0});

// One colour per design, told apart on screen and in grey print; each
// contrasts at least 4.5 : 1 with a light background.
const Shade DesignShades[MaxDrawnDesigns] = {Chosen({200, 0, 0}), Chosen({0, 0, 230}), Chosen({0, 120, 0}),
                                             Chosen({150, 0, 190}), Chosen({160, 80, 0})};

// ---------------------------------------------------------------------------
// Numbers.

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

// Plain digits with '-', '.', 'e' and '+' in the locale's form, the whole
// part's thousands separated by `group`.
std::string Localised(const std::string& plain, const std::string& group, const Numbers& numbers) {
  const std::size_t exponent = plain.find('e');
  const std::string mantissa = plain.substr(0, exponent);
  const std::size_t whole_start = mantissa.empty() || mantissa[0] != '-' ? 0 : 1;
  const std::size_t whole_end = std::min(mantissa.find('.'), mantissa.size());
  std::string out;
  const auto digit = [&](char c) { AppendUtf8(out, numbers.Zero + static_cast<char32_t>(c - '0')); };
  for (std::size_t i = 0; i < mantissa.size(); ++i) {
    const char c = mantissa[i];
    if (c == '-') {
      out += numbers.Minus;
    } else if (c == '.') {
      out += numbers.Decimal;
    } else {
      digit(c);
      const std::size_t left = whole_end - i - 1;  // whole digits after this one
      if (i < whole_end && left > 0 && left % 3 == 0 && i >= whole_start) out += group;
    }
  }
  if (exponent != std::string::npos) {
    out += numbers.Exponent;
    for (std::size_t i = exponent + 1; i < plain.size(); ++i) {
      const char c = plain[i];
      if (c == '+') out += numbers.Plus;
      else if (c == '-') out += numbers.Minus;
      else digit(c);
    }
  }
  return out;
}

std::string Degrees(double value, const Numbers& numbers) { return SignificantText(value, 4, numbers) + " \u00b0C"; }

// ---------------------------------------------------------------------------
// Axes.

constexpr double SuperheatMinimum = 1, SuperheatMaximum = 100, SuperheatLabelStep = 10;
constexpr double FluxMinimum = 1, FluxMaximum = 1000;
const int FluxLabels[] = {1, 10, 100, 1000};

// A logarithmic axis with labelled ticks at `labels` and minor ticks at 2..9
// times each power of ten in the range that are not labelled ticks already.
Axis LogAxis(std::string title, double minimum, double maximum, std::span<const int> labels,
             const Numbers& numbers) {
  Axis axis;
  axis.Title = std::move(title);
  axis.Minimum = minimum;
  axis.Maximum = maximum;
  axis.Logarithmic = true;
  for (const int v : labels) axis.Labelled.push_back({static_cast<double>(v), LabelText(v, numbers)});
  for (double decade = std::pow(10.0, std::floor(std::log10(minimum))); decade < maximum; decade *= 10)
    for (int m = 2; m <= 9; ++m) {
      const double v = m * decade;
      const bool labelled = std::any_of(axis.Labelled.begin(), axis.Labelled.end(),
                                        [v](const Tick& t) { return t.Value == v; });
      if (v > minimum && v < maximum && !labelled) axis.Minor.push_back(v);
    }
  return axis;
}

// Wall superheat 1..100 C labelled every 10 C, heat flux 1..1000 W/cm^2 at the decades.
std::pair<Axis, Axis> BoilingAxes(std::string superheatTitle, std::string fluxTitle, const Numbers& numbers) {
  std::vector<int> superheatLabels;
  for (double v = SuperheatMaximum; v >= SuperheatLabelStep; v -= SuperheatLabelStep)
    superheatLabels.insert(superheatLabels.begin(), static_cast<int>(v));
  return {LogAxis(std::move(superheatTitle), SuperheatMinimum, SuperheatMaximum, superheatLabels, numbers),
          LogAxis(std::move(fluxTitle), FluxMinimum, FluxMaximum, FluxLabels, numbers)};
}

// Where a superheat lies on the superheat axis, its ends included; none off
// it. An allowed superheat may lie a rounding past an end (a wall limit
// exactly 100 C above the saturation temperature allows 100 and a last bit):
// it is drawn at the end.
std::optional<double> OnChart(double superheat) {
  const double drawn = std::clamp(superheat, SuperheatMinimum, SuperheatMaximum);
  if (!(std::fabs(superheat - drawn) <= drawn * 1e-12)) return std::nullopt;
  return drawn;
}

constexpr double MarkerPixels = 8;
constexpr double DiamondPixels = MarkerPixels + 3;

}  // namespace

const Shade TextShade = {{0, 0, 0}, {0xee, 0xee, 0xee}, ShadeRule::Text};

// ---------------------------------------------------------------------------

std::string Colour::Hex() const {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", Red, Green, Blue);
  return text;
}

double ContrastRatio(Colour a, Colour b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Colour ReadableOn(Colour wanted, Colour background) {
  if (ContrastRatio(wanted, background) >= MinimumContrast) return wanted;
  const Colour end = OnLight(background) ? Black : White;
  // On the way to `end` the colours that contrast enough form the far part
  // (black or white reaches at least 4.58 against any colour), so halving
  // the interval finds where it begins.
  double low = 0, high = 1;
  for (int i = 0; i < 20; ++i) {
    const double middle = (low + high) / 2;
    (ContrastRatio(Mix(wanted, end, middle), background) >= MinimumContrast ? high : low) = middle;
  }
  return Mix(wanted, end, high);
}

std::string SignificantText(double value, int digits, const Numbers& numbers) {
  if (!std::isfinite(value)) return Localised(std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf", "", numbers);
  digits = std::clamp(digits, 1, 17);
  // The exact decimal expansion, rounded here to `digits` with ties away
  // from zero, as the window's locale rounds them (printf's %g would round
  // an exact tie to even: 12345 to 1.234e+04).
  char exact[96];
  std::snprintf(exact, sizeof exact, "%.60e", std::fabs(value));
  std::string mantissa;
  for (const char* c = exact; *c != 'e'; ++c)
    if (*c != '.') mantissa += *c;
  int exponent = std::atoi(std::strchr(exact, 'e') + 1);
  std::string kept = mantissa.substr(0, static_cast<std::size_t>(digits));
  if (mantissa[static_cast<std::size_t>(digits)] >= '5') {
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0) {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent;
    } else {
      ++kept[i - 1];
    }
  }
  if (value == 0) exponent = 0;
  const auto trimmed = [](std::string whole, std::string fraction) {
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return fraction.empty() ? whole : whole + "." + fraction;
  };
  std::string plain = std::signbit(value) && value != 0 ? "-" : "";
  if (exponent < -4 || exponent >= digits) {
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    plain += trimmed(kept.substr(0, 1), kept.substr(1)) + tail;
  } else if (exponent < 0) {
    plain += trimmed("0", std::string(static_cast<std::size_t>(-exponent - 1), '0') + kept);
  } else {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    plain += trimmed(kept.substr(0, whole), kept.substr(whole));
  }
  return Localised(plain, numbers.Group, numbers);
}

std::string LabelText(int64_t value, const Numbers& numbers) {
  return Localised(std::to_string(value), numbers.LabelGroup, numbers);
}

// ---------------------------------------------------------------------------

std::string GoalLegendText(const DesignRequirement& requirement, std::optional<double> superheat, bool onChart,
                           const Numbers& numbers) {
  const std::string flux = SignificantText(requirement.HeatFlux, 4, numbers) + "W/cm^2";
  if (!superheat && requirement.Limit == WallLimit::MaxTemperature)
    return "Goal (" + flux + ", wall at most " + SignificantText(requirement.LimitValue, 4, numbers) + "C)";
  const double x = superheat.value_or(requirement.LimitValue);
  return "Goal (" + SignificantText(x, 4, numbers) + "C, " + flux + ")" + (onChart ? "" : " off the chart");
}

BoilingChart DescribeBoilingChart(const SprayState* run, const Numbers& numbers,
                                  const DesignRequirement& requirement) {
  BoilingChart chart;
  chart.Title = "Heat Flux versus Wall Superheat for Saturated Sprays";
  chart.TitleColour = TitleBlue;
  std::tie(chart.Superheat, chart.Flux) = BoilingAxes("Wall Superheat (C)", "Heat Flux (W/cm^2)", numbers);

  Series nucleate;
  nucleate.Name = "Nucleate Boiling";
  nucleate.Stroke = CurveRed;
  nucleate.Mark = Marker::Square;
  nucleate.MarkSize = MarkerPixels;
  nucleate.MarkOutline = MarkBlack;
  nucleate.MarkFill = CurveRed;
  Series chf;
  chf.Name = "Critical Heat Flux";
  chf.Stroke = ChfGreen;
  Series goal;
  goal.Name = GoalLegendText(requirement, std::nullopt, true, numbers);
  goal.Stroke = GoalYellow;
  goal.Style = Line::None;
  goal.Mark = Marker::Square;
  goal.MarkSize = MarkerPixels;
  goal.MarkOutline = MarkBlack;
  goal.MarkFill = GoalYellow;

  chart.Foot = "Fluid";
  if (run != nullptr) {
    for (int i = 0; i < CurveSlots; ++i) {
      const auto slot = static_cast<std::size_t>(i);
      const double x = static_cast<double>(run->CurveSuperheat[slot]);
      nucleate.Points.push_back({x, static_cast<double>(run->CurveNucleateFlux[slot])});
      chf.Points.push_back({x, static_cast<double>(run->CurveChf[slot])});
      goal.Points.push_back({static_cast<double>(run->GoalX[slot]), static_cast<double>(run->GoalY[slot])});
    }
    // The requirement in the goal's first slot, where the run's own goal
    // stands (the others stay empty); off the axes, nothing there.
    const double superheat = AllowedSuperheat(requirement, static_cast<double>(run->SaturationTemp));
    const bool onChart = superheat >= chart.Superheat.Minimum && superheat <= chart.Superheat.Maximum &&
                         requirement.HeatFlux >= chart.Flux.Minimum && requirement.HeatFlux <= chart.Flux.Maximum;
    goal.Points.front() = onChart ? Point{superheat, requirement.HeatFlux} : Point{0, 0};
    goal.Name = GoalLegendText(requirement, superheat, onChart, numbers);
    // A caption's lines: CR LF, CR or LF (pasted into a field) start a new line.
    chart.Foot.clear();
    const std::string& text = run->ChartFootText;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r') {
        chart.Foot += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      } else {
        chart.Foot += text[i];
      }
    }
  }
  chart.Lines = {std::move(nucleate), std::move(chf), std::move(goal)};
  for (std::size_t i = 0; i < chart.Lines.size(); ++i) chart.Legend.push_back({chart.Lines[i].Name, i});
  return chart;
}

// ---------------------------------------------------------------------------

std::string DesignLegendName(const DesignRow& design) {
  const SweepCombination& c = design.Row.Inputs;
  return "Rank " + std::to_string(design.Rank) + ": " + std::string(TrimmedFluidShortName(c.FluidIndex)) + ", " +
         std::to_string(c.TemperatureCelsius) + " \u00b0C, " + std::to_string(c.DiameterMicrons) + " \u00b5m, " +
         std::to_string(c.PressureDropBar) + " bar, " + std::to_string(c.DistanceMillimetres) + " mm";
}

Shade DesignShade(std::size_t i) { return DesignShades[i % MaxDrawnDesigns]; }

namespace {

CurvesChart CurvesFrame(const Numbers& numbers) {
  CurvesChart chart;
  chart.Title = "Boiling curves of the selected designs";
  chart.TitleColour = TitleBlue;
  std::tie(chart.Superheat, chart.Flux) =
      BoilingAxes("Wall superheat (\u00b0C)", "Heat flux (W/cm\u00b2)", numbers);
  return chart;
}

}  // namespace

CurvesChart DescribeNoDesignCurves(std::string_view why) {
  CurvesChart chart = CurvesFrame(Numbers());
  Series requirement;
  requirement.Style = Line::None;
  requirement.OnTop = true;
  chart.Lines.push_back(std::move(requirement));
  chart.Nothing = why;
  return chart;
}

CurvesChart DescribeDesignCurves(std::span<const DesignRow* const> designs, const DesignRequirement& requirement,
                                 const Numbers& numbers) {
  CurvesChart chart = CurvesFrame(numbers);
  const bool perDesign = requirement.Limit == WallLimit::MaxTemperature;

  // The one requirement point as the User Input chart's goal: yellow in a
  // black outline, one of which stands out on any background. For a
  // wall-temperature limit each design has its own point, a diamond in its
  // colour; the legend's diamond is drawn open in the text colour.
  Series mark;
  mark.Style = Line::None;
  mark.OnTop = true;
  if (perDesign) {
    mark.Mark = Marker::Diamond;
    mark.MarkSize = DiamondPixels;
    mark.MarkOutline = TextShade;
  } else {
    mark.Stroke = GoalYellow;
    mark.Mark = Marker::Square;
    mark.MarkSize = MarkerPixels;
    mark.MarkOutline = MarkBlack;
    mark.MarkFill = GoalYellow;
  }
  const std::string flux = SignificantText(requirement.HeatFlux, 6, numbers) + " W/cm\u00b2";
  if (perDesign) {
    mark.Name = "Requirement: " + flux + ", wall at most " + Degrees(requirement.LimitValue, numbers) + " (diamonds)";
  } else {
    const double allowed = AllowedSuperheat(requirement, 0);  // the same at every saturation temperature
    const std::optional<double> drawn = OnChart(allowed);
    if (drawn) mark.Points.push_back({*drawn, requirement.HeatFlux});
    mark.Name = "Requirement: " + flux + " at a superheat of at most " + Degrees(allowed, numbers) +
                (drawn ? "" : ", off the chart");
  }
  chart.Requirement = chart.Lines.size();
  chart.Lines.push_back(std::move(mark));
  chart.Legend.push_back({chart.Lines[chart.Requirement].Name, chart.Requirement});

  const std::size_t shown = std::min(designs.size(), MaxDrawnDesigns);
  for (std::size_t i = 0; i < shown; ++i) {
    const DesignRow& d = *designs[i];
    const Shade colour = DesignShade(i);
    Series curve;
    curve.Name = DesignLegendName(d);
    curve.Stroke = colour;
    curve.Width = 1.5;
    curve.Mark = Marker::Square;
    curve.MarkSize = 4;
    curve.MarkOutline = colour;
    curve.MarkFill = colour;
    for (int p = 0; p < d.Row.CurvePoints; ++p) {
      const auto slot = static_cast<std::size_t>(p);
      curve.Points.push_back({static_cast<double>(d.Row.CurveSuperheat[slot]), static_cast<double>(d.Row.CurveFlux[slot])});
    }
    // The CHF line across the chart, dashed in the design's colour.
    Series chf;
    chf.Stroke = colour;
    chf.Style = Line::Dashed;
    const double level = static_cast<double>(d.Row.CriticalHeatFlux);
    chf.Points = {{SuperheatMinimum, level}, {SuperheatMaximum, level}};

    DrawnDesign drawn;
    std::optional<Series> own;
    if (perDesign) {
      // The wall may reach the limit: the superheat allowed at this design's
      // saturation temperature. On a line of its own: the legend is no wider
      // than the chart.
      const double allowed = AllowedSuperheat(requirement, d.Row.Inputs.TemperatureCelsius);
      curve.Name += "\n    allowed superheat " + Degrees(allowed, numbers);
      if (const std::optional<double> at = OnChart(allowed)) {
        own.emplace();
        own->Style = Line::None;
        own->OnTop = true;
        own->Stroke = colour;
        own->Mark = Marker::Diamond;
        own->MarkSize = DiamondPixels;
        own->MarkOutline = TextShade;
        own->MarkFill = colour;
        own->Points = {{*at, requirement.HeatFlux}};
      } else {
        curve.Name += ", off the chart";
      }
    }
    drawn.Curve = chart.Lines.size();
    chart.Legend.push_back({curve.Name, drawn.Curve});
    chart.Lines.push_back(std::move(curve));
    drawn.Chf = chart.Lines.size();
    chart.Lines.push_back(std::move(chf));
    if (own) {
      drawn.RequirementMark = chart.Lines.size();
      chart.Lines.push_back(std::move(*own));
    }
    chart.Designs.push_back(drawn);
  }

  if (designs.size() > shown) {
    std::string ranks;
    for (std::size_t i = shown; i < designs.size(); ++i)
      ranks += (i > shown ? ", " : "") + std::to_string(designs[i]->Rank);
    chart.NotDrawn = std::string("Not drawn, five at most: rank") + (designs.size() - shown > 1 ? "s " : " ") + ranks;
  }
  return chart;
}

// ---------------------------------------------------------------------------

void ReadableTicks(Axis& axis, const Numbers& numbers) {
  const double span = axis.Maximum - axis.Minimum;
  if (!(span > 0)) return;
  const double rough = span / 5;
  const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
  const double mantissa = rough / magnitude;
  const double choices[] = {1, 2, 2.5, 5, 10};
  double chosen = choices[0];
  for (const double c : choices)
    if (std::abs(c - mantissa) < std::abs(chosen - mantissa)) chosen = c;
  const double step = chosen * magnitude;
  const int divisions = chosen == 2 ? 4 : 5;
  Numbers plain = numbers;  // the map's numbers run to four digits without a thousands separator
  plain.Group.clear();
  axis.Labelled.clear();
  axis.Minor.clear();
  const double first = std::ceil(axis.Minimum / step - 1e-9);
  for (double k = first; k * step <= axis.Maximum + step * 1e-9; ++k) {
    const double value = k * step;
    axis.Labelled.push_back({value, SignificantText(value, 6, plain)});
  }
  // Minor ticks between and beyond the labelled ones, within the axis.
  for (double k = first - 1; k * step <= axis.Maximum; ++k)
    for (int i = 1; i < divisions; ++i) {
      const double value = (k + static_cast<double>(i) / divisions) * step;
      if (value >= axis.Minimum && value <= axis.Maximum) axis.Minor.push_back(value);
    }
}

namespace {

MapChart MapFrame(const Numbers& numbers) {
  static const SweepInputs field = WholeSearchSpace();
  MapChart map;
  map.Title = "CHF margin";
  map.TitleColour = TextShade;
  for (const int32_t d : field.Diameters) map.Diameters.push_back(d);
  for (const int32_t p : field.PressureDrops) map.PressureDrops.push_back(p);
  // Cells are centred on the field's values: the axes reach half a step beyond.
  const auto across = [](std::string title, const std::vector<int32_t>& values) {
    Axis axis;
    axis.Title = std::move(title);
    const double step = values[1] - values[0];
    axis.Minimum = values.front() - step / 2;
    axis.Maximum = values.back() + step / 2;
    return axis;
  };
  map.Diameter = across("Nozzle diameter (\u00b5m)", map.Diameters);
  map.PressureDrop = across("Pressure drop (bar)", map.PressureDrops);
  ReadableTicks(map.Diameter, numbers);
  ReadableTicks(map.PressureDrop, numbers);
  map.Scale.Title = "CHF / q";
  map.Scale.Logarithmic = true;
  map.Margins.assign(map.Diameters.size() * map.PressureDrops.size(), std::numeric_limits<double>::quiet_NaN());
  map.Meets.assign(map.Margins.size(), false);
  // Dark blue through cyan and yellow to dark red.
  // The window's map has always shown its colour scale's own gradient
  // (QCustomPlot's cold one): near black over blue and cyan to white.
  map.Gradient = {{0, {0, 0, 50}},     {0.2, {0, 10, 180}},   {0.4, {0, 50, 245}},
                  {0.6, {10, 150, 255}}, {0.8, {50, 255, 255}}, {1, {255, 255, 255}}};
  map.Ring = {0, 0, 0};
  map.Halo = {255, 255, 255};
  map.RingPixels = 12;
  map.RingWidth = 2;
  map.HaloWidth = 4;
  return map;
}

}  // namespace

MapChart DescribeNoDesignMap(std::string_view why, const Numbers& numbers) {
  MapChart map = MapFrame(numbers);
  map.Nothing = why;
  return map;
}

MapChart DescribeDesignMap(const DesignRow& design, const DesignRequirement& requirement, const Numbers& numbers) {
  MapChart map = MapFrame(numbers);
  const SweepCombination& c = design.Row.Inputs;
  SweepInputs space = WholeSearchSpace();
  space.FluidIndices = {c.FluidIndex};
  space.Temperatures = {c.TemperatureCelsius};
  space.Distances = {c.DistanceMillimetres};
  double low = std::numeric_limits<double>::infinity(), high = 0;
  EvaluateDesigns(space, requirement, [&](uint64_t, const DesignRow& row) {
    const auto d = std::find(map.Diameters.begin(), map.Diameters.end(), row.Row.Inputs.DiameterMicrons);
    const auto p = std::find(map.PressureDrops.begin(), map.PressureDrops.end(), row.Row.Inputs.PressureDropBar);
    if (d == map.Diameters.end() || p == map.PressureDrops.end()) return;
    const std::size_t cell = static_cast<std::size_t>(d - map.Diameters.begin()) * map.PressureDrops.size() +
                             static_cast<std::size_t>(p - map.PressureDrops.begin());
    const double margin = row.Design.ChfMargin;
    if (row.Row.Status != StatusOkay || !std::isfinite(margin) || margin <= 0) return;
    map.Margins[cell] = margin;
    if (!row.Design.Meets()) return;
    map.Meets[cell] = true;
    low = std::min(low, margin);
    high = std::max(high, margin);
  });
  if (high > 0) {
    // A decade at least, so that a nearly even field still shows its colours.
    if (high / low < 10) {
      const double middle = std::sqrt(high * low);
      low = middle / std::sqrt(10.0);
      high = middle * std::sqrt(10.0);
    }
    map.Low = low;
    map.High = high;
    map.Scale.Minimum = low;
    map.Scale.Maximum = high;
  }
  map.Selected = Point{static_cast<double>(c.DiameterMicrons), static_cast<double>(c.PressureDropBar)};
  map.Title = "CHF margin, " + std::string(TrimmedFluidShortName(c.FluidIndex)) + " " +
              std::to_string(c.TemperatureCelsius) + " \u00b0C, " + std::to_string(c.DistanceMillimetres) +
              " mm (grey: misses)";
  return map;
}

}  // namespace Charts
