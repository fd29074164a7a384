// orvelle-host as a user runs it: a new project, settings changed on the command line, published, the pages
// validated, and the page opened in Chromium: the calendar with its ten sample events, a step to the next
// month, and the font size of the narrow breakpoint. Then the preview command, stopped with Ctrl-C.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { launchBrowser, screenshot, withPage } from '../lib/browser.mjs';
import { MONTHS } from './lib/calendar.mjs';
import { HOST, freePort, host, makeTempDir, portIsClosed, removeDir, runHost, startPhpServer, validateHtml } from './lib/host.mjs';

const monthTitle = (d) => `${MONTHS[d.getMonth()]} ${d.getFullYear()}`;
const pad = (n) => String(n).padStart(2, '0');
const TODAY = (() => { const d = new Date(); return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`; })();

async function listFiles(dir, prefix = '') {
  const files = [];
  for (const entry of await readdir(dir, { withFileTypes: true })) {
    const name = prefix ? `${prefix}/${entry.name}` : entry.name;
    if (entry.isDirectory()) files.push(...await listFiles(path.join(dir, entry.name), name));
    else files.push(name);
  }
  return files.sort();
}

describe('orvelle-host end to end', () => {
  let work;
  let project;
  let out;
  let server;
  let browser;

  before(async () => {
    work = await makeTempDir();
    project = path.join(work, 'site.orvelle');
    out = path.join(work, 'out');
  });

  after(async () => {
    await browser?.close();
    await server?.close();
    await removeDir(work);
  });

  test('a new project is changed from the command line and published into valid pages', async () => {
    assert.match(await host(['new', project]), /calendar1/);
    assert.equal((await host(['page', 'add', project, 'June', '--folder', 'events'])).trim(), 'events/june.html');
    assert.equal((await host(['calendar', 'add', project, 'June', '--id', 'june'])).trim(), 'june');
    await host(['set', project, 'calendar1', 'm_nWeekStart=monday', 'm_crToday=#D0021B', 'm_nAnimation=fade']);
    await host(['set', project, 'calendar1', '--breakpoint', '2', 'm_nFontSize=20']);
    // A calendar that reads a JSON file online makes its page a PHP page.
    await host(['page', 'add', project, 'Feed']);
    assert.equal((await host(['calendar', 'add', project, 'Feed', '--id', 'feed'])).trim(), 'feed');
    await host(['set', project, 'feed', 'm_nDataSource=json', 'm_strUrl=events.json']);
    assert.equal(await host(['get', project, 'calendar1', 'm_nWeekStart', 'm_crToday']), 'm_nWeekStart=1\nm_crToday=#D0021B\n');
    const refused = await runHost(['set', project, 'calendar1', 'm_crToday=rouge']);
    assert.equal(refused.code, 1);
    assert.match(refused.stderr, /^orvelle-host: m_crToday: "rouge" is not a colour/);

    const report = await host(['publish', project, '--out', out]);
    assert.match(report, /Published 3 pages with 3 calendars/);
    assert.deepEqual(await listFiles(out), [
      'calendar-orvelle.min.css', 'calendar-orvelle.min.js',
      'events/calendar-orvelle.min.css', 'events/calendar-orvelle.min.js', 'events/jquery-1.12.4.min.js', 'events/june.html',
      'feed.php', 'index.html', 'jquery-1.12.4.min.js',
    ]);
    await writeFile(path.join(out, 'events.json'),
      JSON.stringify([{ eventName: 'From JSON', date: TODAY, className: 'badge', dateColor: '#00AA00' }]));
    const validation = await validateHtml([path.join(out, 'index.html'), path.join(out, 'events', 'june.html')]);
    assert.ok(validation.ok, validation.report);
    const page = await readFile(path.join(out, 'index.html'), 'utf8');
    assert.ok(!page.includes('$ID$'), 'every placeholder is replaced');
    assert.ok(page.indexOf('jquery-1.12.4.min.js') < page.indexOf('calendar-orvelle.min.js'), 'jQuery comes first');
    assert.match(page, /@media \(max-width: 480px\)\r\n\{\r\n#calendar1\r\n/);
  });

  test('the published page shows the calendar, steps a month and uses the narrow breakpoint', async () => {
    server = await startPhpServer(out);
    browser = await launchBrowser();
    const now = new Date();
    await withPage(browser, { width: 1280 }, async (page) => {
      await page.goto(server.url('/index.html'));
      await page.waitForSelector('#calendar1 .orvelle-event');
      assert.equal(await page.textContent('#calendar1 .orvelle-calendar-month-year'), monthTitle(now));
      assert.equal(await page.locator('#calendar1 .orvelle-event').count(), 10, 'the ten sample events');
      assert.equal(await page.textContent('#calendar1 thead th'), 'MON', 'the week starts on Monday');
      const wide = await page.$eval('#calendar1', (el) => getComputedStyle(el).fontSize);
      assert.equal(wide, '13px', '10 points at the default breakpoint');
      await screenshot(page, 'host-e2e-1280.png');
      await page.click('#calendar1 button.next');
      assert.equal(await page.textContent('#calendar1 .orvelle-calendar-month-year'),
        monthTitle(new Date(now.getFullYear(), now.getMonth() + 1, 1)));
      const cells = await page.$$eval('#calendar1 .orvelle-event', (badges) => badges.map((b) => b.closest('td').className));
      assert.ok(cells.every((c) => c.includes('prev-month')), `the samples lie in the month before: ${cells}`);
      assert.equal(await page.locator('#june .orvelle-calendar-month-year').count(), 0, 'the other page\'s calendar is not here');
      assert.deepEqual(page.errors, []);
      assert.deepEqual(page.blockedRequests, []);
    });
    for (const [width, size] of [[600, '13px'], [375, '27px']]) {
      await withPage(browser, { width }, async (page) => {
        await page.goto(server.url('/index.html'));
        await page.waitForSelector('#calendar1 .orvelle-event');
        const got = await page.$eval('#calendar1', (el) => getComputedStyle(el).fontSize);
        assert.equal(got, size, `font size at ${width} px`);
        if (width === 375) await screenshot(page, 'host-e2e-375.png');
        assert.deepEqual(page.errors, []);
      });
    }
    // The PHP page as the server delivers it: valid, with the JSON file's event.
    const rendered = await (await fetch(server.url('/feed.php'))).text();
    assert.ok(!rendered.includes('<?php'), 'PHP ran on the server');
    await writeFile(path.join(work, 'feed-rendered.html'), rendered);
    const validation = await validateHtml([path.join(work, 'feed-rendered.html')]);
    assert.ok(validation.ok, validation.report);
    await withPage(browser, {}, async (page) => {
      await page.goto(server.url('/feed.php'));
      await page.waitForSelector('#feed .orvelle-event');
      assert.deepEqual(await page.$$eval('#feed .orvelle-event', (badges) => badges.map((b) => b.textContent)), ['From JSON']);
      assert.deepEqual(page.errors, []);
    });
    await withPage(browser, {}, async (page) => {
      await page.goto(server.url('/events/june.html'));
      await page.waitForSelector('#june .orvelle-event');
      assert.equal(await page.locator('#june .orvelle-event').count(), 10);
      await Promise.all([page.waitForURL(server.url('/index.html')), page.click('nav a[href="../index.html"]')]);
      assert.deepEqual(page.errors, []);
    });
  });

  test('preview serves the project with PHP and stops cleanly on Ctrl-C', async () => {
    const tmp = path.join(work, 'tmp');
    await mkdir(tmp);
    const port = await freePort();
    const child = spawn(HOST, ['preview', project, '--port', String(port)], {
      env: { ...process.env, TMPDIR: tmp },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let stdout = '';
    let stderr = '';
    child.stderr.on('data', (d) => { stderr += d; });
    const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
    try {
      const address = await new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`no address within 20 s:\n${stdout}\n${stderr}`)), 20000);
        child.stdout.on('data', (d) => {
          stdout += d;
          const match = /Serving the preview at (\S+)/.exec(stdout);
          if (match) { clearTimeout(timer); resolve(match[1]); }
        });
        child.on('exit', () => reject(new Error(`preview ended early:\n${stdout}\n${stderr}`)));
      });
      assert.equal(address, `http://127.0.0.1:${port}/index.html`);
      const response = await fetch(address);
      assert.equal(response.status, 200);
      assert.match(await response.text(), /<div id="calendar1"><\/div>/);
      assert.equal((await readdir(tmp)).length, 1, 'the pages lie in a temporary folder');
    } finally {
      child.kill('SIGINT');
    }
    const { code } = await exited;
    assert.equal(code, 0, stderr);
    assert.match(stdout, /Preview stopped/);
    assert.deepEqual(await readdir(tmp), [], 'the temporary folder is removed');
    assert.ok(await portIsClosed(port), 'the server and its workers are gone');
    assert.ok(existsSync(project));
  });
});
