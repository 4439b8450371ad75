// "Save Chart As…": the User Input chart drawn from the core's description
// as an SVG drawing, and as a PNG image made from that drawing, in the light
// scheme's colours as the window saves it. The file's name follows the
// core's rules (the name offered, a missing suffix from the chosen type, a
// refused suffix).
import { $, downloadFile, showFault } from './shared.js';

const Width = 620, PlotHeight = 496;
const Margin = { left: 62, right: 18, top: 12, bottom: 46 };

const escape = (text) => String(text).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
const font = (frame, pixels, bold = false) =>
  `font-family="${escape(frame.fontFamily)}, sans-serif" font-size="${pixels}"${bold ? ' font-weight="bold"' : ''}`;

let measure = null;
const textWidth = (text, frame, pixels) => {
  measure ??= document.createElement('canvas').getContext('2d');
  measure.font = `${pixels}px ${frame.fontFamily}, sans-serif`;
  return measure.measureText(text).width;
};

// The drawing: title, frame, grid, ticks and labels of both logarithmic
// axes, the series with their marks, the legend's box and the foot.
export function chartSvg(chart) {
  const frame = chart.frame;
  const light = (shade) => shade.light;
  const text = light(frame.text);
  const titleHeight = frame.titlePixels + 12;
  const plotTop = titleHeight;
  const left = Margin.left, right = Width - Margin.right;
  const top = plotTop + Margin.top, bottom = plotTop + PlotHeight - Margin.bottom;
  const log = (v) => Math.log10(v);
  const xOf = (v) => left + ((log(v) - log(chart.superheat.minimum)) / (log(chart.superheat.maximum) - log(chart.superheat.minimum))) * (right - left);
  const yOf = (v) => bottom - ((log(v) - log(chart.flux.minimum)) / (log(chart.flux.maximum) - log(chart.flux.minimum))) * (bottom - top);
  const out = [];
  out.push(`<rect x="0" y="0" width="${Width}" height="HEIGHT" fill="${frame.lightBackground}"/>`);
  out.push(`<text x="${Width / 2}" y="${frame.titlePixels + 2}" text-anchor="middle" fill="${light(chart.titleColour)}" ${font(frame, frame.titlePixels, true)}>${escape(chart.title)}</text>`);
  // Grid and ticks; a label closer than the frame's gap to the last one
  // placed (from the axis's maximum down) is left out, as on screen.
  const axis = (described, horizontal) => {
    const pos = horizontal ? xOf : yOf;
    for (const v of described.minor) {
      const p = pos(v);
      out.push(horizontal ? `<line x1="${p}" y1="${bottom}" x2="${p}" y2="${bottom + 2}" stroke="${text}"/>` : `<line x1="${left - 2}" y1="${p}" x2="${left}" y2="${p}" stroke="${text}"/>`);
    }
    let taken = -Infinity;
    const end = pos(described.maximum);
    for (const t of [...described.labelled].reverse()) {
      const p = pos(t.value);
      out.push(horizontal
        ? `<line x1="${p}" y1="${top}" x2="${p}" y2="${bottom}" stroke="#808080" stroke-opacity="0.35"/><line x1="${p}" y1="${bottom}" x2="${p}" y2="${bottom + 4}" stroke="${text}"/>`
        : `<line x1="${left}" y1="${p}" x2="${right}" y2="${p}" stroke="#808080" stroke-opacity="0.35"/><line x1="${left - 4}" y1="${p}" x2="${left}" y2="${p}" stroke="${text}"/>`);
      const half = (horizontal ? textWidth(t.label, frame, frame.textPixels) : frame.textPixels) / 2;
      const distance = Math.abs(p - end);
      if (distance - half < taken + frame.labelGapPixels) continue;
      taken = distance + half;
      out.push(horizontal
        ? `<text x="${p}" y="${bottom + 6 + frame.textPixels}" text-anchor="middle" fill="${text}" ${font(frame, frame.textPixels)}>${escape(t.label)}</text>`
        : `<text x="${left - 6}" y="${p + frame.textPixels / 3}" text-anchor="end" fill="${text}" ${font(frame, frame.textPixels)}>${escape(t.label)}</text>`);
    }
    out.push(horizontal
      ? `<text x="${(left + right) / 2}" y="${bottom + 12 + 2 * frame.textPixels}" text-anchor="middle" fill="${text}" ${font(frame, frame.textPixels)}>${escape(described.title)}</text>`
      : `<text transform="translate(${left - 48} ${(top + bottom) / 2}) rotate(-90)" text-anchor="middle" fill="${text}" ${font(frame, frame.textPixels)}>${escape(described.title)}</text>`);
  };
  axis(chart.superheat, true);
  axis(chart.flux, false);
  out.push(`<rect x="${left}" y="${top}" width="${right - left}" height="${bottom - top}" fill="none" stroke="${text}"/>`);
  // The series in drawing order, cut to the plot.
  out.push(`<clipPath id="plot"><rect x="${left}" y="${top}" width="${right - left}" height="${bottom - top}"/></clipPath><g clip-path="url(#plot)">`);
  const order = [...chart.series.keys()].sort((a, b) => Number(chart.series[a].onTop) - Number(chart.series[b].onTop));
  for (const i of order) {
    const s = chart.series[i];
    const points = s.points.filter((p) => p[0] > 0 && p[1] > 0).map((p) => [xOf(p[0]), yOf(p[1])]);
    if (s.style !== 'none' && points.length > 1)
      out.push(`<polyline data-series="${i}" fill="none" stroke="${light(s.stroke)}" stroke-width="${s.width}"${s.style === 'dashed' ? ` stroke-dasharray="${4 * s.width} ${2 * s.width}"` : ''} points="${points.map((p) => p.map((v) => v.toFixed(2)).join(',')).join(' ')}"/>`);
    if (s.mark !== 'none') {
      const h = s.markSize / 2;
      const look = `stroke="${light(s.markOutline)}" stroke-width="${s.markOutlineWidth}" fill="${s.markFill ? light(s.markFill) : 'none'}"`;
      for (const [x, y] of points)
        out.push(s.mark === 'diamond'
          ? `<polygon points="${x},${y - h} ${x + h},${y} ${x},${y + h} ${x - h},${y}" ${look}/>`
          : `<rect x="${x - h}" y="${y - h}" width="${2 * h}" height="${2 * h}" ${look}/>`);
    }
  }
  out.push('</g>');
  // The legend: one row of entries in its box, centred under the plot.
  let y = plotTop + PlotHeight + 6;
  const entries = chart.legend.map((e) => ({ ...e, width: 26 + textWidth(e.text, frame, frame.textPixels) }));
  const legendWidth = entries.reduce((w, e) => w + e.width, 0) + 10 * Math.max(0, entries.length - 1) + 12;
  let x = (Width - legendWidth) / 2;
  const legendHeight = frame.textPixels + 10;
  if (entries.length) {
    out.push(`<rect x="${x}" y="${y}" width="${legendWidth}" height="${legendHeight}" fill="${chart.legendBox}" stroke="${chart.legendText}"/>`);
    x += 6;
    for (const e of entries) {
      const s = chart.series[e.series];
      const mid = y + legendHeight / 2;
      if (s.style !== 'none')
        out.push(`<line x1="${x}" y1="${mid}" x2="${x + 20}" y2="${mid}" stroke="${light(s.stroke)}" stroke-width="${s.width}"${s.style === 'dashed' ? ` stroke-dasharray="${4 * s.width} ${2 * s.width}"` : ''}/>`);
      if (s.mark !== 'none') {
        const h = s.markSize / 2;
        const look = `stroke="${light(s.markOutline)}" stroke-width="${s.markOutlineWidth}" fill="${s.markFill ? light(s.markFill) : 'none'}"`;
        out.push(s.mark === 'diamond'
          ? `<polygon points="${x + 10},${mid - h} ${x + 10 + h},${mid} ${x + 10},${mid + h} ${x + 10 - h},${mid}" ${look}/>`
          : `<rect x="${x + 10 - h}" y="${mid - h}" width="${2 * h}" height="${2 * h}" ${look}/>`);
      }
      out.push(`<text x="${x + 26}" y="${mid + frame.textPixels / 3}" fill="${chart.legendText}" ${font(frame, frame.textPixels)}>${escape(e.text)}</text>`);
      x += e.width + 10;
    }
    y += legendHeight + 6;
  }
  // The foot, a line of text for each of its lines.
  for (const line of String(chart.foot).split('\n')) {
    y += frame.textPixels + 4;
    out.push(`<text x="${Width / 2}" y="${y}" text-anchor="middle" fill="${light(chart.titleColour)}" ${font(frame, frame.textPixels)}>${escape(line)}</text>`);
  }
  const height = Math.ceil(y + 10);
  const body = out.join('\n').replace('height="HEIGHT"', `height="${height}"`);
  return {
    width: Width,
    height,
    text: `<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="${Width}" height="${height}" viewBox="0 0 ${Width} ${height}">\n<title>${escape(chart.title)}</title>\n${body}\n</svg>\n`,
  };
}

// The drawing as a PNG image of its size.
async function pngOf(svg) {
  const url = URL.createObjectURL(new Blob([svg.text], { type: 'image/svg+xml' }));
  try {
    const image = new Image();
    image.src = url;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = svg.width;
    canvas.height = svg.height;
    canvas.getContext('2d').drawImage(image, 0, 0);
    return await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
  } finally {
    URL.revokeObjectURL(url);
  }
}

export const chartFile = {
  setUp(core, chartShown) {
    this.core = core;
    this.chartShown = chartShown;
    this.types = core.chartFileTypes();
    const list = $('chartFileType');
    for (const t of this.types) list.append(new Option(t.filter, t.suffix));
    // A name that has one of the types' suffixes follows the type chosen.
    list.addEventListener('change', () => {
      const name = $('chartFileName').value;
      const dot = name.lastIndexOf('.');
      if (dot > name.lastIndexOf('/') && this.types.some((t) => t.suffix === name.slice(dot + 1).toLowerCase()))
        $('chartFileName').value = name.slice(0, dot + 1) + list.value;
    });
    $('saveChartButton').addEventListener('click', () => this.ask());
    $('saveChartBox').addEventListener('close', () => {
      if ($('saveChartBox').returnValue === 'save') this.save().catch((e) => showFault(e.message || String(e)));
    });
  },

  ask() {
    $('chartFileName').value = this.core.chartStartName();
    $('chartFileType').value = this.types[0].suffix;
    $('saveChartBox').returnValue = '';
    $('saveChartBox').showModal();
    $('chartFileName').select();
  },

  async save() {
    const chart = this.chartShown();
    if (!chart) return;
    const named = this.core.chartFileName($('chartFileName').value, $('chartFileType').value);
    if (named.error) {
      showFault(named.error);
      return;
    }
    const svg = chartSvg(chart);
    const blob = named.suffix === 'svg' ? new Blob([svg.text], { type: 'image/svg+xml' }) : await pngOf(svg);
    downloadFile(blob, named.name.slice(named.name.lastIndexOf('/') + 1));
    // Files saved, counted for whoever waits on one (the tests).
    const button = $('saveChartButton');
    button.dataset.saved = String(Number(button.dataset.saved || 0) + 1);
  },
};
