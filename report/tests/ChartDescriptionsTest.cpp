// What the charts show, as the window and the page both draw it: colours
// and their dark shades, numbers in a locale's form, the boiling axes'
// ticks, the legends' wording and the map's colour range.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "report/ChartDescriptions.h"

using namespace Charts;

namespace {

// Keeps only the positions of the ticks, so that a whole axis compares with a plain list in one
// check; the labels are checked on their own.
std::vector<double> Values(const std::vector<Tick>& ticks) {
  std::vector<double> values;
  for (const Tick& t : ticks) values.push_back(t.Value);
  return values;
}

// Sets only what the curves need. Fluid, diameter, pressure drop and distance keep the row's
// defaults, which the legends below show as Water, 400 µm, 3 bar and 30 mm, so a change of those
// defaults changes the expected texts. CurvePoints has to match the number of slots filled here.
DesignRow Design(uint64_t rank, int32_t temperature, double chf) {
  DesignRow row;
  row.Rank = rank;
  row.Row.Inputs.TemperatureCelsius = temperature;
  row.Row.CurvePoints = 3;
  row.Row.CurveSuperheat[0] = 2;
  row.Row.CurveSuperheat[1] = 5;
  row.Row.CurveSuperheat[2] = 12;
  row.Row.CurveFlux[0] = 20;
  row.Row.CurveFlux[1] = 60;
  row.Row.CurveFlux[2] = 150;
  row.Row.CriticalHeatFlux = chf;
  return row;
}

// `value` is read by the kind of limit: a superheat for MaxSuperheat, a wall temperature for
// MaxTemperature. The flux of 200 is the one the legend texts name unless a test passes its own.
DesignRequirement Requirement(WallLimit limit, double value, double flux = 200) {
  DesignRequirement r;
  r.HeatFlux = flux;
  r.Limit = limit;
  r.LimitValue = value;
  return r;
}

std::vector<std::string> LegendTexts(const CurvesChart& chart) {
  std::vector<std::string> texts;
  for (const LegendEntry& e : chart.Legend) texts.push_back(e.Text);
  return texts;
}

}  // namespace

// The formula against the guidelines' own figures: black on white is 21 : 1;
// pure red (L = 0.2126) on black 0.2626 / 0.05 = 5.252 : 1.
TEST(ChartColours, ContrastFollowsTheGuidelines) {
  // The darker colour comes first here and second in the next check, and both ratios are above 1:
  // the lighter one is the numerator whatever the order of the arguments.
  EXPECT_DOUBLE_EQ(ContrastRatio({0, 0, 0}, {255, 255, 255}), 21.0);
  EXPECT_NEAR(ContrastRatio({255, 0, 0}, {0, 0, 0}), 5.252, 1e-6);
  // The extra parentheses keep the commas within the braces from splitting the macro's arguments.
  // The green channel of 0 has to give two digits, "00".
  EXPECT_EQ((Colour{150, 0, 190}.Hex()), "#9600be");
}

// A dark shade reaches the contrast and no more than it needs: the same hue
// mixed with white, just past 4.5 : 1 on the dark background.
TEST(ChartColours, DarkShadesAreJustReadableOnTheDarkBackground) {
  std::vector<Shade> shades;
  for (std::size_t i = 0; i < MaxDrawnDesigns; ++i) shades.push_back(DesignShade(i));
  shades.push_back(DescribeBoilingChart(nullptr, {}).TitleColour);
  for (const Shade& s : shades) {
    const double contrast = ContrastRatio(s.Dark, DarkBackground);
    EXPECT_GE(contrast, MinimumContrast) << s.Dark.Hex();
    // The upper bound holds only for a shade that had to be mixed. One whose light form is
    // readable already may lie far above 4.7. The gap from 4.5 to 4.7 leaves room for channels
    // being whole numbers.
    if (ContrastRatio(s.Light, DarkBackground) < MinimumContrast) {
      EXPECT_LT(contrast, 4.7) << s.Dark.Hex();
    }
    // Mixed towards white: no channel darker than the light shade's.
    EXPECT_GE(s.Dark.Red, s.Light.Red);
    EXPECT_GE(s.Dark.Green, s.Light.Green);
    EXPECT_GE(s.Dark.Blue, s.Light.Blue);
  }
  // Already readable: kept.
  EXPECT_EQ(ReadableOn({255, 255, 0}, DarkBackground), (Colour{255, 255, 0}));
  // On a light background a colour too light is darkened, towards black.
  const Colour yellow = ReadableOn({255, 255, 0}, {255, 255, 255});
  EXPECT_GE(ContrastRatio(yellow, {255, 255, 255}), MinimumContrast);
  // Darkening towards black scales the channels alike, so red and green stay equal and blue stays
  // 0: the hue is kept.
  EXPECT_EQ(yellow.Red, yellow.Green);
  EXPECT_EQ(yellow.Blue, 0);
}

// The designs' colours in rank order: red, blue, green, purple, orange.
TEST(ChartColours, DesignsTakeTheirColoursInRankOrder) {
  const Colour expected[] = {{200, 0, 0}, {0, 0, 230}, {0, 120, 0}, {150, 0, 190}, {160, 80, 0}};
  // The loop runs to MaxDrawnDesigns while the list above is written out, so the two must change
  // together: each drawn design needs its entry.
  for (std::size_t i = 0; i < MaxDrawnDesigns; ++i) {
    EXPECT_EQ(DesignShade(i).Light, expected[i]) << i;
    // Each contrasts 4.5 : 1 with a white background.
    EXPECT_GE(ContrastRatio(expected[i], LightBackground), MinimumContrast) << i;
  }
}

// Each locale changes only the fields it needs. Group separates thousands in SignificantText and
// is empty by default, while LabelGroup does so in LabelText and is a comma by default; that is
// why the same plain Numbers gives "1235" in one and "1,000" in the other.
TEST(ChartNumbers, SignificantDigitsInTheLocalesForm) {
  Numbers c;
  Numbers english;
  english.Group = ",";
  english.Exponent = "E";
  Numbers german;
  german.Decimal = ",";
  german.Group = german.LabelGroup = ".";
  german.Exponent = "E";
  Numbers swedish;
  swedish.Decimal = ",";
  swedish.Group = swedish.LabelGroup = "\u00a0";
  swedish.Minus = "\u2212";
  Numbers arabic;
  arabic.Decimal = "\u066b";
  arabic.Group = "\u066c";
  // Digits count on from Zero, so with U+0660 the digit 1 becomes U+0661 and 5 becomes U+0665.
  arabic.Zero = U'\u0660';
  const struct {
    double value;
    int digits;
    const Numbers* numbers;
    const char* text;
  } cases[] = {
      {20, 4, &c, "20"},
      {20.5, 4, &c, "20.5"},
      {1234.5, 4, &c, "1235"},
      {1234.5, 4, &english, "1,235"},
      {1234.5, 4, &german, "1.235"},
      {-12.25, 4, &german, "-12,25"},
      {-12.25, 4, &swedish, "\u221212,25"},
      {100000, 6, &english, "100,000"},
      // Exact ties round away from zero.
      {12345, 4, &c, "1.235e+04"},
      {20.125, 4, &c, "20.13"},
      {0.125, 2, &c, "0.13"},
      {99.995, 4, &c, "100"},  // 99.99499999... in binary
      {9.9996, 4, &c, "10"},
      {999950, 4, &english, "1E+06"},
      {12344, 4, &english, "1.234E+04"},
      {0, 4, &c, "0"},
      {0.0001, 4, &c, "0.0001"},
      {0.00001234, 4, &c, "1.234e-05"},
      {0.1, 6, &c, "0.1"},
      {1500, 6, &arabic, "\u0661\u066c\u0665\u0660\u0660"},
  };
  // The exponent form starts once the rounded value has more whole digits than asked for: 100000
  // at 6 digits stays plain, 12345 at 4 does not. Rounding comes first, so 999950 at 4 digits
  // becomes 1.000E+06 and, with its trailing zeros dropped, "1E+06". On the small side 0.0001 is
  // still plain and 0.00001234 is not.
  for (const auto& t : cases) EXPECT_EQ(SignificantText(t.value, t.digits, *t.numbers), t.text) << t.value;
  EXPECT_EQ(LabelText(1000, c), "1,000");
  EXPECT_EQ(LabelText(1000, german), "1.000");
  EXPECT_EQ(LabelText(100, german), "100");
}

// Both boiling charts: superheat 1..100 C labelled every 10 C, flux
// 1..1000 W/cm^2 at the decades, minor ticks at 2..9 times each decade
// where no label is.
TEST(BoilingAxes, TicksOfBothCharts) {
  const BoilingChart input = DescribeBoilingChart(nullptr, {});
  const CurvesChart design = DescribeNoDesignCurves("");
  // The two charts share their axes but not their titles, so the titles are checked after the
  // loop.
  for (const auto& [superheat, flux] : {std::pair{input.Superheat, input.Flux}, std::pair{design.Superheat, design.Flux}}) {
    EXPECT_TRUE(superheat.Logarithmic && flux.Logarithmic);
    EXPECT_EQ(superheat.Minimum, 1);
    EXPECT_EQ(superheat.Maximum, 100);
    EXPECT_EQ(flux.Minimum, 1);
    EXPECT_EQ(flux.Maximum, 1000);
    EXPECT_EQ(Values(superheat.Labelled), (std::vector<double>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(superheat.Labelled[1].Label, "20");
    // The superheat's minor ticks stop at 9 because 20 to 90 carry labels already; the flux axis,
    // labelled at decades only, has them in all three decades.
    EXPECT_EQ(superheat.Minor, (std::vector<double>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Values(flux.Labelled), (std::vector<double>{1, 10, 100, 1000}));
    EXPECT_EQ(flux.Labelled.back().Label, "1,000");
    std::vector<double> minor;
    for (double decade : {1, 10, 100})
      for (int m = 2; m <= 9; ++m) minor.push_back(m * decade);
    EXPECT_EQ(flux.Minor, minor);
  }
  EXPECT_EQ(input.Superheat.Title, "Wall Superheat (C)");
  EXPECT_EQ(design.Superheat.Title, "Wall superheat (\u00b0C)");
  EXPECT_EQ(design.Flux.Title, "Heat flux (W/cm\u00b2)");
}

TEST(BoilingChart, SeriesLegendAndFoot) {
  const BoilingChart empty = DescribeBoilingChart(nullptr, {});
  EXPECT_EQ(empty.Title, "Heat Flux versus Wall Superheat for Saturated Sprays");
  EXPECT_EQ(empty.Foot, "Fluid");
  ASSERT_EQ(empty.Legend.size(), 3u);
  EXPECT_EQ(empty.Legend[0].Text, "Nucleate Boiling");
  EXPECT_EQ(empty.Legend[1].Text, "Critical Heat Flux");
  EXPECT_EQ(empty.Legend[2].Text, "Goal (20C, 200W/cm^2)");
  for (const Series& s : empty.Lines) EXPECT_TRUE(s.Points.empty());
  EXPECT_EQ(empty.Lines[0].Stroke.Light, (Colour{255, 0, 0}));
  EXPECT_EQ(empty.Lines[1].Stroke.Light, (Colour{0, 128, 0}));
  EXPECT_EQ(empty.Lines[2].MarkFill->Light, (Colour{255, 255, 0}));
  // The goal is drawn by its marks alone, with no line joining them.
  EXPECT_EQ(empty.Lines[2].Style, Line::None);

  // Each slot gets its own values, so a shifted index would show: slot 4 holds superheat 5 and
  // flux 50. Slot 14 alone gets a goal, yet all three series must have a point for every slot.
  SprayState run;
  for (int i = 0; i < CurveSlots; ++i) {
    run.CurveSuperheat[static_cast<std::size_t>(i)] = i + 1;
    run.CurveNucleateFlux[static_cast<std::size_t>(i)] = 10 * (i + 1);
  }
  run.GoalX[14] = 20;
  run.GoalY[14] = 200;
  // A CR LF pair, a lone CR and a lone LF each have to end up as one line feed, with no empty line
  // from the pair.
  run.ChartFootText = "a\r\nb\rc\nd";
  const BoilingChart chart = DescribeBoilingChart(&run, {});
  EXPECT_EQ(chart.Foot, "a\nb\nc\nd");
  for (const Series& s : chart.Lines) EXPECT_EQ(s.Points.size(), std::size_t{CurveSlots});
  EXPECT_EQ(chart.Lines[0].Points[4], (Point{5, 50}));
  EXPECT_EQ(chart.Lines[2].Points[14], (Point{20, 200}));
}

TEST(DesignCurves, LegendOfASuperheatLimit) {
  const DesignRow a = Design(1, 30, 400), b = Design(2, 80, 300);
  const std::vector<const DesignRow*> rows = {&a, &b};
  const CurvesChart chart = DescribeDesignCurves(rows, Requirement(WallLimit::MaxSuperheat, 20), {});
  EXPECT_EQ(LegendTexts(chart),
            (std::vector<std::string>{"Requirement: 200 W/cm\u00b2 at a superheat of at most 20 \u00b0C",
                                      "Rank 1: Water, 30 \u00b0C, 400 \u00b5m, 3 bar, 30 mm",
                                      "Rank 2: Water, 80 \u00b0C, 400 \u00b5m, 3 bar, 30 mm"}));
  EXPECT_EQ(chart.Lines[chart.Requirement].Points, (std::vector<Point>{{20, 200}}));
  ASSERT_EQ(chart.Designs.size(), 2u);
  // Designs holds indices into Lines, not the series themselves, so a design's curve and CHF line
  // are looked up through it.
  const Series& chf = chart.Lines[chart.Designs[1].Chf];
  // The critical heat flux is a level line across the whole superheat axis, from 1 to 100, at the
  // design's own value.
  EXPECT_EQ(chf.Points, (std::vector<Point>{{1, 300}, {100, 300}}));
  EXPECT_EQ(chf.Style, Line::Dashed);
  EXPECT_EQ(chf.Stroke, DesignShade(1));
  EXPECT_EQ(chart.Lines[chart.Designs[0].Curve].Points.size(), 3u);
  // A superheat limit is the same point for every design, so the shared requirement series shows
  // it and no design has a mark of its own.
  EXPECT_FALSE(chart.Designs[0].RequirementMark);
  EXPECT_EQ(chart.NotDrawn, "");
  EXPECT_EQ(chart.Nothing, "");
  // A superheat past the axis: no point, and the legend says so.
  const CurvesChart off = DescribeDesignCurves(rows, Requirement(WallLimit::MaxSuperheat, 150.5), {});
  EXPECT_TRUE(off.Lines[off.Requirement].Points.empty());
  EXPECT_EQ(off.Legend[0].Text, "Requirement: 200 W/cm\u00b2 at a superheat of at most 150.5 \u00b0C, off the chart");
}

// With a wall-temperature limit the allowed superheat is the limit less each
// design's saturation temperature: 90 - 30 = 60 C and 90 - 80 = 10 C; with
// 150 C, 120 C for the first, off the chart, and 70 C for the second.
TEST(DesignCurves, LegendOfAWallTemperatureLimit) {
  const DesignRow a = Design(1, 30, 400), b = Design(2, 80, 300);
  const std::vector<const DesignRow*> rows = {&a, &b};
  Numbers german;
  german.Decimal = ",";
  const CurvesChart chart = DescribeDesignCurves(rows, Requirement(WallLimit::MaxTemperature, 90, 250.5), german);
  EXPECT_EQ(LegendTexts(chart),
            (std::vector<std::string>{"Requirement: 250,5 W/cm\u00b2, wall at most 90 \u00b0C (diamonds)",
                                      "Rank 1: Water, 30 \u00b0C, 400 \u00b5m, 3 bar, 30 mm\n    allowed superheat 60 \u00b0C",
                                      "Rank 2: Water, 80 \u00b0C, 400 \u00b5m, 3 bar, 30 mm\n    allowed superheat 10 \u00b0C"}));
  // The shared series has no points here, as each design has its own allowed superheat, but it
  // keeps the diamond marker that the legend's first entry speaks of.
  EXPECT_TRUE(chart.Lines[chart.Requirement].Points.empty());
  EXPECT_EQ(chart.Lines[chart.Requirement].Mark, Marker::Diamond);
  // Must stop the test when the mark is missing, since the next line dereferences it.
  ASSERT_TRUE(chart.Designs[1].RequirementMark);
  const Series& mark = chart.Lines[*chart.Designs[1].RequirementMark];
  ASSERT_EQ(mark.Points.size(), 1u);
  EXPECT_NEAR(mark.Points[0].X, 10, 1e-12);
  EXPECT_EQ(mark.Points[0].Y, 250.5);
  EXPECT_EQ(mark.MarkFill, DesignShade(1));
  EXPECT_TRUE(mark.OnTop);
  const CurvesChart hot = DescribeDesignCurves(rows, Requirement(WallLimit::MaxTemperature, 150), {});
  EXPECT_FALSE(hot.Designs[0].RequirementMark);
  EXPECT_EQ(hot.Legend[1].Text, "Rank 1: Water, 30 \u00b0C, 400 \u00b5m, 3 bar, 30 mm\n    allowed superheat 120 \u00b0C, off the chart");
  EXPECT_TRUE(hot.Designs[1].RequirementMark);
}

TEST(DesignCurves, FiveAtMostAreDrawn) {
  const struct {
    std::size_t designs;
    const char* notDrawn;
  } cases[] = {{5, ""}, {6, "Not drawn, five at most: rank 6"}, {8, "Not drawn, five at most: ranks 6, 7, 8"}};
  for (const auto& t : cases) {
    std::vector<DesignRow> rows;
    for (std::size_t i = 0; i < t.designs; ++i) rows.push_back(Design(i + 1, 30, 400));
    std::vector<const DesignRow*> pointers;
    // Pointers are taken only after all rows are in place; a later push_back could move the rows
    // and leave them dangling.
    for (const DesignRow& r : rows) pointers.push_back(&r);
    const CurvesChart chart = DescribeDesignCurves(pointers, Requirement(WallLimit::MaxSuperheat, 20), {});
    EXPECT_EQ(chart.Designs.size(), 5u);
    // One entry for the requirement and one for each of the five drawn designs. The others appear
    // only in NotDrawn, with "rank" for one and "ranks" for several.
    EXPECT_EQ(chart.Legend.size(), 6u);
    EXPECT_EQ(chart.NotDrawn, t.notDrawn);
  }
  const CurvesChart none = DescribeNoDesignCurves("Select a design in the table.");
  EXPECT_TRUE(none.Legend.empty());
  EXPECT_TRUE(none.Designs.empty());
  EXPECT_EQ(none.Nothing, "Select a design in the table.");
}

// The map of Water at 30 C and 30 mm for an easy requirement: every
// accepted cell meets, the colour range spans them and a decade at least.
TEST(DesignMap, CellsAndColourRange) {
  const DesignRow design = Design(1, 30, 400);
  const MapChart map = DescribeDesignMap(design, Requirement(WallLimit::MaxSuperheat, 100, 1));
  EXPECT_EQ(map.Diameters.size(), 37u);  // 200..2000 um by 50
  EXPECT_EQ(map.PressureDrops.size(), 15u);  // 1..15 bar
  // The axes reach half a step past the outer cells so that these show whole: 200 - 25 = 175 and
  // 2000 + 25 = 2025 µm, 1 - 0.5 and 15 + 0.5 bar.
  EXPECT_EQ(map.Diameter.Minimum, 175);
  EXPECT_EQ(map.Diameter.Maximum, 2025);
  EXPECT_EQ(map.PressureDrop.Minimum, 0.5);
  EXPECT_EQ(map.PressureDrop.Maximum, 15.5);
  // One margin per cell, 37 x 15 = 555, in a flat list that Meets follows index by index.
  ASSERT_EQ(map.Margins.size(), 37u * 15u);
  int meeting = 0;
  for (std::size_t i = 0; i < map.Margins.size(); ++i) {
    // Cells that miss are drawn grey, so the colour range need not hold their margins.
    if (!map.Meets[i]) continue;
    ++meeting;
    EXPECT_GE(map.Margins[i], map.Low * (1 - 1e-12));
    EXPECT_LE(map.Margins[i], map.High * (1 + 1e-12));
  }
  // Without a meeting cell the loop above would check nothing and still pass.
  EXPECT_GT(meeting, 0);
  EXPECT_GE(map.High / map.Low, 10 * (1 - 1e-12));
  EXPECT_EQ(map.Scale.Minimum, map.Low);
  EXPECT_EQ(map.Selected, (Point{400, 3}));
  EXPECT_EQ(map.Title, "CHF margin, Water 30 \u00b0C, 30 mm (grey: misses)");
  EXPECT_EQ(map.Missed, (Colour{128, 128, 128}));
  const MapChart none = DescribeNoDesignMap("No design meets the requirement.");
  EXPECT_EQ(none.Title, "CHF margin");
  // With no design there is no colour range and no selected cell.
  EXPECT_EQ(none.High, 0);
  EXPECT_FALSE(none.Selected);
}
