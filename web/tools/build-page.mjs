// Writes the one self-contained page: the core's script (WebAssembly
// inside), the page's and the worker's bundles, the styles and the pictures,
// all inlined into web/src/page.html. Usage:
//   node build-page.mjs CORE_JS OUTPUT_HTML
import { build } from 'esbuild';
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const web = join(here, '..');
const top = join(web, '..');
const [coreFile, output] = process.argv.slice(2);
if (!coreFile || !output) {
  console.error('usage: node build-page.mjs CORE_JS OUTPUT_HTML');
  process.exit(2);
}

async function bundle(entry) {
  const result = await build({
    entryPoints: [join(web, 'src', entry)],
    bundle: true,
    minify: !process.env.SPRAY_WEB_UNMINIFIED,
    format: 'iife',
    target: ['chrome100', 'firefox100', 'safari15'],
    write: false,
    legalComments: 'inline',
  });
  return result.outputFiles[0].text;
}

const css = await build({
  entryPoints: [join(web, 'src', 'style.css')],
  bundle: true,
  minify: true,
  write: false,
  loader: { '.css': 'css' },
});
const uplotCss = readFileSync(join(web, 'node_modules', 'uplot', 'dist', 'uPlot.min.css'), 'utf8');
const picture = (name) => 'data:image/svg+xml;base64,' + readFileSync(join(top, 'ui', 'pictures', name)).toString('base64');
const text = (name) => readFileSync(join(top, 'ui', 'pictures', name), 'utf8').trim();
const escapeHtml = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
// A script's text may not hold "</script".
const scriptSafe = (s) => s.replace(/<\/script/gi, '<\\/script');

const pieces = {
  '/*STYLES*/': uplotCss + css.outputFiles[0].text,
  '/*BANNER*/': picture('banner.svg'),
  '/*ABOUT*/': picture('about.svg'),
  '/*SCHEMATIC*/': picture('schematic.svg'),
  '/*ABOUT_TEXT*/': escapeHtml(text('about.txt')),
  '/*SCHEMATIC_TEXT*/': escapeHtml(text('schematic.txt')),
  '/*CORE*/': scriptSafe(readFileSync(coreFile, 'utf8')),
  '/*WORKER*/': scriptSafe(await bundle('worker.js')),
  '/*PAGE*/': scriptSafe(await bundle('main.js')),
};
let html = readFileSync(join(web, 'src', 'page.html'), 'utf8');
for (const [mark, value] of Object.entries(pieces)) {
  if (!html.includes(mark)) throw new Error('no place for ' + mark);
  html = html.split(mark).join(value);
}
mkdirSync(dirname(output), { recursive: true });
writeFileSync(output, html);
console.log(`${output}: ${(html.length / 1024).toFixed(0)} KiB`);
