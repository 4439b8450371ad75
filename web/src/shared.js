// What every tab of the page shares: element lookup, the locale and its
// regional settings, the error box and the locale's numbers.
import { regionalSettings } from './regional.js';

export const $ = (id) => document.getElementById(id);
export const locale = navigator.language || 'en-US';
export const settings = regionalSettings(locale);
export const errors = [];

// The error box. A message that comes while another is shown is added
// below it, so that neither is lost.
export function showMessage(text) {
  const box = $('messageBox');
  $('messageText').textContent = box.open ? $('messageText').textContent + '\n\n' + text : text;
  if (!box.open) box.showModal();
}

// A fault ends the handler and shows in the error box, its text followed by a full stop.
export function showFault(text) {
  showMessage(text.endsWith('.') ? text : text + '.');
}

// The locale's numbers with a fixed count of decimals; one formatter per
// count, made once (making one costs far more than using it).
const numberFormats = new Map();
export function number(value, decimals) {
  let format = numberFormats.get(decimals);
  if (!format) {
    format = new Intl.NumberFormat(locale, { minimumFractionDigits: decimals, maximumFractionDigits: decimals });
    numberFormats.set(decimals, format);
  }
  return format.format(value);
}

// Text onto the clipboard; the button says "Copied" for a moment (and the
// page's status says it to a screen reader), or the error box says why not.
export function copied(button, text) {
  return navigator.clipboard.writeText(text).then(
    () => {
      const label = button.dataset.label ?? button.textContent;
      button.dataset.label = label;
      button.textContent = 'Copied';
      $('copiedStatus').textContent = 'Copied';
      clearTimeout(button.copiedTimer);
      button.copiedTimer = setTimeout(() => {
        button.textContent = label;
        $('copiedStatus').textContent = '';
      }, 2000);
    },
    (e) => showFault(e.message),
  );
}

// Hands `blob` to the browser as a download named `name`.
export function downloadFile(blob, name) {
  const url = URL.createObjectURL(blob);
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}
