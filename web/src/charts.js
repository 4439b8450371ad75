// The core's chart descriptions drawn with uPlot: axes, ticks, series,
// marks and legends, shared by the User Input chart and the Design tab's
// curves. What a chart shows (texts, colours, ranges, ticks) comes from the
// description; this module only lays it out.
import { locale } from './shared.js';

// Printed charts take the light scheme's colours, dark on white paper
// whatever the screen shows (the window prints the same way).
export const printing = { light: false };
export const darkScheme = () => !printing.light && matchMedia('(prefers-color-scheme: dark)').matches;

// A colour by its role in the scheme shown: {light, dark} from the core.
export const shade = (s) => (darkScheme() ? s.dark : s.light);

// The locale's numbers in the form the core's descriptions take them. Tick
// labels always separate thousands, as the window's do.
export const chartNumbers = (() => {
  const parts = new Intl.NumberFormat(locale).formatToParts(-12345.5);
  const part = (type, otherwise) => parts.find((p) => p.type === type)?.value ?? otherwise;
  const group = part('group', '');
  return {
    decimal: part('decimal', '.'),
    group,
    labelGroup: group || ',',
    minus: part('minusSign', '-'),
    zero: new Intl.NumberFormat(locale, { useGrouping: false }).format(0),
  };
})();

export const chartFont = (frame, bold = false) => `${bold ? 'bold ' : ''}${frame.textPixels}px ${frame.fontFamily}, sans-serif`;

// The widths and heights of tick labels in the axes' font.
let measure = null;
function labelSize(text, font) {
  measure ??= document.createElement('canvas').getContext('2d');
  measure.font = font;
  const m = measure.measureText(text);
  return { width: m.width, height: m.fontBoundingBoxAscent + m.fontBoundingBoxDescent };
}

// The labelled ticks' texts as the window places them: from the axis's
// maximum down, a label that would come closer than the frame's gap to the
// last placed one is left out (its tick kept).
function placedLabels(u, axis, values, frame, font) {
  const scale = u.axes[axis].scale;
  const horizontal = scale === 'x';
  const labels = new Map(u.axes[axis].described.labelled.map((t) => [t.value, t.label]));
  const top = u.valToPos(u.axes[axis].described.maximum, scale);
  const texts = values.map(() => null);
  let taken = -Infinity;
  for (let i = values.length - 1; i >= 0; --i) {
    const label = labels.get(values[i]);
    if (label === undefined) continue;
    const size = labelSize(label, font);
    const half = (horizontal ? size.width : size.height) / 2;
    const distance = Math.abs(u.valToPos(values[i], scale) - top);
    if (distance - half < taken + frame.labelGapPixels) continue;
    texts[i] = label;
    taken = distance + half;
  }
  return texts;
}

// One described axis as two uPlot axes on the same side: the minor ticks
// first (no size of their own, no labels, no grid), then the labelled ticks
// with the grid, the labels and the title. Then an axis on the opposite
// side that only closes the frame.
function describedAxes(described, scale, frame) {
  const text = shade(frame.text);
  const font = chartFont(frame);
  const side = scale === 'x' ? 2 : 3;
  const base = { scale, side, stroke: text, font, border: { show: true, stroke: text, width: 1 } };
  return [
    {
      ...base,
      size: 0,
      splits: () => described.minor,
      values: (u, vals) => vals.map(() => null),
      grid: { show: false },
      ticks: { size: 2, stroke: text, width: 1 },
    },
    {
      ...base,
      described,
      label: described.title,
      labelFont: font,
      labelSize: frame.textPixels + 6,
      size: scale === 'x' ? frame.textPixels + 10 : 44,
      splits: () => described.labelled.map((t) => t.value),
      filter: (u, splits) => splits,
      values: (u, vals, axis) => placedLabels(u, axis, vals, frame, font),
      grid: { stroke: 'rgba(128,128,128,0.35)', width: 1 },
      ticks: { size: 4, stroke: text, width: 1 },
    },
    { scale, side: side - 2, size: 0, values: () => [], grid: { show: false }, ticks: { show: false }, border: { show: true, stroke: text, width: 1 } },
  ];
}

// A square or a diamond of `size` pixels across at each point, as the
// window's marks: the outline and the fill on the same path, cut to the plot.
function markPaths(series) {
  return (u, seriesIdx, idx0, idx1) => {
    const path = new Path2D();
    const half = (series.markSize / 2) * devicePixelRatio;
    const xs = u.data[0], ys = u.data[seriesIdx];
    for (let i = idx0; i <= idx1; ++i) {
      if (ys[i] == null) continue;
      const x = u.valToPos(xs[i], 'x', true), y = u.valToPos(ys[i], 'y', true);
      if (series.mark === 'diamond') {
        path.moveTo(x, y - half);
        path.lineTo(x + half, y);
        path.lineTo(x, y + half);
        path.lineTo(x - half, y);
        path.closePath();
      } else {
        path.rect(x - half, y - half, 2 * half, 2 * half);
      }
    }
    const clip = new Path2D();
    clip.rect(u.bbox.left, u.bbox.top, u.bbox.width, u.bbox.height);
    return { stroke: path, fill: series.markFill ? path : null, clip };
  };
}

// A described series as uPlot draws it: its pen, its line (solid, dashed as
// Qt's dash of 4 on 2 pen widths, or none) and its marks.
export function plotSeries(series) {
  const out = { label: series.name, stroke: shade(series.stroke), width: series.style === 'none' ? 0 : series.width, spanGaps: true };
  if (series.style === 'none') out.paths = () => null;
  if (series.style === 'dashed') out.dash = [4 * series.width, 2 * series.width];
  out.points =
    series.mark === 'none'
      ? { show: false }
      : {
          show: true,
          size: series.markSize,
          width: series.markOutlineWidth,
          stroke: shade(series.markOutline),
          fill: series.markFill ? shade(series.markFill) : 'transparent',
          paths: markPaths(series),
        };
  return out;
}

// uPlot's options for a boiling chart's description at a size: its two
// logarithmic axes and its series, those drawn above the curves last.
export function boilingChartOptions(width, height, chart, order) {
  return {
    width,
    height,
    legend: { show: false },
    cursor: { show: false },
    scales: {
      x: { time: false, distr: 3, log: 10, auto: false, range: () => [chart.superheat.minimum, chart.superheat.maximum] },
      y: { distr: 3, log: 10, auto: false, range: () => [chart.flux.minimum, chart.flux.maximum] },
    },
    axes: [...describedAxes(chart.superheat, 'x', chart.frame), ...describedAxes(chart.flux, 'y', chart.frame)],
    series: [{}, ...order.map((i) => plotSeries(chart.series[i]))],
  };
}

// The series in drawing order: the requirement's points above the curves.
export const drawingOrder = (chart) => {
  const all = chart.series.map((s, i) => i);
  return [...all.filter((i) => !chart.series[i].onTop), ...all.filter((i) => chart.series[i].onTop)];
};

// Points of several series on one x axis: the union of their x values, each
// series null where it has no point. Values of 0 or less have no place on a
// logarithmic axis and are left out.
export function aligned(seriesPoints) {
  const xs = [...new Set(seriesPoints.flatMap((points) => points.map((p) => p[0])))].filter((x) => x > 0).sort((a, b) => a - b);
  const data = [xs];
  for (const points of seriesPoints) {
    const byX = new Map(points.filter((p) => p[0] > 0 && p[1] > 0).map((p) => [p[0], p[1]]));
    data.push(xs.map((x) => (byX.has(x) ? byX.get(x) : null)));
  }
  return data;
}

// A legend entry's icon as the window draws it: the series' line across and
// its mark in the middle.
const svg = (name, attributes) => {
  const e = document.createElementNS('http://www.w3.org/2000/svg', name);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  return e;
};
function legendIcon(series) {
  const icon = svg('svg', { width: 20, height: 11, viewBox: '0 0 20 11', 'aria-hidden': 'true', class: 'legend-icon' });
  if (series.style !== 'none')
    icon.append(svg('line', { x1: 0, y1: 5.5, x2: 20, y2: 5.5, stroke: shade(series.stroke), 'stroke-width': series.width,
                              ...(series.style === 'dashed' ? { 'stroke-dasharray': `${4 * series.width} ${2 * series.width}` } : {}) }));
  if (series.mark !== 'none') {
    const h = series.markSize / 2;
    const look = { stroke: shade(series.markOutline), 'stroke-width': series.markOutlineWidth, fill: series.markFill ? shade(series.markFill) : 'none' };
    icon.append(series.mark === 'diamond'
      ? svg('polygon', { points: `10,${5.5 - h} ${10 + h},5.5 10,${5.5 + h} ${10 - h},5.5`, ...look })
      : svg('rect', { x: 10 - h, y: 5.5 - h, width: 2 * h, height: 2 * h, ...look }));
  }
  return icon;
}

// The description's legend into a list: each entry's icon and text.
export function fillLegend(list, chart) {
  list.style.font = chartFont(chart.frame);
  list.replaceChildren(
    ...chart.legend.map((entry) => {
      const li = document.createElement('li');
      const text = document.createElement('span');
      text.className = 'legend-text';
      text.textContent = entry.text;
      li.dataset.series = String(entry.series);
      li.append(legendIcon(chart.series[entry.series]), text);
      return li;
    }),
  );
}

// A chart's title or foot in its colour and font.
export function styleText(element, text, colour, frame, pixels, bold) {
  element.textContent = text;
  element.style.color = shade(colour);
  element.style.font = `${bold ? 'bold ' : ''}${pixels}px ${frame.fontFamily}, sans-serif`;
}
