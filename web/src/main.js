// The page: the desktop window's tabs over the core in WebAssembly. Every
// range, step, start value, column, message and status text comes from the
// core through its binding; the page lays them out and draws them.
/* global SprayCoolCore */
import { $, errors, settings, showFault } from './shared.js';
import { onTabShown, setUpTabs } from './tabs.js';
import { evaluate } from './userInput.js';
import { printing } from './charts.js';
import { details } from './details.js';
import { design } from './design.js';
import { FluidFiles } from './fluidfiles.js';
import { fluidControls } from './fluidControls.js';
import { study } from './study.js';

async function start() {
  const core = await SprayCoolCore();
  const workerSource = $('spraycool-core').textContent + '\n' + $('design-worker').textContent;
  const fluidFiles = new FluidFiles(core);
  const refused = fluidFiles.restore();
  setUpTabs();
  onTabShown('tab-design', () => design.shown());
  onTabShown('tab-input', () => {
    evaluate.resizeChart();
    if (evaluate.plot) evaluate.plot.redraw();
  });
  // The browser's own print (Ctrl+P): the charts dark on white, the whole
  // report and every row of the Design table; back after the print.
  window.addEventListener('beforeprint', () => {
    evaluate.printChart(true);
    details.printView(true);
    design.printView(true);
  });
  // Print Graph's own afterprint, which comes next, restores its chart.
  window.addEventListener('afterprint', () => {
    printing.light = false;
    if (!document.body.classList.contains('printing-chart')) evaluate.printChart(false);
    details.printView(false);
    design.printView(false);
  });
  // Below 700 px the About picture's text is too small to read: its notes
  // show as text instead (style.css hides the picture).
  const narrow = matchMedia('(max-width: 699.98px)');
  const aboutNotes = () => {
    $('aboutText').parentElement.open = narrow.matches;
  };
  narrow.addEventListener('change', aboutNotes);
  aboutNotes();
  evaluate.setUp(core);
  details.setUp(core);
  design.setUp(core, workerSource, fluidFiles);
  fluidControls.setUp(fluidFiles);
  study.setUp(core, fluidControls);
  // The binding's functions for engineers who script in the console.
  window.spraycool = {
    fluids: () => core.fluids(),
    // Through the page: the list, the Design tab and the browser's storage take the fluid.
    loadFluid: (text, fileName) => fluidControls.add(text, fileName),
    inputs: () => core.inputs(),
    columns: () => core.columns(),
    evaluate: (inputs = {}) => core.evaluate(inputs, settings),
    properties: (fluid, temperature) => core.properties(String(fluid), String(temperature)),
    sweep: (inputs = {}, format = 'csv') => core.sweep(inputs, format, settings.decimalSeparator),
    design: (requirement, format = 'csv') => core.design(requirement, format),
    requirementFields: () => core.requirementFields(),
    regionalSettings: () => ({ ...settings }),
    report: (form = 'memo') => evaluate.session.report(form, settings),
  };
  document.body.dataset.ready = 'true';
  document.dispatchEvent(new CustomEvent('spraycool-ready'));
  // The start values, run once as the first change would run them.
  evaluate.run();
  // The Design tab's worker gets ready while the user looks at the first chart.
  (window.requestIdleCallback ?? setTimeout)(() => design.prepare());
  // The study of a share link, where the page was opened from one.
  await study.openFromAddress();
  study.keepChanges();
  for (const message of refused) showFault('A fluid file kept by this browser is not loaded: ' + message);
}

start().catch((error) => {
  errors.push(String(error));
  showFault(String(error && error.message ? error.message : error));
});
