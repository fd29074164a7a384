// How long the calendar plug-in takes to draw a month in headless Chromium, with 100, 10,000 and
// 100,000 events spread over ten years, against matching every event with every cell in the same run.
//   node bench/plugin-draw.mjs [--runs N]
// Prints the median of N drawings (default 25) of June 2024 for each case: the script's drawing time,
// and the drawing with the browser's style and layout pass that follows it.
import { launchBrowser, openPage } from '../tests/lib/browser.mjs';
import { pluginRoutes } from '../tests/lib/pages.mjs';
import { startServer } from '../tests/lib/server.mjs';
import { benchPage } from './lib/plugin-bench.mjs';

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const RUNS = runsAt >= 0 ? Number(args[runsAt + 1]) : 25;
if (!(RUNS >= 1)) {
  console.error('usage: node bench/plugin-draw.mjs [--runs N]  (N at least 1)');
  process.exit(2);
}
const CASES = [{ count: 100 }, { count: 10000 }, { count: 100000 }, { count: 100000, besides: true }];

// Runs in the page: makes the events, draws the month `runs` times with the day index and with the
// every-event-every-cell matching, and returns the medians in milliseconds. With `besides`, the first
// 100 events are those of the 100-event case and the others avoid the 42 days on display, so that the
// month shows the same badges as with 100 events.
function measure({ count, runs, besides }) {
  const DAY_MS = 864e5;
  const gridFirst = Date.UTC(2024, 4, 26) / DAY_MS; // the grid of June 2024 opens on Sunday, May 26
  const events = window.benchEvents({ count, besides });
  const plugin = jQuery.fn.calendarOrvelle;
  const indexed = plugin.indexEvents;
  const eventDay = plugin.eventDay;
  const unindexed = (list, firstDay, dayCount) => {
    const byDay = new Array(dayCount);
    for (let k = 0; k < dayCount; k++) {
      for (let i = 0; i < list.length; i++) {
        const event = list[i];
        if (event && eventDay(event.date) === firstDay + k) (byDay[k] || (byDay[k] = [])).push(event);
      }
    }
    return byDay;
  };
  const calendar = $('#cal').calendarOrvelle({ dayBegin: 0, events });
  calendar.setDate(new Date(2024, 5, 1));
  const median = (xs) => {
    const s = [...xs].sort((a, b) => a - b);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
  };
  // Milliseconds per call, averaged over enough calls to rise above the browser's coarse timer.
  const sample = (fn) => {
    for (let reps = 1; ; reps *= 2) {
      const t0 = performance.now();
      for (let i = 0; i < reps; i++) fn();
      const elapsed = performance.now() - t0;
      if (elapsed >= 5 || reps >= 512) return elapsed / reps;
    }
  };
  const root = document.getElementById('cal');
  const time = (matcher, n) => {
    plugin.indexEvents = matcher;
    const script = [];
    const withLayout = [];
    const index = [];
    for (let r = 0; r < n; r++) {
      script.push(sample(() => calendar.render()));
      withLayout.push(sample(() => {
        calendar.render();
        void root.offsetHeight; // style and layout of the new month
      }));
      index.push(sample(() => matcher(events, gridFirst, 42)));
    }
    plugin.indexEvents = indexed;
    return { script: median(script), layout: median(withLayout), index: median(index) };
  };
  time(indexed, 2); // warm up
  const fast = time(indexed, runs);
  const slowRuns = Math.max(1, Math.min(runs, Math.ceil(1e6 / Math.max(count, 1))));
  const slow = time(unindexed, slowRuns);
  return { count, besides, badges: document.querySelectorAll('#cal .orvelle-event').length, fast, slow, slowRuns };
}

const server = await startServer({ ...pluginRoutes(), '/': { body: benchPage('Drawing benchmark') } });
let browser;
try {
  browser = await launchBrowser({ tz: 'America/Los_Angeles' });
  const tab = await openPage(browser, { width: 1280, height: 900 });
  const results = [];
  for (const c of CASES) {
    await tab.goto(server.url('/'));
    results.push(await tab.evaluate(measure, { ...c, runs: RUNS }));
  }
  if (tab.errors.length) throw new Error(`page errors: ${tab.errors.join('; ')}`);
  const ms = (x) => x.toFixed(3).padStart(8);
  const label = (r) => `${r.count}${r.besides ? '*' : ' '}`.padStart(8);
  console.log(`Drawing June 2024 (42 days) in Chromium, TZ=America/Los_Angeles; medians in ms of ${RUNS} samples`);
  console.log('(fewer for the slow matching). "match" is finding the events of the 42 days alone, "draw" the whole');
  console.log('drawing (script), "+layout" the drawing with the style and layout pass after it. Events are spread');
  console.log('over 2020-2029; * the same month badges as with 100 events, the other events on days not shown.');
  console.log('');
  console.log('  events  badges |  day index: match     draw  +layout | every event x every cell: match     draw  +layout  runs');
  for (const r of results) {
    console.log(`${label(r)} ${String(r.badges).padStart(7)} |           ${ms(r.fast.index)} ${ms(r.fast.script)} ${ms(r.fast.layout)} |`
      + `                         ${ms(r.slow.index)} ${ms(r.slow.script)} ${ms(r.slow.layout)} ${String(r.slowRuns).padStart(5)}`);
  }
  console.log('');
  for (const r of results) {
    console.log(`${label(r)} events: the day index draws ${(r.slow.script / r.fast.script).toFixed(1)}x faster `
      + `(matching alone ${(r.slow.index / r.fast.index).toFixed(0)}x)`);
  }
  const [small, , spread, same] = results;
  const ratio = (a, b) => `${(a.fast.script / b.fast.script).toFixed(2)}x the drawing, ${(a.fast.layout / b.fast.layout).toFixed(2)}x with layout`;
  const perBadge = (spread.fast.script - same.fast.script) / (spread.badges - same.badges);
  console.log('');
  console.log('100,000 events against 100 (target: within 2x):');
  console.log(`  spread over ten years (${spread.badges} badges against ${small.badges}): ${ratio(spread, small)}`);
  console.log(`  with the same badges: ${ratio(same, small)}; matching ${same.fast.index.toFixed(3)} ms`);
  console.log(`  each further badge costs about ${(perBadge * 1000).toFixed(1)} us to draw`);
} finally {
  await browser?.close();
  await server.close();
}
