// The page as users meet it, in Debian's Chromium, headless: huge pastes.
// SPRAY_WEB_PAGE names the page.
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
