// "Design": the requirement, the search in a worker, the table, the map and
// the curves.
import uPlot from 'uplot';
import { $, copied, downloadFile, errors, number, settings, showFault } from './shared.js';
import { aligned, boilingChartOptions, chartFont, chartNumbers, darkScheme, drawingOrder, fillLegend, shade, styleText } from './charts.js';
import { evaluate } from './userInput.js';

// The Design table's row height in pixels (style.css sets it).
const RowHeight = 22;

export const design = {
  started: false,
  requestId: 0,
  shownId: 0,
  rows: [],
  sortColumn: 0,
  sortAscending: true,
  selected: [], // rows in the order they were selected
  current: -1,

  setUp(core, workerSource, fluidFiles) {
    this.core = core;
    this.workerSource = workerSource;
    this.fluidFiles = fluidFiles;
    this.columns = core.tableColumns();
    this.bounds = core.requirementFields();
    const b = this.bounds;
    this.numberField($('heatFluxField'), b.heatFlux);
    this.numberField($('wallLimitField'), b.maxSuperheat);
    this.numberField($('safetyFactorField'), b.safetyFactor);
    // The field's steps, in the core's order: diameter, pressure drop, distance, temperature.
    this.stepIds = ['diameterStepField', 'pressureDropStepField', 'distanceStepField', 'temperatureStepField'];
    b.steps.forEach((step, i) => this.numberField($(this.stepIds[i]), step));
    $('wallLimitList').addEventListener('change', () => {
      $('wallLimitField').bounds = $('wallLimitList').value === 'superheat' ? b.maxSuperheat : b.maxWallTemperature;
      $('wallLimitField').maxLength = $('wallLimitField').bounds.maxLength;
      this.search();
    });
    for (const id of ['fromTemperatureField', 'toTemperatureField']) {
      const list = $(id);
      for (let t = b.temperatures.minimum; t <= b.temperatures.maximum; t += b.temperatures.step) list.append(new Option(`${t} \u00b0C`, String(t)));
      list.value = String(id === 'fromTemperatureField' ? b.lowestStart : b.highestStart);
      list.addEventListener('change', () => this.search());
    }
    for (const f of core.fluids()) this.addFluidBox(f);
    const head = document.createElement('tr');
    this.columns.forEach((c, i) => {
      const th = document.createElement('th');
      th.scope = 'col';
      const button = document.createElement('button');
      button.type = 'button';
      button.innerHTML = c.heading + (c.unit ? `<br><span class="unit">(${c.unit})</span>` : '');
      button.title = c.name + (c.unit ? ` (${c.unit})` : '');
      button.addEventListener('click', () => this.sortBy(i));
      th.append(button);
      head.append(th);
    });
    $('designTable').tHead.append(head);
    $('designTable').addEventListener('keydown', (e) => this.tableKey(e));
    // Arriving from elsewhere, the focus goes on to the current row: on the
    // table itself (a script), or by the keys on the row that stands in as
    // the stop for Tab while the current row is not laid out. A click's
    // focus stays on the row clicked, which the click then selects.
    $('designTable').addEventListener('focusin', (e) => {
      const body = $('designTable').tBodies[0];
      if (body.contains(e.relatedTarget) || !(e.target === $('designTable') || body.contains(e.target))) return;
      const current = e.target.dataset?.index === String(this.current);
      if (!current && (e.target === $('designTable') || e.target.matches(':focus-visible'))) this.focusCurrentRow();
    });
    $('useDesignButton').addEventListener('click', () => this.useDesign());
    $('copyTableButton').addEventListener('click', () => copied($('copyTableButton'), this.tableText()));
    $('saveTableButton').addEventListener('click', () => this.saveTable());
    // The curves take their figure's width whenever it changes (a resize, a
    // rotation, the tab shown again); a hidden figure measures nothing.
    new ResizeObserver(([entry]) => {
      const width = Math.round(entry.contentRect.width);
      if (!width || this.printing) return;
      const fitted = Math.max(260, Math.min(420, width - 8));
      if (fitted === this.curvesWidth) return;
      this.curvesWidth = fitted;
      this.curves?.setSize({ width: fitted, height: Math.round(fitted * 0.8) });
    }).observe($('curvesChart').parentElement);
    // A table wider than its box says that it scrolls sideways.
    new ResizeObserver(() => {
      const wrap = $('designTable').parentElement;
      $('tableScrollHint').hidden = !(wrap.scrollWidth > wrap.clientWidth + 1);
    }).observe($('designTable').parentElement);
    this.curvesNothing('');
    this.mapNothing('');
    // The charts follow the colour scheme.
    matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => {
      if (this.started) this.selectionChanged();
    });
    this.showButtons();
  },

  // A ticked box for a fluid: the search's default space is every known fluid.
  addFluidBox(fluid) {
    const label = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.checked = true;
    box.value = String(fluid.number);
    box.setAttribute('aria-label', 'Search fluid ' + fluid.shortName);
    label.append(box, ' ' + fluid.shortName);
    $('fluidBoxes').append(label);
    box.addEventListener('change', () => this.search());
  },

  // A fluid loaded from a file: its box, and its file for the worker (which
  // reads messages in order, so it knows the fluid before the next search).
  fluidAdded(fluid, file) {
    this.addFluidBox(fluid);
    if (!this.worker) return;
    this.worker.postMessage({ fluidFiles: [file] });
    this.search();
  },

  // A number field of the requirement: the locale's decimal separator, a
  // value outside the bounds becomes the nearest allowed one when left.
  numberField(box, bounds) {
    box.bounds = bounds;
    // No more characters than the range's longest value needs: a paste is cut there.
    box.maxLength = bounds.maxLength;
    box.value = this.numberText(bounds.start);
    box.setAttribute('aria-valuemin', bounds.minimum);
    box.setAttribute('aria-valuemax', bounds.maximum);
    box.addEventListener('input', () => this.search());
    box.addEventListener('keydown', (e) => {
      if (e.key !== 'ArrowUp' && e.key !== 'ArrowDown') return;
      e.preventDefault();
      const value = this.readNumber(box) ?? box.bounds.start;
      const next = Math.min(box.bounds.maximum, Math.max(box.bounds.minimum, value + (e.key === 'ArrowUp' ? 1 : -1) * box.bounds.step));
      box.value = this.numberText(Number(next.toFixed(box.bounds.decimals)));
      this.search();
    });
    box.addEventListener('change', () => {
      const value = this.readNumber(box);
      if (value === null) return;
      const clamped = Math.min(box.bounds.maximum, Math.max(box.bounds.minimum, value));
      if (clamped !== value) {
        box.value = this.numberText(clamped);
        this.search();
      }
    });
  },

  numberText(value) {
    return String(value).replace('.', settings.decimalSeparator);
  },

  readNumber(box) {
    const text = box.value.trim().split(settings.decimalSeparator).join('.');
    if (!/^[+-]?(\d+\.?\d*|\.\d+)$/.test(text)) return null;
    return Number(text);
  },

  shown() {
    if (this.started) return;
    this.started = true;
    this.prepare();
    this.search();
  },

  // The worker, started while the page is idle before the tab is first
  // shown: its core loaded and run once by a search of the start
  // requirement that nothing shows, so that the first showing waits only
  // for its own search. The worker gets its own source to start helpers
  // from, for the fields it searches in parts.
  prepare() {
    if (this.worker) return;
    const url = URL.createObjectURL(new Blob([this.workerSource], { type: 'text/javascript' }));
    this.worker = new Worker(url);
    this.worker.onmessage = (e) => this.received(e.data);
    this.worker.onerror = (e) => errors.push(e.message);
    this.worker.postMessage({ helperSource: this.workerSource, processors: navigator.hardwareConcurrency || 1 });
    // The worker's core knows the built-in and shipped fluids; the files
    // loaded here follow, in the page's order, before its first search.
    if (this.fluidFiles.loaded.length) this.worker.postMessage({ fluidFiles: this.fluidFiles.loaded });
    if (!this.started) this.worker.postMessage({ id: 0, request: this.request() });
  },

  // A study's requirement and field (the core's reading of it): the
  // controls take it, then one search runs.
  useStudy(d) {
    $('wallLimitList').value = d.wallLimit;
    $('wallLimitField').bounds = d.wallLimit === 'superheat' ? this.bounds.maxSuperheat : this.bounds.maxWallTemperature;
    $('heatFluxField').value = this.numberText(d.heatFlux);
    $('wallLimitField').value = this.numberText(d.limitValue);
    $('safetyFactorField').value = this.numberText(d.safetyFactor);
    for (const box of $('fluidBoxes').querySelectorAll('input')) box.checked = d.fluids.includes(Number(box.value));
    $('fromTemperatureField').value = String(d.lowest);
    $('toTemperatureField').value = String(d.highest);
    if (d.steps) this.bounds.steps.forEach((step, i) => { $(this.stepIds[i]).value = this.numberText(d.steps[step.key]); });
    this.search();
  },

  request() {
    const fluids = [...$('fluidBoxes').querySelectorAll('input:checked')].map((b) => Number(b.value));
    const limit = this.readNumber($('wallLimitField'));
    return {
      heatFlux: this.readNumber($('heatFluxField')) ?? NaN,
      wallLimit: $('wallLimitList').value,
      limitValue: limit ?? NaN,
      safetyFactor: this.readNumber($('safetyFactorField')) ?? NaN,
      fluids,
      lowest: Number($('fromTemperatureField').value),
      highest: Number($('toTemperatureField').value),
      steps: Object.fromEntries(this.bounds.steps.map((step, i) => [step.key, this.readNumber($(this.stepIds[i])) ?? NaN])),
      decimalSeparator: settings.decimalSeparator,
    };
  },

  // A new request supersedes any older one still on its way.
  search() {
    if (!this.started) return;
    const id = ++this.requestId;
    this.lastRequest = this.request();
    evaluate.setRequirement(this.lastRequest);
    this.requestedAt = performance.now();
    this.worker.postMessage({ id, request: this.lastRequest });
    clearTimeout(this.busyTimer);
    this.busyTimer = setTimeout(() => {
      if (this.shownId < this.requestId) $('busyIndicator').hidden = false;
    }, 100);
  },

  received(message) {
    if (message.ready) return;
    if (message.fluidProblem !== undefined) {
      showFault(message.fluidProblem);
      return;
    }
    if (message.csv !== undefined) {
      downloadFile(new Blob([message.csv], { type: 'text/csv' }), 'Designs.csv');
      return;
    }
    // A newer request is on its way, or this is the search that readied the
    // worker before the tab was shown.
    if (message.id === 0 || message.id !== this.requestId) return;
    this.shownId = message.id;
    clearTimeout(this.busyTimer);
    $('busyIndicator').hidden = true;
    const r = message.result;
    this.requirement = { ...this.lastRequest };
    $('summaryLabel').textContent = r.summary;
    this.nothingShown = r.nothingShown;
    this.rows = r.state === 'rows' ? r.rows : [];
    this.selected = [];
    if (r.state === 'rows') {
      $('designTable').parentElement.hidden = false;
      $('explanationBox').hidden = true;
      this.sortRows();
      this.renderTable();
      this.select(0, false, false);
    } else {
      $('designTable').parentElement.hidden = true;
      $('explanationBox').hidden = false;
      $('explanationBox').textContent = r.explanation;
      this.renderTable();
      this.selectionChanged();
    }
    this.showButtons();
    if (r.state === 'failed') showFault(r.explanation);
    window.spraycoolDesignTimings?.push({ total: performance.now() - this.requestedAt, search: message.milliseconds, parts: message.parts });
    document.dispatchEvent(new CustomEvent('spraycool-design-shown'));
  },

  showButtons() {
    const meets = this.rows.length > 0;
    $('copyTableButton').disabled = !meets;
    $('saveTableButton').disabled = !meets;
    $('useDesignButton').disabled = this.selected.length === 0;
  },

  cellText(row, column) {
    if (column.key === 'fluid') return row.cells.fluid;
    if (column.key === 'pareto') return row.cells.pareto ? 'yes' : '';
    return number(row.cells[column.key], column.decimals);
  },

  sortBy(i) {
    this.sortAscending = this.sortColumn === i ? !this.sortAscending : true;
    this.sortColumn = i;
    this.sortRows();
    this.renderTable();
  },

  sortRows() {
    const key = this.columns[this.sortColumn].key;
    const value = (r) => (key === 'fluid' ? r.cells.fluid : key === 'pareto' ? (r.cells.pareto ? 1 : 0) : r.cells[key]);
    const sign = this.sortAscending ? 1 : -1;
    this.view = [...this.rows].sort((a, b) => {
      const x = value(a), y = value(b);
      return x < y ? -sign : x > y ? sign : a.rank - b.rank;
    });
  },

  // The table shows the rows in view and a few around them, between two
  // spacers that keep the scroll bar's extent: a search's new rows then cost
  // the laying out and painting of some thirty rows, not of all 200.
  renderTable() {
    const table = $('designTable');
    const body = table.tBodies[0];
    const wrap = table.parentElement;
    const headers = table.tHead.rows[0]?.cells || [];
    [...headers].forEach((th, i) => th.setAttribute('aria-sort', i === this.sortColumn ? (this.sortAscending ? 'ascending' : 'descending') : 'none'));
    if (!this.tableEventsSet) {
      this.tableEventsSet = true;
      body.addEventListener('click', (e) => {
        const tr = e.target.closest('tr[data-index]');
        if (tr) this.select(Number(tr.dataset.index), e.ctrlKey || e.metaKey, e.shiftKey);
      });
      body.addEventListener('dblclick', () => this.useDesign());
      wrap.addEventListener('scroll', () => this.renderRows(), { passive: true });
      this.topSpacer = document.createElement('tr');
      this.bottomSpacer = document.createElement('tr');
      for (const spacer of [this.topSpacer, this.bottomSpacer]) {
        spacer.className = 'spacer';
        spacer.setAttribute('aria-hidden', 'true');
        const td = document.createElement('td');
        td.colSpan = this.columns.length;
        spacer.append(td);
      }
      body.append(this.topSpacer, this.bottomSpacer);
    }
    table.setAttribute('aria-rowcount', String((this.view || []).length + 1));
    this.shownRange = null;
    this.renderRows();
  },

  // Printed, the table holds every row and the map and curves are drawn
  // dark on white; back to the rows in view after the print.
  printView(printed) {
    if (!this.started || printed === Boolean(this.printing)) return;
    this.printing = printed;
    this.shownRange = null;
    this.renderRows();
    this.selectionChanged();
  },

  renderRows() {
    const view = this.view || [];
    const wrap = $('designTable').parentElement;
    const body = $('designTable').tBodies[0];
    const header = $('designTable').tHead.offsetHeight || 40;
    const visible = Math.ceil((wrap.clientHeight || 600) / RowHeight);
    const first = this.printing ? 0 : Math.max(0, Math.min(view.length, Math.floor(Math.max(0, wrap.scrollTop - header) / RowHeight) - 8));
    const end = this.printing ? view.length : Math.min(view.length, first + visible + 16);
    if (this.shownRange && this.shownRange[0] === first && this.shownRange[1] === end) return;
    this.shownRange = [first, end];
    const rowsFocused = this.rowsFocused(); // before a focused row may be removed
    const rows = [...body.querySelectorAll('tr[data-index]')];
    while (rows.length > end - first) rows.pop().remove();
    while (rows.length < end - first) {
      const tr = document.createElement('tr');
      for (const column of this.columns) {
        const td = document.createElement('td');
        if (column.decimals >= 0) td.className = 'num';
        tr.append(td);
      }
      this.bottomSpacer.before(tr);
      rows.push(tr);
    }
    this.topSpacer.firstChild.style.height = `${first * RowHeight}px`;
    this.bottomSpacer.firstChild.style.height = `${(view.length - end) * RowHeight}px`;
    this.topSpacer.hidden = first === 0;
    this.bottomSpacer.hidden = end === view.length;
    let currentRow = null;
    rows.forEach((tr, k) => {
      const i = first + k;
      const row = view[i];
      tr.dataset.index = String(i);
      tr.dataset.rank = row.rank;
      tr.setAttribute('aria-rowindex', String(i + 2));
      tr.setAttribute('aria-selected', String(this.selected.includes(row)));
      tr.classList.toggle('current', i === this.current);
      if (i === this.current) currentRow = tr;
      this.columns.forEach((column, c) => {
        const text = this.cellText(row, column);
        if (tr.cells[c].textContent !== text) tr.cells[c].textContent = text;
      });
    });
    // Roving focus: the current row is the table's one stop for Tab, the
    // first row laid out while the current one is not; the focus follows the
    // current row, or waits on the table while that row is out of view.
    const stopRow = currentRow || rows[0] || null;
    for (const tr of rows) tr.tabIndex = tr === stopRow ? 0 : -1;
    $('designTable').tabIndex = stopRow ? -1 : 0;
    if (rowsFocused) (currentRow || $('designTable')).focus({ preventScroll: true });
  },

  // Whether the focus is on the table or one of its rows (not on a heading).
  rowsFocused() {
    const table = $('designTable');
    return document.activeElement === table || table.tBodies[0].contains(document.activeElement);
  },

  // The current row scrolled into view, laid out and focused.
  focusCurrentRow() {
    if (this.current < 0 || !this.view || this.current >= this.view.length) return;
    this.scrollToRow(this.current);
    this.shownRange = null;
    this.renderRows();
    $('designTable').tBodies[0].querySelector(`tr[data-index="${this.current}"]`)?.focus({ preventScroll: true });
  },

  scrollToRow(i) {
    const wrap = $('designTable').parentElement;
    const header = $('designTable').tHead.offsetHeight || 40;
    const top = header + i * RowHeight;
    if (top - header < wrap.scrollTop) wrap.scrollTop = top - header;
    else if (top + RowHeight > wrap.scrollTop + wrap.clientHeight) wrap.scrollTop = top + RowHeight - wrap.clientHeight;
  },

  select(i, toggle, range) {
    const view = this.view || [];
    if (i < 0 || i >= view.length) {
      this.selectionChanged();
      return;
    }
    const row = view[i];
    if (range && this.current >= 0) {
      const [a, b] = [Math.min(this.current, i), Math.max(this.current, i)];
      for (const r of view.slice(a, b + 1)) if (!this.selected.includes(r)) this.selected.push(r);
    } else if (toggle) {
      this.selected = this.selected.includes(row) ? this.selected.filter((r) => r !== row) : [...this.selected, row];
    } else {
      this.selected = [row];
    }
    this.current = i;
    // The current row scrolled into view when the table has the focus.
    if (this.rowsFocused()) this.scrollToRow(i);
    this.shownRange = null;
    this.renderRows();
    this.selectionChanged();
  },

  tableKey(e) {
    const view = this.view || [];
    const moves = { ArrowDown: 1, ArrowUp: -1, PageDown: 10, PageUp: -10 };
    if (e.key in moves) {
      e.preventDefault();
      this.select(Math.min(view.length - 1, Math.max(0, this.current + moves[e.key])), false, e.shiftKey);
    } else if (e.key === 'Enter') {
      e.preventDefault();
      this.useDesign();
    } else if (e.key === 'a' && (e.ctrlKey || e.metaKey)) {
      e.preventDefault();
      this.selected = [...view];
      this.renderTable();
      this.selectionChanged();
    }
  },

  selectionChanged() {
    this.showButtons();
    const started = performance.now();
    const first = this.current >= 0 && this.view ? this.view[this.current] : null;
    const mapDesign = first && this.selected.includes(first) ? first : this.selected[0];
    if (mapDesign) this.drawMap(mapDesign);
    else this.mapNothing(this.nothingShown || '');
    if (this.selected.length) this.drawCurves(this.selected);
    else this.curvesNothing(this.nothingShown || '');
    this.lastPaint = performance.now() - started;
  },

  mapNothing(why) {
    const map = this.core.noDesignMapChart(why, chartNumbers);
    const canvas = $('marginMap');
    this.mapContext ??= canvas.getContext('2d');
    this.mapContext.clearRect(0, 0, canvas.width, canvas.height);
    canvas.hidden = true;
    $('mapNothing').textContent = map.nothing;
    styleText($('mapTitle'), map.title, map.titleColour, map.frame, map.frame.textPixels, true);
  },

  // The core's map of the design's fluid, temperature and distance: its
  // cells on the description's colour scale (logarithmic, RGB between the
  // gradient's stops) or in its grey where they miss, and the design's ring.
  drawMap(row) {
    const map = this.core.designMapChart(row, this.requirement, chartNumbers);
    const canvas = $('marginMap');
    canvas.hidden = false;
    $('mapNothing').textContent = map.nothing;
    styleText($('mapTitle'), map.title, map.titleColour, map.frame, map.frame.textPixels, true);
    this.mapContext ??= canvas.getContext('2d');
    const ctx = this.mapContext;
    const W = canvas.width, H = canvas.height;
    const left = 50, bottom = 40, top = 10, right = 60;
    const nd = map.diameters.length, np = map.pressureDrops.length;
    const cw = (W - left - right) / nd, ch = (H - top - bottom) / np;
    ctx.fillStyle = darkScheme() ? map.frame.darkBackground : map.frame.lightBackground;
    ctx.fillRect(0, 0, W, H);
    const { low, high } = map;
    // The colour scale's range, read by the test that compares the page's charts with the window's.
    canvas.dataset.low = String(low);
    canvas.dataset.high = String(high);
    const rgb = (hex) => [1, 3, 5].map((k) => parseInt(hex.slice(k, k + 2), 16));
    const stops = map.gradient.map((s) => ({ at: s.position, rgb: rgb(s.colour) }));
    const colour = (m) => {
      const t = Math.min(1, Math.max(0, Math.log(m / low) / Math.log(high / low)));
      let k = 1;
      while (k < stops.length - 1 && stops[k].at < t) ++k;
      const a = stops[k - 1], b = stops[k];
      const f = b.at > a.at ? (t - a.at) / (b.at - a.at) : 0;
      return `rgb(${a.rgb.map((v, c) => Math.round(v + (b.rgb[c] - v) * f)).join(',')})`;
    };
    for (let d = 0; d < nd; ++d) {
      for (let p = 0; p < np; ++p) {
        const m = map.margins[d * np + p];
        if (!(m > 0)) continue;
        ctx.fillStyle = map.meets[d * np + p] ? colour(m) : map.missed;
        ctx.fillRect(left + d * cw, H - bottom - (p + 1) * ch, Math.ceil(cw), Math.ceil(ch));
      }
    }
    const text = shade(map.frame.text);
    ctx.fillStyle = text;
    ctx.font = chartFont(map.frame);
    ctx.textAlign = 'center';
    // The axes' ticks as the core describes them: labelled ones with their
    // texts, minor ones shorter; the values read by the page's test.
    const at = (axis, v) => (v - axis.minimum) / (axis.maximum - axis.minimum);
    const xOf = (v) => left + at(map.diameter, v) * (W - left - right);
    const yOf = (v) => H - bottom - at(map.pressureDrop, v) * (H - top - bottom);
    ctx.strokeStyle = text;
    ctx.lineWidth = 1;
    ctx.beginPath();
    for (const [ticks, length] of [[map.diameter.labelled.map((t) => t.value), 4], [map.diameter.minor, 2]])
      for (const v of ticks) { ctx.moveTo(xOf(v), H - bottom); ctx.lineTo(xOf(v), H - bottom + length); }
    for (const [ticks, length] of [[map.pressureDrop.labelled.map((t) => t.value), 4], [map.pressureDrop.minor, 2]])
      for (const v of ticks) { ctx.moveTo(left, yOf(v)); ctx.lineTo(left - length, yOf(v)); }
    ctx.stroke();
    for (const t of map.diameter.labelled) ctx.fillText(t.label, xOf(t.value), H - bottom + 15);
    ctx.fillText(map.diameter.title, left + (W - left - right) / 2, H - 6);
    ctx.textAlign = 'right';
    for (const t of map.pressureDrop.labelled) ctx.fillText(t.label, left - 6, yOf(t.value) + 4);
    canvas.dataset.gradient = JSON.stringify(map.gradient.map((s) => ({ position: s.position, colour: s.colour })));
    canvas.dataset.ticks = JSON.stringify({
      x: { labelled: map.diameter.labelled, minor: map.diameter.minor },
      y: { labelled: map.pressureDrop.labelled, minor: map.pressureDrop.minor },
    });
    ctx.save();
    ctx.translate(12, top + (H - top - bottom) / 2);
    ctx.rotate(-Math.PI / 2);
    ctx.textAlign = 'center';
    ctx.fillText(map.pressureDrop.title, 0, 0);
    ctx.restore();
    // The colour scale.
    if (high > 0) {
      for (let k = 0; k < 100; ++k) {
        ctx.fillStyle = colour(low * Math.pow(high / low, k / 99));
        ctx.fillRect(W - right + 12, H - bottom - ((k + 1) * (H - top - bottom)) / 100, 12, (H - top - bottom) / 100 + 1);
      }
      ctx.fillStyle = text;
      ctx.textAlign = 'left';
      ctx.fillText(number(high, 2), W - right + 26, top + 8);
      ctx.fillText(number(low, 2), W - right + 26, H - bottom);
      ctx.fillText(map.scale.title, W - right + 8, H - 6);
    }
    // The design: the ring on its halo.
    if (map.selected) {
      const di = map.diameters.indexOf(map.selected.x), pi = map.pressureDrops.indexOf(map.selected.y);
      const x = left + (di + 0.5) * cw, y = H - bottom - (pi + 0.5) * ch;
      for (const [colour, width] of [[map.halo, map.haloWidth], [map.ring, map.ringWidth]]) {
        ctx.lineWidth = width;
        ctx.strokeStyle = colour;
        ctx.beginPath();
        ctx.arc(x, y, map.ringPixels / 2, 0, 2 * Math.PI);
        ctx.stroke();
      }
    }
  },

  curvesNothing(why) {
    this.showCurves(this.core.noDesignCurvesChart(why));
  },

  drawCurves(rows) {
    this.showCurves(this.core.designCurvesChart(rows, this.requirement, chartNumbers));
  },

  // The core's description of the curves: its series in uPlot, its legend,
  // the designs it leaves out, or why it shows none.
  showCurves(chart) {
    this.curves?.destroy();
    // The figure's width as last observed (reading it here, after the table
    // has changed, would lay the page out again).
    const width = this.printing ? 420 : this.curvesWidth || 360;
    const order = drawingOrder(chart);
    this.curves = new uPlot(boilingChartOptions(width, Math.round(width * 0.8), chart, order), aligned(order.map((i) => chart.series[i].points)), $('curvesChart'));
    $('curvesChart').plot = this.curves;
    styleText($('curvesTitle'), chart.title, chart.titleColour, chart.frame, chart.frame.textPixels, true);
    $('curvesNothing').textContent = chart.nothing;
    fillLegend($('curvesLegend'), chart);
    $('curvesLegend').style.color = shade(chart.frame.text);
    $('notDrawn').textContent = chart.notDrawn;
    $('notDrawn').style.font = chartFont(chart.frame);
    $('notDrawn').style.color = shade(chart.frame.text);
  },

  useDesign() {
    const first = this.current >= 0 && this.view ? this.view[this.current] : this.selected[0];
    const row = first && this.selected.includes(first) ? first : this.selected[0];
    if (!row) return;
    evaluate.useDesign(this.core.fieldsOf(row.inputs));
  },

  tableText() {
    const lines = [this.columns.map((c) => c.name + (c.unit ? ` (${c.unit})` : '')).join('\t')];
    for (const row of this.view || []) lines.push(this.columns.map((c) => this.cellText(row, c)).join('\t'));
    return lines.join('\n') + '\n';
  },

  // The worker keeps the rows of the search shown (a newer one may still be
  // on its way: the table and the file then both change with it).
  saveTable() {
    this.worker.postMessage({ csv: true, id: this.shownId });
  },

};
