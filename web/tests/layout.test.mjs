// The page as users meet it, in Debian's Chromium, headless: "Save Chart
// As…", "Copy", the tabs, and huge pastes. SPRAY_WEB_PAGE names the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const pageFile = process.env.SPRAY_WEB_PAGE;
assert.ok(pageFile, 'SPRAY_WEB_PAGE names the page');
const pageUrl = pathToFileURL(pageFile).href;
const work = mkdtempSync(join(tmpdir(), 'spraycool-layout-'));

let browser;
before(async () => {
  browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--lang=en-US'],
  });
});
after(async () => {
  await browser?.close();
});

async function openPage({ width = 1280, height = 900, scheme = 'light' } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push('console: ' + m.text());
  });
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
  await page.setViewport({ width, height });
  await page.goto(pageUrl);
  await page.waitForSelector('body[data-ready=true]', { timeout: 20000 });
  await page.waitForFunction(() => document.getElementById('chart').dataset.points > 0);
  return { page, context, problems };
}

async function close({ context, problems }) {
  await context.close();
  assert.deepEqual(problems, [], 'no console error or unhandled rejection');
}

const frame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

async function showDesign(page) {
  await page.click('#tab-design');
  await page.waitForFunction(() => document.querySelectorAll('#designTable tbody tr[data-index]').length > 0, { timeout: 120000 });
  await frame(page);
}

const tabs = ['input', 'details', 'about', 'schematic', 'design'];

// A downloaded file, once it is whole.
async function downloaded(folder, name) {
  const file = join(folder, name);
  for (let i = 0; i < 200 && !existsSync(file); ++i) await new Promise((r) => setTimeout(r, 50));
  assert.ok(existsSync(file), `${name} saved`);
  return readFileSync(file);
}

async function saveChart(page, name, type) {
  const saved = Number((await page.$eval('#saveChartButton', (e) => e.dataset.saved)) || 0);
  await page.click('aria/Save Chart As…');
  assert.equal(await page.$eval('#chartFileName', (e) => e.value), 'Chart1.png', 'the name offered');
  if (type) await page.select('#chartFileType', type);
  if (name !== null) {
    await page.$eval('#chartFileName', (e) => (e.value = ''));
    await page.type('#chartFileName', name);
  }
  await page.click('#saveChartBox button[value=save]');
  return saved;
}

test('"Save Chart As…" saves the chart as PNG or SVG under the window\'s names and suffix rules', async () => {
  const opened = await openPage({ scheme: 'dark' });
  const { page } = opened;
  const folder = mkdtempSync(join(work, 'downloads-'));
  const client = await page.createCDPSession();
  await client.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  const shown = await page.evaluate(() => ({
    foot: document.getElementById('chartFoot').textContent,
    legend: [...document.querySelectorAll('#chartLegend li')].map((li) => li.textContent),
    points: Number(document.getElementById('chart').dataset.points),
  }));
  // The name offered, as it stands: a PNG image.
  await saveChart(page, null, null);
  const png = await downloaded(folder, 'Chart1.png');
  assert.equal(png.subarray(0, 8).toString('hex'), '89504e470d0a1a0a', 'a PNG file');
  assert.equal(png.readUInt32BE(16), 620, 'the chart\'s width');
  const ink = await page.evaluate(async (base64) => {
    const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + base64)).blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(bitmap, 0, 0);
    const { data } = ctx.getImageData(0, 0, bitmap.width, bitmap.height);
    let red = 0, dark = 0, white = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] > 200 && data[i + 1] < 80 && data[i + 2] < 80) ++red;
      if (data[i] < 60 && data[i + 1] < 60 && data[i + 2] < 60) ++dark;
      if (data[i] > 250 && data[i + 1] > 250 && data[i + 2] > 250) ++white;
    }
    return { red, dark, white, pixels: data.length / 4 };
  }, png.toString('base64'));
  assert.ok(ink.red > 50, 'the nucleate boiling curve');
  assert.ok(ink.dark > 300, 'dark text and frame');
  assert.ok(ink.white > ink.pixels / 2, 'on white, whatever the scheme shown');
  // A name without a suffix takes the chosen type's.
  await saveChart(page, 'Boiling', 'svg');
  const svg = (await downloaded(folder, 'Boiling.svg')).toString('utf8');
  assert.match(svg, /^<\?xml version="1.0" encoding="UTF-8"\?>\n<svg xmlns="http:\/\/www.w3.org\/2000\/svg" width="620"/);
  for (const text of ['Heat Flux versus Wall Superheat for Saturated Sprays', shown.foot, ...shown.legend, 'Wall Superheat (C)'])
    assert.ok(svg.includes(text.trim().replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')), `the drawing has "${text.trim()}"`);
  const nucleate = svg.match(/<polyline data-series="0"[^>]* points="([^"]*)"/);
  assert.ok(nucleate, 'the nucleate boiling curve as a line');
  assert.equal(nucleate[1].split(' ').length, shown.points, 'through each of its points');
  // A suffix that names another type is refused with the window's text.
  await saveChart(page, 'Chart1.pdf', 'png');
  await page.waitForSelector('#messageBox[open]');
  assert.equal(await page.$eval('#messageText', (e) => e.textContent), 'A chart is saved as .png or .svg, not as "Chart1.pdf".');
  await page.click('#messageBox button');
  assert.ok(!existsSync(join(folder, 'Chart1.pdf')));
  await close(opened);
});

test('"Copy" says "Copied", and the tabs keep their size when selected', async () => {
  const opened = await openPage();
  const { page } = opened;
  const widths = async () => page.$$eval('[role=tab]', (all) => all.map((t) => t.getBoundingClientRect().width));
  const start = await widths();
  for (const tab of tabs) {
    await page.click(`#tab-${tab}`);
    assert.deepEqual(await widths(), start, `the tabs' widths with ${tab} selected`);
  }
  await page.click('#tab-details');
  await page.evaluate(() => {
    navigator.clipboard.writeText = async (text) => {
      window.copiedText = text;
    };
  });
  await page.click('#copyReportButton');
  await page.waitForFunction(() => document.getElementById('copyReportButton').textContent === 'Copied');
  assert.equal(await page.$eval('#copiedStatus', (e) => e.textContent), 'Copied');
  assert.equal(await page.evaluate(() => window.copiedText), await page.$eval('#reportBox', (e) => e.value));
  await page.waitForFunction(() => document.getElementById('copyReportButton').textContent === 'Copy', { timeout: 5000 });
  await close(opened);
});

test('a huge paste is cut to the characters the field\'s range needs', async () => {
  const opened = await openPage();
  const { page } = opened;
  const digits = '1234567890'.repeat(100000); // 1 MB
  // Counted from each range's longest value: 2000, 15, 50, -40 or 130;
  // 100000.00 W/cm², 1000.0 °C, 100.00.
  const fields = [['diameterField', 4], ['pressureDropField', 2], ['distanceField', 2], ['temperatureField', 3],
                  ['heatFluxField', 9], ['wallLimitField', 6], ['safetyFactorField', 6]];
  for (const [id, length] of fields) {
    if (id === 'heatFluxField') await showDesign(page);
    await page.$eval(`#${id}`, (e) => {
      e.value = '';
      e.focus();
    });
    await page.keyboard.sendCharacter(digits);
    const value = await page.$eval(`#${id}`, (e) => e.value);
    assert.equal(value, digits.slice(0, length), `${id} takes ${length} characters`);
  }
  // The wall temperature's range: -100.0 to 1000.0.
  await page.select('#wallLimitList', 'temperature');
  assert.equal(await page.$eval('#wallLimitField', (e) => e.maxLength), 6);
  await page.click('#tab-input');
  const caption = await page.$eval('#chartFoot', (e) => e.getBoundingClientRect().height);
  assert.ok(caption < 100, `the caption stays ${caption} px tall`);
  await close(opened);
});
