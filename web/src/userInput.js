// "User Input": the fluid list, the four numeric fields, the status panel,
// the chart; every change runs the model at once.
import uPlot from 'uplot';
import { $, settings, showFault, showMessage } from './shared.js';
import { selectTab } from './tabs.js';
import { aligned, boilingChartOptions, chartNumbers, drawingOrder, fillLegend, printing, styleText } from './charts.js';
import { chartFile } from './chartFile.js';

// The desktop's panel colours (the classic Windows system colours).
const StatusColours = { start: 'start', accepted: 'accepted', refused: 'refused' };

export const evaluate = {
  session: null,
  fields: {},
  plot: null,
  lastChart: null,
  lastRun: null,  // the accepted run shown: its points and caption
  requirement: null,  // the Design tab's, which the goal marks; null for the start one
  printEnabled: false,  // until the first accepted run
  appendEnabled: false,

  setUp(core) {
    this.core = core;
    this.session = new core.Session();
    const list = $('fluidList');
    for (const f of core.fluids()) this.appendFluid(f);
    this.showFluidLabels();
    const inputs = core.inputs();
    list.selectedIndex = inputs.startFluidPosition;
    const ids = { temperature_C: 'temperatureField', diameter_um: 'diameterField', pressure_drop_bar: 'pressureDropField', distance_mm: 'distanceField' };
    for (const input of inputs.numeric) {
      const holder = document.querySelector(`.spin[data-input="${input.name}"]`);
      this.fields[input.name] = this.makeField(holder, ids[input.name], input);
    }
    list.addEventListener('change', () => this.run());
    $('printGraphButton').addEventListener('click', () => this.print());
    $('statusText').textContent = core.constants().startStatusText;
    this.statusLook('start', false);
    this.makeChart();
    matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => this.makeChart());
    // The chart takes its figure's width whenever that changes: a resize, a
    // rotation, or its tab shown again after either.
    new ResizeObserver(() => this.resizeChart()).observe($('chartFigure'));
    chartFile.setUp(core, () => (this.lastRun ? this.lastChart : null));
  },

  // A fluid at the list's end, its value the list position the core takes.
  addFluid(fluid) {
    this.appendFluid(fluid);
    this.showFluidLabels();
  },

  appendFluid(fluid) {
    $('fluidList').append(new Option(fluid.displayName, String(fluid.number - 1)));
  },

  // Every entry's label and note as the core gives them: a fluid added may
  // share a listed one's display name, which then reads with its short name.
  // The note, where the fluid's data come from, is the entry's title, which
  // is also its accessible description.
  showFluidLabels() {
    const options = $('fluidList').options;
    for (const fluid of this.core.fluids()) {
      const option = options[fluid.number - 1];
      if (!option) continue;
      if (option.textContent !== fluid.listLabel) option.textContent = fluid.listLabel;
      option.title = fluid.sourcesText;
    }
  },

  selectFluid(number) {
    $('fluidList').value = String(number - 1);
    this.run();
  },

  // A spin field: the text is what the user typed; its value, stepping and
  // correction on leaving follow the core's rules.
  makeField(holder, id, input) {
    const label = holder.parentElement.querySelector('label');
    const box = document.createElement('input');
    box.id = id;
    box.type = 'text';
    box.inputMode = 'numeric';
    box.autocomplete = 'off';
    box.setAttribute('role', 'spinbutton');
    box.setAttribute('aria-label', label.textContent.replace(/\u00a0/g, ' '));
    box.setAttribute('aria-valuemin', input.minimum);
    box.setAttribute('aria-valuemax', input.maximum);
    box.setAttribute('aria-description', `From ${String(input.minimum).replace('-', '\u2212')} to ${input.maximum} in steps of ${input.increment}`);
    box.value = String(input.start);
    // No more characters than the range's longest value needs: a paste is cut there.
    box.maxLength = input.maxLength;
    const up = document.createElement('button');
    const down = document.createElement('button');
    up.type = down.type = 'button';
    up.tabIndex = down.tabIndex = -1;
    up.textContent = '\u25b2';
    down.textContent = '\u25bc';
    up.setAttribute('aria-hidden', 'true');
    down.setAttribute('aria-hidden', 'true');
    up.className = down.className = 'step';
    holder.append(box, up, down);
    const field = { box, input };
    const setText = (text) => {
      if (text === box.value) return;
      box.value = text;
      this.fieldChanged(field);
    };
    const step = (direction) => setText(this.core.steppedText(input.name, box.value, direction));
    // Typed keys as the window's fields take them: digits, signs and the
    // decimal separator; a paste is not filtered (but cut to the length).
    box.addEventListener('beforeinput', (e) => {
      if (e.inputType === 'insertText' && e.data !== null && !this.core.fieldTakesTyped(e.data, settings.decimalSeparator))
        e.preventDefault();
    });
    box.addEventListener('input', () => this.fieldChanged(field));
    box.addEventListener('keydown', (e) => {
      if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
        e.preventDefault();
        step(e.key === 'ArrowUp' ? 1 : -1);
      }
    });
    box.addEventListener('change', () => setText(this.core.correctedText(input.name, box.value)));
    box.addEventListener('blur', () => setText(this.core.correctedText(input.name, box.value)));
    for (const [button, direction] of [[up, 1], [down, -1]]) {
      button.addEventListener('mousedown', (e) => {
        e.preventDefault();
        box.focus();
        step(direction);
      });
    }
    this.updateValue(field);
    return field;
  },

  updateValue(field) {
    const value = this.core.numericFieldValue(field.input.name, field.box.value);
    field.box.setAttribute('aria-valuenow', value);
    field.box.setAttribute('aria-valuetext', field.box.value);
  },

  fieldChanged(field) {
    this.updateValue(field);
    this.run();
  },

  texts() {
    const texts = { fluidPosition: $('fluidList').selectedIndex };
    for (const [name, field] of Object.entries(this.fields)) texts[name] = field.box.value;
    return texts;
  },

  statusLook(look, large) {
    const panel = $('statusPanel');
    panel.classList.remove(...Object.values(StatusColours));
    panel.classList.add(look);
    panel.classList.toggle('large', large);
  },

  // One input change, end to end, as the window's input handler runs it.
  run() {
    const started = performance.now();
    let shown;
    try {
      shown = this.session.apply(this.texts(), settings);
    } catch (error) {
      showFault(error.message);
      return;
    }
    this.clearChart();
    $('reportBox').value = '';
    if (shown.statusShown) {
      $('statusText').textContent = shown.statusText;
      if (shown.accepted || shown.status === 'Okay') this.statusLook('accepted', false);
      else this.statusLook('refused', true);
    }
    if (shown.accepted) {
      this.lastRun = { chart: shown.chart, foot: shown.footText };
      this.describeRun();
      $('chartFigure').hidden = false;
      if ($('page-input').hidden) selectTab($('tab-input'));
      this.drawChart();
    }
    if (shown.memo !== undefined) {
      $('reportBox').value = shown.memo;
      this.setAppendEnabled(true);
    }
    if (shown.accepted) this.setPrintEnabled(true);
    if (shown.withdrawn) {
      // A refused run: nothing to append or print, and no caption naming inputs.
      this.setAppendEnabled(false);
      this.setPrintEnabled(false);
      this.lastChart = this.lastRun = null;
      $('chartFoot').textContent = '';
    }
    // A chart to save is there from an accepted run to a refused one.
    $('saveChartButton').disabled = !this.lastRun;
    if (shown.fault) showFault(shown.fault);
    window.spraycoolTimings?.push(performance.now() - started);
  },

  setPrintEnabled(enabled) {
    this.printEnabled = enabled;
    $('printGraphButton').disabled = !enabled;
  },

  setAppendEnabled(enabled) {
    this.appendEnabled = enabled;
    $('appendResultsButton').disabled = !enabled;
  },

  // The figure's width while it is shown; while it is not (another tab, or
  // no accepted run yet), the page's, until the figure is shown and measured.
  chartSize() {
    const figure = $('chartFigure');
    const room = figure.clientWidth || document.querySelector('main').clientWidth - 24;
    const width = Math.max(260, Math.min(620, room - 8));
    return { width, height: Math.round(width * 0.8) };
  },

  // The chart's frame, legend and series' looks from the core's description
  // of the chart before any run, in the colour scheme shown; a run's points
  // and foot from the description of the run.
  makeChart() {
    if (this.plot) this.plot.destroy();
    const frame = this.core.boilingChart(null, '', chartNumbers, this.requirement);
    this.order = drawingOrder(frame);
    const { width, height } = this.chartSize();
    this.plot = new uPlot(boilingChartOptions(width, height, frame, this.order), [[], ...this.order.map(() => [])], $('chart'));
    $('chart').plot = this.plot;
    styleText($('chartTitle'), frame.title, frame.titleColour, frame.frame, frame.frame.titlePixels, true);
    fillLegend($('chartLegend'), this.lastChart ?? frame);
    $('chartLegend').style.background = frame.legendBox;
    $('chartLegend').style.color = frame.legendText;
    $('chartLegend').style.borderColor = frame.legendText;
    styleText($('chartFoot'), this.lastChart ? this.lastChart.foot : frame.foot, frame.titleColour, frame.frame, frame.frame.textPixels, false);
    if (this.lastChart && !$('chartFigure').hidden) this.drawChart();
  },

  // The run shown as the core describes it, its goal the requirement's, and
  // the legend that names that goal.
  describeRun() {
    this.lastChart = this.core.boilingChart(this.lastRun.chart, this.lastRun.foot, chartNumbers, this.requirement);
    fillLegend($('chartLegend'), this.lastChart);
  },

  // The Design tab's requirement changed: the goal follows it (a requirement
  // whose numbers are not all given keeps the last one).
  setRequirement(request) {
    const requirement = { heatFlux: request.heatFlux, wallLimit: request.wallLimit, limitValue: request.limitValue };
    if (!Number.isFinite(requirement.heatFlux) || !Number.isFinite(requirement.limitValue)) return;
    const last = this.requirement;
    if (last && last.heatFlux === requirement.heatFlux && last.wallLimit === requirement.wallLimit &&
        last.limitValue === requirement.limitValue) return;
    this.requirement = requirement;
    if (this.lastRun) {
      this.describeRun();
      if (!$('chartFigure').hidden) this.drawChart();
    } else if (this.plot) {
      fillLegend($('chartLegend'), this.core.boilingChart(null, '', chartNumbers, this.requirement));
    }
  },

  resizeChart() {
    if (!this.plot || $('chartFigure').hidden || !$('chartFigure').clientWidth || this.printView) return;
    const size = this.chartSize();
    if (size.width !== this.plot.width || size.height !== this.plot.height) this.plot.setSize(size);
  },

  clearChart() {
    if (this.plot) this.plot.setData([[], ...this.order.map(() => [])]);
    $('chart').dataset.points = '0';
  },

  drawChart() {
    const c = this.lastChart;
    const data = aligned(this.order.map((i) => c.series[i].points));
    this.resizeChart();
    this.plot.setData(data);
    $('chartFoot').textContent = c.foot;
    // The nucleate boiling curve's points.
    $('chart').dataset.points = String(data[1 + this.order.indexOf(0)].filter((v) => v !== null).length);
  },

  // "Print Graph": the chart on a landscape page through the browser's print.
  // The chart is drawn large for the page until the browser says the print
  // is over (afterprint), so that a PDF made from the print view has it too.
  // The chart prints dark on white whatever the scheme shown.
  print() {
    document.body.classList.add('printing-chart');
    this.printChart(true);
    const restore = () => {
      document.body.classList.remove('printing-chart');
      this.printChart(false);
    };
    window.addEventListener('afterprint', restore, { once: true });
    window.print();
    showMessage('Graph is printed');
    this.setPrintEnabled(false);
  },

  // The print view's chart: the light scheme's colours, about the printed
  // size (105 mm high at 96 CSS pixels an inch) so that the axes' texts
  // print at their size on screen; or back to the screen's.
  printChart(printed) {
    if (printed === Boolean(this.printView)) return;
    this.printView = printed;
    printing.light = printed;
    this.makeChart();
    if (printed) this.plot.setSize({ width: 720, height: 400 });
    else this.resizeChart();
  },

  useDesign(fields) {
    $('fluidList').selectedIndex = fields.fluidPosition;
    for (const [name, field] of Object.entries(this.fields)) {
      field.box.value = fields[name];
      this.updateValue(field);
    }
    this.run();
    selectTab($('tab-input'));
    $('fluidList').focus();
  },
};
