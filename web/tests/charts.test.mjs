// The page's charts against the window's: the same runs, searches and
// selections as the charts_drawn_dump program makes in the window (the
// start values' run; the Design tab's default search with its first six
// rows selected; a wall-temperature limit of 110 °C with its first three),
// in Debian's Chromium, headless. What the window drew comes from the JSON
// that program wrote (SPRAY_CHARTS_JSON); the page's legend texts and
// colours, its series' pens and marks and its labelled and minor ticks must
// equal it, and the tick labels it shows must be labels of the window's
// (the axes' lengths differ, so each leaves out others). SPRAY_WEB_PAGE
// names the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { launchChromium, recordProblems } from './browser.mjs';

const pageFile = process.env.SPRAY_WEB_PAGE;
const drawnFile = process.env.SPRAY_CHARTS_JSON;
assert.ok(pageFile && drawnFile, 'SPRAY_WEB_PAGE and SPRAY_CHARTS_JSON name the page and the window\'s charts');
const windowDrew = JSON.parse(readFileSync(drawnFile, 'utf8'));

let browser;
let page;
let problems = [];
before(async () => {
  browser = await launchChromium();
  page = await browser.newPage();
  problems = recordProblems(page);
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
  await page.setViewport({ width: 1280, height: 900 });
  await page.goto(pathToFileURL(pageFile).href);
  await page.waitForSelector('body[data-ready=true]', { timeout: 20000 });
});
after(async () => {
  await browser?.close();
  assert.deepEqual(problems, [], 'no console error');
});

// What a chart of the page draws: its legend (each entry's text and the
// colours of its icon's line and mark), its uPlot series (line colour,
// dashed or not, mark outline and fill, points) and each axis's labelled
// ticks, shown labels and minor ticks.
function drawnOnPage(chartId, legendId) {
  return page.evaluate(
    (chartId, legendId) => {
      const hex = (colour) => {
        if (!colour || colour === 'none' || colour === 'transparent') return undefined;
        const c = document.createElement('canvas').getContext('2d');
        c.fillStyle = colour;
        return c.fillStyle;
      };
      const legend = [...document.getElementById(legendId).querySelectorAll('li')].map((li) => {
        const line = li.querySelector('line'), mark = li.querySelector('rect, polygon');
        return {
          name: li.querySelector('.legend-text').textContent,
          stroke: line ? hex(line.getAttribute('stroke')) : undefined,
          dashed: line ? line.hasAttribute('stroke-dasharray') : undefined,
          markOutline: mark ? hex(mark.getAttribute('stroke')) : undefined,
          markFill: mark ? hex(mark.getAttribute('fill')) : undefined,
        };
      });
      const u = document.getElementById(chartId).plot;
      const value = (f, i) => (typeof f === 'function' ? f(u, i) : f);
      const series = u.series.slice(1).map((s, k) => {
        const i = k + 1;
        const line = s.width > 0;
        const marks = value(s.points.show, i);
        return {
          stroke: line ? hex(value(s.stroke, i)) : undefined,
          dashed: line ? (s.dash || []).length > 0 : undefined,
          markOutline: marks ? hex(value(s.points.stroke, i)) : undefined,
          markFill: marks ? hex(value(s.points.fill, i)) : undefined,
          points: u.data[i].filter((v) => v != null).length,
        };
      });
      const axis = (scale) => {
        const both = u.axes.filter((a) => a.scale === scale && a.side === (scale === 'x' ? 2 : 3));
        const main = both.find((a) => a.label), minor = both.find((a) => !a.label);
        return {
          title: main.label,
          labelled: [...main._splits],
          shown: main._values.filter((v) => v != null),
          minor: [...minor._splits],
        };
      };
      return { legend, series, x: axis('x'), y: axis('y') };
    },
    chartId,
    legendId,
  );
}

// A graph's look: its line's colour and dash where it has a line, its
// marks' outline and fill where it has marks and they are filled; the parts
// it has not left out (as the page's values arrive through JSON).
const look = ({ stroke, dashed, markOutline, markFill }) =>
  JSON.parse(JSON.stringify({ stroke, dashed: stroke ? dashed : undefined, markOutline, markFill }));
const order = (a, b) => JSON.stringify(a).localeCompare(JSON.stringify(b));

function sameAxes(onPage, inWindow, what) {
  for (const name of ['x', 'y']) {
    const p = onPage[name], w = inWindow[name];
    assert.equal(p.title, w.title, `${what} ${name} title`);
    assert.deepEqual(p.labelled, w.labelled.map((t) => t.value), `${what} ${name} labelled ticks`);
    assert.deepEqual(p.minor, w.minor, `${what} ${name} minor ticks`);
    const labels = new Set(w.labelled.map((t) => t.label));
    assert.ok(p.shown.length > 0, `${what} ${name} shows labels`);
    for (const label of p.shown) assert.ok(labels.has(label), `${what} ${name} label ${label} is one of the window's`);
    // Both place the labels from the axis's maximum down: its label is always shown.
    assert.equal(p.shown.at(-1), w.labelled.at(-1).label, `${what} ${name} maximum's label`);
  }
}

// The window's legend entries with the looks of their graphs.
const windowLegend = (curves) =>
  curves.legend.map((name) => ({ name, ...look(curves.graphs.find((g) => g.name === name)) }));
const pageLegend = (legend) => legend.map((e) => ({ name: e.name, ...look(e) }));

async function selectFirst(rows) {
  await page.focus('#designTable');
  // The search shows its first row selected and current; the range grows to
  // `rows`, then the current row goes back to the first, as in the window.
  for (let i = 1; i < rows; ++i) await pressWithShift('ArrowDown');
  for (let i = 1; i < rows; ++i) await pressWithShift('ArrowUp');
  await page.waitForFunction((n) => document.querySelectorAll('#designTable tr[aria-selected=true]').length === n, {}, rows);
}
async function pressWithShift(key) {
  await page.keyboard.down('Shift');
  await page.keyboard.press(key);
  await page.keyboard.up('Shift');
}
const searched = (text) =>
  page.waitForFunction((t) => document.getElementById('summaryLabel').textContent.includes(t) && document.querySelectorAll('#designTable tr[data-index]').length > 0, { timeout: 60000 }, text);

test('the User Input chart after the start values\' run', async () => {
  const w = windowDrew.input;
  const p = await drawnOnPage('chart', 'chartLegend');
  assert.deepEqual(p.legend.map((e) => e.name), w.legend);
  // The legend's icons and the plotted series, both in the window's series'
  // looks (the goal's pen colour, written for its marks, draws no line).
  const looks = w.series.map((s) => look({ ...s, stroke: s.dashed === undefined ? undefined : s.stroke }));
  assert.deepEqual(p.legend.map(look), looks);
  assert.deepEqual(p.series.map(look), looks);
  assert.equal(await page.$eval('#chartTitle', (e) => e.textContent), w.title);
  assert.equal(await page.$eval('#chartFoot', (e) => e.textContent), w.foot);
  sameAxes(p, w, 'User Input');
});

const curvesCases = [
  ['the default requirement, six rows selected', 'curvesSuperheat', 6, async () => {
    await page.click('#tab-design');
    await searched('at a wall superheat of at most 20 °C');
  }],
  ['a wall temperature of at most 110 °C, three rows selected', 'curvesWall', 3, async () => {
    await page.select('#wallLimitList', 'temperature');
    await page.$eval('#wallLimitField', (e) => {
      e.value = '110';
      e.dispatchEvent(new Event('input'));
    });
    await searched('at a wall temperature of at most 110 °C');
  }],
];
for (const [name, key, rows, search] of curvesCases) {
  test(`the Design tab's curves: ${name}`, async () => {
    await search();
    await selectFirst(rows);
    const w = windowDrew[key];
    const p = await drawnOnPage('curvesChart', 'curvesLegend');
    assert.deepEqual(pageLegend(p.legend), windowLegend(w));
    // Every graph of the window's, by its look and its points, as a series of the page's.
    const graphs = w.graphs.map((g) => ({ ...look(g), points: g.points })).sort(order);
    assert.deepEqual(p.series.map((s) => ({ ...look(s), points: s.points })).sort(order), graphs);
    assert.equal(await page.$eval('#curvesTitle', (e) => e.textContent), w.title);
    assert.equal(await page.$eval('#notDrawn', (e) => e.textContent), w.notDrawn);
    sameAxes(p, w, name);
    if (key !== 'curvesSuperheat') return;
    // The map of the first selected design: its title, colour range and missed cells' grey.
    const m = windowDrew.map;
    const map = await page.$eval('#marginMap', (canvas, missed) => {
      const [r, g, b] = [1, 3, 5].map((k) => parseInt(missed.slice(k, k + 2), 16));
      const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      let grey = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] === r && data[i + 1] === g && data[i + 2] === b) ++grey;
      return { title: document.getElementById('mapTitle').textContent, low: Number(canvas.dataset.low), high: Number(canvas.dataset.high), grey };
    }, m.missed);
    assert.equal(map.title, m.title);
    // The page's core runs in WebAssembly, whose long double is not the
    // window's: the margins may differ in their last bits.
    for (const end of ['low', 'high']) assert.ok(Math.abs(map[end] - m[end]) <= 1e-12 * m[end], `${end} ${map[end]} against ${m[end]}`);
    assert.ok(map.grey > 100, `cells that miss in ${m.missed}`);
    // The gradient its cells are coloured by: the window's own.
    assert.deepEqual(await page.$eval('#marginMap', (canvas) => JSON.parse(canvas.dataset.gradient)), m.gradient);
    // Its axes' ticks: the same values and labels as the window's.
    const ticks = await page.$eval('#marginMap', (canvas) => JSON.parse(canvas.dataset.ticks));
    for (const [axis, drawn] of [['x', m.xAxis], ['y', m.yAxis]]) {
      assert.deepEqual(ticks[axis].labelled, drawn.labelled, `map ${axis} labelled ticks`);
      assert.deepEqual(ticks[axis].minor, drawn.minor, `map ${axis} minor ticks`);
    }
  });
}
