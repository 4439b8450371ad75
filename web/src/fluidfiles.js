// The fluid files a user loads in the page. Each accepted file is kept in
// the browser's storage (its name and text, in load order) and loaded again,
// in the same order, when the page opens, so that its fluid keeps its
// number; the Design tab's worker is handed the same texts in the same order.

const StoreKey = 'spraycool.fluidFiles';

// The kept files, oldest first; anything not of their form is left out.
export function storedFluidFiles() {
  let kept;
  try {
    kept = JSON.parse(localStorage.getItem(StoreKey) ?? '[]');
  } catch {
    return [];
  }
  if (!Array.isArray(kept)) return [];
  return kept.filter((f) => f && typeof f.fileName === 'string' && typeof f.text === 'string');
}

export function forgetFluidFiles() {
  localStorage.removeItem(StoreKey);
}

export class FluidFiles {
  constructor(core) {
    this.core = core;
    // The files whose fluids this page added, in load order: { fileName, text, number }.
    this.loaded = [];
  }

  // The kept files loaded again; returns the messages of any the core now
  // refuses (their fluids are left out, the others still load).
  restore() {
    const problems = [];
    for (const file of storedFluidFiles()) {
      try {
        const added = this.core.loadFluid(file.text, file.fileName);
        if (added.isNew) this.loaded.push({ fileName: file.fileName, text: file.text, number: added.number });
      } catch (error) {
        problems.push(error.message);
      }
    }
    return problems;
  }

  // Adds a file's bytes (or text) to the known fluids. Returns the core's
  // report, with `kept` false when the browser's storage had no room for it;
  // throws with the core's message for a refused file.
  add(data, fileName) {
    const added = this.core.loadFluid(data, fileName);
    added.kept = true;
    if (!added.isNew) return added;
    // The core accepts UTF-8 only: the text decodes to the very bytes again
    // (a byte order mark kept).
    const text = typeof data === 'string' ? data : new TextDecoder('utf-8', { ignoreBOM: true }).decode(data);
    const file = { fileName, text, number: added.number };
    this.loaded.push(file);
    try {
      localStorage.setItem(StoreKey, JSON.stringify([...storedFluidFiles(), { fileName, text }]));
    } catch {
      added.kept = false;
    }
    return added;
  }

  // A file the user picked: at most one byte past the core's limit is read,
  // so that a larger file is refused by the core's rule, not read whole.
  async addFile(file) {
    const limit = this.core.constants().fluidFileSizeLimit;
    const bytes = new Uint8Array(await file.slice(0, limit + 1).arrayBuffer());
    return this.add(bytes, file.name);
  }
}
