// Headless Chromium for tests: the Debian chromium found on PATH, driven by playwright-core. No
// browser is ever downloaded, and pages may load only from the loopback address.
//
//   await withBrowser({ tz: 'Asia/Tokyo' }, async (browser) => {
//     const page = await openPage(browser, { width: 375 });
//     await page.goto(server.url('/'));
//     await screenshot(page, 'calendar-375.png');
//   });
import { chromium } from 'playwright-core';
import { accessSync, constants, mkdirSync } from 'node:fs';
import path from 'node:path';
import { artefactDir } from './paths.mjs';

const FLAGS = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export function chromiumPath() {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir || '.', name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here; keep looking
      }
    }
  }
  throw new Error('chromium is not on PATH; `./run setup` installs the Debian package');
}

// tz sets the browser's TZ environment variable; the rest of the environment is passed on without
// any display, so the browser can only run headless.
export async function launchBrowser({ tz } = {}) {
  const env = { ...process.env };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  if (tz) env.TZ = tz;
  const args = [...FLAGS];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  // launch() gives the browser a new empty profile folder and removes it on close.
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args, env, timeout: 60000 });
}

export async function withBrowser(options, body) {
  const browser = await launchBrowser(options);
  try {
    return await body(browser);
  } finally {
    await browser.close();
  }
}

function isLoopback(url) {
  const { protocol, hostname } = new URL(url);
  if (protocol === 'data:' || protocol === 'about:' || protocol === 'blob:') return true;
  return hostname === '127.0.0.1' || hostname === 'localhost' || hostname === '[::1]';
}

// A page in a new context. Requests that leave the loopback address are aborted and recorded in
// page.blockedRequests; script errors are collected in page.errors.
export async function openPage(browser, { width = 1280, height = 900, timezoneId, locale = 'en-US' } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, timezoneId, locale });
  const page = await context.newPage();
  page.blockedRequests = [];
  page.errors = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (isLoopback(url)) return route.continue();
    page.blockedRequests.push(url);
    return route.abort('blockedbyclient');
  });
  page.on('pageerror', (err) => page.errors.push(err.message));
  page.on('console', (msg) => {
    if (msg.type() === 'error') page.errors.push(msg.text());
  });
  return page;
}

// Runs body with a page in a new context and closes the context afterwards, also when body fails.
export async function withPage(browser, options, body) {
  const page = await openPage(browser, options);
  try {
    return await body(page);
  } finally {
    await page.context().close();
  }
}

// Saves a full-page screenshot under the run's artefact folder and returns its path. animations:
// 'disabled' shows running animations at their end (a calendar that has just slid in, say).
export async function screenshot(page, name, { folder = 'screenshots', fullPage = true, animations = 'allow' } = {}) {
  const dir = artefactDir(folder);
  mkdirSync(dir, { recursive: true });
  const file = path.join(dir, name);
  await page.screenshot({ path: file, fullPage, animations });
  return file;
}
