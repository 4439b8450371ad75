// Studies across the front-ends, each opened where another saved it: the
// window's study opens on the page from a share link with the same report
// (apart from the header's date and time) and Design rows; a study Python
// saved opens on the page with the same report; the page's study opens in
// Python and in the window with the same report, and in the window with the
// same Design rows. The window's side is its program run offscreen
// (ui/tests/WindowStudyDump.cpp), Python's the module of the build.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { deflateRawSync, inflateRawSync } from 'node:zlib';
import { designTableCells, launchChromium, recordProblems } from './browser.mjs';

const env = process.env;
for (const name of ['SPRAY_WEB_PAGE', 'SPRAY_WINDOW_STUDY', 'SPRAY_OFFSCREEN', 'SPRAY_PYTHON', 'SPRAY_PYTHONPATH', 'SPRAY_FIXTURES'])
  assert.ok(env[name], `${name} is set`);
const pageUrl = pathToFileURL(env.SPRAY_WEB_PAGE).href;
const coolx = readFileSync(join(env.SPRAY_FIXTURES, 'CoolX.csv'), 'utf8');

// The window's program, offscreen, under en_US numbers as the page's browser has them.
function runWindow(out, studyIn = '') {
  const run = spawnSync('sh', [env.SPRAY_OFFSCREEN, env.SPRAY_WINDOW_STUDY], {
    env: { ...env, LC_ALL: 'en_US.UTF-8', SPRAY_STUDY_OUT: out, SPRAY_STUDY_IN: studyIn },
    encoding: 'utf8',
    timeout: 120000,
  });
  assert.equal(run.status, 0, run.stdout + run.stderr);
  return { report: readFileSync(join(out, 'report.txt'), 'utf8'), table: readFileSync(join(out, 'table.tsv'), 'utf8') };
}

function runPython(script, ...args) {
  const run = spawnSync(env.SPRAY_PYTHON, ['-c', script, ...args], {
    env: { ...env, PYTHONPATH: env.SPRAY_PYTHONPATH, XDG_DATA_HOME: mkdtempSync(join(tmpdir(), 'spraycool-data-')) },
    encoding: 'utf8',
  });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout;
}

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

async function openLink(text) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const problems = recordProblems(page);
  await page.setViewport({ width: 1280, height: 900 });
  await page.goto(`${pageUrl}#study=${deflateRawSync(Buffer.from(text, 'utf8')).toString('base64url')}`);
  await page.waitForSelector('body[data-study]', { timeout: 20000 });
  assert.equal(await page.$eval('body', (b) => b.dataset.study), 'opened');
  return { page, context, problems };
}

async function close({ context, problems }) {
  await context.close();
  assert.deepEqual(problems, [], 'no console error');
}

const withoutCreated = (report) => report.replace(/\r\n/g, '\n').slice(report.replace(/\r\n/g, '\n').indexOf('\n') + 1);
const pageReport = (page) => page.evaluate(() => window.spraycool.report('file'));

// The Design table's rows as the page shows them, every one.
async function pageRows(page) {
  await page.click('aria/Design');
  await page.waitForFunction(() => document.querySelectorAll('#designTable tbody tr[data-index]').length > 0, { timeout: 60000 });
  return designTableCells(page);
}

// Its text ends in a line feed; the last cell of a row may be empty.
const windowRows = (table) => table.split('\n').slice(1, -1).map((line) => line.split('\t'));

test('a study the window saved opens on the page from a share link alike', async () => {
  const out = mkdtempSync(join(tmpdir(), 'spraycool-window-'));
  const window = runWindow(out);
  const text = readFileSync(join(out, 'study.json'), 'utf8');
  const study = JSON.parse(text);
  assert.equal(study.inputs.diameter_um, '650');
  assert.equal(study.fluid_files[0].text, coolx, 'the window carries its fluid file by content');
  assert.deepEqual(study.design.field, { fluid: study.design.field.fluid, temperature_C: '10:40:10' });
  const opened = await openLink(text);
  const { page } = opened;
  assert.equal(await page.$eval('#fluidList', (e) => e.options[e.selectedIndex].text), 'Coolant X (MW=250)');
  assert.equal(withoutCreated(await pageReport(page)), withoutCreated(window.report));
  const rows = windowRows(window.table);
  assert.ok(rows.length > 10, `the window's table has rows (${rows.length})`);
  assert.deepEqual(await pageRows(page), rows);
  await close(opened);
});

test('a study Python saved opens on the page alike', async () => {
  const work = mkdtempSync(join(tmpdir(), 'spraycool-python-'));
  const path = join(work, 'python.json');
  const report = runPython(`
import sys, spraycool
study = spraycool.Study({"fluid": "coolx", "temperature_C": "20", "pressure_drop_bar": "3", "distance_mm": "30"},
                        {"heat_flux_W_per_cm2": "120", "max_superheat_C": "25", "safety_factor": "1.4",
                         "field": {"fluid": "water,coolx", "temperature_C": "20:30:10"}},
                        [("CoolX.csv", open(sys.argv[2], encoding="utf-8").read())])
study.save(sys.argv[1])
sys.stdout.write(spraycool.Study.load(sys.argv[1]).evaluate().report(form="file"))
`, path, join(env.SPRAY_FIXTURES, 'CoolX.csv'));
  const opened = await openLink(readFileSync(path, 'utf8'));
  const { page } = opened;
  assert.equal(withoutCreated(await pageReport(page)), withoutCreated(report));
  await page.click('aria/Design');
  assert.deepEqual(await page.evaluate(() => ['heatFluxField', 'wallLimitField', 'safetyFactorField', 'fromTemperatureField', 'toTemperatureField']
    .map((id) => document.getElementById(id).value)), ['120', '25', '1.4', '20', '30']);
  await close(opened);
});

test('a study the page saved opens in Python and in the window alike', async () => {
  // The page's study: a Python study opened there, changed, and its link taken.
  const work = mkdtempSync(join(tmpdir(), 'spraycool-page-'));
  const start = JSON.stringify({ format: 'spraycool-study', version: 1, inputs: { fluid: 'coolx', temperature_C: '20' },
                                 design: { heat_flux_W_per_cm2: '100', field: { fluid: 'coolx,water', temperature_C: '20:40:10' } },
                                 fluid_files: [{ name: 'CoolX.csv', text: coolx }] });
  const opened = await openLink(start);
  const { page } = opened;
  const field = await page.$('aria/Choose Nozzle Diameter (micro-m)');
  await field.click({ clickCount: 3 });
  await field.type('800');
  await page.waitForFunction(() => document.getElementById('reportBox').value.length > 0);
  const rows = await pageRows(page);
  const report = withoutCreated(await pageReport(page));
  await page.click('aria/Details');
  await page.click('aria/Copy Share Link');
  await page.waitForFunction(() => location.hash.startsWith('#study=') && location.hash.length > 20);
  const link = await page.evaluate(() => location.href);
  const text = inflateRawSync(Buffer.from(link.split('#study=')[1], 'base64url')).toString('utf8');
  assert.equal(JSON.parse(text).inputs.diameter_um, '800');
  const path = join(work, 'page.json');
  writeFileSync(path, text);
  await close(opened);

  const python = runPython(`
import sys, spraycool
sys.stdout.write(spraycool.Study.load(sys.argv[1]).evaluate().report(form="file"))
`, path);
  assert.equal(withoutCreated(python), report);
  const window = runWindow(work, path);
  assert.equal(withoutCreated(window.report), report);
  assert.ok(rows.length > 10, `the page's table has rows (${rows.length})`);
  assert.deepEqual(windowRows(window.table), rows);
});
