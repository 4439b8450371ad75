// Pictures of the page as a user sees it, in Debian's Chromium, headless:
//   node web/tools/screenshots.mjs PAGE_HTML OUTPUT_FOLDER [--all]
// writes spraycool-web.png (the README's picture: "User Input" at desktop
// width, light scheme); with --all also each tab at desktop and phone width
// in the light and dark schemes, the accessibility tree of each tab
// (accessibility-*.json), User Input and Design with a fluid file loaded,
// and the Print view as PDF (print.pdf).
import { createRequire } from 'node:module';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const require = createRequire(join(dirname(fileURLToPath(import.meta.url)), '..', 'package.json'));
const puppeteer = require('puppeteer-core');
const [pageFile, out, all] = process.argv.slice(2);
mkdirSync(out, { recursive: true });
const url = pathToFileURL(resolve(pageFile)).href;

const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--disable-gpu', '--disable-dev-shm-usage', '--lang=en-US'] });
const page = await browser.newPage();
page.on('console', (m) => { if (m.type() === 'error') console.error('console error:', m.text()); });
page.on('pageerror', (e) => console.error('page error:', e.message));

async function open(width, height, scheme) {
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
  await page.setViewport({ width, height });
  await page.goto(url);
  await page.waitForSelector('body[data-ready=true]');
  await page.waitForFunction(() => document.getElementById('chart').dataset.points > 0);
}

await open(1100, 760, 'light');
await page.screenshot({ path: join(out, 'spraycool-web.png') });

if (all === '--all') {
  const tabs = ['input', 'details', 'about', 'schematic', 'design'];
  for (const [width, height, size] of [[1280, 900, 'desktop'], [390, 844, 'phone']]) {
    for (const scheme of ['light', 'dark']) {
      await open(width, height, scheme);
      for (const tab of tabs) {
        await page.click(`#tab-${tab}`);
        if (tab === 'design') {
          await page.waitForFunction(() => document.querySelectorAll('#designTable tbody tr[data-index]').length > 0, { timeout: 120000 });
          await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
        }
        await page.screenshot({ path: join(out, `${tab}-${size}-${scheme}.png`), fullPage: size === 'phone' });
        if (size === 'desktop' && scheme === 'light')
          writeFileSync(join(out, `accessibility-${tab}.json`), JSON.stringify(await page.accessibility.snapshot(), null, 1));
      }
    }
  }
  // A fluid file loaded (the test fixture, a copy of the Water table), on
  // User Input and on Design, at both widths.
  const fixture = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'data', 'tests', 'fixtures', 'H2O.csv');
  for (const [width, height, size] of [[1280, 900, 'desktop'], [390, 844, 'phone']]) {
    await open(width, height, 'light');
    await (await page.$('#fluidFileInput')).uploadFile(fixture);
    await page.waitForFunction(() => document.getElementById('loadFluidButton').dataset.loads > 0);
    await page.screenshot({ path: join(out, `input-fluid-file-${size}-light.png`), fullPage: size === 'phone' });
    await page.click('#tab-design');
    await page.waitForFunction(() => document.querySelectorAll('#designTable tbody tr[data-index]').length > 0, { timeout: 120000 });
    await page.screenshot({ path: join(out, `design-fluid-file-${size}-light.png`), fullPage: size === 'phone' });
    // The next opening starts without it.
    await page.evaluate(() => localStorage.clear());
  }
  // A refused condition and the Print view.
  await open(1280, 900, 'light');
  await page.click('#temperatureField', { clickCount: 3 });
  await page.type('#temperatureField', '0');
  await page.screenshot({ path: join(out, 'input-refused.png') });
  await page.click('#temperatureField', { clickCount: 3 });
  await page.type('#temperatureField', '30');
  // "Print Graph" with the browser's dialog left out: the page stays in its
  // print view until afterprint, which comes once the PDF is made.
  await page.evaluate(() => {
    window.print = () => {};
  });
  await page.click('#printGraphButton');
  await page.pdf({ path: join(out, 'print.pdf'), landscape: true, format: 'A4', preferCSSPageSize: true, printBackground: true });
  await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
}
await browser.close();
