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

// Fluid files the page loaded, in its order: each must give the number it
// has on the page, or the page and the searches would name fluids apart.
let fluidFiles = [];
function loadFluidFiles() {
  for (const { text, fileName, number } of fluidFiles) {
    let problem = null;
    try {
      const added = core.loadFluid(text, fileName);
      if (added.number !== number) problem = `${fileName} gave fluid ${added.number} to the Design tab's search, not ${number}`;
    } catch (error) {
      problem = String(error && error.message ? error.message : error);
    }
    if (problem) self.postMessage({ fluidProblem: problem });
  }
  fluidFiles = [];
}

self.onmessage = (event) => {
  if (event.data.fluidFiles) {
    fluidFiles.push(...event.data.fluidFiles);
    if (core) loadFluidFiles();
    return;
  }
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
  loadFluidFiles();
  self.postMessage({ ready: true });
  schedule();
});
