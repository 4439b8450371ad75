// Log-log charts: the boiling chart's options, axes and colours, shared by
// the User Input chart and the Design tab's curves.
import { number } from './shared.js';

// The ticks labelled in the locale's numbers (uPlot labels only the
// decades by default): the decades first, then 2 and 5 times a decade, then
// the rest, each only where its label keeps a label's width from those
// already labelled, so that at any width (a phone's, the printed page's) no
// labels overlap.
const tickRank = (v) => {
  const leading = v / 10 ** Math.floor(Math.log10(v) + 1e-9);
  return Math.abs(leading - 1) < 1e-9 ? 0 : Math.abs(leading - 2) < 1e-9 || Math.abs(leading - 5) < 1e-9 ? 1 : 2;
};
function logAxis(label) {
  return {
    label,
    filter: (u, splits) => splits,
    values: (u, vals, axisIndex) => {
      const scale = u.axes[axisIndex].scale;
      const gap = scale === 'x' ? 28 : 16;
      const texts = vals.map(() => '');
      const kept = [];
      const order = vals.map((v, i) => i).filter((i) => vals[i] != null && vals[i] > 0);
      order.sort((a, b) => tickRank(vals[a]) - tickRank(vals[b]) || vals[a] - vals[b]);
      for (const i of order) {
        const at = u.valToPos(vals[i], scale);
        if (kept.some((k) => Math.abs(k - at) < gap)) continue;
        texts[i] = number(vals[i], 0);
        kept.push(at);
      }
      return texts;
    },
  };
}

const SuperheatTicks = [10, 20, 30, 40, 50, 60, 70, 80, 90, 100];
const FluxTicks = [1, 10, 100, 1000];

export function boilingChartOptions(width, height, series, xLabel, yLabel) {
  const text = chartColours().text;
  return {
    width,
    height,
    legend: { live: false },
    cursor: { show: false },
    scales: {
      x: { time: false, distr: 3, log: 10, auto: false, range: () => [1, 100] },
      y: { distr: 3, log: 10, auto: false, range: () => [1, 1000] },
    },
    axes: [
      { ...logAxis(xLabel), scale: 'x', splits: () => SuperheatTicks, stroke: text, grid: { stroke: 'rgba(128,128,128,0.35)' } },
      { ...logAxis(yLabel), scale: 'y', splits: () => FluxTicks, stroke: text, grid: { stroke: 'rgba(128,128,128,0.35)' }, size: 55 },
    ],
    series: [{}, ...series],
  };
}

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

export function chartColours() {
  const dark = matchMedia('(prefers-color-scheme: dark)').matches;
  return dark
    ? { red: '#ff6b6b', green: '#4cd964', yellow: '#ffff00', text: '#e8e8e8' }
    : { red: '#ff0000', green: '#008000', yellow: '#ffff00', text: '#000000' };
}
