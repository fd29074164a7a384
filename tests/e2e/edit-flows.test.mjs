// A calendar edited in its property sheet as a user does it, in a real X server (Xvfb) with real X input
// (xdotool), then published and opened in Chromium: once with the mouse (and the keyboard where a list
// is open), once with the keyboard alone. Controls are found as dialogs.mjs tells: the dialog scripts'
// dialog units, the font's base units and the windows' measured places.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { launchBrowser, screenshot, withPage } from '../lib/browser.mjs';
import { EVENT, GENERAL, SELECT_PAGE, STYLE, chooseFromList, pickColour, startEdit, waitForDialog, waitForSheet } from './lib/edit.mjs';
import { host, makeTempDir, removeDir, startPhpServer } from './lib/host.mjs';
import { startXServer } from './lib/xserver.mjs';

const pad = (n) => String(n).padStart(2, '0');
const now = new Date();
// A day of the current month, which the published calendar shows first.
const dateInThisMonth = (day) => `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(day)}`;

// The Select Page tree's rows are 16 pixels high (the 16-pixel page icons are taller than a line of the
// 12-pixel font) below the tree's one-pixel border; a page's name begins about 58 pixels into the tree.
function treeRow(dialog, row) {
  return dialog.point('IDC_SITE_TREE', { dx: 70, dy: 1 + 16 * row + 8 });
}

describe('orvelle-host edit, the property sheet driven as a user drives it', () => {
  let work;
  let x;
  let env;
  let browser;

  before(async () => {
    work = await makeTempDir('orvelle-edit-flows-');
    x = await startXServer();
    env = { ...x.env, XDG_CONFIG_HOME: path.join(work, 'config'), WAYLAND_DISPLAY: undefined, QT_QPA_PLATFORM: undefined };
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    await x?.stop();
    await removeDir(work);
  });

  // A site with the pages index (calendar1), About and events/June, whose calendar reads a local CSV file
  // until the sheet sets it back to its own events.
  async function newSite(name) {
    const dir = path.join(work, name);
    await mkdir(dir);
    const project = path.join(dir, 'site.orvelle');
    await host(['new', project]);
    await host(['page', 'add', project, 'About']);
    await host(['page', 'add', project, 'June', '--folder', 'events']);
    await host(['set', project, 'm_nDataSource=csv-local']);
    return project;
  }

  async function lastEvent(project) {
    const lines = (await host(['events', project, 'list'])).trim().split('\n');
    return lines[lines.length - 1].split('\t')[1];
  }

  async function publishAndServe(project) {
    const out = path.join(path.dirname(project), 'out');
    await host(['publish', project, '--out', out]);
    return startPhpServer(out);
  }

  test('with the mouse: a data source, an event with a palette colour and a picked page, colours and sizes', async () => {
    const project = await newSite('mouse');
    const date = dateInThisMonth(15);
    const edit = startEdit([project], { env });
    try {
      const sheet = await waitForSheet(x, edit);
      // The data source's list, opened with a click, shows five of its six entries: "(none)", the last,
      // after a turn of the wheel.
      await chooseFromList(x, edit, sheet.point(GENERAL, 'IDC_DATA_SOURCE', { dy: 8 }), { last: 6 });

      await x.click(sheet.point(GENERAL, 'IDC_ADD_EVENT'));
      const event = await waitForDialog(x, edit, '^Event$', EVENT);
      await x.click(event.point('IDC_EVENT_DATE'));
      await x.type(date);
      await x.click(event.point('IDC_EVENT_NAME'));
      await x.type('Summer fair');
      // The colour button keeps its template's top when it takes its own height: clicked near the top.
      await pickColour(x, edit, event.point('IDC_EVENT_COLOR', { dy: 6 }), 'Crimson');
      // "Link to": first an external address, then a page of the project again.
      await chooseFromList(x, edit, event.point('IDC_LINK_TYPE', { dy: 8 }), { item: 0, count: 2 });
      await chooseFromList(x, edit, event.point('IDC_LINK_TYPE', { dy: 8 }), { item: 1, count: 2 });
      await x.click(event.point('IDC_SELECT_PAGE'));
      const picker = await waitForDialog(x, edit, '^Select Page$', SELECT_PAGE);
      await x.click(treeRow(picker, 2)); // Web Site, index, About, events
      await x.click(picker.point('IDOK'));
      await x.waitForNoWindow('^Select Page$');
      await x.click(event.point('IDOK'));
      await x.waitForNoWindow('^Event$');

      await x.keys('ctrl+Tab');
      await pickColour(x, edit, sheet.point(STYLE, 'IDC_HEADER_BACKGROUND', { dy: 6 }), 'Lavender');
      await pickColour(x, edit, sheet.point(STYLE, 'IDC_TODAY', { dy: 6 }), 'Dark Orange');
      // The up-down sits at the right end of its edit box: two clicks on its upper arrow.
      for (let i = 0; i < 2; i++) await x.click(sheet.point(STYLE, 'IDC_BORDER_WIDTH', { dx: -6, dy: 4 }));
      // The font sizes are a long list that scrolls: one step down with the keyboard.
      await chooseFromList(x, edit, sheet.point(STYLE, 'IDC_HEADER_FONT_SIZE', { dy: 8 }), { keys: ['Down', 'Return'] });
      await x.click(sheet.buttons.OK);
      const result = await edit.done();
      assert.equal(result.code, 0, result.stderr);
      assert.equal(result.stdout, `Saved calendar1 in ${project}.\n`);
    } finally {
      await edit.stop();
    }

    assert.equal(await host(['get', project, 'm_nDataSource', 'm_crHeaderBackground', 'm_crToday', 'm_nBorderWidth', 'm_nHeaderFontSize']),
      'm_nDataSource=5\nm_crHeaderBackground=#E6E6FA\nm_crToday=#FF8C00\nm_nBorderWidth=3\nm_nHeaderFontSize=22\n');
    assert.equal(await lastEvent(project), `Summer fair|${date}||||#DC143C|./about.html`);

    const server = await publishAndServe(project);
    try {
      await withPage(browser, {}, async (page) => {
        await page.goto(server.url('/index.html'));
        const badge = page.locator('#calendar1 .orvelle-event', { hasText: 'Summer fair' });
        await badge.waitFor();
        assert.equal(await badge.evaluate((b) => getComputedStyle(b).backgroundColor), 'rgb(220, 20, 60)');
        assert.equal(await page.$eval('#calendar1 .orvelle-calendar-header', (h) => getComputedStyle(h).backgroundColor), 'rgb(230, 230, 250)');
        assert.equal(await page.$eval('#calendar1', (c) => getComputedStyle(c).borderTopWidth), '3px');
        await screenshot(page, 'edit-mouse.png', { animations: 'disabled' });
        await Promise.all([page.waitForURL(server.url('/about.html')), badge.locator('a').click()]);
        assert.deepEqual(page.errors, []);
      });
    } finally {
      await server.close();
    }
  });

  test('with the keyboard alone: Tab, mnemonics, arrows, Enter and Space, at breakpoint 2', async () => {
    const project = await newSite('keyboard');
    const date = dateInThisMonth(20);
    const edit = startEdit([project, '--breakpoint', '2'], { env });
    try {
      await waitForSheet(x, edit);
      // "&Data source:", then its last entry, "(none)"; Tab past the events list to Add..., pressed with Space.
      await x.keys('alt+d', 'End', 'Tab', 'Tab', 'space');
      await waitForDialog(x, edit, '^Event$', EVENT);
      await x.type(date);
      await x.keys('Tab');
      await x.type('Winter market');
      // The palette from Space on the colour button: the first arrow reaches "More Colors...", the next the
      // first cell; eight rows down and four cells right is Dark Orange.
      await x.keys('Tab', 'space');
      await x.keys(...Array(10).fill('Down'), ...Array(4).fill('Right'), 'Return');
      // "Link to": Up gives the external address (the focus goes to the URL box), Shift+Tab back and Down
      // the page again, which puts the focus on Select...
      await x.keys('Tab', 'Up', 'shift+Tab', 'Down', 'space');
      await waitForDialog(x, edit, '^Select Page$', SELECT_PAGE);
      await x.keys('Home', 'Down', 'Down', 'Down', 'Right', 'Down', 'Return'); // the folder events, opened: June
      await x.waitForNoWindow('^Select Page$');
      // From Select... to the Target box, where Enter is the dialog's OK.
      await x.keys('Tab', 'Return');
      await x.waitForNoWindow('^Event$');

      // The Style page: the font size one step up; the background Lavender (six rows down, two right).
      await x.keys('ctrl+Tab', 'Tab', 'Tab', 'Down', 'Tab', 'space');
      await x.keys(...Array(8).fill('Down'), 'Right', 'Right', 'Return');
      // On to the border width, typed over, and Enter for the sheet's OK.
      await x.keys('Tab', 'Tab');
      await x.type('3');
      await x.keys('Return');
      const result = await edit.done();
      assert.equal(result.code, 0, result.stderr);
      assert.equal(result.stdout, `Saved calendar1 in ${project}.\n`);
    } finally {
      await edit.stop();
    }

    assert.equal(await host(['get', project, 'm_nDataSource', 'm_crBackground', 'm_nBorderWidth', 'm_nFontSize']),
      'm_nDataSource=5\nm_crBackground=#E6E6FA\nm_nBorderWidth=3\nm_nFontSize=10\n', 'the default breakpoint keeps its size');
    assert.equal(await host(['get', project, '--breakpoint', '2', 'm_nFontSize']), 'm_nFontSize=11\n');
    assert.equal(await lastEvent(project), `Winter market|${date}||||#FF8C00|./events/june.html`);

    const server = await publishAndServe(project);
    try {
      for (const [width, size] of [[1280, '13px'], [375, '15px']]) {
        await withPage(browser, { width }, async (page) => {
          await page.goto(server.url('/index.html'));
          const badge = page.locator('#calendar1 .orvelle-event', { hasText: 'Winter market' });
          await badge.waitFor();
          assert.equal(await page.$eval('#calendar1', (c) => getComputedStyle(c).fontSize), size, `font size at ${width} px`);
          if (width === 375) return;
          assert.equal(await badge.evaluate((b) => getComputedStyle(b).backgroundColor), 'rgb(255, 140, 0)');
          await screenshot(page, 'edit-keyboard.png', { animations: 'disabled' });
          await Promise.all([page.waitForURL(server.url('/events/june.html')), badge.locator('a').click()]);
          assert.deepEqual(page.errors, []);
        });
      }
    } finally {
      await server.close();
    }
  });
});
