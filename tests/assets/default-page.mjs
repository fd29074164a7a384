// The page a new calendar object publishes with its default settings: its style rules and its
// document-ready script from fixtures/, the sample events moved to the current month and $ID$
// replaced by the element's id, as the host does.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { calendarPage } from '../lib/pages.mjs';

const fixtures = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures');
const fixture = (name) => readFileSync(path.join(fixtures, name), 'utf8');

export function defaultPage({ id = 'OrvelleCalendar1', now = new Date(), keep = 'calendar', extraReady = '' } = {}) {
  const month = `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}`;
  const ready = fixture('default-ready.js')
    .replaceAll('2023-08', month)
    // The generated script drops the plug-in's result; tests keep it to drive the calendar.
    .replace(/^( *)(\$\('#\$ID\$'\)\.calendarOrvelle)/m, `$1window.${keep} = $2`);
  return calendarPage({
    title: 'Events',
    style: fixture('default-rules.css').replaceAll('$ID$', id),
    body: `<div id="${id}"></div>`,
    ready: (ready + extraReady).replaceAll('$ID$', id),
  });
}
