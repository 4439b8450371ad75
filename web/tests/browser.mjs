// What the page tests share: Debian's Chromium, headless, a page's console
// errors and uncaught errors gathered for the test to check, and the Design
// table's rows as the page shows them.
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

// Every row of the Design table as its cells' texts, scrolled into view in
// turn (the table lays out the rows in view and a few around them).
export async function designTableCells(page) {
  return page.evaluate(async () => {
    const table = document.getElementById('designTable');
    const wrap = table.parentElement;
    const count = Number(table.getAttribute('aria-rowcount')) - 1;
    const rows = new Map();
    wrap.scrollTop = 0;
    for (let step = 0; rows.size < count && step < 1000; ++step) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
      for (const tr of table.querySelectorAll('tbody tr[data-index]'))
        rows.set(Number(tr.dataset.index), [...tr.cells].map((c) => c.textContent));
      wrap.scrollTop += wrap.clientHeight / 2;
    }
    return [...rows.keys()].sort((a, b) => a - b).map((k) => rows.get(k));
  });
}
