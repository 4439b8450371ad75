// The page in Debian's Chromium, headless, driven by puppeteer-core: opened
// from a file, its controls found by role and accessible name, a change
// shown in the status, the report and the chart, a refusal's text, appends
// kept whole (in the browser's storage, and through the File System Access
// API into a file of the origin-private file system, the page served from
// 127.0.0.1), the Design table against spray-eval --design, fluid files
// loaded, kept over a reload and refused, and no console error or unhandled
// rejection anywhere. SPRAY_WEB_PAGE names the page, SPRAY_EVAL the native
// program.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, existsSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { designTableCells, launchChromium, recordProblems } from './browser.mjs';

const pageFile = process.env.SPRAY_WEB_PAGE;
const sprayEval = process.env.SPRAY_EVAL;
assert.ok(pageFile && sprayEval, 'SPRAY_WEB_PAGE and SPRAY_EVAL name the page and spray-eval');
const pageUrl = pathToFileURL(pageFile).href;
const fixtures = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'data', 'tests', 'fixtures');
// spray-eval's user folder of fluid files: an empty one, not the developer's.
const sprayEnv = { ...process.env, LC_ALL: 'C.UTF-8', XDG_DATA_HOME: mkdtempSync(join(tmpdir(), 'spraycool-data-')) };
const sprayRun = (args) => spawnSync(sprayEval, args, { env: sprayEnv, encoding: 'utf8', maxBuffer: 1 << 26 });

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

// A fresh page that records every console error and uncaught error.
async function openPage(url = pageUrl, prepare = null) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const problems = recordProblems(page);
  await page.evaluateOnNewDocument(() => {
    window.addEventListener('unhandledrejection', (e) => console.error('unhandled rejection: ' + e.reason));
  });
  if (prepare) await prepare(page);
  await page.setViewport({ width: 1280, height: 900 });
  await page.goto(url);
  await page.waitForSelector('body[data-ready=true]', { timeout: 20000 });
  return { page, context, problems };
}

async function close({ context, problems }) {
  await context.close();
  assert.deepEqual(problems, [], 'no console error or unhandled rejection');
}

const statusText = (page) => page.$eval('#statusText', (e) => e.textContent);
const reportText = (page) => page.$eval('#reportBox', (e) => e.value);

// Red pixels on the chart's canvas: the nucleate-boiling curve is drawn.
async function redPixels(page) {
  return page.$eval('#chart canvas', (canvas) => {
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let red = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] > 200 && data[i + 1] < 80 && data[i + 2] < 80) ++red;
    return red;
  });
}

async function typeInto(page, name, text) {
  const field = await page.$(`aria/${name}`);
  await field.click({ clickCount: 3 });
  await field.type(text);
}

test('controls carry the window\'s accessible names and typing runs the model', async () => {
  const opened = await openPage();
  const { page } = opened;
  for (const name of ['Fluid', 'Choose Nozzle Diameter (micro-m)', 'Choose Nozzle Pressure Drop  (bar)',
                      'Nozzle-to-Target Distance (mm)', 'Select Saturation Temp. (Celsius)', 'Condition status',
                      'Boiling curve chart', 'Print Graph', 'User Input', 'Details', 'Design', 'About', 'Schematic'])
    assert.ok(await page.$(`aria/${name}`), `a control named "${name}"`);
  // The start values: Water at 30 C, accepted, the curve drawn and reported.
  assert.equal(await statusText(page), 'Select Fluid Conditions Here');
  assert.ok((await redPixels(page)) > 50, 'the curve is drawn');
  const before = await page.$eval('#chartFoot', (e) => e.textContent);
  assert.equal(before, 'd(micro-m)= 400; DP(bar)= 3; h(mm)= 30; Fluid= Water (MW=18); T(C)= 30; Ver. 1.0/4/18/05');
  // R134a, 800 micrometres: a longer curve, the report's Sauter diameter line changes.
  await page.select('aria/Fluid', '5');
  await typeInto(page, 'Choose Nozzle Diameter (micro-m)', '800');
  assert.equal(await statusText(page), 'Select Fluid Conditions Here');
  assert.equal(await page.$eval('#chart', (e) => e.dataset.points), '9');
  assert.match(await page.$eval('#chartFoot', (e) => e.textContent), /^d\(micro-m\)= 800; .*Fluid= R134a/);
  assert.match(await reportText(page), /\n {3}Exit diameter {15}\(mm\) {8}0\.80\n/);
  assert.match(await reportText(page), /Critical heat flux {10}\(W\/cm\^2\) {4}495\.61 Source/);
  // Leaving a field puts an out-of-range value back into the range.
  await typeInto(page, 'Choose Nozzle Diameter (micro-m)', '5000');
  await page.keyboard.press('Tab');
  assert.equal(await page.$eval('aria/Choose Nozzle Diameter (micro-m)', (e) => e.value), '2000');
  // The arrow keys step within the range.
  await page.focus('#pressureDropField');
  await page.keyboard.press('ArrowUp');
  assert.equal(await page.$eval('#pressureDropField', (e) => e.value), '4');
  await close(opened);
});

test('a refused condition shows its text and empties the chart and the report', async () => {
  const opened = await openPage();
  const { page } = opened;
  await typeInto(page, 'Select Saturation Temp. (Celsius)', '0');
  assert.equal(await statusText(page), 'Freeze Limit Reached');
  assert.equal(await reportText(page), '');
  assert.equal(await page.$eval('#chart', (e) => e.dataset.points), '0');
  assert.ok(await page.$eval('#statusPanel', (e) => e.classList.contains('refused')));
  await page.select('aria/Fluid', '0'); // FC-87 at 120 C: the pressure limit
  await typeInto(page, 'Select Saturation Temp. (Celsius)', '120');
  assert.equal(await statusText(page), 'Pressure Limit (20 bar) Reached');
  await close(opened);
});

const buttonsEnabled = (page) =>
  page.evaluate(() => [!document.getElementById('appendResultsButton').disabled, !document.getElementById('printGraphButton').disabled]);

test('a refused run leaves nothing to append or print, and names no inputs on the chart', async () => {
  // Before the page's first run the buttons are disabled in the page itself.
  const markup = readFileSync(pageFile, 'utf8');
  assert.match(markup, /<button id="appendResultsButton" type="button" disabled>/);
  assert.match(markup, /<button id="printGraphButton" type="button" disabled>/);
  const opened = await openPage();
  const { page } = opened;
  assert.deepEqual(await buttonsEnabled(page), [true, true], 'the start values are an accepted run');
  await typeInto(page, 'Select Saturation Temp. (Celsius)', '0'); // Water freezes
  assert.deepEqual(await buttonsEnabled(page), [false, false]);
  assert.equal(await page.$eval('#chartFoot', (e) => e.textContent), '');
  await typeInto(page, 'Select Saturation Temp. (Celsius)', '40');
  assert.deepEqual(await buttonsEnabled(page), [true, true]);
  assert.match(await page.$eval('#chartFoot', (e) => e.textContent), /T\(C\)= 40;/);
  await close(opened);
});

test('values the model cannot run are refused on the panel, with no box and no lost keys', async () => {
  const opened = await openPage();
  const { page } = opened;
  const cases = [
    ['Choose Nozzle Pressure Drop  (bar)', '0', 'Pressure drop out of range (1 to 15 bar)'],
    ['Choose Nozzle Diameter (micro-m)', '0', 'Diameter out of range (200 to 2000 micro-m)'],
    ['Nozzle-to-Target Distance (mm)', '0', 'Distance out of range (20 to 50 mm)'],
  ];
  for (const [name, typed, caption] of cases) {
    await typeInto(page, name, typed);
    assert.equal(await statusText(page), caption, name);
    assert.equal(await messageShown(page), null, 'no box');
    assert.ok(await page.$eval('#statusPanel', (e) => e.classList.contains('refused')));
    assert.deepEqual(await buttonsEnabled(page), [false, false]);
    // The focus stayed in the field: the next key goes on the typed text.
    await page.keyboard.type('5');
    assert.equal(await page.$eval(`aria/${name}`, (e) => e.value), typed + '5', name);
  }
  // The window's fields take digits, signs and the decimal separator only.
  await typeInto(page, 'Choose Nozzle Diameter (micro-m)', '4a0N0');
  assert.equal(await page.$eval('aria/Choose Nozzle Diameter (micro-m)', (e) => e.value), '400');
  assert.equal(await statusText(page), 'Select Fluid Conditions Here');
  await close(opened);
});

// Whole blocks of the results file's form: 42 CR LF lines, the last a form feed.
function assertWholeBlocks(text, count) {
  const blocks = text.split('\f\r\n');
  assert.equal(blocks.pop(), '', 'the text ends with a whole block');
  assert.equal(blocks.length, count);
  for (const block of blocks) {
    const lines = block.split('\r\n');
    assert.equal(lines.length, 42, 'a block has 41 lines before its form feed');
    assert.match(lines[0], /^ Spray Results; Created on .*;  Version:1\.0\/4\/18\/05$/);
    assert.equal(lines[2], '    Parameter                  Units      Value          Remarks');
    assert.equal(lines[40], '*'.repeat(80));
  }
}

test('appends kept in the browser survive a reload and download as whole blocks', async () => {
  const downloads = mkdtempSync(join(tmpdir(), 'spraycool-downloads-'));
  // A browser without the File System Access API.
  const withoutPicker = (page) => page.evaluateOnNewDocument(() => { delete window.showSaveFilePicker; });
  const opened = await openPage(pageUrl, withoutPicker);
  const { page } = opened;
  await page.click('aria/Details');
  await page.click('aria/Append Results to file');
  await page.waitForFunction(() => document.getElementById('appendResultsButton').dataset.appended === '1');
  await page.click('aria/User Input');
  await typeInto(page, 'Choose Nozzle Pressure Drop  (bar)', '5');
  await page.click('aria/Details');
  await page.click('aria/Append Results to file');
  await page.waitForFunction(() => document.getElementById('appendResultsButton').dataset.appended === '2');
  assert.ok(await page.$eval('#appendResultsButton', (e) => e.disabled), 'a completed append disables the button');
  // The note says where the block went.
  assert.equal(await page.$eval('#resultsNote', (e) => e.textContent),
               'The results were appended to this browser\'s SprayResults.txt. This browser keeps the appended results ' +
               '(2 so far); "Download SprayResults.txt" gives the file.');
  await page.reload();
  await page.waitForSelector('body[data-ready=true]');
  await page.click('aria/Details');
  assert.ok(await page.$('aria/Results report'));
  const client = await page.createCDPSession();
  await client.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click('aria/Download SprayResults.txt');
  const file = join(downloads, 'SprayResults.txt');
  for (let i = 0; i < 100 && !existsSync(file); ++i) await new Promise((r) => setTimeout(r, 50));
  const text = readFileSync(file, 'latin1');
  assertWholeBlocks(text, 2);
  assert.match(text, /Pressure loss {15}\(bar\) {7}3\.00\r\n[\s\S]*Pressure loss {15}\(bar\) {7}5\.00\r\n/);
  assert.deepEqual(readdirSync(downloads), ['SprayResults.txt']);
  await close(opened);
});

test('with the File System Access API the blocks go to the picked file', async () => {
  // The origin-private file system works for a page served from 127.0.0.1.
  const html = readFileSync(pageFile);
  const server = createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(html);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/spraycool.html`;
  // The browser's own picker cannot be answered here: one that hands the
  // page a file of the origin-private file system stands in for it.
  const picker = (page) => page.evaluateOnNewDocument(() => {
    window.showSaveFilePicker = async (options) => {
      const root = await navigator.storage.getDirectory();
      return root.getFileHandle(options.suggestedName, { create: true });
    };
  });
  try {
    const opened = await openPage(url, picker);
    const { page } = opened;
    await page.evaluate(async () => (await navigator.storage.getDirectory()).removeEntry('SprayResults.txt').catch(() => {}));
    for (const [count, drop] of [['1', '7'], ['2', '9']]) {
      await page.click('aria/User Input');
      await typeInto(page, 'Choose Nozzle Pressure Drop  (bar)', drop);
      await page.click('aria/Details');
      await page.click('aria/Append Results to file');
      await page.waitForFunction((n) => document.getElementById('appendResultsButton').dataset.appended === n, {}, count);
    }
    const text = await page.evaluate(async () => {
      const handle = await (await navigator.storage.getDirectory()).getFileHandle('SprayResults.txt');
      const bytes = new Uint8Array(await (await handle.getFile()).arrayBuffer());
      return String.fromCharCode(...bytes);
    });
    assertWholeBlocks(text, 2);
    assert.match(text, /Pressure loss {15}\(bar\) {7}7\.00\r\n[\s\S]*Pressure loss {15}\(bar\) {7}9\.00\r\n/);
    await close(opened);
  } finally {
    server.close();
  }
});

test('the chart\'s goal is the Design tab\'s requirement, or says it lies off the chart', async () => {
  const opened = await openPage();
  const { page } = opened;
  const legend = () => page.$eval('#chartLegend', (e) => e.textContent);
  assert.match(await legend(), /Goal \(20C, 200W\/cm\^2\)/);
  await page.click('aria/Design');
  const setField = async (id, text) => {
    await page.click(`#${id}`, { clickCount: 3 });
    await page.type(`#${id}`, text);
  };
  await setField('heatFluxField', '150');
  await setField('wallLimitField', '25');
  await page.click('aria/User Input');
  assert.match(await legend(), /Goal \(25C, 150W\/cm\^2\)/);
  // The goal's series holds the requirement's point.
  const goalPoint = () => page.$eval('#chart', (e) => {
    const plot = e.plot;
    const xs = plot.data[0];
    for (let s = 1; s < plot.data.length; ++s)
      if (plot.series[s].label && plot.series[s].label.startsWith('Goal'))
        return xs.map((x, i) => [x, plot.data[s][i]]).filter(([, y]) => y !== null && y !== undefined);
    return null;
  });
  assert.deepEqual(await goalPoint(), [[25, 150]]);
  await page.click('aria/Design');
  await setField('wallLimitField', '150');
  await page.click('aria/User Input');
  assert.match(await legend(), /Goal \(150C, 150W\/cm\^2\) off the chart/);
  assert.deepEqual(await goalPoint(), []);
  await close(opened);
});

// The Design tab's fluid boxes: each one's fluid and whether it is ticked.
const fluidBoxes = (page) => page.$$eval('#fluidBoxes input', (boxes) => boxes.map((b) => [b.parentElement.textContent.trim(), b.checked]));

test('the Design table holds spray-eval --design\'s rows', async () => {
  const opened = await openPage();
  const { page } = opened;
  await page.click('aria/Design');
  await page.waitForFunction(() => document.querySelectorAll('#designTable tbody tr[data-index]').length > 0, { timeout: 60000 });
  for (const name of ['Heat flux to remove (W/cm²)', 'Safety factor on the CHF margin', 'Designs that meet the requirement',
                      'Use this design on User Input', 'Copy the table', 'Save the table as a CSV file', 'Search fluid R134a'])
    assert.ok(await page.$(`aria/${name}`), `a control named "${name}"`);
  // A ticked box for every known fluid: the nine and the five shipped ones.
  assert.deepEqual(await fluidBoxes(page), ['FC-87', 'FC-72', 'FC-84', 'FC-77', 'OS-10', 'R134a', 'Water', 'R113', 'NH3',
                                            'R1234yf', 'R1234ze', 'R245fa', 'R1233zd', 'Methanol'].map((f) => [f, true]));
  const cells = await designTableCells(page);
  const native = sprayRun(['--design', '--heat-flux', '200', '--max-superheat', '20', '--top', '200', '--format', 'csv']);
  assert.equal(native.status, 0);
  const [head, ...rows] = native.stdout.trimEnd().split('\n');
  const column = Object.fromEntries(head.split(',').map((name, i) => [name, i]));
  assert.equal(cells.length, rows.length);
  const read = (text) => Number(text.replace(/,/g, ''));
  const near = (text, value, decimals) => Math.abs(read(text) - value) <= 0.5 * 10 ** -decimals * (1 + 1e-9);
  rows.forEach((line, i) => {
    const v = line.split(',');
    const c = cells[i];
    assert.equal(read(c[0]), Number(v[column.rank]));
    assert.equal(c[1], v[column.fluid]);
    assert.deepEqual(c.slice(2, 6).map(read), ['temperature_C', 'diameter_um', 'pressure_drop_bar', 'distance_mm'].map((k) => Number(v[column[k]])));
    assert.ok(near(c[6], Number(v[column.chf_W_per_cm2]), 2), `CHF of rank ${i + 1}`);
    assert.ok(near(c[7], Number(v[column.chf_margin]), 3), `margin of rank ${i + 1}`);
    assert.ok(near(c[8], Number(v[column.operating_superheat_C]), 2));
    assert.ok(near(c[9], Number(v[column.wall_temperature_C]), 2));
    assert.ok(near(c[10], Number(v[column.volume_flow_mL_per_s]), 3));
    assert.ok(near(c[11], Number(v[column.pump_power_W]), 4));
    assert.equal(c[12], v[column.pareto] === 'true' ? 'yes' : '');
  });
  // "Save Table As…" downloads the rows in spray-eval --design's CSV columns.
  const downloads = mkdtempSync(join(tmpdir(), 'spraycool-designs-'));
  const client = await page.createCDPSession();
  await client.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click('aria/Save the table as a CSV file');
  const saved = join(downloads, 'Designs.csv');
  for (let i = 0; i < 100 && !existsSync(saved); ++i) await new Promise((r) => setTimeout(r, 50));
  // It begins with its context as "# " lines: the requirement, and the same
  // search as spray-eval options, which give the same rows again.
  const lines = readFileSync(saved, 'utf8').trimEnd().split('\n');
  const context = lines.slice(0, lines.findIndex((line) => !line.startsWith('# ')));
  assert.ok(context.includes('# requirement: 200 W/cm^2 at a wall superheat of at most 20 C, CHF safety factor 1'), context.join('\n'));
  const again = context.find((line) => line.startsWith('# the same search: spray-eval '));
  assert.ok(again, context.join('\n'));
  const rerun = sprayRun([...again.slice('# the same search: spray-eval '.length).split(' '), '--format', 'csv']);
  assert.equal(rerun.status, 0);
  assert.equal(rerun.stdout, native.stdout);
  const csv = lines.slice(context.length);
  assert.equal(csv[0], head);
  assert.equal(csv.length, rows.length + 1);
  rows.forEach((line, i) => {
    const a = csv[i + 1].split(','), b = line.split(',');
    assert.deepEqual(a.slice(0, 8), b.slice(0, 8));
    for (let k = 8; k < b.length; ++k)
      assert.ok(a[k] === b[k] || Math.abs(Number(a[k]) - Number(b[k])) <= 1e-12 * Math.abs(Number(b[k])), `${a[k]} against ${b[k]}`);
  });
  // A requirement nothing meets: the explanation in place of the table.
  await typeInto(page, 'Heat flux to remove (W/cm²)', '90000');
  await page.waitForFunction(() => document.getElementById('explanationBox').textContent.startsWith('No design meets 90000 '), { timeout: 60000 });
  assert.equal(await page.$eval('#summaryLabel', (e) => e.textContent), 'No design meets the requirement.');
  assert.match(await page.$eval('#explanationBox', (e) => e.textContent), /^No design meets 90000 W\/cm² at a wall superheat of at most 20 °C/);
  assert.ok(await page.$eval('#copyTableButton', (e) => e.disabled));
  // "Use this design" sets User Input to the chosen design.
  await typeInto(page, 'Heat flux to remove (W/cm²)', '200');
  await page.waitForFunction(() => document.getElementById('summaryLabel').textContent.startsWith('200 W/cm²'), { timeout: 60000 });
  await page.click('aria/Use this design on User Input');
  assert.equal(await page.$eval('#fluidList', (e) => e.options[e.selectedIndex].text), 'Water (MW=18)');
  assert.equal(await page.$eval('#temperatureField', (e) => e.value), '80');
  assert.equal(await page.$eval('#diameterField', (e) => e.value), '200');
  await close(opened);
});

// The Design tab's steps start at today's field; set to 1 um, 1 bar, 1 mm and
// 1 C they search the finest field, and the saved table holds spray-eval
// --design's rows for the same field given by its own options. A step outside
// its range is the tab's problem, said in the box as the tab says its others.
test('the Design tab searches the field by its steps', async () => {
  // Four processors offered whatever the machine has: the finest field is
  // searched in three parts on three workers, the coarser one whole.
  const opened = await openPage(pageUrl, (page) => page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'hardwareConcurrency', { get: () => 4 });
  }));
  const { page } = opened;
  await page.click('aria/Design');
  await page.waitForFunction(() => document.querySelectorAll('#designTable tbody tr[data-index]').length > 0, { timeout: 60000 });
  const steps = [['Nozzle diameter step searched (µm)', '50'], ['Pressure drop step searched (bar)', '1'],
                 ['Nozzle-to-target distance step searched (mm)', '5'], ['Saturation temperature step searched (°C)', '10']];
  for (const [name, start] of steps) assert.equal(await (await page.$(`aria/${name}`)).evaluate((e) => e.value), start, name);
  // Every field set at once, then one search: the result shown next is its.
  const searched = async (values, heatFlux) => {
    await page.evaluate((values, heatFlux) => {
      window.spraycoolDesignTimings = [];
      ['diameterStepField', 'pressureDropStepField', 'distanceStepField', 'temperatureStepField'].forEach((id, i) => {
        document.getElementById(id).value = values[i];
      });
      document.getElementById('heatFluxField').value = heatFlux;
      document.getElementById('heatFluxField').dispatchEvent(new Event('input'));
    }, values, heatFlux);
    await page.waitForFunction(() => window.spraycoolDesignTimings.length > 0, { timeout: 60000 });
  };
  const client = await page.createCDPSession();
  const cases = [
    { values: ['1', '1', '1', '1'], heatFlux: '200', parts: 3,
      field: ['--temperature', '-40:130:1', '--diameter', '200:2000:1', '--pressure-drop', '1:15:1', '--distance', '20:50:1'] },
    { values: ['7', '2', '3', '4'], heatFlux: '300', parts: 1,
      field: ['--temperature', '-40:130:4', '--diameter', '200:1999:7', '--pressure-drop', '1:15:2', '--distance', '20:50:3'] },
  ];
  for (const c of cases) {
    await searched(c.values, c.heatFlux);
    assert.equal(await page.evaluate(() => window.spraycoolDesignTimings.at(-1).parts), c.parts);
    assert.equal(await page.$eval('#explanationBox', (e) => e.hidden), true);
    const native = sprayRun(['--design', '--heat-flux', c.heatFlux, '--top', '200', '--format', 'csv', ...c.field]);
    assert.equal(native.status, 0);
    const rows = native.stdout.trimEnd().split('\n');
    assert.ok(rows.length > 1);
    const downloads = mkdtempSync(join(tmpdir(), 'spraycool-steps-'));
    await client.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.click('aria/Save the table as a CSV file');
    const saved = join(downloads, 'Designs.csv');
    for (let i = 0; i < 100 && !existsSync(saved); ++i) await new Promise((r) => setTimeout(r, 50));
    const lines = readFileSync(saved, 'utf8').trimEnd().split('\n').filter((line) => !line.startsWith('# '));
    assert.equal(lines.length, rows.length);
    rows.forEach((line, i) => {
      const a = lines[i].split(','), b = line.split(',');
      assert.deepEqual(a.slice(0, 8), b.slice(0, 8));
      for (let k = 8; k < b.length; ++k)
        assert.ok(a[k] === b[k] || Math.abs(Number(a[k]) - Number(b[k])) <= 1e-12 * Math.abs(Number(b[k])), `${a[k]} against ${b[k]}`);
    });
  }
  const refusals = [
    [['0', '1', '1', '1'], 'The diameter step must be a whole number from 1 to 1800 µm.'],
    [['1', '15', '1', '1'], 'The pressure drop step must be a whole number from 1 to 14 bar.'],
    [['1', '1', '2.5', '1'], 'The distance step must be a whole number from 1 to 30 mm.'],
    [['1', '1', '1', 'x'], 'The temperature step must be a whole number from 1 to 170 °C.'],
  ];
  for (const [values, text] of refusals) {
    await searched(values, '200');
    assert.equal(await page.$eval('#summaryLabel', (e) => e.textContent), 'The requirement cannot be searched.');
    assert.equal(await page.$eval('#explanationBox', (e) => (e.hidden ? '' : e.textContent)), text);
  }
  await close(opened);
});

test('the report follows the browser\'s language as the desktop follows the system\'s', async () => {
  // The desktop's figures under de_DE and en_US: decimal comma and dd.MM.yy
  // with a 24-hour HH:mm:ss; full stop and M/d/yy with h:mm:ss and AM or PM.
  const cases = [
    ['de-DE', /^ Spray Results; Created on \d\d\.\d\d\.\d\d \d\d:\d\d:\d\d;  Version:/, '0,40'],
    ['en-US', /^ Spray Results; Created on \d{1,2}\/\d{1,2}\/\d\d \d{1,2}:\d\d:\d\d (AM|PM);  Version:/, '0.40'],
  ];
  for (const [language, header, diameter] of cases) {
    const opened = await openPage(pageUrl, (page) => page.evaluateOnNewDocument((l) => {
      Object.defineProperty(navigator, 'language', { get: () => l });
    }, language));
    const report = (await reportText(opened.page)).split('\n');
    assert.match(report[0], header, language);
    assert.equal(report[4], '   Exit diameter               (mm)        ' + diameter, language);
    await close(opened);
  }
});

// A fluid file given to "Load fluid file…"'s input, as a user picks one;
// returns when the page has handled it.
async function loadFluidFile(page, path) {
  const loads = await page.$eval('#loadFluidButton', (e) => Number(e.dataset.loads || 0));
  await (await page.$('#fluidFileInput')).uploadFile(path);
  await page.waitForFunction((n) => Number(document.getElementById('loadFluidButton').dataset.loads || 0) === n, {}, loads + 1);
}

const selectedFluid = (page) => page.$eval('#fluidList', (e) => [e.value, e.options[e.selectedIndex].text]);
const fluidOptions = (page) => page.$$eval('#fluidList option', (options) => options.map((o) => o.text));
const messageShown = (page) => page.$eval('#messageBox', (e) => (e.open ? e.querySelector('#messageText').textContent : null));
async function closeMessage(page) {
  await page.click('#messageBox button');
  await page.waitForFunction(() => !document.getElementById('messageBox').open);
}

// Every text shown, on every tab, in the light and the dark scheme, against
// the background it sits on: at least 4.5 : 1 by the WCAG 2 contrast ratio
// ((L1 + 0.05) / (L2 + 0.05) of the sRGB relative luminances). The status
// panel is checked in each of its looks: start, accepted and refused.
test('texts keep 4.5 : 1 against their background in both colour schemes', async () => {
  for (const scheme of ['light', 'dark']) {
    const opened = await openPage(pageUrl, (page) => page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]));
    const { page } = opened;
    const failures = [];
    const check = async (where) => {
      const found = await page.evaluate(() => {
        const rgba = (text) => (text.match(/[\d.]+/g) || []).map(Number).concat([1]).slice(0, 4);
        const channel = (c) => ((c /= 255) <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
        const luminance = ([r, g, b]) => 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
        const over = (top, below) => [0, 1, 2].map((i) => top[i] * top[3] + below[i] * (1 - top[3])).concat([1]);
        // The colour an element's box shows: its background over its ancestors'.
        const background = (element) => {
          const layers = [];
          for (let e = element; e; e = e.parentElement) {
            const c = rgba(getComputedStyle(e).backgroundColor);
            if (c[3] > 0) layers.push(c);
            if (c[3] === 1) break;
          }
          let colour = layers.length && layers[layers.length - 1][3] === 1 ? layers.pop() : rgba(getComputedStyle(document.documentElement).colorScheme === 'dark' ? 'rgb(0,0,0)' : 'rgb(255,255,255)');
          while (layers.length) colour = over(layers.pop(), colour);
          return colour;
        };
        const out = [];
        const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
          const element = node.parentElement;
          if (!node.textContent.trim() || !element.checkVisibility({ visibilityProperty: true })) continue;
          if (element.closest('.visually-hidden, [aria-hidden=true]') || element.closest('button:disabled')) continue;
          const style = getComputedStyle(element);
          const box = element.getBoundingClientRect();
          if (box.width < 2 || box.height < 2) continue;
          const bg = background(element);
          const fg = over(rgba(style.color), bg);
          const [a, b] = [luminance(fg), luminance(bg)].sort((x, y) => y - x);
          const ratio = (a + 0.05) / (b + 0.05);
          if (ratio < 4.5) out.push(`"${node.textContent.trim().slice(0, 30)}" ${style.color} on ${bg} ${ratio.toFixed(2)}`);
        }
        // Field texts are values, not text nodes.
        for (const field of document.querySelectorAll('input:not([type=checkbox]), select, textarea')) {
          if (!field.checkVisibility({ visibilityProperty: true }) || !(field.value || '').trim()) continue;
          const bg = background(field), fg = over(rgba(getComputedStyle(field).color), bg);
          const [a, b] = [luminance(fg), luminance(bg)].sort((x, y) => y - x);
          if ((a + 0.05) / (b + 0.05) < 4.5) out.push(`field ${field.id} ${getComputedStyle(field).color} on ${bg}`);
        }
        return out;
      });
      for (const f of found) failures.push(`${scheme}, ${where}: ${f}`);
    };
    await check('start');
    await loadFluidFile(page, join(fixtures, 'H2O.csv'));
    assert.equal(await page.$eval('#forgetFluidsButton', (e) => e.hidden), false);
    await check('fluid file loaded');
    await typeInto(page, 'Choose Nozzle Diameter (micro-m)', '800');
    await check('accepted');
    await typeInto(page, 'Select Saturation Temp. (Celsius)', '0');
    await check('refused');
    for (const tab of ['Details', 'About', 'Schematic', 'Design']) {
      await page.click(`#tab-${tab.toLowerCase()}`);
      if (tab === 'Design')
        await page.waitForFunction(() => document.querySelectorAll('#designTable tbody tr[data-index]').length > 0, { timeout: 60000 });
      await check(tab);
    }
    assert.deepEqual(failures, [], `contrast below 4.5 : 1 in the ${scheme} scheme`);
    await close(opened);
  }
});

// The console's functions give what spray-eval gives for the same texts.
test('window.spraycool offers the binding to the console', async () => {
  const opened = await openPage();
  const { page } = opened;
  const run = sprayRun;
  const withoutTime = (report) => report.replace(/Created on [^;]*;/, 'Created on ;');
  const web = await page.evaluate(() => window.spraycool.evaluate({ fluid: 'r134a', diameter_um: '800' }));
  const native = run(['--fluid', 'r134a', '--diameter', '800', '--form', 'memo']);
  assert.equal(withoutTime(web.report_memo), withoutTime(native.stdout));
  const sweep = await page.evaluate(() => window.spraycool.sweep({ fluid: 'water,nh3', pressure_drop_bar: '1:15:7' }, 'csv'));
  // The same rows and cells, numbers within 1e-12 relative (WebAssembly's
  // pow and exp may differ from glibc's in the last bit of a double).
  const nativeSweep = run(['--fluid', 'water,nh3', '--pressure-drop', '1:15:7', '--format', 'csv']).stdout.trimEnd().split('\n');
  const webSweep = sweep.trimEnd().split('\n');
  assert.equal(webSweep.length, nativeSweep.length);
  assert.equal(webSweep[0], nativeSweep[0]);
  for (let i = 1; i < webSweep.length; ++i) {
    const a = webSweep[i].split(','), b = nativeSweep[i].split(',');
    assert.equal(a.length, b.length);
    a.forEach((cell, k) => assert.ok(cell === b[k] || Math.abs(Number(cell) - Number(b[k])) <= 1e-12 * Math.abs(Number(b[k])),
                                     `row ${i} column ${k}: ${cell} against ${b[k]}`));
  }
  const refused = await page.evaluate(() => {
    try {
      window.spraycool.evaluate({ diameter_um: '5000' });
      return 'accepted';
    } catch (error) {
      return error.message;
    }
  });
  const message = run(['--diameter', '5000']).stderr.split('\n')[0];
  assert.equal(refused, message.replace('spray-eval: --diameter ', 'diameter_um '));
  await close(opened);
});

// Without a mouse: Tab reaches every control of a tab, the arrow keys move
// between tabs and through the Design table, and Enter there uses the design.
test('everything is reachable and usable by keyboard', async () => {
  const opened = await openPage();
  const { page } = opened;
  const focusOrder = async (presses) => {
    const seen = [];
    for (let i = 0; i < presses; ++i) {
      await page.keyboard.press('Tab');
      // The Design table takes the focus on its current row.
      seen.push(await page.evaluate(() => {
        const e = document.activeElement;
        return e.id || e.getAttribute('aria-label') || (e.closest('#designTable tbody') ? 'designTable' : e.tagName);
      }));
    }
    return seen;
  };
  const inputOrder = await focusOrder(12);
  for (const id of ['tab-input', 'fluidList', 'loadFluidButton', 'diameterField', 'pressureDropField', 'distanceField', 'temperatureField', 'printGraphButton'])
    assert.ok(inputOrder.includes(id), `Tab reaches ${id} on User Input: ${inputOrder}`);
  await page.focus('#tab-input');
  await page.keyboard.press('ArrowRight');
  assert.equal(await page.$eval('#tab-details', (e) => e.getAttribute('aria-selected')), 'true');
  const detailsOrder = await focusOrder(5);
  for (const id of ['appendResultsButton', 'copyReportButton', 'reportBox'])
    assert.ok(detailsOrder.includes(id), `Tab reaches ${id} on Details: ${detailsOrder}`);
  await page.focus('#tab-details');
  await page.keyboard.press('End');
  assert.equal(await page.$eval('#tab-design', (e) => e.getAttribute('aria-selected')), 'true');
  await page.waitForFunction(() => document.querySelectorAll('#designTable tbody tr[data-index]').length > 0, { timeout: 60000 });
  const designOrder = await focusOrder(44);
  for (const id of ['heatFluxField', 'wallLimitList', 'wallLimitField', 'safetyFactorField', 'fromTemperatureField', 'toTemperatureField',
                    'diameterStepField', 'pressureDropStepField', 'distanceStepField', 'temperatureStepField',
                    'designTable', 'useDesignButton', 'copyTableButton', 'saveTableButton'])
    assert.ok(designOrder.includes(id), `Tab reaches ${id} on Design: ${designOrder}`);
  // The third row by the arrow keys, then Enter: its inputs on User Input.
  await page.focus('#designTable');
  for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowUp']) await page.keyboard.press(key);
  const third = await page.$eval('#designTable tbody tr[data-index="2"]', (tr) => ({
    selected: tr.getAttribute('aria-selected'), cells: [...tr.cells].map((c) => c.textContent) }));
  assert.equal(third.selected, 'true');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#tab-input', (e) => e.getAttribute('aria-selected')), 'true');
  const fields = await page.evaluate(() => ['temperatureField', 'diameterField', 'pressureDropField', 'distanceField']
    .map((id) => document.getElementById(id).value));
  assert.deepEqual(fields, third.cells.slice(2, 6));
  await close(opened);
});

// The Design table is a grid of selectable rows: the selected rows say so
// (aria-selected, and in the browser's accessibility tree), several may be
// selected, and the focus is on the current row, by a click or the arrow
// keys, also on a row first laid out by the move; the current row is the
// table's one stop for Tab, and a row scrolled out of view keeps no focus.
test('the Design table exposes its selected rows and focuses the current one', async () => {
  const opened = await openPage();
  const { page } = opened;
  await page.click('aria/Design');
  await page.waitForFunction(() => document.querySelectorAll('#designTable tbody tr[data-index]').length > 0, { timeout: 60000 });
  const state = () => page.evaluate(() => {
    const e = document.activeElement;
    return {
      selected: [...document.querySelectorAll('#designTable tbody tr[aria-selected=true]')].map((tr) => Number(tr.dataset.index)),
      focused: e.closest('#designTable tbody') ? Number(e.dataset.index) : e.id || e.tagName,
      focusedSelected: e.getAttribute('aria-selected'),
      stops: [...document.querySelectorAll('#designTable, #designTable tbody tr')].filter((x) => x.tabIndex === 0).length,
    };
  });
  const rowSelector = (i) => `#designTable tbody tr[data-index="${i}"] td:nth-child(2)`;
  // The browser's own reading: a grid that allows several rows, and which
  // of its rows are selected and focused.
  const tree = async () => {
    const grid = await page.accessibility.snapshot({ root: await page.$('#designTable'), interestingOnly: false });
    const rows = [];
    const walk = (node) => {
      if (node.role === 'row') rows.push(node);
      for (const child of node.children || []) walk(child);
    };
    walk(grid);
    return { role: grid.role, multiselectable: grid.multiselectable,
             selected: rows.filter((r) => r.selected).length, focused: rows.filter((r) => r.focused).length };
  };

  await page.click(rowSelector(3));
  assert.deepEqual(await state(), { selected: [3], focused: 3, focusedSelected: 'true', stops: 1 });
  assert.deepEqual(await tree(), { role: 'grid', multiselectable: true, selected: 1, focused: 1 });
  for (const [key, row] of [['ArrowDown', 4], ['ArrowUp', 3], ['ArrowUp', 2]]) {
    await page.keyboard.press(key);
    assert.deepEqual(await state(), { selected: [row], focused: row, focusedSelected: 'true', stops: 1 }, key);
  }
  // Ctrl and a click add a row; both are selected, the new one has the focus.
  await page.keyboard.down('Control');
  await page.click(rowSelector(5));
  await page.keyboard.up('Control');
  assert.deepEqual(await state(), { selected: [2, 5], focused: 5, focusedSelected: 'true', stops: 1 });
  assert.deepEqual(await tree(), { role: 'grid', multiselectable: true, selected: 2, focused: 1 });
  // Far down the table, past the rows laid out at first; the table then
  // stays where it is (no scrolling on by itself to keep the focused row).
  for (let i = 0; i < 6; ++i) await page.keyboard.press('PageDown');
  assert.deepEqual(await state(), { selected: [65], focused: 65, focusedSelected: 'true', stops: 1 });
  const scrolled = await page.evaluate(async () => {
    const wrap = document.getElementById('designTable').parentElement;
    const before = wrap.scrollTop;
    for (let i = 0; i < 10; ++i) await new Promise((resolve) => requestAnimationFrame(resolve));
    return wrap.scrollTop - before;
  });
  assert.equal(scrolled, 0);
  assert.deepEqual(await state(), { selected: [65], focused: 65, focusedSelected: 'true', stops: 1 });
  // Tab leaves the table and Shift+Tab comes back to the current row.
  await page.keyboard.press('Tab');
  assert.equal((await state()).focused, 'useDesignButton');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal((await state()).focused, 65);
  // Scrolled back to the top: the current row is no longer laid out, and no
  // row shown in its place keeps the focus; coming back with Shift+Tab (to
  // the row that stands in as the stop) brings the row into view with the
  // focus.
  await page.evaluate(() => { document.getElementById('designTable').parentElement.scrollTop = 0; });
  await page.waitForFunction(() => !document.querySelector('#designTable tbody tr[data-index="65"]'));
  assert.deepEqual(await state(), { selected: [], focused: 'designTable', focusedSelected: null, stops: 1 });
  await page.focus('#useDesignButton');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.deepEqual(await state(), { selected: [65], focused: 65, focusedSelected: 'true', stops: 1 });
  await close(opened);
});

test('a fluid file loaded on User Input is listed, selected, searched and kept over a reload', async () => {
  const opened = await openPage();
  const { page } = opened;
  assert.ok(await page.$('aria/Load fluid file…'), 'a control named "Load fluid file…"');
  const builtIn = await fluidOptions(page);
  assert.equal(builtIn.length, 14);
  await page.select('aria/Fluid', '6');
  const water = (await reportText(page)).split('\n');
  await loadFluidFile(page, join(fixtures, 'H2O.csv'));
  assert.equal(await messageShown(page), null, 'the file loads without a warning');
  // After the nine and the five shipped ones, selected, run and reported.
  assert.deepEqual(await selectedFluid(page), ['14', 'Water file (MW=18)']);
  assert.deepEqual(await fluidOptions(page), [...builtIn, 'Water file (MW=18)']);
  assert.equal(await statusText(page), 'Select Fluid Conditions Here');
  assert.equal(await page.$eval('#chart', (e) => e.dataset.points), '2');
  assert.match(await page.$eval('#chartFoot', (e) => e.textContent), /; Fluid= Water file \(MW=18\); T\(C\)= 30;/);
  const h2o = (await reportText(page)).split('\n');
  assert.equal(h2o[19], ' Selected Fluid is --------------------------------------   H2O');
  const withoutTime = (line) => line.replace(/Created on [^;]*;/, '');
  assert.deepEqual(h2o.map((line, i) => (i === 19 ? '' : withoutTime(line))), water.map((line, i) => (i === 19 ? '' : withoutTime(line))));
  assert.equal(await page.$eval('#forgetFluidsButton', (e) => e.hidden), false);

  // The Design tab: a ticked box for it, and its designs in the table, as
  // spray-eval ranks them with the same file.
  const native = sprayRun(['--fluid-file', join(fixtures, 'H2O.csv'), '--design', '--heat-flux', '200', '--max-superheat', '20', '--top', '200', '--format', 'csv']);
  assert.equal(native.status, 0);
  const nativeFluids = native.stdout.trimEnd().split('\n').slice(1).map((line) => line.split(',')[1]);
  assert.ok(nativeFluids.includes('H2O'));
  const designTable = async () => {
    await page.click('aria/Design');
    await page.waitForFunction(() => document.querySelectorAll('#designTable tbody tr[data-index]').length > 0, { timeout: 60000 });
    assert.deepEqual((await fluidBoxes(page)).slice(-2), [['Methanol', true], ['H2O', true]]);
    assert.ok(await page.$('aria/Search fluid H2O'));
    assert.deepEqual((await designTableCells(page)).map((cells) => cells[1]), nativeFluids);
  };
  await designTable();

  // Opened again: the fluid is still there, under the same number, and the
  // Design tab's worker knows it; no warning or message comes back.
  await page.reload();
  await page.waitForSelector('body[data-ready=true]');
  assert.deepEqual(await fluidOptions(page), [...builtIn, 'Water file (MW=18)']);
  assert.equal(await page.$eval('#fluidList option:last-child', (e) => e.value), '14');
  assert.equal(await page.evaluate(() => window.spraycool.fluids()[14].shortName), 'H2O');
  assert.equal(await messageShown(page), null);
  await designTable();

  // Loaded again: the fluid already known is selected, not listed twice.
  await page.click('aria/User Input');
  await page.select('aria/Fluid', '0');
  await loadFluidFile(page, join(fixtures, 'H2O.csv'));
  assert.deepEqual(await selectedFluid(page), ['14', 'Water file (MW=18)']);
  assert.equal((await fluidOptions(page)).length, 15);

  // "Forget loaded fluids": the page opens again with the fourteen.
  await Promise.all([page.waitForNavigation(), page.click('aria/Forget loaded fluids')]);
  await page.waitForSelector('body[data-ready=true]');
  assert.deepEqual(await fluidOptions(page), builtIn);
  assert.equal(await page.$eval('#forgetFluidsButton', (e) => e.hidden), true);
  await close(opened);
});

test('refused files, warnings and rows a file does not give are shown as the core says them', async () => {
  const opened = await openPage();
  const { page } = opened;
  const folder = mkdtempSync(join(tmpdir(), 'spraycool-fluids-'));
  const h2o = readFileSync(join(fixtures, 'H2O.csv'), 'utf8');
  // The 30 C row's liquid density broken: line 15, column 4, counted by hand.
  const broken = join(folder, 'broken.csv');
  writeFileSync(broken, h2o.replace('\n30,995.72,', '\n30,99x.72,'));
  const nativeBroken = sprayRun(['--fluid-file', broken]);
  assert.equal(nativeBroken.status, 2);
  const before = await fluidOptions(page);
  const selected = await selectedFluid(page);
  await loadFluidFile(page, broken);
  const refusal = await messageShown(page);
  assert.match(refusal, /^broken\.csv:15:4: /);
  assert.equal(refusal, nativeBroken.stderr.split('\n')[0].replace(`spray-eval: --fluid-file ${folder}/`, '') + '.');
  await closeMessage(page);
  assert.deepEqual(await fluidOptions(page), before, 'the list stays as it was');
  assert.deepEqual(await selectedFluid(page), selected);
  assert.equal(await page.$eval('#forgetFluidsButton', (e) => e.hidden), true);

  // A liquid density that rises from 30 to 40 C: loaded, with spray-eval's warning, once.
  const rising = join(folder, 'rising.csv');
  writeFileSync(rising, h2o.replace('short name,H2O', 'short name,H2Orise').replace('\n40,992.26,', '\n40,996,'));
  const nativeRising = sprayRun(['--fluid-file', rising]);
  assert.equal(nativeRising.status, 0);
  const warning = nativeRising.stderr.split('\n').find((line) => line.includes('warning'));
  assert.match(warning, /:16: warning: LiquidDensity rises /);
  await loadFluidFile(page, rising);
  assert.equal(await messageShown(page), warning.replace(`spray-eval: ${folder}/`, ''));
  await closeMessage(page);
  assert.deepEqual(await selectedFluid(page), ['14', 'Water file (MW=18)']);

  // CoolX has no row at 30 C (the start value): the status panel's text for it.
  await loadFluidFile(page, join(fixtures, 'CoolX.csv'));
  assert.deepEqual(await selectedFluid(page), ['15', 'Coolant X (MW=250)']);
  assert.equal(await statusText(page), 'No data at this temperature in the fluid file');
  assert.ok(await page.$eval('#statusPanel', (e) => e.classList.contains('refused')));
  assert.equal(await reportText(page), '');
  await typeInto(page, 'Select Saturation Temp. (Celsius)', '20');
  assert.equal(await statusText(page), 'Select Fluid Conditions Here');
  assert.match(await reportText(page), /\n {3}Vapor thermal conductivity {2}\(W\/m\.K\) {5}not available\n/);

  // Both stay over a reload, in their order, and the warning is not said again.
  await page.reload();
  await page.waitForSelector('body[data-ready=true]');
  assert.deepEqual((await fluidOptions(page)).slice(14), ['Water file (MW=18)', 'Coolant X (MW=250)']);
  assert.equal(await messageShown(page), null);
  await close(opened);
});

test('a kept file the core refuses at the opening is said, and the others still load', async () => {
  const h2o = readFileSync(join(fixtures, 'H2O.csv'), 'utf8');
  const kept = [{ fileName: 'gone.csv', text: 'name,Gone\n' }, { fileName: 'H2O.csv', text: h2o }];
  // The storage as an earlier opening left it, written before the page's own script runs.
  const prepare = (page) => page.evaluateOnNewDocument((files) => {
    if (!localStorage.getItem('spraycool.fluidFiles')) localStorage.setItem('spraycool.fluidFiles', files);
  }, JSON.stringify(kept));
  const opened = await openPage(pageUrl, prepare);
  const { page } = opened;
  await page.waitForFunction(() => document.getElementById('messageBox').open);
  assert.match(await messageShown(page), /^A fluid file kept by this browser is not loaded: gone\.csv:\d+:\d+: /);
  assert.deepEqual((await fluidOptions(page)).slice(14), ['Water file (MW=18)']);
  assert.equal(await page.$eval('#forgetFluidsButton', (e) => e.hidden), false);
  await close(opened);
});

test('"Load fluid file…" works from the keyboard', async () => {
  const opened = await openPage();
  const { page } = opened;
  await page.focus('#fluidList');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'loadFluidButton');
  // The browser's file chooser, answered here; it is watched for before
  // the key goes down (a chooser the watch misses is cancelled unseen).
  const chooser = page.waitForFileChooser();
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
  await page.keyboard.press('Enter');
  await (await chooser).accept([join(fixtures, 'H2O.csv')]);
  await page.waitForFunction(() => document.getElementById('loadFluidButton').dataset.loads === '1');
  assert.deepEqual(await selectedFluid(page), ['14', 'Water file (MW=18)']);
  // "Forget loaded fluids" now follows it in the Tab order.
  await page.focus('#loadFluidButton');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'forgetFluidsButton');
  await close(opened);
});

// The accessible name and description of each fluid list entry, as
// Chromium gives them to assistive tools.
async function fluidEntriesRead(page) {
  const client = await page.createCDPSession();
  const { nodes } = await client.send('Accessibility.getFullAXTree');
  await client.detach();
  return nodes.filter((n) => n.role?.value === 'option').map((n) => [n.name?.value, n.description?.value]);
}

test('each fluid\'s entry says where its data come from; two files of one name read with their short names', async () => {
  const opened = await openPage();
  const { page } = opened;
  const known = await page.evaluate(() => window.spraycool.fluids().map((f) => [f.listLabel, f.sourcesText]));
  assert.equal(known.length, 14);
  const entries = () => page.$$eval('#fluidList option', (options) => options.map((o) => [o.textContent, o.title]));
  assert.deepEqual(await entries(), known);
  // Read aloud with blanks collapsed: a name's ("NH3  (MW=17)"), and the
  // note's line ends.
  const aloud = (entries) => entries.map((texts) => texts.map((text) => text.replace(/\s+/g, ' ')));
  assert.deepEqual(await fluidEntriesRead(page), aloud(known));
  assert.match(known[1][1], /liquid density is 1\.38× n-perfluorohexane's/);
  assert.ok(known.every(([, note]) => note.length > 0));

  // Two files under one display name: the first alone reads as the name,
  // then both with their short names, also after a reload.
  const folder = mkdtempSync(join(tmpdir(), 'spraycool-fluids-'));
  const h2o = readFileSync(join(fixtures, 'H2O.csv'), 'utf8');
  for (const k of [1, 2])
    writeFileSync(join(folder, `w${k}.csv`), h2o.replace('short name,H2O', `short name,W${k}`).replace('the built-in Water table', `Lab sheet ${k}`));
  await loadFluidFile(page, join(folder, 'w1.csv'));
  assert.deepEqual((await entries()).slice(14), [['Water file (MW=18)', 'Lab sheet 1']]);
  await loadFluidFile(page, join(folder, 'w2.csv'));
  const both = [['Water file (MW=18) (W1)', 'Lab sheet 1'], ['Water file (MW=18) (W2)', 'Lab sheet 2']];
  assert.deepEqual((await entries()).slice(14), both);
  assert.deepEqual(await selectedFluid(page), ['15', 'Water file (MW=18) (W2)']);
  assert.deepEqual((await fluidEntriesRead(page)).slice(14), aloud(both));
  // The chart's caption names the fluid by its display name, as the window's does.
  assert.match(await page.$eval('#chartFoot', (e) => e.textContent), /; Fluid= Water file \(MW=18\); T\(C\)= 30;/);
  await page.reload();
  await page.waitForSelector('body[data-ready=true]');
  assert.deepEqual((await entries()).slice(14), both);
  await close(opened);
});

// A study saved by spray-eval opens on the page from a share link (its fluid
// file carried by content), with the same report; the page's own link opens
// in spray-eval with the same report again.
test('a share link opens its study, and the page writes one spray-eval opens', async () => {
  const { deflateRawSync, inflateRawSync } = await import('node:zlib');
  const work = mkdtempSync(join(tmpdir(), 'spraycool-study-'));
  writeFileSync(join(work, 'CoolX.csv'), readFileSync(join(fixtures, 'CoolX.csv')));
  const saved = spawnSync(sprayEval, ['--fluid-file', 'CoolX.csv', '--fluid', 'coolx', '--temperature', '10', '--diameter', '650',
                                      '--pressure-drop', '4', '--distance', '35', '--save-study', 'study.json'],
                          { env: sprayEnv, cwd: work, encoding: 'utf8' });
  assert.equal(saved.status, 0, saved.stderr);
  const text = readFileSync(join(work, 'study.json'), 'utf8');
  const payload = deflateRawSync(Buffer.from(text, 'utf8')).toString('base64url');
  const opened = await openPage(`${pageUrl}#study=${payload}`);
  const { page } = opened;
  await page.waitForSelector('body[data-study]');
  assert.equal(await page.$eval('body', (b) => b.dataset.study), 'opened');
  assert.equal(await page.$eval('#fluidList', (e) => e.options[e.selectedIndex].text), 'Coolant X (MW=250)');
  assert.equal(await page.$eval('#diameterField', (e) => e.value), '650');
  const withoutCreated = (report) => report.slice(report.indexOf('\n') + 1);
  const native = spawnSync(sprayEval, ['--study', join(work, 'study.json')], { env: sprayEnv, encoding: 'utf8' });
  assert.equal(native.status, 0, native.stderr);
  assert.equal(withoutCreated(await page.evaluate(() => window.spraycool.report('file'))), withoutCreated(native.stdout));

  // The page's link: its study, read back by spray-eval.
  await page.click('aria/Details');
  await page.click('aria/Copy Share Link');
  await page.waitForFunction(() => location.hash.startsWith('#study='));
  const link = await page.evaluate(() => location.href);
  const back = inflateRawSync(Buffer.from(link.split('#study=')[1], 'base64url')).toString('utf8');
  assert.equal(JSON.parse(back).inputs.diameter_um, '650');
  writeFileSync(join(work, 'from-page.json'), back);
  const again = spawnSync(sprayEval, ['--study', join(work, 'from-page.json')], { env: sprayEnv, encoding: 'utf8' });
  assert.equal(again.status, 0, again.stderr);
  assert.equal(withoutCreated(again.stdout.split('\f')[0]), withoutCreated(native.stdout.split('\f')[0]));
  await close(opened);
});

// A reload opens what the page showed: the kept study (User Input and the
// Design tab's requirement), and for a page opened from a link, the link's
// study as changed since, not as it came.
test('a reload keeps the current study, also on a page opened from a link', async () => {
  const opened = await openPage();
  const { page } = opened;
  await page.select('aria/Fluid', '5');
  await typeInto(page, 'Select Saturation Temp. (Celsius)', '10');
  await typeInto(page, 'Choose Nozzle Diameter (micro-m)', '650');
  await page.click('aria/Design');
  await typeInto(page, 'Heat flux to remove (W/cm²)', '150');
  await page.click('aria/User Input');
  const shown = () => page.evaluate(() => ({
    fluid: document.getElementById('fluidList').value,
    temperature: document.getElementById('temperatureField').value,
    diameter: document.getElementById('diameterField').value,
    heatFlux: document.getElementById('heatFluxField').value,
  }));
  const before = await shown();
  assert.deepEqual(before, { fluid: '5', temperature: '10', diameter: '650', heatFlux: '150' });
  const withoutCreated = (report) => report.slice(report.indexOf('\n') + 1);
  const report = withoutCreated(await reportText(page));
  await page.reload();
  await page.waitForSelector('body[data-study=opened]');
  assert.deepEqual(await shown(), before);
  assert.equal(withoutCreated(await reportText(page)), report);
  assert.equal(await messageShown(page), null);
  await close(opened);

  // Opened from a link, changed, reloaded: the change stays.
  const work = mkdtempSync(join(tmpdir(), 'spraycool-study-'));
  const saved = sprayRun(['--fluid', 'water', '--temperature', '40', '--save-study', join(work, 'study.json')]);
  assert.equal(saved.status, 0, saved.stderr);
  const { deflateRawSync } = await import('node:zlib');
  const linked = await openPage(`${pageUrl}#study=${deflateRawSync(readFileSync(join(work, 'study.json'))).toString('base64url')}`);
  await linked.page.waitForSelector('body[data-study=opened]');
  assert.equal(await linked.page.$eval('#temperatureField', (e) => e.value), '40');
  await typeInto(linked.page, 'Select Saturation Temp. (Celsius)', '50');
  await linked.page.waitForFunction((link) => location.href !== link, {}, linked.page.url());
  await linked.page.reload();
  await linked.page.waitForSelector('body[data-study=opened]');
  assert.equal(await linked.page.$eval('#temperatureField', (e) => e.value), '50');
  assert.equal(await linked.page.$eval('#fluidList', (e) => e.options[e.selectedIndex].text), 'Water (MW=18)');
  await close(linked);
});

// A study whose design field narrows the diameters, pressure drops or
// distances opens on the page with its requirement, and says that the
// Design tab here searches all of them.
test('a study\'s design field of diameters is said, not dropped unseen', async () => {
  const work = mkdtempSync(join(tmpdir(), 'spraycool-study-'));
  const saved = sprayRun(['--design', '--heat-flux', '150', '--fluid', 'water', '--diameter', '300:900:100',
                          '--save-study', join(work, 'design.json')]);
  assert.equal(saved.status, 0, saved.stderr);
  const { deflateRawSync } = await import('node:zlib');
  const payload = deflateRawSync(readFileSync(join(work, 'design.json'))).toString('base64url');
  const opened = await openPage(`${pageUrl}#study=${payload}`);
  const { page } = opened;
  await page.waitForSelector('body[data-study=opened]');
  assert.equal(await page.$eval('#heatFluxField', (e) => e.value), '150');
  assert.equal(await messageShown(page), 'The study\'s design field for diameter_um (300:900:100) is not kept: ' +
               'the Design tab here searches every diameter, pressure drop and distance.');
  await close(opened);
});
