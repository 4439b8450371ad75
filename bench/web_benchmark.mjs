// The browser page in headless Chromium beside the native program, in one
// run: the whole-field design search in the page's worker against the
// native search on one thread, keystroke-to-updated latencies in "User
// Input" and "Design", the time from opening the file to the first chart,
// the first click on "Design" to its table painted, and the file's size.
// The page's own fluids (all it knows), a cold page for each opening, five
// fresh workers' first searches, Design keystrokes at 20 to 200 W/cm^2;
// medians, and the ratios of medians against the native program.
// Goals: the worker's search at most 2x the native one; median keystroke
// latency at most 16 ms (User Input) and 50 ms
// (Design; 100 ms at the finest steps, designStepFigures); first chart within 1 s; the Design table within 100 ms of the
// first click; the file at most 3 MB.
// Usage, from the top folder after the build:
//   node bench/web_benchmark.mjs build
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import { statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const build = resolve(process.argv[2] || 'build');
const require = createRequire(join(resolve('web'), 'package.json'));
const puppeteer = require('puppeteer-core');
const pageFile = join(build, 'web', 'spraycool.html');
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const worst = (v) => Math.max(...v);
const ms = (v) => v.toFixed(1) + ' ms';

// The native peer run five times: its first search is a process's first,
// as a fresh worker's is the worker's first; the other figures are medians
// of its own.
const nativeRuns = Array.from({ length: 5 }, () => Object.fromEntries(
  execFileSync(join(build, 'bench', 'design_search_one_thread'), { encoding: 'utf8' })
    .trim().split('\n').map((l) => l.split(' ')).map(([k, v]) => [k, Number(v)])));
const native = Object.fromEntries(Object.keys(nativeRuns[0]).map((k) => [k, median(nativeRuns.map((r) => r[k]))]));

const launchOptions = { executablePath: '/usr/bin/chromium', headless: true,
  args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--disable-gpu', '--disable-dev-shm-usage'] };
const browser = await puppeteer.launch(launchOptions);
const version = await browser.version();
const page = await browser.newPage();
await page.setViewport({ width: 1280, height: 900 });

// Opening the file to the first evaluated chart, five times, each in a
// browser of its own with a fresh profile: a cold page, nothing compiled or
// kept from an earlier opening.
const opens = [];
for (let i = 0; i < 5; ++i) {
  const cold = await puppeteer.launch(launchOptions);
  const tab = await cold.newPage();
  await tab.setViewport({ width: 1280, height: 900 });
  await tab.goto(pathToFileURL(pageFile).href);
  await tab.waitForFunction(() => document.getElementById('chart').dataset.points > 0, { timeout: 20000 });
  opens.push(await tab.evaluate(() => performance.now()));
  await cold.close();
}

// The first click on "Design" to its table painted, on a page opened a
// second before (as a user looks at it first), five times; then with the
// worker left unprepared until that click (no idle callback runs).
async function firstDesignClicks(tab) {
  const times = [];
  for (let i = 0; i < 5; ++i) {
    await tab.goto(pathToFileURL(pageFile).href);
    await tab.waitForFunction(() => document.getElementById('chart').dataset.points > 0, { timeout: 20000 });
    await new Promise((r) => setTimeout(r, 1000));
    times.push(await tab.evaluate(() => new Promise((resolve) => {
      const start = performance.now();
      const rows = () => document.querySelectorAll('#designTable tbody tr[data-index]').length > 0;
      const painted = () => (rows() ? requestAnimationFrame(() => resolve(performance.now() - start)) : requestAnimationFrame(painted));
      document.getElementById('tab-design').click();
      painted();
    })));
  }
  return times;
}
const designOpens = await firstDesignClicks(page);
const unprepared = await browser.newPage();
await unprepared.setViewport({ width: 1280, height: 900 });
await unprepared.evaluateOnNewDocument(() => {
  window.requestIdleCallback = () => 0;
});
const designOpensUnprepared = await firstDesignClicks(unprepared);
await unprepared.close();

// A keystroke in a field to the chart and report updated and painted.
async function keystrokes(selector, keys, updated) {
  await page.focus(selector);
  const times = [];
  for (const key of keys) {
    const t = await page.evaluate((selector, key, updated) => new Promise((resolve) => {
      const field = document.querySelector(selector);
      const start = performance.now();
      const done = () => requestAnimationFrame(() => resolve(performance.now() - start));
      if (updated) document.addEventListener(updated, done, { once: true });
      field.value = key === 'Backspace' ? field.value.slice(0, -1) : field.value + key;
      field.dispatchEvent(new Event('input', { bubbles: true }));
      if (!updated) done();
    }), selector, key, updated);
    times.push(t);
  }
  return times;
}
await page.evaluate(() => { document.getElementById('diameterField').value = ''; });
const userInput = await keystrokes('#diameterField', Array.from({ length: 200 }, (_, i) => (i % 4 < 2 ? String(4 + (i % 2)) : 'Backspace')));

// The Design tab: the first whole-field search (the field's values computed
// and kept), then heat fluxes typed as users type them, 20 to 200 W/cm^2:
// each value's digits but the last typed first (each of those searched and
// shown too), then the last digit's keystroke timed to table, map and
// curves shown.
await page.click('#tab-design');
await page.waitForFunction(() => document.querySelectorAll('#designTable tbody tr[data-index]').length > 0, { timeout: 120000 });
await page.evaluate(() => { window.spraycoolDesignTimings = []; });
const designFluxes = [];
for (let round = 0; round < 2; ++round)
  for (let q = 20 + 3 * round; q <= 200; q += 6) designFluxes.push(String(q));
async function typedDesignKeystrokes(fluxes) {
  const times = [];
  for (const text of fluxes) {
    await page.evaluate((text) => new Promise((resolve) => {
      const field = document.getElementById('heatFluxField');
      document.addEventListener('spraycool-design-shown', () => resolve(), { once: true });
      field.value = text.slice(0, -1);
      field.dispatchEvent(new Event('input', { bubbles: true }));
    }), text);
    await page.evaluate(() => { window.spraycoolDesignTimings.length = 0; });
    times.push(await page.evaluate((text) => new Promise((resolve) => {
      const field = document.getElementById('heatFluxField');
      const start = performance.now();
      document.addEventListener('spraycool-design-shown',
        () => requestAnimationFrame(() => resolve(performance.now() - start)), { once: true });
      field.value = text;
      field.dispatchEvent(new Event('input', { bubbles: true }));
    }), text));
    designSearches.push(...(await page.evaluate(() => window.spraycoolDesignTimings.map((t) => t.search))));
  }
  return times;
}
const designSearches = [];
const design = await typedDesignKeystrokes(designFluxes);

// The page's fluids, all of which its Design tab searches at first.
const pageFluids = await page.evaluate(() =>
  [...document.querySelectorAll('#fluidBoxes input:checked')].map((b) => Number(b.value)));
// A fresh worker's first search, as the tab's first showing runs it, five
// times, each worker then searching the requirement's part 25 times, as the
// native peer does after its first search (210 to 250 W/cm^2 in turn). The
// later searches' median is the goal's figure; the first five of them,
// before the browser has compiled the hot code at its best, are printed
// apart.
const firstSearches = [], laterSearches = [], earlySearches = [];
for (let sample = 0; sample < 5; ++sample) {
  const times = await page.evaluate(async (fluids) => {
    const source = document.getElementById('spraycool-core').textContent + '\n' + document.getElementById('design-worker').textContent;
    const worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
    const request = { heatFlux: 200, wallLimit: 'superheat', limitValue: 20, safetyFactor: 1, fluids, lowest: -40, highest: 130 };
    const result = await new Promise((resolve) => {
      const times = [];
      worker.onmessage = (e) => {
        if (e.data.ready) { worker.postMessage({ id: 1, request }); return; }
        times.push(e.data.milliseconds);
        if (times.length < 26) worker.postMessage({ id: times.length + 1, request: { ...request, heatFlux: 200 + 10 * (1 + (times.length - 1) % 5) } });
        else resolve(times);
      };
    });
    worker.terminate();
    return result;
  }, pageFluids);
  firstSearches.push(times[0]);
  laterSearches.push(...times.slice(1));
  earlySearches.push(...times.slice(1, 6));
}
const steps = await designStepFigures(page);
await browser.close();

const first = median(firstSearches), later = median(laterSearches);
if (native.native_fluids !== pageFluids.length)
  console.log(`Warning: the page searches ${pageFluids.length} fluids, the native search ${native.native_fluids}`);
console.log(`Browser: ${version}`);
console.log(`Fluids searched: ${pageFluids.length} on the page, ${native.native_fluids} natively`);
console.log(`Page file: ${(statSync(pageFile).size / 1e6).toFixed(2)} MB (goal at most 3 MB)`);
console.log(`Open to first evaluated chart, cold page: median ${ms(median(opens))}, worst ${ms(worst(opens))} of ${opens.length} (goal at most 1 s)`);
console.log(`Whole-field design search, a fresh worker's first: worker median ${ms(first)} of ${firstSearches.length} fresh workers, native one thread, a process's first, median ${ms(native.native_first_search_ms)} of ${nativeRuns.length}, ratio of medians ${(first / native.native_first_search_ms).toFixed(2)}`);
console.log(`Whole-field design search, requirement's part: worker median ${ms(later)} of ${laterSearches.length}, native one thread median ${ms(native.native_later_search_ms)}, ratio of medians ${(later / native.native_later_search_ms).toFixed(2)} (goal at most 2); each worker's first five of them: median ${ms(median(earlySearches))}, ratio ${(median(earlySearches) / native.native_later_search_ms).toFixed(2)}`);
console.log(`First click on Design to its table painted: median ${ms(median(designOpens))}, worst ${ms(worst(designOpens))} of ${designOpens.length} (goal at most 100 ms); the worker unprepared: median ${ms(median(designOpensUnprepared))}, ratio ${(median(designOpens) / median(designOpensUnprepared)).toFixed(2)}`);
console.log(`Keystroke in User Input to chart and report painted: median ${ms(median(userInput))}, worst ${ms(worst(userInput))} of ${userInput.length} (goal: median at most 16 ms)`);
console.log(`Keystroke in Design at 20-200 W/cm^2 to table, map and curves painted: median ${ms(median(design))}, worst ${ms(worst(design))} of ${design.length} (goal: median at most 50 ms); the worker's search alone median ${ms(median(designSearches))}`);

// The Design tab as an engineer types heat fluxes of 20 to 200 W/cm^2, each
// value one input event to the table, map and curves painted: at today's
// steps (50 um, 1 bar, 5 mm, 10 C) and at the finest (1 um, 1 bar, 1 mm,
// 1 C), every known fluid ticked as the page starts. The worker's own search
// time of each keystroke beside the native one-thread search of the same
// field (design_search_one_thread).
async function designStepFigures(tab) {
  const fluxes = Array.from({ length: 45 }, (_, i) => [20, 35, 50, 75, 100, 120, 150, 180, 200][i % 9]);
  const typed = async (steps) => {
    await tab.evaluate((steps) => {
      ['diameterStepField', 'pressureDropStepField', 'distanceStepField', 'temperatureStepField'].forEach((id, i) => {
        document.getElementById(id).value = String(steps[i]);
      });
      for (const box of document.querySelectorAll('#fluidBoxes input')) box.checked = true;
      window.spraycoolDesignTimings = [];
    }, steps);
    const total = [];
    for (const flux of [200, ...fluxes]) {  // the first settles the steps
      total.push(await tab.evaluate((flux) => new Promise((resolve) => {
        const field = document.getElementById('heatFluxField');
        const start = performance.now();
        document.addEventListener('spraycool-design-shown', () => requestAnimationFrame(() => resolve(performance.now() - start)), { once: true });
        field.value = String(flux);
        field.dispatchEvent(new Event('input', { bubbles: true }));
      }), flux));
    }
    const timings = (await tab.evaluate(() => window.spraycoolDesignTimings)).slice(1);
    return { total: total.slice(1), search: timings.map((t) => t.search), parts: median(timings.map((t) => t.parts)) };
  };
  const today = await typed([50, 1, 5, 10]);
  const finest = await typed([1, 1, 1, 1]);
  await typed([50, 1, 5, 10]);
  return { today, finest };
}

const stepLine = (name, figures, nativeMs, goal) => {
  const searchMedian = median(figures.search);
  const how = figures.parts > 1 ? `in ${figures.parts} parts on as many workers` : 'on one worker';
  const ratio = `ratio ${(searchMedian / nativeMs).toFixed(2)}${figures.parts > 1 ? '' : ' (goal at most 2)'}`;
  console.log(`Design keystroke at ${name}, 20-200 W/cm^2, ${native.native_tab_fluids} fluids: median ${ms(median(figures.total))}, worst ${ms(worst(figures.total))} of ${figures.total.length} (goal: median at most ${goal} ms); the search ${how} median ${ms(searchMedian)}, native one thread ${ms(nativeMs)}, ${ratio}`);
};
stepLine('today\'s steps (50 um, 1 bar, 5 mm, 10 C)', steps.today, native.native_tab_search_ms, 50);
stepLine('the finest steps (1 um, 1 bar, 1 mm, 1 C)', steps.finest, native.native_tab_finest_search_ms, 100);
