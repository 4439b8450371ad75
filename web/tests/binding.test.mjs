// The WebAssembly core under Node against the native spray-eval: the same
// report to the last printed digit (but the header's date and time), the
// same sweep and design rows (numbers within 1e-12 relative), and the core's
// own messages for inputs it refuses; the fourteen fluids every front-end
// knows and fluid files loaded beside them, as spray-eval loads them with
// --fluid-file. SPRAY_WEB_CORE names the core's script, SPRAY_EVAL the
// native program.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(import.meta.url);
const coreFile = process.env.SPRAY_WEB_CORE;
const sprayEval = process.env.SPRAY_EVAL;
assert.ok(coreFile && sprayEval, 'SPRAY_WEB_CORE and SPRAY_EVAL name the core and spray-eval');
// Under Node the runtime is handed the WebAssembly's bytes; the script holds them.
const core = await require(coreFile)();
const cLocale = {}; // the report's regional settings of LC_ALL=C.UTF-8
const fixtures = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'data', 'tests', 'fixtures');
// spray-eval's user folder of fluid files: an empty one, not the developer's.
const dataHome = mkdtempSync(join(tmpdir(), 'spraycool-data-'));

function run(args) {
  return spawnSync(sprayEval, args, { env: { ...process.env, LC_ALL: 'C.UTF-8', XDG_DATA_HOME: dataHome }, encoding: 'utf8', maxBuffer: 1 << 28 });
}

// The header's date and time taken out, the rest of line 1 kept.
const withoutTime = (report) => report.replace(/Created on [^;]*;/, 'Created on ;');

test('the start values give the native report on every line but the time', () => {
  const native = run(['--form', 'memo']);
  assert.equal(native.status, 0);
  const web = core.evaluate({}, cLocale);
  assert.equal(web.status, 'Okay');
  assert.equal(withoutTime(web.report_memo), withoutTime(native.stdout));
  const file = run([]);
  assert.equal(withoutTime(web.report_file), withoutTime(file.stdout));
  // Lines 2 on are the same text; the header line only differs in its time.
  assert.equal(web.report_memo.split('\n').length, native.stdout.split('\n').length);
});

test('a table of inputs gives the native reports, statuses and messages', () => {
  const fluids = ['fc-87', 'fc-72', 'fc-84', 'fc-77', 'os-10', 'r134a', 'water', 'r113', 'nh3',
                  'r1234yf', 'r1234ze', 'r245fa', 'r1233zd', 'methanol'];
  let compared = 0;
  for (const fluid of fluids)
    // Table temperatures and temperatures between rows, where the rows blend.
    for (const temperature of ['-40', '30', '120', '-37', '59', '113'])
      for (const diameter of ['200', '2000'])
        for (const [drop, distance] of [['1', '20'], ['15', '50']]) {
          const args = ['--fluid', fluid, '--temperature', temperature, '--diameter', diameter, '--pressure-drop', drop, '--distance', distance];
          const native = run([...args, '--form', 'memo']);
          const web = core.evaluate({ fluid, temperature_C: temperature, diameter_um: diameter, pressure_drop_bar: drop, distance_mm: distance }, cLocale);
          if (native.status === 1) {
            // A refused condition: the status panel's text, as spray-eval says it.
            assert.notEqual(web.status, 'Okay');
            assert.equal(web.status_text + '\n', native.stderr);
            continue;
          }
          assert.equal(native.status, 0, args.join(' '));
          assert.equal(withoutTime(web.report_memo), withoutTime(native.stdout), args.join(' '));
          ++compared;
        }
  assert.ok(compared >= 120, `${compared} reports compared`);
});

// Rows of two CSV texts: the same cells, numbers within 1e-12 relative.
function assertSameCsv(web, native) {
  const a = web.trimEnd().split('\n'), b = native.trimEnd().split('\n');
  assert.equal(a.length, b.length);
  assert.equal(a[0], b[0]);
  for (let i = 1; i < a.length; ++i) {
    const x = a[i].split(','), y = b[i].split(',');
    assert.equal(x.length, y.length);
    for (let k = 0; k < x.length; ++k) {
      if (x[k] === y[k]) continue;
      const u = Number(x[k]), v = Number(y[k]);
      assert.ok(Number.isFinite(u) && Number.isFinite(v) && Math.abs(u - v) <= 1e-12 * Math.abs(v), `row ${i} column ${k}: ${x[k]} against ${y[k]}`);
    }
  }
}

test('a sweep gives spray-eval\'s CSV and table', () => {
  // all: the nine built-in fluids; known: the shipped ones too, whose
  // longest short name widens the table's fluid column.
  for (const fluid of ['all', 'known']) {
    const inputs = { fluid, temperature_C: '-40:130:30', diameter_um: '200:2000:450', pressure_drop_bar: '1,8,15', distance_mm: '20,50' };
    const args = ['--fluid', fluid, '--temperature', '-40:130:30', '--diameter', '200:2000:450', '--pressure-drop', '1,8,15', '--distance', '20,50'];
    const native = run([...args, '--format', 'csv']);
    assert.equal(native.status, 0);
    assertSameCsv(core.sweep(inputs, 'csv', '.'), native.stdout);
    const table = run([...args, '--format', 'table']);
    assert.equal(core.sweep(inputs, 'table', '.'), table.stdout, fluid);
  }
  // Temperatures between the table rows, where the rows blend: within the
  // same 1e-12 as at the rows.
  const between = { fluid: 'known', temperature_C: '-39:130:7', diameter_um: '300,1700', pressure_drop_bar: '2,13', distance_mm: '25' };
  const native = run(['--fluid', 'known', '--temperature', '-39:130:7', '--diameter', '300,1700', '--pressure-drop', '2,13', '--distance', '25', '--format', 'csv']);
  assert.equal(native.status, 0);
  assertSameCsv(core.sweep(between, 'csv', '.'), native.stdout);
});

test('design searches give spray-eval --design\'s CSV', () => {
  const cases = [
    [{ heat_flux_W_per_cm2: '200', max_superheat_C: '20', top: '200' }, ['--heat-flux', '200', '--max-superheat', '20', '--top', '200']],
    [{ heat_flux_W_per_cm2: '150', max_wall_temperature_C: '60', safety_factor: '1.5', rank_by: 'margin', top: '30' },
     ['--heat-flux', '150', '--max-wall-temperature', '60', '--safety-factor', '1.5', '--rank-by', 'margin', '--top', '30']],
    [{ heat_flux_W_per_cm2: '300', fluid: 'water,nh3', pareto_only: true, rank_by: 'flow', top: '0' },
     ['--heat-flux', '300', '--fluid', 'water,nh3', '--pareto-only', '--rank-by', 'flow', '--top', '0']],
    // Every whole degree: the states between the table rows.
    [{ heat_flux_W_per_cm2: '200', fluid: 'water,r1234yf', temperature_C: '-40:130:1', diameter_um: '200:800:100', top: '50' },
     ['--heat-flux', '200', '--fluid', 'water,r1234yf', '--temperature', '-40:130:1', '--diameter', '200:800:100', '--top', '50']],
  ];
  for (const [settings, args] of cases) {
    const native = run(['--design', ...args, '--format', 'csv']);
    assert.equal(native.status, 0, args.join(' '));
    const web = core.design(settings, 'csv');
    assertSameCsv(web.rows, native.stdout);
    const table = run(['--design', ...args, '--format', 'table']);
    assert.equal(web.summary, table.stdout.split('\n')[0] + '\n');
  }
});

test('nothing meeting the requirement is said as spray-eval says it', () => {
  const native = run(['--design', '--heat-flux', '5000', '--fluid', 'water']);
  assert.equal(native.status, 1);
  const web = core.design({ heat_flux_W_per_cm2: '5000', fluid: 'water' }, 'csv');
  assert.equal(web.counts.meeting, 0);
  assert.equal('spray-eval: ' + web.summary, native.stderr);
});

test('refused inputs give the core\'s messages', () => {
  const cases = [
    [() => core.evaluate({ diameter_um: '5000' }, cLocale), ['--diameter', '5000'], 'diameter_um', '--diameter'],
    [() => core.evaluate({ fluid: 'xx' }, cLocale), ['--fluid', 'xx'], 'fluid', '--fluid'],
    [() => core.evaluate({ temperature_C: '2.5' }, cLocale), ['--temperature', '2.5'], 'temperature_C', '--temperature'],
    [() => core.design({ heat_flux_W_per_cm2: '-5' }, 'csv'), ['--design', '--heat-flux', '-5'], 'heat_flux_W_per_cm2', '--heat-flux'],
    [() => core.design({ heat_flux_W_per_cm2: '200', safety_factor: '0.5' }, 'csv'), ['--design', '--heat-flux', '200', '--safety-factor', '0.5'], 'safety_factor', '--safety-factor'],
    [() => core.design({ heat_flux_W_per_cm2: '200', max_superheat_C: '10', max_wall_temperature_C: '50' }, 'csv'),
      ['--design', '--heat-flux', '200', '--max-superheat', '10', '--max-wall-temperature', '50'], 'max_superheat_C', '--max-superheat'],
    // The report's form is refused as spray-eval refuses it, not read as the memo form.
    [() => new core.Session().report('html', cLocale), ['--form', 'html'], 'form', '--form'],
  ];
  for (const [call, args, name, option] of cases) {
    const native = run(args);
    assert.equal(native.status, 2);
    const nativeMessage = native.stderr.split('\n')[0].replace('spray-eval: ' + option + ' ', '')
      .replace(/^and --max-wall-temperature /, 'and max_wall_temperature_C ');
    assert.throws(call, (error) => error instanceof Error && error.message === name + ' ' + nativeMessage, args.join(' '));
  }
});

test('the window\'s session keeps the last accepted run for an append after a refusal', () => {
  const session = new core.Session();
  const fields = { fluidPosition: 6, temperature_C: '30', diameter_um: '400', pressure_drop_bar: '3', distance_mm: '30' };
  const accepted = session.apply(fields, cLocale);
  assert.equal(accepted.accepted, true);
  assert.equal(accepted.memo.split('\n').length, core.constants().memoLineCount + 1);
  // Water at 0 C: refused with the freeze text; the file form carries the
  // refused temperature beside the accepted run's results.
  const refused = session.apply({ ...fields, temperature_C: '0' }, cLocale);
  assert.equal(refused.statusText, 'Freeze Limit Reached');
  assert.equal(refused.memo, undefined);
  const block = session.report('file', cLocale);
  const lines = block.split('\r\n');
  assert.equal(lines.length, core.constants().fileLineCount + 1);
  assert.equal(lines[41], '\f');
  assert.match(lines[30], /^ {3}Temperature {17}\(C\) {9}0\.00$/);
  assert.equal(lines[37], withoutTime(accepted.memo).split('\n')[37]);
});

test('the start values give the published check figures', () => {
  // Water at 30 C, 400 micrometres, 3 bar, 30 mm: the curve at 1 and 2 C of
  // superheat 27.0 and 53.3 W/cm^2, the CHF 47.46 W/cm^2, each met to half
  // a unit of its last published digit.
  const r = core.evaluate({}, cLocale);
  assert.equal(r.curve_points, 2);
  assert.ok(Math.abs(r.curve_flux_W_per_cm2[0] - 27.0) <= 0.05);
  assert.ok(Math.abs(r.curve_flux_W_per_cm2[1] - 53.3) <= 0.05);
  assert.ok(Math.abs(r.chf_W_per_cm2 - 47.46) <= 0.005, `CHF ${r.chf_W_per_cm2}`);
});

// The fluids' list as the command line numbers them: spray-eval's rows of
// --fluid known, one per fluid, in its order.
test('the page knows the nine built-in fluids and the five shipped ones, in spray-eval\'s order', () => {
  const fluids = core.fluids();
  const native = run(['--fluid', 'known', '--format', 'csv']);
  assert.equal(native.status, 0);
  const nativeNames = native.stdout.trimEnd().split('\n').slice(1).map((line) => line.split(',')[0]);
  assert.deepEqual(fluids.map((f) => f.shortName), nativeNames);
  assert.deepEqual(fluids.map((f) => f.number), [...Array(14).keys()].map((k) => k + 1));
  // Scripts written before fluids came from files read the number as index.
  assert.deepEqual(fluids.map((f) => f.index), fluids.map((f) => f.number));
  assert.deepEqual(fluids.map((f) => f.origin), [...Array(9).fill('built-in'), ...Array(5).fill('shipped')]);
  // The shipped files' names (docs/fluid-files.md's table of them).
  assert.deepEqual(fluids.slice(9).map((f) => f.displayName),
                   ['R1234yf (MW=114)', 'R1234ze(E) (MW=114)', 'R245fa (MW=134)', 'R1233zd(E) (MW=130)', 'Methanol (MW=32)']);
  assert.equal(fluids[6].displayName, 'Water (MW=18)');
  for (const f of fluids) assert.ok(f.sources.length >= 1 && f.sources.every((s) => typeof s === 'string' && s.length > 0), f.shortName);
  // R1233zd(E)'s file has no conductivities: null, not a number.
  const r1233zd = core.properties('r1233zd', '30');
  assert.equal(r1233zd.status, 'Okay');
  assert.equal(r1233zd.liquid_conductivity_W_per_m_K, null);
  assert.equal(r1233zd.vapor_conductivity_W_per_m_K, null);
  assert.equal(typeof r1233zd.latent_heat_kJ_per_kg, 'number');
});

// Fluid files loaded into a core of their own, so that the other tests'
// core keeps spray-eval's fourteen fluids.
const fixture = (name) => readFileSync(join(fixtures, name));

test('a loaded copy of the Water table reports as Water but for the fluid line', async () => {
  const loaded = await require(coreFile)();
  const added = loaded.loadFluid(fixture('H2O.csv').toString('utf8'), 'H2O.csv');
  assert.deepEqual(added, { number: 15, shortName: 'H2O', displayName: 'Water file (MW=18)', isNew: true, warnings: [] });
  const fluid = loaded.fluids()[14];
  assert.deepEqual([fluid.number, fluid.shortName, fluid.origin, fluid.sources], [15, 'H2O', 'file', ['the built-in Water table']]);
  // The same file again, here as its bytes: the fluid already known.
  assert.deepEqual(loaded.loadFluid(fixture('H2O.csv'), 'H2O.csv'), { ...added, isNew: false });
  assert.equal(loaded.fluids().length, 15);

  for (const inputs of [{}, { temperature_C: '80', diameter_um: '1200', pressure_drop_bar: '9', distance_mm: '45' }]) {
    const water = loaded.evaluate({ ...inputs, fluid: 'water' }, cLocale);
    for (const chosen of ['h2o', '15']) {
      const h2o = loaded.evaluate({ ...inputs, fluid: chosen }, cLocale);
      assert.equal(h2o.fluid, 'H2O');
      const a = withoutTime(h2o.report_memo).split('\n'), b = withoutTime(water.report_memo).split('\n');
      assert.equal(a.length, b.length);
      a.forEach((line, i) => {
        if (i === 19) assert.equal(line, b[i].replace(/Water$/, 'H2O'));
        else assert.equal(line, b[i], `line ${i + 1}`);
      });
    }
  }
  const { fluid: h2oName, ...h2oCell } = loaded.properties('h2o', '30');
  const { fluid: waterName, ...waterCell } = loaded.properties('water', '30');
  assert.deepEqual([h2oName, waterName], ['H2O', 'Water']);
  assert.deepEqual(h2oCell, waterCell);
  // The window's list: position 14 is the loaded fluid.
  const shown = new loaded.Session().apply({ fluidPosition: 14, temperature_C: '30', diameter_um: '400', pressure_drop_bar: '3', distance_mm: '30' }, cLocale);
  assert.equal(shown.accepted, true);
  assert.match(shown.footText, /Fluid= Water file \(MW=18\);/);

  // spray-eval with the same file: the same report, the same design rows
  // over every known fluid, the loaded one among them.
  const file = join(fixtures, 'H2O.csv');
  const native = run(['--fluid-file', file, '--fluid', 'h2o', '--form', 'memo']);
  assert.equal(native.status, 0);
  assert.equal(withoutTime(loaded.evaluate({ fluid: 'h2o' }, cLocale).report_memo), withoutTime(native.stdout));
  const design = run(['--fluid-file', file, '--design', '--heat-flux', '200', '--max-superheat', '20', '--top', '300', '--format', 'csv']);
  assert.equal(design.status, 0);
  const web = loaded.design({ heat_flux_W_per_cm2: '200', max_superheat_C: '20', top: '300' }, 'csv');
  assertSameCsv(web.rows, design.stdout);
  assert.match(web.rows, /\n\d+,H2O,/);
  const table = run(['--fluid-file', file, '--design', '--heat-flux', '200', '--fluid', 'known', '--format', 'table']);
  assert.equal(loaded.design({ heat_flux_W_per_cm2: '200', fluid: 'known' }, 'table').rows, table.stdout.slice(table.stdout.indexOf('\n') + 1));
});

test('the Design tab searches a fluid loaded after its first search', async () => {
  const loaded = await require(coreFile)();
  const request = { heatFlux: 200, wallLimit: 'superheat', limitValue: 20, safetyFactor: 1, lowest: -40, highest: 130, decimalSeparator: '.' };
  const before = loaded.designTabSearch({ ...request, fluids: [7] });
  assert.equal(before.state, 'rows');
  assert.equal(loaded.loadFluid(fixture('H2O.csv'), 'H2O.csv').number, 15);
  // Water's data under two names: every design of one is a design of the
  // other, with the same figures; the table's 200 rows hold them in pairs.
  const both = loaded.designTabSearch({ ...request, fluids: [7, 15] });
  assert.equal(both.state, 'rows');
  const key = (row) => JSON.stringify({ ...row.cells, fluid: undefined, rank: undefined });
  const water = both.rows.filter((r) => r.cells.fluid === 'Water'), h2o = both.rows.filter((r) => r.cells.fluid === 'H2O');
  assert.equal(water.length, 100);
  assert.deepEqual(h2o.map(key), water.map(key));
  assert.deepEqual(water.map(key), before.rows.slice(0, 100).map(key));
  assert.equal(loaded.fieldsOf(h2o[0].inputs).fluidPosition, 14);
});

test('a partial fluid file: rows it gives, rows it does not, a value it marks unknown', async () => {
  const loaded = await require(coreFile)();
  const file = join(fixtures, 'CoolX.csv');
  const added = loaded.loadFluid(fixture('CoolX.csv'), 'CoolX.csv');
  assert.deepEqual([added.number, added.shortName, added.displayName, added.isNew], [15, 'CoolX', 'Coolant X (MW=250)', true]);
  // 30 C is not in the file: refused with the status panel's text, as spray-eval refuses it.
  const refused = loaded.evaluate({ fluid: 'coolx', temperature_C: '30' }, cLocale);
  assert.equal(refused.status, 'NoData');
  assert.equal(refused.status_text, 'No data at this temperature in the fluid file');
  const nativeRefused = run(['--fluid-file', file, '--fluid', 'coolx', '--temperature', '30']);
  assert.equal(nativeRefused.status, 1);
  assert.equal(refused.status_text + '\n', nativeRefused.stderr);
  const session = new loaded.Session();
  const shown = session.apply({ fluidPosition: 14, temperature_C: '30', diameter_um: '400', pressure_drop_bar: '3', distance_mm: '30' }, cLocale);
  assert.deepEqual([shown.status, shown.statusText, shown.accepted], ['NoData', 'No data at this temperature in the fluid file', false]);
  assert.equal(loaded.constants().statusTexts.NoData, 'No data at this temperature in the fluid file');
  assert.equal(loaded.evaluate({ fluid: 'coolx', temperature_C: '-40' }, cLocale).status, 'Freeze');
  // 20 C: the file's values, the vapour conductivity not available.
  const accepted = loaded.evaluate({ fluid: 'coolx', temperature_C: '20' }, cLocale);
  assert.equal(accepted.status, 'Okay');
  const lines = accepted.report_memo.split('\n');
  assert.equal(lines[28], '   Vapor thermal conductivity  (W/m.K)     not available');
  assert.equal(lines[20], '   Liquid density              (kg/m^3)    1660.00');
  const native = run(['--fluid-file', file, '--fluid', 'coolx', '--temperature', '20', '--form', 'memo']);
  assert.equal(withoutTime(accepted.report_memo), withoutTime(native.stdout));
  const cell = loaded.properties('coolx', '20');
  assert.equal(cell.vapor_conductivity_W_per_m_K, null);
  // The file's row at 20 C in the report's units (viscosities in micro-Pa s).
  assert.deepEqual([cell.liquid_density_kg_per_m3, cell.vapor_density_kg_per_m3, cell.liquid_conductivity_W_per_m_K, cell.saturation_pressure_bar, cell.latent_heat_kJ_per_kg],
                   [1660, 1.32, 0.068, 0.16, 114]);
  assert.ok(Math.abs(cell.vapor_viscosity_uPa_s - 10.8) < 1e-9 && Math.abs(cell.liquid_viscosity_uPa_s - 860) < 1e-9);
  const missing = loaded.properties('coolx', '30');
  assert.equal(missing.status, 'NoData');
  assert.ok(Object.entries(missing).filter(([k]) => !['fluid', 'temperature_C', 'status'].includes(k)).every(([, v]) => v === null));
});

test('a broken fluid file is refused with its line and column, as spray-eval refuses it', async () => {
  const loaded = await require(coreFile)();
  const h2o = fixture('H2O.csv').toString('utf8');
  const lines = h2o.split('\n');
  const changed = (line, from, to) => lines.map((l, i) => (i === line - 1 ? l.replace(from, to) : l)).join('\n');
  // Line and column counted by hand in the fixture.
  const cases = [
    ['a value that is no number', changed(15, '995.72', '99x.72'), 15, 4],
    ['a model value marked unknown', changed(15, '995.72', 'unknown'), 15, 4],
    ['a built-in fluid\'s short name', changed(4, 'H2O', 'water'), 4, 12],
    ['rows between the table temperatures out of order', changed(15, '30,', '45,'), 16, 1],
  ];
  const folder = mkdtempSync(join(tmpdir(), 'spraycool-broken-'));
  for (const [what, text, line, column] of cases) {
    let message = null;
    try {
      loaded.loadFluid(text, 'broken.csv');
    } catch (error) {
      assert.ok(error instanceof Error, what);
      message = error.message;
    }
    assert.ok(message && message.startsWith(`broken.csv:${line}:${column}: `), `${what}: ${message}`);
    const path = join(folder, 'broken.csv');
    writeFileSync(path, text);
    const native = run(['--fluid-file', path]);
    assert.equal(native.status, 2, what);
    assert.equal(native.stderr.split('\n')[0], `spray-eval: --fluid-file ${folder}/${message}`, what);
  }
  assert.equal(loaded.fluids().length, 14, 'nothing of a refused file is kept');
});
