// What the page tests share: Debian's Chromium, headless, and a page's
// console errors and uncaught errors gathered for the test to check.
import puppeteer from 'puppeteer-core';

// Chromium as the tests run it; SPRAY_CHROMIUM names another one. As root it
// needs --no-sandbox; no GPU and no /dev/shm in containers.
export function launchChromium() {
  return puppeteer.launch({
    executablePath: process.env.SPRAY_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--disable-gpu', '--disable-dev-shm-usage', '--lang=en-US'],
  });
}

// The page's console errors and uncaught errors, as they come.
export function recordProblems(page) {
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push('console: ' + m.text());
  });
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  return problems;
}
