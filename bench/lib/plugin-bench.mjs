// What the plug-in's browser benchmarks share: the events they draw, made in the page, and the page
// that draws them.
import { calendarPage } from '../../tests/lib/pages.mjs';

// Runs in the page (installed as window.benchEvents): `count` date-only events, as the generated script
// writes them, spread over 2020-2029 in no particular order, from a fixed seed. With `besides`, the
// first 100 are those of the 100-event case and the others avoid the 42 days of June 2024's grid, so
// that the month shows the same badges as with 100 events. With `links`, every tenth event opens a
// relative address.
export function benchEvents({ count, besides = false, links = false }) {
  const DAY_MS = 864e5;
  let seed = 12345;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const first = Date.UTC(2020, 0, 1) / DAY_MS;
  const days = Date.UTC(2030, 0, 1) / DAY_MS - first;
  const gridFirst = Date.UTC(2024, 4, 26) / DAY_MS; // the grid of June 2024 opens on Sunday, May 26
  const events = [];
  for (let i = 0; i < count; i++) {
    if (besides && i === 100) seed = 54321;
    let day;
    do day = first + Math.floor(random() * days);
    while (besides && i >= 100 && day >= gridFirst && day < gridFirst + 42);
    const event = { eventName: `Event ${i}`, date: new Date(day * DAY_MS), className: 'badge', dateColor: '#3788d8' };
    if (links && i % 10 === 0) {
      event.className = 'badge has-link';
      event.url = `events/${i}.html`;
    }
    events.push(event);
  }
  return events;
}

// The page the benchmarks draw on: the plug-in as a published page links it, no animation (it does not
// matter here), and the event maker above.
export function benchPage(title) {
  return calendarPage({
    title,
    style: '#cal .slide-in-left, #cal .slide-in-right { animation: none; }',
    body: `<div id="cal"></div>\n<script>window.benchEvents = ${benchEvents.toString()};</script>`,
  });
}
