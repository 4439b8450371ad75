// Studies on the page: "Save Study" downloads the current one, "Open Study…"
// reads one, "Copy Share Link" puts the page's address with the study in its
// fragment on the clipboard, and a page opened from such a link (#study=...)
// opens that study. The study's text is read and written by the core
// (report/Study.h); the link is its JSON as raw deflate in base64url.
import { $, downloadFile, showFault, showMessage } from './shared.js';
import { evaluate } from './userInput.js';
import { design } from './design.js';

const LinkMark = '#study=';
// The study the page showed last, opened again at the next opening of the
// page (a reload among them) when its address holds no study of its own.
const StoreKey = 'spraycool.study';

async function streamed(bytes, stream) {
  const out = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(out).arrayBuffer());
}

export async function linkPayload(text) {
  const bytes = await streamed(new TextEncoder().encode(text), new CompressionStream('deflate-raw'));
  let binary = '';
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

export async function linkText(payload) {
  const base64 = payload.replace(/-/g, '+').replace(/_/g, '/');
  const binary = atob(base64 + '='.repeat((4 - (base64.length % 4)) % 4));
  const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  return new TextDecoder().decode(await streamed(bytes, new DecompressionStream('deflate-raw')));
}

let forgotten = false;

// "Forget loaded fluids": the kept study goes too (it carries their files),
// and so does a study in the address; nothing is kept as the page reloads.
export function forgetStudy() {
  forgotten = true;
  localStorage.removeItem(StoreKey);
  if (location.hash.startsWith(LinkMark)) history.replaceState(null, '', location.href.split('#')[0]);
}

export const study = {
  setUp(core, fluidControls) {
    this.core = core;
    this.fluidControls = fluidControls;
    const input = $('studyFileInput');
    $('saveStudyButton').addEventListener('click', () => this.download());
    $('openStudyButton').addEventListener('click', () => input.click());
    input.addEventListener('change', async () => {
      const file = input.files[0];
      input.value = '';
      if (file) await this.open(await file.text(), file.name);
    });
    $('shareLinkButton').addEventListener('click', async () => {
      try {
        const link = await this.link();
        history.replaceState(null, '', link);
        await navigator.clipboard.writeText(link).catch(() => {});
        showMessage('The share link is copied, and is the page\u2019s address now.');
      } catch (error) {
        showFault(error.message || String(error));
      }
    });
  },

  // The study the page shows: User Input's fluid and numbers, the Design
  // tab's requirement and field, the fluid files loaded here.
  current() {
    const fluids = this.core.fluids();
    const texts = evaluate.texts();
    const inputs = { fluid: fluids[texts.fluidPosition].shortName };
    for (const name of Object.keys(evaluate.fields)) inputs[name] = texts[name];
    const r = design.request();
    const limitKey = r.wallLimit === 'superheat' ? 'max_superheat_C' : 'max_wall_temperature_C';
    const step = r.steps?.temperature_C ?? this.core.requirementFields().temperatures.step;
    const search = {
      heat_flux_W_per_cm2: String(r.heatFlux),
      [limitKey]: String(r.limitValue),
      safety_factor: String(r.safetyFactor),
      field: {
        fluid: r.fluids.join(','),
        temperature_C: r.lowest === r.highest ? String(r.lowest) : `${r.lowest}:${r.highest}:${step}`,
      },
    };
    // A step other than the field's own: the whole field by that step.
    for (const input of this.core.inputs().numeric) {
      const s = r.steps?.[input.name];
      if (input.name !== 'temperature_C' && Number.isFinite(s) && s !== input.increment)
        search.field[input.name] = `${input.minimum}:${input.maximum}:${s}`;
    }
    const files = design.fluidFiles.loaded.map((f) => ({ name: f.fileName, text: f.text }));
    const data = { format: 'spraycool-study', version: 1, program: this.core.studyProgram(), saved: this.core.utcTimeText(),
                   inputs, design: search, fluid_files: files };
    return this.core.studyText(JSON.stringify(data), false);
  },

  download() {
    try {
      downloadFile(new Blob([this.current()], { type: 'application/json' }), 'spraycool-study.json');
    } catch (error) {
      showFault(error.message || String(error));
    }
  },

  async link() {
    return location.href.split('#')[0] + LinkMark + (await linkPayload(this.current()));
  },

  // Keeps the current study in the browser's storage and, where the
  // address holds a study, in the address too (its entry replaced), so that
  // a reload opens what the page shows.
  async keep() {
    if (forgotten) return;
    let text;
    try {
      text = this.current();
      localStorage.setItem(StoreKey, text);
    } catch {
      return;  // a study the core refuses, or no room: the last one kept stays
    }
    if (location.hash.startsWith(LinkMark))
      history.replaceState(null, '', location.href.split('#')[0] + LinkMark + (await linkPayload(text)));
  },

  // From now on every change of a control is kept (a burst of typing once),
  // and so is the page as it is left.
  keepChanges() {
    let timer = null;
    const soon = () => {
      clearTimeout(timer);
      timer = setTimeout(() => this.keep(), 300);
    };
    document.addEventListener('change', soon, true);
    document.addEventListener('input', soon, true);
    window.addEventListener('pagehide', () => {
      clearTimeout(timer);
      this.keep();
    });
  },

  // Opens the study of the address's fragment, if it holds one, or else the
  // one the browser kept from the last opening.
  async openFromAddress() {
    if (!location.hash.startsWith(LinkMark)) {
      const kept = localStorage.getItem(StoreKey);
      if (kept) await this.open(kept, 'the last visit');
      return;
    }
    let text;
    try {
      text = await linkText(location.hash.slice(LinkMark.length));
    } catch (error) {
      showFault(`The link's study cannot be read: ${error.message || error}`);
      return;
    }
    await this.open(text, 'the link');
  },

  // Reads a study whole before anything changes: its form, then its fluid
  // files into the list, then its texts; a refusal says where.
  async open(text, name) {
    try {
      const read = JSON.parse(this.core.studyText(text, false));
      for (const f of read.fluid_files) this.fluidControls.add(f.text, f.name);
      const controls = this.core.studyControls(text);
      const fields = { fluidPosition: controls.fluid - 1 };
      for (const key of Object.keys(evaluate.fields)) fields[key] = String(controls[key]);
      if (controls.design) design.useStudy(controls.design);
      evaluate.useDesign(fields);
      document.body.dataset.study = 'opened';
      // The page's Design tab searches every diameter, pressure drop and
      // distance: a study's narrower field of them is said, not dropped unseen.
      if (controls.design?.notKept) showMessage(controls.design.notKept);
    } catch (error) {
      showFault(`The study of ${name} is not opened: ${error.message || error}`);
      document.body.dataset.study = 'refused';
    }
  },
};
