// Reading a published calendar in Chromium the way a visitor sees it, and what a source's events should
// look like there: every badge with the day of the cell it sits in, and the days a browser in a given
// time zone puts the source's dates on.
import assert from 'node:assert/strict';

export const MONTHS = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September',
  'October', 'November', 'December'];

// The month on display, as its header reads: "January 2026".
export async function monthShown(page, id) {
  return (await page.textContent(`#${id} .orvelle-calendar-month-year`)).trim();
}

// Every badge of the grid in the order of the cells (and within a cell, of the badges), as
// { day: 'YYYY-MM-DD', name, color, className }, with the grid's first and last day.
export async function shownBadges(page, id) {
  return page.$eval(`#${id}`, (root, months) => {
    const [monthName, yearText] = root.querySelector('.orvelle-calendar-month-year').textContent.trim().split(' ');
    const month = months.indexOf(monthName);
    const year = Number(yearText);
    const pad = (n) => String(n).padStart(2, '0');
    const dayOf = (cell) => {
      const shift = cell.classList.contains('prev-month') ? -1 : cell.classList.contains('next-month') ? 1 : 0;
      const d = new Date(Date.UTC(year, month + shift, Number(cell.querySelector('.day-number').textContent)));
      return `${d.getUTCFullYear()}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}`;
    };
    const cells = [...root.querySelectorAll('tbody td')];
    const badges = [];
    for (const cell of cells) {
      for (const badge of cell.querySelectorAll('.orvelle-event')) {
        badges.push({
          day: dayOf(cell),
          name: badge.textContent,
          color: badge.style.backgroundColor,
          className: badge.className,
        });
      }
    }
    return { first: dayOf(cells[0]), last: dayOf(cells[cells.length - 1]), badges };
  }, MONTHS);
}

// The calendar day of a date text in a browser set to the time zone: a date alone is its own day; a
// date-time without an offset is local time, so its own day too; one with "Z" or an offset is an
// instant, shown on the zone's day of it. (Avoid instants at exactly midnight UTC in test data: the
// calendar reads those as the UTC day, the way it reads a date alone.)
export function dayInZone(text, zone) {
  if (/^\d{4}-\d{2}-\d{2}$/.test(text)) return text;
  if (/^\d{4}-\d{2}-\d{2}[T ]\d{2}:\d{2}(:\d{2}(\.\d+)?)?$/.test(text)) return text.slice(0, 10);
  const format = new Intl.DateTimeFormat('en-CA', { timeZone: zone, year: 'numeric', month: '2-digit', day: '2-digit' });
  return format.format(new Date(text));
}

// #RRGGBB as the browser reports a background colour; nothing for an empty or missing colour.
export function cssColor(hex) {
  if (!hex) return '';
  const n = parseInt(hex.slice(1), 16);
  return `rgb(${n >> 16}, ${(n >> 8) & 255}, ${n & 255})`;
}

// The badges a grid from first to last should show for the events ({ name, date, color, className }),
// in the time zone, ordered by day and, within a day, as the source lists them.
export function expectedBadges(events, { first, last }, zone) {
  return events
    .map((e, i) => ({ e, i, day: dayInZone(e.date, zone) }))
    .filter(({ day }) => day >= first && day <= last)
    .sort((a, b) => (a.day < b.day ? -1 : a.day > b.day ? 1 : a.i - b.i))
    .map(({ e, day }) => ({
      day,
      name: e.name,
      color: cssColor(e.color),
      className: `orvelle-event ${e.className ?? 'badge'}`,
    }));
}

// Checks that the calendar on display shows exactly the events that fall into its grid.
export async function assertShowsEvents(page, id, events, zone, what) {
  const shown = await shownBadges(page, id);
  assert.deepEqual(shown.badges, expectedBadges(events, shown, zone),
    `${what}: the badges of ${await monthShown(page, id)} (${shown.first} to ${shown.last}) in ${zone}`);
  return shown.badges.length;
}

// Steps the calendar with one of its buttons ('next' or 'prev') and waits for the new month's header.
export async function stepMonth(page, id, button) {
  const before = await monthShown(page, id);
  await page.click(`#${id} button.${button}`);
  await page.waitForFunction(([sel, text]) => document.querySelector(sel)?.textContent.trim() !== text,
    [`#${id} .orvelle-calendar-month-year`, before]);
  return monthShown(page, id);
}

// The events array a PHP page hands to the calendar, as the server rendered it.
export function servedEvents(html, what) {
  const match = /^ {3}var events = (.*);\r$/m.exec(html);
  assert.ok(match, `${what}: the page assigns the events:\n${html}`);
  return JSON.parse(match[1]);
}
