// Tabs, reachable by mouse and by the arrow keys as a tab list is.
import { $ } from './shared.js';

// What a tab does when it is shown, by the tab's id.
const shownActions = new Map();
export function onTabShown(id, action) {
  shownActions.set(id, action);
}

export function selectTab(tab, focus = false) {
  for (const t of document.querySelectorAll('[role=tab]')) {
    const selected = t === tab;
    t.setAttribute('aria-selected', String(selected));
    t.tabIndex = selected ? 0 : -1;
    $(t.getAttribute('aria-controls')).hidden = !selected;
  }
  if (focus) tab.focus();
  shownActions.get(tab.id)?.();
}

export function setUpTabs() {
  const tabs = [...document.querySelectorAll('[role=tab]')];
  for (const tab of tabs) {
    tab.addEventListener('click', () => selectTab(tab));
    tab.addEventListener('keydown', (e) => {
      const i = tabs.indexOf(tab);
      const next = { ArrowRight: i + 1, ArrowLeft: i - 1, Home: 0, End: tabs.length - 1 }[e.key];
      if (next === undefined) return;
      e.preventDefault();
      selectTab(tabs[(next + tabs.length) % tabs.length], true);
    });
  }
}
