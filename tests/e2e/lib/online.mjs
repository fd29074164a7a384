// What the tests of the online sources share: a project with one page per case published by orvelle-host,
// pages opened in Chromium at a fixed moment, and the checks of a source that fails on the server.
import assert from 'node:assert/strict';
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { launchBrowser, screenshot, withPage } from '../../lib/browser.mjs';
import { host, validateHtml } from './host.mjs';
import { assertShowsEvents, monthShown, servedEvents, stepMonth } from './calendar.mjs';

// The moment the browser's clock shows: the calendars open on January 2026 in every zone below.
export const NOW = new Date('2026-01-15T12:00:00Z');
export const ZONES = ['UTC', 'America/Los_Angeles', 'Asia/Tokyo'];

// PHP settings of the test servers: every message that PHP would show a visitor is shown, so that a
// test sees it on the page; the log goes to a file the tests read.
export const PHP_INI = { display_errors: 1, html_errors: 0, error_reporting: -1 };

// One browser per time zone (its TZ set as a visitor's machine would have it), launched when first asked
// for: inZone(zone) and close().
export function browserPool() {
  const browsers = new Map();
  return {
    inZone(zone = 'UTC') {
      if (!browsers.has(zone)) browsers.set(zone, launchBrowser({ tz: zone }));
      return browsers.get(zone);
    },
    async close() {
      const all = await Promise.allSettled(browsers.values());
      await Promise.all(all.filter((b) => b.status === 'fulfilled').map((b) => b.value.close()));
    },
  };
}

// Makes a project with the page "index" and one page per case, each with one calendar, and publishes it.
// A case is { id, settings: ['m_nDataSource=json', ...], password }; its page is ID.html, or ID.php
// since its calendar reads online. Resolves with { project, out }, out being the published folder.
export async function publishCases(work, cases) {
  const project = path.join(work, 'online.orvelle');
  const out = path.join(work, 'site');
  await host(['new', project]);
  for (const c of cases) {
    await host(['page', 'add', project, c.id, '--file', `${c.id}.html`]);
    assert.equal((await host(['calendar', 'add', project, c.id, '--id', c.id])).trim(), c.id);
    await host(['set', project, c.id, ...c.settings]);
    if (c.password !== undefined) {
      await host(['set', project, c.id, '--password-stdin'], { input: `${c.password}\n` });
    }
  }
  const report = await host(['publish', project, '--out', out]);
  assert.match(report, new RegExp(`Published ${cases.length + 1} pages`));
  return { project, out };
}

// Fetches every case's page from the PHP server: it was published as PHP, PHP ran, the page hands the
// calendar exactly c.served (when the case has it) and logged nothing, no secret is on it, and every
// rendered page is valid HTML. The rendered pages are left in work.
export async function assertRendersCases(server, { out, work }, cases, { secrets = [] } = {}) {
  const rendered = [];
  for (const c of cases) {
    assert.match(await readFile(path.join(out, `${c.id}.php`), 'utf8'), /<\?php/, `${c.id}: published as PHP`);
    const mark = server.errorLogSize();
    const response = await fetch(server.url(`/${c.id}.php`));
    assert.equal(response.status, 200, c.id);
    const html = await response.text();
    assert.ok(!html.includes('<?php'), `${c.id}: PHP ran on the server`);
    if (c.served) {
      assert.deepEqual(servedEvents(html, c.id), c.served, c.id);
      assert.equal(server.errorLogSince(mark), '', `${c.id}: nothing logged`);
    }
    for (const secret of secrets) assert.ok(!html.includes(secret), `${c.id}: the page shows "${secret}"`);
    const file = path.join(work, `${c.id}-rendered.html`);
    await writeFile(file, html);
    rendered.push(file);
  }
  const validation = await validateHtml(rendered);
  assert.ok(validation.ok, validation.report);
}

// Opens the page with the browser's clock at NOW, waits for the calendar and runs body(page, response).
export async function withCalendarPage(browser, url, id, body) {
  return withPage(browser, {}, async (page) => {
    await page.clock.setFixedTime(NOW);
    const response = await page.goto(url);
    await page.waitForSelector(`#${id} .orvelle-calendar-month-year`);
    return body(page, response);
  });
}

// Checks a case's page in a browser set to the zone: January, then February and December through the
// buttons, each showing exactly the events of c.shown ({ name, date, color, className }) that fall into
// its grid, with every event on display at least once. Saves a screenshot of January when shot is true.
export async function assertShowsSource(browser, server, c, zone, { shot = false } = {}) {
  await withCalendarPage(browser, server.url(`/${c.id}.php`), c.id, async (page) => {
    assert.equal(await page.evaluate(() => Intl.DateTimeFormat().resolvedOptions().timeZone), zone);
    assert.equal(await monthShown(page, c.id), 'January 2026');
    let count = await assertShowsEvents(page, c.id, c.shown, zone, c.id);
    if (shot) await screenshot(page, `online-${c.id}.png`, { animations: 'disabled' });
    assert.equal(await stepMonth(page, c.id, 'next'), 'February 2026');
    count += await assertShowsEvents(page, c.id, c.shown, zone, c.id);
    await stepMonth(page, c.id, 'prev');
    assert.equal(await stepMonth(page, c.id, 'prev'), 'December 2025');
    count += await assertShowsEvents(page, c.id, c.shown, zone, c.id);
    assert.ok(count >= c.shown.length, `${c.id}: every event was on display at least once`);
    assert.deepEqual(page.errors, [], c.id);
  });
}

// Clicks the January badge named plain, which has no link, then the one named linked, whose link leads
// to index.html: only the second navigates.
export async function assertBadgeLinks(browser, server, id, { plain, linked }) {
  await withCalendarPage(browser, server.url(`/${id}.php`), id, async (page) => {
    const visited = [];
    page.on('framenavigated', (frame) => { if (frame === page.mainFrame()) visited.push(frame.url()); });
    await page.getByText(plain, { exact: true }).click();
    await Promise.all([page.waitForURL(server.url('/index.html')), page.getByText(linked, { exact: true }).click()]);
    assert.deepEqual(visited, [server.url('/index.html')], `${id}: only the badge with a link navigates`);
    assert.deepEqual(page.errors, [], id);
  });
}

// Words of error texts that must never reach a visitor.
const ERROR_WORDS = /\b(warning|notice|deprecated|fatal|error|exception|denied|sql|mysqli|stack trace|uncaught)\b|orvelle-calendar:/i;

// A source that fails on the server: the page loads, the calendar is empty and its buttons work, the page
// shows no error text and none of the secrets, and the server's error log, which gets the reason, names
// none of the secrets either. server is a PHP server from startPhpServer with an error log.
export async function assertFailsQuietly(browser, server, { id, file, reason, secrets = [] }) {
  const mark = server.errorLogSize();
  await withCalendarPage(browser, server.url(`/${file}`), id, async (page, response) => {
    assert.equal(response.status(), 200, `${id}: the page loads`);
    assert.equal(await monthShown(page, id), 'January 2026', id);
    assert.equal(await page.locator(`#${id} .orvelle-event`).count(), 0, `${id}: the calendar is empty`);
    assert.equal(await stepMonth(page, id, 'next'), 'February 2026', `${id}: the next button`);
    assert.equal(await stepMonth(page, id, 'prev'), 'January 2026', `${id}: the previous button`);
    assert.equal(await stepMonth(page, id, 'prev'), 'December 2025', `${id}: the previous button`);
    assert.equal(await page.locator(`#${id} .orvelle-event`).count(), 0, `${id}: still empty`);
    const html = await response.text();
    const text = await page.innerText('body');
    for (const [what, content] of [['source', html], ['text', text]]) {
      assert.doesNotMatch(content, ERROR_WORDS, `${id}: no error text in the page's ${what}`);
      for (const secret of secrets) assert.ok(!content.includes(secret), `${id}: the page's ${what} shows "${secret}"`);
    }
    assert.deepEqual(page.errors, [], `${id}: script errors`);
  });
  const log = server.errorLogSince(mark);
  assert.match(log, reason, `${id}: the error log names the reason`);
  for (const secret of secrets) assert.ok(!log.includes(secret), `${id}: the error log shows "${secret}":\n${log}`);
}
