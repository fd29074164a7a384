// The month step of the calendar plug-in in headless Chromium at 100,000 events, as the plug-in is now
// (the grid for assistive technology, its keyboard handlers, real badge links, tooltips) against the
// same step with the plug-in and stylesheet of an earlier commit, measured in the same run.
//   node bench/plugin-month-step.mjs [--runs N] [--before COMMIT]
// Both pages step between June and July 2024 (a step is one nextMonth or prevMonth, which draws the
// month); the samples alternate between the two pages. Prints the medians of N samples (default 25)
// in milliseconds per step, the script's time and the time with the style and layout pass after it,
// and their ratios (target: within 1.2x).
import { execFileSync } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launchBrowser, openPage } from '../tests/lib/browser.mjs';
import { pluginRoutes } from '../tests/lib/pages.mjs';
import { ROOT } from '../tests/lib/paths.mjs';
import { startServer } from '../tests/lib/server.mjs';
import { benchPage } from './lib/plugin-bench.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
};
const RUNS = Number(option('--runs', 25));
// The last commit before the grid, the keyboard and the badge links.
const BEFORE = option('--before', 'cf54e7f');
if (!(RUNS >= 1) || !BEFORE) {
  console.error('usage: node bench/plugin-month-step.mjs [--runs N] [--before COMMIT]  (N at least 1)');
  process.exit(2);
}
const COUNT = 100000;
const ASSETS = ['calendar-orvelle.min.js', 'calendar-orvelle.min.css'];

// Writes the earlier commit's published files into dir.
async function writeEarlierAssets(dir) {
  for (const name of ASSETS) {
    let text;
    try {
      text = execFileSync('git', ['show', `${BEFORE}:assets/${name}`], { cwd: ROOT, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    } catch (err) {
      throw new Error(`cannot read assets/${name} of commit ${BEFORE} (a clone without that history?): ${String(err.stderr || err.message).trim()}`);
    }
    await writeFile(path.join(dir, name), text);
  }
}

// Runs in the page: draws June 2024 with the events.
function setUp({ count }) {
  const events = window.benchEvents({ count, links: true });
  window.benchCalendar = $('#cal').calendarOrvelle({ dayBegin: 0, events });
  window.benchCalendar.setDate(new Date(2024, 5, 1));
  return document.querySelectorAll('#cal .orvelle-event').length;
}

// Runs in the page: one sample of each kind, in milliseconds per step, stepping forth and back so that
// every sample draws the same two months.
function sampleStep() {
  const calendar = window.benchCalendar;
  const root = document.getElementById('cal');
  const sample = (withLayout) => {
    for (let pairs = 1; ; pairs *= 2) {
      const t0 = performance.now();
      for (let i = 0; i < pairs; i++) {
        calendar.nextMonth();
        if (withLayout) void root.offsetHeight;
        calendar.prevMonth();
        if (withLayout) void root.offsetHeight;
      }
      const elapsed = performance.now() - t0;
      if (elapsed >= 10 || pairs >= 256) return elapsed / (2 * pairs);
    }
  };
  return { script: sample(false), layout: sample(true) };
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const dir = await mkdtemp(path.join(tmpdir(), 'orvelle-bench-'));
let server;
let browser;
try {
  await writeEarlierAssets(dir);
  const current = pluginRoutes();
  server = await startServer({
    '/now/': { body: benchPage('Month step, now') },
    '/now/jquery.min.js': current['/jquery.min.js'],
    '/now/calendar-orvelle.min.js': current['/calendar-orvelle.min.js'],
    '/now/calendar-orvelle.min.css': current['/calendar-orvelle.min.css'],
    '/before/': { body: benchPage('Month step, before') },
    '/before/jquery.min.js': current['/jquery.min.js'],
    '/before/calendar-orvelle.min.js': path.join(dir, ASSETS[0]),
    '/before/calendar-orvelle.min.css': path.join(dir, ASSETS[1]),
  });
  browser = await launchBrowser({ tz: 'America/Los_Angeles' });
  const versions = [];
  for (const name of ['before', 'now']) {
    const tab = await openPage(browser, { width: 1280, height: 900 });
    await tab.goto(server.url(`/${name}/`));
    const badges = await tab.evaluate(setUp, { count: COUNT });
    await tab.evaluate(sampleStep); // warm up
    versions.push({ name, tab, badges, script: [], layout: [] });
  }
  for (let r = 0; r < RUNS; r++) {
    for (const v of r % 2 ? [...versions].reverse() : versions) {
      const { script, layout } = await v.tab.evaluate(sampleStep);
      v.script.push(script);
      v.layout.push(layout);
    }
  }
  for (const v of versions) {
    if (v.tab.errors.length) throw new Error(`${v.name}: page errors: ${v.tab.errors.join('; ')}`);
  }
  const [before, now] = versions.map((v) => ({ ...v, script: median(v.script), layout: median(v.layout) }));
  const ms = (x) => x.toFixed(3).padStart(9);
  console.log(`Month step (June <-> July 2024) at ${COUNT.toLocaleString('en')} events in Chromium, TZ=America/Los_Angeles;`);
  console.log(`medians of ${RUNS} alternating samples, ms per step. "before" is the plug-in and stylesheet of ${BEFORE}.`);
  console.log('');
  console.log('           badges    script   +layout');
  for (const v of [before, now]) console.log(`  ${v.name.padEnd(7)} ${String(v.badges).padStart(7)} ${ms(v.script)} ${ms(v.layout)}`);
  console.log('');
  console.log(`now against before (target: within 1.2x): ${(now.script / before.script).toFixed(2)}x the script, `
    + `${(now.layout / before.layout).toFixed(2)}x with layout`);
} catch (err) {
  console.error(`plugin-month-step: ${err.message}`);
  process.exitCode = 1;
} finally {
  await browser?.close();
  await server?.close();
  await rm(dir, { recursive: true, force: true });
}
