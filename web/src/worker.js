// The Design tab's searches, off the page's thread. The core's factory is
// placed before this script in the worker's source. A request that arrives
// while another waits replaces it: only the newest is searched.
//
// A large field is searched in parts (as many as the core cuts it into for
// the processors the browser offers): this worker searches the first part
// and helpers, workers started from the same source, the others; the core
// merges the parts' bytes into the search the tab shows. Workers share no
// memory, so each helper has a core of its own, with the same fluid files
// loaded in the same order.
/* global SprayCoolCore */
const helperName = 'spraycool-design-helper';
let core = null;
const errorText = (error) => String(error && error.message ? error.message : error);

// The fluid files the page loaded, in its order: each must give the number
// it has on the page, or the page and the searches would name fluids apart.
let fluidFiles = [];
const everyFluidFile = [];
function loadFluidFiles() {
  for (const { text, fileName, number } of fluidFiles) {
    let problem = null;
    try {
      const added = core.loadFluid(text, fileName);
      if (added.number !== number) problem = `${fileName} gave fluid ${added.number} to the Design tab's search, not ${number}`;
    } catch (error) {
      problem = errorText(error);
    }
    if (problem) self.postMessage({ fluidProblem: problem });
  }
  fluidFiles = [];
}

if (self.name === helperName) {
  // A helper: one part of a search at a time, in the order asked.
  const asked = [];
  const searchParts = () => {
    while (core && asked.length) {
      const { id, request, part, parts } = asked.shift();
      try {
        const bytes = core.designTabSearchPart(request, part, parts);
        self.postMessage({ id, part, bytes }, [bytes.buffer]);
      } catch (error) {
        self.postMessage({ id, part, error: errorText(error) });
      }
    }
  };
  self.onmessage = (event) => {
    if (event.data.fluidFiles) {
      fluidFiles.push(...event.data.fluidFiles);
      if (core) loadFluidFiles();
      return;
    }
    asked.push(event.data);
    searchParts();
  };
  SprayCoolCore().then((module) => {
    core = module;
    loadFluidFiles();
    searchParts();
  });
} else {
  let waiting = null;
  let scheduled = false;
  let pending = null;  // a search in parts waiting for its helpers
  let source = null;   // this worker's source, for its helpers
  const helpers = [];
  // The workers that search at once: one per processor the page offers but
  // the one its own thread needs, at most 16 (each holds a core of its own).
  let workers = 1;

  const send = (id, started, search, parts) => {
    let result;
    try {
      result = search();
    } catch (error) {
      result = core.designTabFailed(errorText(error));
    }
    self.postMessage({ id, result, milliseconds: performance.now() - started, parts });
  };

  const merge = () => {
    const { id, request, started, bytes, error } = pending;
    pending = null;
    // A newer request waits: this search would be shown no more.
    if (!waiting) send(id, started, () => {
      if (error) throw new Error(error);
      return core.designTabMergedSearch(request, bytes);
    }, bytes.length);
    schedule();
  };

  const partDone = (data) => {
    if (!pending || data.id !== pending.id) return;
    if (data.error !== undefined) pending.error ??= data.error;
    else pending.bytes[data.part] = data.bytes;
    if (--pending.left === 0) merge();
  };

  const startHelpers = (count) => {
    while (helpers.length < count) {
      const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
      const helper = new Worker(url, { name: helperName });
      helper.onmessage = (e) => (e.data.fluidProblem !== undefined ? self.postMessage(e.data) : partDone(e.data));
      helper.onerror = (e) => {
        e.preventDefault();
        if (pending) partDone({ id: pending.id, error: e.message || 'A search helper failed' });
      };
      if (everyFluidFile.length) helper.postMessage({ fluidFiles: everyFluidFile });
      helpers.push(helper);
    }
  };

  const run = () => {
    scheduled = false;
    if (!core || !waiting || pending) return;
    const { id, request } = waiting;
    waiting = null;
    const started = performance.now();
    let parts = 1;
    try {
      if (source && workers > 1) parts = core.designTabPartCount(request, workers);
    } catch {
      parts = 1;  // the whole search says what is wrong
    }
    if (parts > 1) {
      startHelpers(parts - 1);
      pending = { id, request, started, bytes: new Array(parts), left: parts, error: undefined };
      for (let k = 1; k < parts; ++k) helpers[k - 1].postMessage({ id, request, part: k, parts });
      let own;
      try {
        own = { id, part: 0, bytes: core.designTabSearchPart(request, 0, parts) };
      } catch (error) {
        own = { id, part: 0, error: errorText(error) };
      }
      partDone(own);
      return;
    }
    send(id, started, () => core.designTabSearch(request), 1);
  };

  function schedule() {
    if (!scheduled) {
      scheduled = true;
      setTimeout(run, 0);
    }
  }

  self.onmessage = (event) => {
    if (event.data.helperSource !== undefined) {
      source = event.data.helperSource;
      workers = Math.max(1, Math.min(16, event.data.processors - 1));
      return;
    }
    if (event.data.fluidFiles) {
      fluidFiles.push(...event.data.fluidFiles);
      everyFluidFile.push(...event.data.fluidFiles);
      for (const helper of helpers) helper.postMessage({ fluidFiles: event.data.fluidFiles });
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
}
