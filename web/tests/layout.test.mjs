// The page as users meet it, in Debian's Chromium, headless: what the
// browser's print puts on paper (the PDFs read back with pdftotext and
// pdftoppm from poppler-utils), the widths from a small phone to a wide
// screen and a rotation between them, the banner, the phone layouts, "Save
// Chart As…", "Copy", the tabs, and huge pastes. SPRAY_WEB_PAGE names the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium, recordProblems } from './browser.mjs';

const pageFile = process.env.SPRAY_WEB_PAGE;
assert.ok(pageFile, 'SPRAY_WEB_PAGE names the page');
const pageUrl = pathToFileURL(pageFile).href;
const work = mkdtempSync(join(tmpdir(), 'spraycool-layout-'));

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

async function openPage({ width = 1280, height = 900, scheme = 'light' } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const problems = recordProblems(page);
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

// The printed PDF: its pages' texts (pdftotext -layout) and sizes.
let pdfCount = 0;
async function printed(page, options = {}) {
  const file = join(work, `print-${++pdfCount}.pdf`);
  writeFileSync(file, await page.pdf({ preferCSSPageSize: true, ...options }));
  const text = execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' });
  const info = execFileSync('pdfinfo', ['-f', '1', '-l', '999', file], { encoding: 'utf8' });
  const sizes = [...info.matchAll(/^Page +\d+ size: +([\d.]+) x ([\d.]+)/gm)].map((m) => [Number(m[1]), Number(m[2])]);
  return { file, pages: text.split('\f').filter((p, i, all) => i < all.length - 1 || p.trim()), sizes };
}

// A line's words, however the PDF's layout spaces them.
const words = (line) => line.trim().split(/\s+/).join(' ');

test('the browser\'s print of Details holds every line of the report, from the first page', async () => {
  const opened = await openPage();
  const { page } = opened;
  await page.click('#tab-details');
  const report = await page.$eval('#reportBox', (e) => e.value);
  const lines = report.split('\n').map(words).filter((l) => l);
  assert.ok(lines.some((l) => l.startsWith('Critical heat flux')), 'the report has its CHF line');
  const pdf = await printed(page);
  const printedLines = new Set(pdf.pages.flatMap((p) => p.split('\n')).map(words));
  for (const line of lines) assert.ok(printedLines.has(line), `printed: "${line}"`);
  assert.match(pdf.pages[0], /Spray Results; Created on/, 'the report starts on the first page');
  assert.doesNotMatch(pdf.pages.join(''), /Append Results to file/, 'no buttons on paper');
  await close(opened);
});

test('the browser\'s print of Design holds every row whole and the header on each page', async () => {
  const opened = await openPage();
  const { page } = opened;
  await showDesign(page);
  // The rows as "Copy Table" gives them: the cells' texts, tab-separated.
  await page.evaluate(() => {
    navigator.clipboard.writeText = async (text) => {
      window.copiedText = text;
    };
  });
  await page.click('#copyTableButton');
  await page.waitForFunction(() => window.copiedText);
  const [, ...rowTexts] = (await page.evaluate(() => window.copiedText)).trimEnd().split('\n');
  const pdf = await printed(page);
  assert.equal(rowTexts.length, 200, 'the search shows 200 rows');
  const printedLines = pdf.pages.map((p) => new Set(p.split('\n').map(words)));
  for (const row of rowTexts) assert.ok(printedLines.some((lines) => lines.has(words(row))), `printed whole: "${row}"`);
  const rowLines = new Set(rowTexts.map(words));
  const tablePages = printedLines.filter((lines) => [...lines].some((l) => rowLines.has(l)));
  assert.ok(tablePages.length >= 2, 'the table takes more than one page');
  for (const lines of tablePages) assert.ok([...lines].some((l) => /^Rank Fluid/.test(l)), 'the header on every page of rows');
  // After the print, the table lays out the rows in view again.
  await frame(page);
  assert.ok(await page.evaluate(() => document.querySelectorAll('#designTable tbody tr[data-index]').length < 200));
  await close(opened);
});

test('the browser\'s print of User Input is the chart, legend and caption on one landscape page', async () => {
  const opened = await openPage({ scheme: 'dark' });
  const { page } = opened;
  const foot = await page.$eval('#chartFoot', (e) => e.textContent);
  const legend = await page.$$eval('#chartLegend li', (items) => items.map((li) => li.textContent));
  const pdf = await printed(page);
  assert.equal(pdf.pages.length, 1, 'one page');
  assert.ok(pdf.sizes[0][0] > pdf.sizes[0][1], 'landscape');
  const text = words(pdf.pages[0].replace(/\n/g, ' '));
  for (const part of [...legend, foot, 'Heat Flux versus Wall Superheat']) assert.ok(text.includes(words(part)), `printed: "${part}"`);
  await close(opened);
});

// The chart's canvas in the print view: pixels of light grey (the dark
// scheme's text) and of dark grey or black (the light scheme's).
const inkOfChart = (page, chart = '#chart') =>
  page.$eval(`${chart} canvas`, (canvas) => {
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let light = 0, dark = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i + 3] < 160) continue;
      const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
      if (Math.max(r, g, b) - Math.min(r, g, b) > 24) continue; // a coloured series
      if (r > 200) ++light;
      else if (r < 90) ++dark;
    }
    return { light, dark };
  });

test('Print Graph and the browser\'s print draw the chart dark on white in the dark scheme', async () => {
  const opened = await openPage({ scheme: 'dark' });
  const { page } = opened;
  await showDesign(page);
  await page.click('#tab-input');
  const onScreen = await inkOfChart(page);
  assert.ok(onScreen.light > 200, 'the screen\'s dark scheme draws light text');
  await page.evaluate(() => {
    window.print = () => {};
  });
  await page.click('#printGraphButton');
  await page.click('#messageBox button');
  const inPrint = await inkOfChart(page);
  assert.equal(inPrint.light, 0, 'no light grey text on paper');
  assert.ok(inPrint.dark > 200, 'dark axes, ticks and labels');
  const colours = await page.evaluate(() => ['chartTitle', 'chartFoot'].map((id) => getComputedStyle(document.getElementById(id)).color));
  // Relative luminance (WCAG): at least 4.5 : 1 against white paper.
  const luminance = (colour) => {
    const [r, g, b] = colour.match(/\d+/g).slice(0, 3).map((v) => {
      const c = Number(v) / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  for (const colour of colours) assert.ok(1.05 / (luminance(colour) + 0.05) >= 4.5, `printed text ${colour} reads on white`);
  const pdf = await printed(page, { landscape: true, format: 'A4', printBackground: true });
  assert.equal(pdf.pages.length, 1);
  // After the print the screen's scheme is back, on both tabs' charts.
  assert.ok((await inkOfChart(page)).light > 200);
  assert.ok((await inkOfChart(page, '#curvesChart')).light > 200, 'the Design curves in the dark scheme again');
  await close(opened);
});

const overflow = (page) => page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
const tabs = ['input', 'details', 'about', 'schematic', 'design'];

test('no tab scrolls sideways from 320 to 1920 px, each width reached while another tab shows', async () => {
  const opened = await openPage({ width: 1280, height: 900 });
  const { page } = opened;
  await showDesign(page);
  for (const width of [320, 390, 768, 1280, 1920]) {
    await page.click('#tab-details');
    await page.setViewport({ width, height: width < 800 ? 844 : 900 });
    await frame(page);
    for (const tab of tabs) {
      await page.click(`#tab-${tab}`);
      await frame(page);
      assert.equal(await overflow(page), 0, `${tab} at ${width} px`);
    }
  }
  await close(opened);
});

// The width of a chart's canvas in CSS pixels and the room its figure gives.
const fit = (page, chart) =>
  page.$eval(chart, (e) => ({ canvas: e.querySelector('canvas').getBoundingClientRect().width, room: e.parentElement.clientWidth }));

test('after a resize or rotation made on another tab, the charts measure themselves when shown', async () => {
  const opened = await openPage({ width: 1280, height: 900 });
  const { page } = opened;
  await showDesign(page);
  const wide = await fit(page, '#curvesChart');
  await page.click('#tab-details');
  // A phone turned upright while Details shows.
  await page.setViewport({ width: 390, height: 844 });
  await frame(page);
  await page.click('#tab-input');
  await frame(page);
  assert.equal(await overflow(page), 0, 'User Input at 390 px');
  let chart = await fit(page, '#chart');
  assert.ok(chart.canvas <= chart.room, `the chart (${chart.canvas} px) fits its figure (${chart.room} px)`);
  await page.click('#tab-design');
  await frame(page);
  assert.equal(await overflow(page), 0, 'Design at 390 px');
  const narrow = await fit(page, '#curvesChart');
  assert.ok(narrow.canvas <= narrow.room && narrow.canvas < wide.canvas, `the curves (${narrow.canvas} px) fit their figure (${narrow.room} px)`);
  // Turned on its side while Design shows, back to User Input.
  await page.setViewport({ width: 844, height: 390 });
  await frame(page);
  await page.click('#tab-input');
  await frame(page);
  chart = await fit(page, '#chart');
  assert.ok(chart.canvas <= chart.room && chart.canvas > 390, `the chart (${chart.canvas} px) takes the wider figure (${chart.room} px)`);
  assert.equal(await overflow(page), 0);
  await close(opened);
});

test('the banner shows its whole picture at every width', async () => {
  for (const width of [320, 390, 768, 1280, 1920]) {
    const opened = await openPage({ width });
    const { page } = opened;
    const banner = await page.$eval('#bannerPicture', (img) => {
      const box = img.getBoundingClientRect();
      return { width: box.width, height: box.height, natural: img.naturalWidth / img.naturalHeight, fit: getComputedStyle(img).objectFit, right: box.right };
    });
    assert.ok(Math.abs(banner.width / banner.height - banner.natural) / banner.natural < 0.01,
              `at ${width} px the picture's box (${banner.width} x ${banner.height}) keeps its ${banner.natural.toFixed(2)} : 1`);
    assert.ok(banner.right <= width, 'within the window');
    await close(opened);
  }
});

test('at phone width the Design table keeps Rank and Fluid in view and says it scrolls; the report scrolls in its box; About shows its notes as text', async () => {
  const opened = await openPage({ width: 390, height: 844 });
  const { page } = opened;
  await showDesign(page);
  assert.ok(await page.$eval('#tableScrollHint', (e) => e.checkVisibility()), 'a visible cue that the table scrolls sideways');
  const scrolled = await page.evaluate(() => {
    const wrap = document.querySelector('.table-wrap');
    wrap.scrollLeft = wrap.scrollWidth;
    const row = document.querySelector('#designTable tbody tr[data-index]');
    const headers = document.querySelector('#designTable thead tr').cells;
    const box = wrap.getBoundingClientRect();
    const within = (e) => {
      const r = e.getBoundingClientRect();
      return r.left >= box.left - 1 && r.right <= box.right + 1;
    };
    // The frozen cells are the ones found at their place: nothing paints over them.
    const on = (e) => {
      const r = e.getBoundingClientRect();
      return e.contains(document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2));
    };
    return { scrolls: wrap.scrollLeft > 0, rank: within(row.cells[0]) && on(row.cells[0]), fluid: within(row.cells[1]) && on(row.cells[1]),
             last: within(headers[headers.length - 1]) };
  });
  assert.deepEqual(scrolled, { scrolls: true, rank: true, fluid: true, last: true });
  await page.click('#tab-details');
  const report = await page.$eval('#reportBox', (box) => {
    const r = box.getBoundingClientRect();
    const longest = Math.max(...box.value.split('\n').map((l) => l.length));
    return { right: r.right, scrolls: box.scrollWidth > box.clientWidth, overflowX: getComputedStyle(box).overflowX,
             reaches: box.scrollWidth >= longest * 0.55 * parseFloat(getComputedStyle(box).fontSize) };
  });
  assert.ok(report.right <= 390, 'the report box within the window');
  assert.ok(report.scrolls && report.reaches && report.overflowX === 'auto', 'its lines keep their layout and scroll sideways');
  await page.click('#tab-about');
  assert.deepEqual(await page.evaluate(() => [document.getElementById('aboutText').checkVisibility(), document.getElementById('aboutPicture').checkVisibility()]),
                   [true, false], 'the text, not the picture');
  await page.setViewport({ width: 1280, height: 900 });
  await frame(page);
  assert.equal(await page.$eval('#aboutPicture', (e) => e.checkVisibility()), true, 'the picture at desktop width');
  await close(opened);
});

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
