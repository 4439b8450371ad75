// The WebAssembly core under Node against the native spray-eval: the same
// report to the last printed digit (but the header's date and time), the
// same sweep and design rows (numbers within 1e-12 relative), and the core's
// own messages for inputs it refuses. SPRAY_WEB_CORE names the core's script,
// SPRAY_EVAL the native program.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const coreFile = process.env.SPRAY_WEB_CORE;
const sprayEval = process.env.SPRAY_EVAL;
assert.ok(coreFile && sprayEval, 'SPRAY_WEB_CORE and SPRAY_EVAL name the core and spray-eval');
// Under Node the runtime is handed the WebAssembly's bytes; the script holds them.
const core = await require(coreFile)();
const cLocale = {}; // the report's regional settings of LC_ALL=C.UTF-8

function run(args) {
  return spawnSync(sprayEval, args, { env: { ...process.env, LC_ALL: 'C.UTF-8' }, encoding: 'utf8', maxBuffer: 1 << 28 });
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
  const fluids = ['fc-87', 'fc-72', 'fc-84', 'fc-77', 'os-10', 'r134a', 'water', 'r113', 'nh3'];
  let compared = 0;
  for (const fluid of fluids)
    for (const temperature of ['-40', '30', '120'])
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
  assert.ok(compared >= 80, `${compared} reports compared`);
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

test('a sweep gives spray-eval\'s CSV', () => {
  const inputs = { fluid: 'all', temperature_C: '-40:130:30', diameter_um: '200:2000:450', pressure_drop_bar: '1,8,15', distance_mm: '20,50' };
  const native = run(['--fluid', 'all', '--temperature', '-40:130:30', '--diameter', '200:2000:450', '--pressure-drop', '1,8,15', '--distance', '20,50', '--format', 'csv']);
  assert.equal(native.status, 0);
  assertSameCsv(core.sweep(inputs, 'csv', '.'), native.stdout);
});

test('design searches give spray-eval --design\'s CSV', () => {
  const cases = [
    [{ heat_flux_W_per_cm2: '200', max_superheat_C: '20', top: '200' }, ['--heat-flux', '200', '--max-superheat', '20', '--top', '200']],
    [{ heat_flux_W_per_cm2: '150', max_wall_temperature_C: '60', safety_factor: '1.5', rank_by: 'margin', top: '30' },
     ['--heat-flux', '150', '--max-wall-temperature', '60', '--safety-factor', '1.5', '--rank-by', 'margin', '--top', '30']],
    [{ heat_flux_W_per_cm2: '300', fluid: 'water,nh3', pareto_only: true, rank_by: 'flow', top: '0' },
     ['--heat-flux', '300', '--fluid', 'water,nh3', '--pareto-only', '--rank-by', 'flow', '--top', '0']],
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
  ];
  for (const [call, args, name, option] of cases) {
    const native = run(args);
    assert.equal(native.status, 2);
    const nativeMessage = native.stderr.split('\n')[0].replace('spray-eval: ' + option + ' ', '');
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
