// The chart descriptions of the core (report/ChartDescriptions.h) for the
// page: what the User Input chart, the Design tab's curves and its map show,
// as plain objects the page draws. Colours come as "#rrggbb" with their
// light and dark shades; numbers in the page's locale's form as given.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "model/DesignSearch.h"
#include "model/SprayState.h"
#include "report/ChartDescriptions.h"
#include "report/ChartFiles.h"
#include "report/RowColumns.h"
#include "web/binding/Values.h"

using binding::Guarded;
using binding::Has;
using binding::RequirementFrom;
using emscripten::val;

namespace {

// NumbersFrom passes each member's present value as the fallback, so the defaults of
// Charts::Numbers stay the only ones.
std::string TextOf(const val& object, const char* key, const std::string& otherwise) {
  return binding::Text(object, key, otherwise);
}

// The page's locale: {decimal, group, labelGroup, minus, plus, exponent, zero}.
Charts::Numbers NumbersFrom(const val& given) {
  // Starts from the core's own defaults, which the page's entries then replace one by one.
  Charts::Numbers n;
  n.Decimal = TextOf(given, "decimal", n.Decimal);
  n.Group = TextOf(given, "group", n.Group);
  n.LabelGroup = TextOf(given, "labelGroup", n.LabelGroup);
  n.Minus = TextOf(given, "minus", n.Minus);
  n.Plus = TextOf(given, "plus", n.Plus);
  n.Exponent = TextOf(given, "exponent", n.Exponent);
  // codePointAt gives the whole code point even where the digit takes two UTF-16 units. An
  // Arabic-Indic zero, for example, arrives as 0x660.
  if (Has(given, "zero")) n.Zero = static_cast<char32_t>(given["zero"].call<int>("codePointAt", 0));
  return n;
}

// A row of the Design tab's search as the page holds it: rank, inputs, curve and CHF.
DesignRow RowFrom(const val& row) {
  // Fields that the page's row does not carry keep the defaults of DesignRow.
  DesignRow d;
  // A JavaScript number is a double, so ranks are exact up to 2 to the power of 53.
  d.Rank = static_cast<uint64_t>(row["rank"].as<double>());
  const val inputs = row["inputs"];
  d.Row.Inputs.FluidIndex = inputs["fluidIndex"].as<int32_t>();
  // The columns drive the copy: each input column gives both the property's name and the member to
  // fill. The page's row must therefore use the names of RowColumns, and a new input column is
  // read here without further code.
  for (const RowColumn& column : RowColumns())
    if (column.Kind == ColumnKind::Input) d.Row.Inputs.*column.Input = inputs[std::string(column.Name)].as<int32_t>();
  if (Has(row, "curveSuperheat")) {
    const val x = row["curveSuperheat"], y = row["curveFlux"];
    // Limits the copy to the slots the arrays have. The length is that of curveSuperheat alone, so
    // curveFlux must hold at least as many values.
    const int points = std::min<int>(x["length"].as<int>(), CurveSlots);
    d.Row.CurvePoints = points;
    for (int i = 0; i < points; ++i) {
      d.Row.CurveSuperheat[static_cast<std::size_t>(i)] = x[i].as<double>();
      d.Row.CurveFlux[static_cast<std::size_t>(i)] = y[i].as<double>();
    }
  }
  if (Has(row, "chf")) d.Row.CriticalHeatFlux = row["chf"].as<double>();
  return d;
}

// A shade carries both its light and its dark colour, so the page can change between them without
// asking the core again. The rule is sent as a word, looked up by the enum's value: the words must
// stay in the enum's order, and a new rule needs a word here.
val ShadeObject(const Charts::Shade& s) {
  static const char* const rules[] = {"kept", "keptOnLight", "readable", "text"};
  val out = val::object();
  out.set("light", s.Light.Hex());
  out.set("dark", s.Dark.Hex());
  out.set("rule", std::string(rules[static_cast<int>(s.Rule)]));
  return out;
}

// Labelled ticks carry their finished text beside the value, so the page does no number formatting
// of its own; minor ticks are bare values.
val AxisObject(const Charts::Axis& a) {
  val out = val::object();
  out.set("title", a.Title);
  out.set("minimum", a.Minimum);
  out.set("maximum", a.Maximum);
  out.set("logarithmic", a.Logarithmic);
  val labelled = val::array();
  for (const Charts::Tick& t : a.Labelled) {
    val tick = val::object();
    tick.set("value", t.Value);
    tick.set("label", t.Label);
    labelled.call<void>("push", tick);
  }
  out.set("labelled", labelled);
  val minor = val::array();
  for (const double v : a.Minor) minor.call<void>("push", v);
  out.set("minor", minor);
  return out;
}

// Each point becomes a two-element array, so a point at 5 and 20 arrives as [5, 20].
val PointsObject(const std::vector<Charts::Point>& points) {
  val out = val::array();
  for (const Charts::Point& p : points) {
    val pair = val::array();
    pair.call<void>("push", p.X);
    pair.call<void>("push", p.Y);
    out.call<void>("push", pair);
  }
  return out;
}

// As in ShadeObject, the two word lists are indexed by enum values and must keep the order of
// those enums.
val SeriesObject(const Charts::Series& s) {
  static const char* const lines[] = {"none", "solid", "dashed"};
  static const char* const marks[] = {"none", "square", "diamond"};
  val out = val::object();
  out.set("name", s.Name);
  out.set("stroke", ShadeObject(s.Stroke));
  out.set("style", std::string(lines[static_cast<int>(s.Style)]));
  out.set("width", s.Width);
  out.set("mark", std::string(marks[static_cast<int>(s.Mark)]));
  out.set("markSize", s.MarkSize);
  out.set("markOutline", ShadeObject(s.MarkOutline));
  out.set("markOutlineWidth", s.MarkOutlineWidth);
  // Null tells the page that the mark has no fill, which is different from a fill in some colour.
  out.set("markFill", s.MarkFill ? ShadeObject(*s.MarkFill) : val::null());
  out.set("onTop", s.OnTop);
  out.set("points", PointsObject(s.Points));
  return out;
}

// The part that the boiling chart and the design curves have in common; both callers add their
// titles and axes to the object returned. A legend entry refers to its line by number and holds no
// copy of it, so the order of the series must be kept.
val LinesObject(const std::vector<Charts::Series>& lines, const std::vector<Charts::LegendEntry>& legend) {
  val series = val::array();
  for (const Charts::Series& s : lines) series.call<void>("push", SeriesObject(s));
  val entries = val::array();
  for (const Charts::LegendEntry& e : legend) {
    val entry = val::object();
    entry.set("text", e.Text);
    entry.set("series", static_cast<int>(e.Series));
    entries.call<void>("push", entry);
  }
  val out = val::object();
  out.set("series", series);
  out.set("legend", entries);
  return out;
}

// The fonts, sizes and backgrounds that do not depend on the data. All three kinds of chart carry
// them, so the page needs no constants of its own.
val Frame() {
  val out = val::object();
  out.set("fontFamily", std::string(Charts::FontFamily));
  out.set("titlePixels", Charts::TitlePixels);
  out.set("textPixels", Charts::TextPixels);
  out.set("labelGapPixels", Charts::LabelGapPixels);
  out.set("lightBackground", Charts::LightBackground.Hex());
  out.set("darkBackground", Charts::DarkBackground.Hex());
  out.set("text", ShadeObject(Charts::TextShade));
  return out;
}

// The User Input chart: before a run (`run` null) or of the run's curve and
// goal arrays ({superheat, nucleateFlux, chf, goalX, goalY, temperature})
// and foot text, its goal the requirement given (the Design tab's; null for
// the start one).
val BoilingChart(const val& run, const std::string& foot, const val& numbers, const val& requirement) {
  return Guarded([&] {
    SprayState state;
    // Null and undefined both count as no run, so the page may pass either.
    const bool hasRun = !run.isNull() && !run.isUndefined();
    if (hasRun) {
      const auto fill = [&](const char* key, CurveArray& into) {
        const val values = run[key];
        // Reads CurveSlots values whatever the array's length, so each of the five arrays must be
        // full.
        for (int i = 0; i < CurveSlots; ++i) into[static_cast<std::size_t>(i)] = values[i].as<double>();
      };
      fill("superheat", state.CurveSuperheat);
      fill("nucleateFlux", state.CurveNucleateFlux);
      fill("chf", state.CurveChf);
      fill("goalX", state.GoalX);
      fill("goalY", state.GoalY);
      // Only the curves, the goal, this text and the temperature are filled; the rest of the state
      // stays at its defaults. If the chart's description comes to use another member, it has to
      // be sent by the page and set here as well.
      state.ChartFootText = foot;
      state.SaturationTemp = run["temperature"].as<double>();
    }
    const bool given = !requirement.isNull() && !requirement.isUndefined();
    // The null pointer asks for the chart before a run; a default DesignRequirement stands for the
    // start goal.
    const Charts::BoilingChart chart = Charts::DescribeBoilingChart(
        hasRun ? &state : nullptr, NumbersFrom(numbers), given ? RequirementFrom(requirement) : DesignRequirement{});
    val out = LinesObject(chart.Lines, chart.Legend);
    out.set("frame", Frame());
    out.set("title", chart.Title);
    out.set("titleColour", ShadeObject(chart.TitleColour));
    out.set("superheat", AxisObject(chart.Superheat));
    out.set("flux", AxisObject(chart.Flux));
    out.set("legendBox", chart.LegendBox.Hex());
    out.set("legendText", chart.LegendText.Hex());
    out.set("foot", chart.Foot);
    return out;
  });
}

// Serves both the chart with designs and the one without, so the page receives the same members in
// either case.
val CurvesObject(const Charts::CurvesChart& chart) {
  val out = LinesObject(chart.Lines, chart.Legend);
  out.set("frame", Frame());
  out.set("title", chart.Title);
  out.set("titleColour", ShadeObject(chart.TitleColour));
  out.set("superheat", AxisObject(chart.Superheat));
  out.set("flux", AxisObject(chart.Flux));
  out.set("requirement", static_cast<int>(chart.Requirement));
  val designs = val::array();
  for (const Charts::DrawnDesign& d : chart.Designs) {
    val design = val::object();
    design.set("curve", static_cast<int>(d.Curve));
    design.set("chf", static_cast<int>(d.Chf));
    // Null where the design has no requirement mark, so that it cannot be taken for number 0.
    design.set("requirementMark", d.RequirementMark ? val(static_cast<int>(*d.RequirementMark)) : val::null());
    designs.call<void>("push", design);
  }
  out.set("designs", designs);
  out.set("notDrawn", chart.NotDrawn);
  out.set("nothing", chart.Nothing);
  return out;
}

// The Design tab's curves of the selected rows (the search's row objects).
val DesignCurvesChart(const val& rows, const val& requirement, const val& numbers) {
  return Guarded([&] {
    std::vector<DesignRow> kept;
    for (int i = 0; i < rows["length"].as<int>(); ++i) kept.push_back(RowFrom(rows[i]));
    std::vector<const DesignRow*> designs;
    // The pointers are taken in a second loop, once kept has stopped growing. Taken while rows
    // were still being added, they would dangle as soon as the vector moved its elements. kept
    // must also outlive the call that uses them.
    for (const DesignRow& d : kept) designs.push_back(&d);
    return CurvesObject(Charts::DescribeDesignCurves(designs, RequirementFrom(requirement), NumbersFrom(numbers)));
  });
}

// The reason given takes the place of the rows; the result has the same form as that of
// DesignCurvesChart.
val NoDesignCurvesChart(const std::string& why) {
  return Guarded([&] { return CurvesObject(Charts::DescribeNoDesignCurves(why)); });
}

// Turns the map's description into one object, for a map with a row and for one without. The cells
// travel as flat arrays in the order the core gives them.
val MapObject(const Charts::MapChart& map) {
  val out = val::object();
  out.set("frame", Frame());
  out.set("title", map.Title);
  out.set("titleColour", ShadeObject(map.TitleColour));
  out.set("diameter", AxisObject(map.Diameter));
  out.set("pressureDrop", AxisObject(map.PressureDrop));
  out.set("scale", AxisObject(map.Scale));
  val diameters = val::array(), drops = val::array(), margins = val::array(), meets = val::array();
  for (const int32_t d : map.Diameters) diameters.call<void>("push", d);
  for (const int32_t p : map.PressureDrops) drops.call<void>("push", p);
  // Margins and Meets are parallel, one entry a cell. The loop runs over the margins, so Meets
  // must be at least as long.
  for (std::size_t i = 0; i < map.Margins.size(); ++i) {
    margins.call<void>("push", map.Margins[i]);
    // The cast makes it a plain true or false for the page, whatever type the vector's element
    // access gives.
    meets.call<void>("push", static_cast<bool>(map.Meets[i]));
  }
  out.set("diameters", diameters);
  out.set("pressureDrops", drops);
  out.set("margins", margins);
  out.set("meets", meets);
  out.set("low", map.Low);
  out.set("high", map.High);
  val gradient = val::array();
  for (const Charts::GradientStop& s : map.Gradient) {
    val stop = val::object();
    stop.set("position", s.Position);
    stop.set("colour", s.Stop.Hex());
    gradient.call<void>("push", stop);
  }
  out.set("gradient", gradient);
  out.set("missed", map.Missed.Hex());
  // The member is set in both branches, so the page can test it for null without first asking
  // whether it exists.
  if (map.Selected) {
    val selected = val::object();
    selected.set("x", map.Selected->X);
    selected.set("y", map.Selected->Y);
    out.set("selected", selected);
  } else {
    out.set("selected", val::null());
  }
  out.set("ring", map.Ring.Hex());
  out.set("halo", map.Halo.Hex());
  out.set("ringPixels", map.RingPixels);
  out.set("ringWidth", map.RingWidth);
  out.set("haloWidth", map.HaloWidth);
  out.set("nothing", map.Nothing);
  return out;
}

// The map around a row of the search, for the requirement.
val DesignMapChart(const val& row, const val& requirement, const val& numbers) {
  return Guarded([&] {
    return MapObject(Charts::DescribeDesignMap(RowFrom(row), RequirementFrom(requirement), NumbersFrom(numbers)));
  });
}

// Like DesignMapChart, but with a reason in place of the row; the number forms are still passed on
// to the core.
val NoDesignMapChart(const std::string& why, const val& numbers) {
  return Guarded([&] { return MapObject(Charts::DescribeNoDesignMap(why, NumbersFrom(numbers))); });
}

// "Save Chart As…": the file types the page draws, the name offered, and the
// name saved for a typed name and a chosen type ({name, suffix}, or {error}
// for a name whose suffix names none of the types).
val ChartFileTypes() {
  val out = val::array();
  int i = 0;
  for (const ChartFiles::FileType& type : ChartFiles::PageTypes) {
    val t = val::object();
    t.set("suffix", std::string(type.Suffix));
    t.set("filter", std::string(type.Filter));
    // Setting by index fills the JavaScript array in the order of PageTypes, whose first entry is
    // also the one the offered name is made with.
    out.set(i++, t);
  }
  return out;
}

// Settles the name in two steps: WithSuffix makes a name from the typed text and the chosen type,
// then TypeOf reads the type back from that name.
val ChartFileName(const std::string& typed, const std::string& chosenSuffix) {
  const auto chosen = std::find_if(std::begin(ChartFiles::PageTypes), std::end(ChartFiles::PageTypes),
                                   [&](const ChartFiles::FileType& t) { return t.Suffix == chosenSuffix; });
  val out = val::object();
  // A chosen suffix that matches none of the page's types falls back to the first one, so the end
  // iterator is not dereferenced.
  const std::string name = ChartFiles::WithSuffix(typed, chosen == std::end(ChartFiles::PageTypes) ? ChartFiles::PageTypes[0] : *chosen);
  const auto type = ChartFiles::TypeOf(name, ChartFiles::PageTypes);
  if (!type) {
    // The object then holds the error alone, with no name or suffix, so the page has to look for
    // the error first.
    out.set("error", ChartFiles::WrongSuffixText(name, ChartFiles::PageTypes));
    return out;
  }
  out.set("name", name);
  // Taken from the finished name and not from chosenSuffix, so that the file's type and its name
  // agree.
  out.set("suffix", std::string(type->Suffix));
  return out;
}

}  // namespace

// The names in quotes are what the page's scripts call, so renaming one here breaks the page,
// while the C++ functions can be renamed freely.
EMSCRIPTEN_BINDINGS(spraycool_charts) {
  using emscripten::function;
  function("boilingChart", &BoilingChart);
  function("designCurvesChart", &DesignCurvesChart);
  function("noDesignCurvesChart", &NoDesignCurvesChart);
  function("designMapChart", &DesignMapChart);
  function("noDesignMapChart", &NoDesignMapChart);
  // The plus turns the lambda into a plain function pointer, a form that function can bind. The
  // chart functions above call Guarded themselves; ChartFileTypes does not, so it is wrapped here.
  function("chartFileTypes", +[] { return Guarded(ChartFileTypes); });
  function("chartStartName", +[] { return ChartFiles::StartName(ChartFiles::PageTypes[0]); });
  // Wrapped for the same reason as chartFileTypes. A wrong suffix is no exception here: it comes
  // back as the error member of an ordinary result.
  function("chartFileName", +[](const std::string& typed, const std::string& chosenSuffix) {
    return Guarded([&] { return ChartFileName(typed, chosenSuffix); });
  });
}
