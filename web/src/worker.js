// The Design tab's searches, off the page's thread. The core's factory is
// placed before this script in the worker's source. A request that arrives
// while another waits replaces it: only the newest is searched.
/* global SprayCoolCore */
let core = null;
let waiting = null;
let scheduled = false;

function run() {
  scheduled = false;
  if (!core || !waiting) return;
  const { id, request } = waiting;
  waiting = null;
  const started = performance.now();
  let result;
  try {
    result = core.designTabSearch(request);
  } catch (error) {
    result = core.designTabFailed(String(error && error.message ? error.message : error));
  }
  self.postMessage({ id, result, milliseconds: performance.now() - started });
}

function schedule() {
  if (!scheduled) {
    scheduled = true;
    setTimeout(run, 0);
  }
}

self.onmessage = (event) => {
  if (event.data.csv) {
    // The rows of the last search shown, as "Save Table As…" writes them.
    self.postMessage({ csv: core.designTabCsv(), id: event.data.id });
    return;
  }
  waiting = event.data;
  schedule();
};

SprayCoolCore().then((module) => {
  core = module;
  self.postMessage({ ready: true });
  schedule();
});
