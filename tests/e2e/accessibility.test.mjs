// The published calendar for every visitor, on pages that orvelle-host publishes, in Chromium: axe-core's
// WCAG 2.1 A/AA and best-practice rules, the accessibility tree as Chromium gives it to assistive
// technology, the keyboard, reduced motion, print and a phone's width.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { isDeepStrictEqual } from 'node:util';
import { launchBrowser, screenshot, withPage } from '../lib/browser.mjs';
import { NODE_MODULES } from '../lib/paths.mjs';
import { assertWholeWords, badgeLayout } from './lib/badges.mjs';
import { MONTHS, monthShown } from './lib/calendar.mjs';
import { host, makeTempDir, removeDir, runHost, startPhpServer } from './lib/host.mjs';

const AXE = path.join(NODE_MODULES, 'axe-core', 'axe.min.js');
const AXE_TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'];

// What the calendar's settings give with their defaults and fail at AA: the neighbouring months' day
// numbers (blank days on the background, 24 px bold, large text) and the badges' text on the sample
// events' colour (9.75 px bold). A calendar with `m_crBlankDays` #767676 and `m_crEventText` #000000
// passes.
const DEFAULT_FAILURES = [
  { pair: '#b5b5bd on #ffffff', ratio: 2.03, needs: '3:1', kind: 'neighbouring day' },
  { pair: '#ffffff on #3788d8', ratio: 3.69, needs: '4.5:1', kind: 'badge' },
];
const READABLE = ['m_crBlankDays=#767676', 'm_crEventText=#000000'];

const label = (d) => `${d.getDate()} ${MONTHS[d.getMonth()]} ${d.getFullYear()}`;
const title = (d) => `${MONTHS[d.getMonth()]} ${d.getFullYear()}`;
const addDays = (d, n) => new Date(d.getFullYear(), d.getMonth(), d.getDate() + n);
const addMonths = (d, n) => {
  const last = new Date(d.getFullYear(), d.getMonth() + n + 1, 0).getDate();
  return new Date(d.getFullYear(), d.getMonth() + n, Math.min(d.getDate(), last));
};

async function runAxe(page) {
  await page.addScriptTag({ path: AXE });
  return page.evaluate(async (tags) => {
    const result = await window.axe.run(document, { runOnly: { type: 'tag', values: tags } });
    return result.violations.map((v) => ({
      id: v.id,
      nodes: v.nodes.map((n) => {
        const data = n.any.find((c) => c.data && c.data.fgColor)?.data;
        const el = document.querySelector(n.target[0]);
        let kind = el ? el.tagName : 'unknown';
        if (el?.matches('td.prev-month .day-number, td.next-month .day-number')) kind = 'neighbouring day';
        else if (el?.closest('.orvelle-event')) kind = 'badge';
        return {
          target: n.target.join(' '),
          kind,
          pair: data && `${data.fgColor} on ${data.bgColor}`,
          ratio: data?.contrastRatio,
          needs: data?.expectedContrastRatio,
          summary: n.failureSummary,
        };
      }),
    }));
  }, AXE_TAGS);
}

// What `orvelle-host check` lists for the default breakpoint, by calendar: its exit code and the pairs as
// axe-core writes them ("#b5b5bd on #ffffff") with ratio and threshold.
async function checkedPairs(project) {
  const { code, stdout } = await runHost(['check', project]);
  const pairs = {};
  let calendar = null;
  for (const line of stdout.split('\n')) {
    const head = /^(\S+) on .*:( every pair meets WCAG 2\.1 AA)?$/.exec(line);
    if (head) {
      calendar = line.includes('(default)') ? head[1] : null;
      if (calendar) pairs[calendar] = [];
      continue;
    }
    // The text's colour comes first; the background is the last colour before the ratio.
    const pair = /^ {2}[^:]+: .*?(#[0-9A-F]{6}) on .*(#[0-9A-F]{6})[^#]*?, ([\d.]+):1, needs ([\d.]+):1/.exec(line);
    if (pair && calendar) {
      pairs[calendar].push({ pair: `${pair[1]} on ${pair[2]}`.toLowerCase(), ratio: Number(pair[3]), needs: `${pair[4]}:1` });
    }
  }
  return { code, stdout, pairs };
}

// The contrast pairs axe-core flags on a calendar, in three months from this one (a month that begins on
// the week's first day shows no days of the month before) and with the pointer on a day of the month
// before: each pair once, in a stable order.
async function flaggedPairs(page, id) {
  const seen = new Map();
  const note = (violations) => {
    for (const v of violations) {
      assert.equal(v.id, 'color-contrast', JSON.stringify(v));
      for (const { pair, ratio, needs } of v.nodes) seen.set(pair, { pair, ratio, needs });
    }
  };
  let hovered = false;
  for (let month = 0; month < 3; month++) {
    if (month > 0) await page.click(`#${id} button.next`);
    await page.mouse.move(0, 0);
    await page.waitForTimeout(400); // the month has slid in
    note(await runAxe(page));
    const day = `#${id} td.prev-month`;
    if (!hovered && (await page.$(day))) {
      await page.hover(day);
      await page.waitForTimeout(400); // the hover background has faded in
      note(await runAxe(page));
      hovered = true;
    }
  }
  assert.ok(hovered, 'a day of the month before was shown');
  return [...seen.values()].sort((a, b) => a.pair.localeCompare(b.pair));
}

// The focused element: a day as its full date, anything else as its text.
const focused = (page) => page.evaluate(() => {
  const el = document.activeElement;
  return el.tagName === 'TD' ? el.querySelector('a.btn-orvelle-cell').getAttribute('aria-label') : el.textContent;
});

// The accessibility tree of the page as Chromium gives it to assistive technology, its ignored nodes
// left out: { role, name, props, dom, children }. Chromium's protocol reports no aria-current among a
// node's properties, so dom() reads the attributes of the element behind a node.
async function accessibilityTree(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const dom = async (backendNodeId) => {
    const { node } = await cdp.send('DOM.describeNode', { backendNodeId });
    const attributes = {};
    for (let i = 0; i < node.attributes.length; i += 2) attributes[node.attributes[i]] = node.attributes[i + 1];
    return attributes;
  };
  const build = (n) => {
    const children = (n.childIds || []).flatMap((id) => {
      const child = byId.get(id);
      return child ? build(child) : [];
    });
    if (n.ignored) return children;
    const props = Object.fromEntries((n.properties || []).map((p) => [p.name, p.value.value]));
    return [{ role: n.role?.value, name: n.name?.value ?? '', props, dom: () => dom(n.backendDOMNodeId), children }];
  };
  return { tree: build(nodes[0])[0], close: () => cdp.detach() };
}

function findAll(node, test, found = []) {
  if (test(node)) found.push(node);
  for (const child of node.children) findAll(child, test, found);
  return found;
}

describe('the published calendar for every visitor', () => {
  let work;
  let server;
  let browser;
  const now = new Date();

  before(async () => {
    work = await makeTempDir();
    const project = path.join(work, 'site.orvelle');
    const out = path.join(work, 'out');
    await host(['new', project]);
    await host(['page', 'add', project, 'Readable']);
    assert.equal((await host(['calendar', 'add', project, 'Readable', '--id', 'readable'])).trim(), 'readable');
    await host(['set', project, 'readable', ...READABLE]);
    await host(['publish', project, '--out', out]);
    server = await startPhpServer(out);
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    await server?.close();
    await removeDir(work);
  });

  const open = async (page, file, id) => {
    await page.goto(server.url(file));
    await page.waitForSelector(`#${id} .orvelle-event`);
  };

  test('axe-core: the default colours fail only on contrast, the readable ones on nothing', async (t) => {
    await withPage(browser, {}, async (page) => {
      await open(page, '/index.html', 'calendar1');
      await page.waitForTimeout(400); // the month has slid in
      const violations = await runAxe(page);
      assert.deepEqual(violations.map((v) => v.id), ['color-contrast'], JSON.stringify(violations, null, 1));
      const nodes = violations[0].nodes;
      for (const n of nodes) {
        t.diagnostic(`contrast: ${n.kind} ${n.target}: ${n.pair}, ${n.ratio}:1, needs ${n.needs}`);
        const { pair, ratio, needs, kind } = n;
        assert.ok(DEFAULT_FAILURES.some((f) => isDeepStrictEqual(f, { pair, ratio, needs, kind })),
          `${n.target}: an unexpected failure ${JSON.stringify({ pair, ratio, needs, kind })}`);
      }
      assert.ok(nodes.length > 0);
      assert.deepEqual(page.errors, []);
    });
    await withPage(browser, {}, async (page) => {
      await open(page, '/readable.html', 'readable');
      await page.waitForTimeout(400);
      assert.deepEqual(await runAxe(page), []);
      await page.click('#readable button.next');
      await page.waitForTimeout(400);
      assert.deepEqual(await runAxe(page), [], 'the next month too');
    });
  });

  test('check lists exactly the colour pairs that axe-core flags, on the default page and a readable one', async (t) => {
    const { code, stdout, pairs } = await checkedPairs(path.join(work, 'site.orvelle'));
    t.diagnostic(stdout);
    assert.equal(code, 1, 'pairs below AA');
    for (const [file, id] of [['/index.html', 'calendar1'], ['/readable.html', 'readable']]) {
      await withPage(browser, {}, async (page) => {
        await open(page, file, id);
        const flagged = await flaggedPairs(page, id);
        const listed = [...pairs[id]].sort((a, b) => a.pair.localeCompare(b.pair));
        assert.deepEqual(flagged, listed, `${id}: axe-core flags what check lists`);
        assert.equal(flagged.length > 0, id === 'calendar1', id);
      });
    }
  });

  test('the accessibility tree: a grid of named days, today current, named buttons, a polite month', async () => {
    await withPage(browser, {}, async (page) => {
      await open(page, '/index.html', 'calendar1');
      const { tree, close } = await accessibilityTree(page);
      const [live] = findAll(tree, (n) => n.props.live !== undefined);
      assert.deepEqual([live.props.live, live.props.atomic], ['polite', true]);
      assert.equal(live.children.map((c) => c.name).join(''), title(now));
      const buttons = findAll(tree, (n) => n.role === 'button' && n.props.focusable);
      assert.deepEqual(buttons.map((b) => b.name), [title(addMonths(now, -1)), title(addMonths(now, 1))]);

      const [grid] = findAll(tree, (n) => n.role === 'grid');
      assert.equal(grid.name, title(now));
      const headers = findAll(grid, (n) => n.role === 'columnheader').map((n) => n.name);
      assert.deepEqual(headers, ['SUN', 'MON', 'TUE', 'WED', 'THU', 'FRI', 'SAT']);
      const cells = findAll(grid, (n) => n.role === 'gridcell');
      const first = new Date(now.getFullYear(), now.getMonth(), 1);
      const start = addDays(first, -first.getDay());
      assert.equal(cells.length % 7, 0);
      const today = new Date(now.getFullYear(), now.getMonth(), now.getDate()).getTime();
      for (const [i, cell] of cells.entries()) {
        const day = addDays(start, i);
        const [button] = findAll(cell, (n) => n.role === 'button');
        // A day reads as its full date, in its own month (the neighbouring months' days too), then its events.
        assert.equal(button.name, label(day), `cell ${i}`);
        const events = findAll(cell, (n) => n.role === 'StaticText' && !findAll(button, (b) => b === n).length).map((n) => n.name);
        assert.equal(cell.name, [label(day), ...events].join(' '), `cell ${i}: name`);
        assert.equal(cell.props.focusable, true, `cell ${i}: focusable`);
        assert.equal((await cell.dom())['aria-current'], day.getTime() === today ? 'date' : undefined, `cell ${i}: current`);
      }
      await close();
      const links = findAll(grid, (n) => n.role === 'link').map((n) => n.name);
      assert.deepEqual(links, ['Click for Google'], 'the badge with an address is a link');
    });
  });

  test('the keyboard: one tab stop, days, weeks, month edges, Page Up/Down, Enter on a day and on a link', async () => {
    await withPage(browser, {}, async (page) => {
      await open(page, '/index.html', 'calendar1');
      const id = 'calendar1';
      await page.evaluate(() => {
        window.clicked = [];
        const calendar = jQuery('#calendar1').data('calendarOrvelle');
        calendar.options.onclickDate = (e, cell) => window.clicked.push(`${e.type} ${cell.date}`);
      });
      await page.focus(`#${id} button.next`);
      await page.keyboard.press('Tab');
      assert.equal(await focused(page), label(now), 'Tab leads to today');
      // The focus ring takes the day's own text colour.
      const ring = await page.evaluate(() => {
        const s = getComputedStyle(document.activeElement);
        return [s.outlineStyle, s.outlineColor === s.color];
      });
      assert.deepEqual(ring, ['solid', true]);
      await page.keyboard.press('Shift+Tab');
      assert.equal(await page.evaluate(() => document.activeElement.className), 'next', 'Shift+Tab leaves the grid');
      await page.keyboard.press('Tab');

      await page.keyboard.press('ArrowRight');
      assert.equal(await focused(page), label(addDays(now, 1)));
      await page.keyboard.press('ArrowLeft');
      // Weeks down until the month changes, as the next button would.
      let day = now;
      while (day.getMonth() === now.getMonth()) {
        await page.keyboard.press('ArrowDown');
        day = addDays(day, 7);
        assert.equal(await focused(page), label(day), 'a week on');
      }
      assert.equal(await monthShown(page, id), title(day), 'the next month is shown');
      await page.keyboard.press('ArrowUp');
      assert.equal(await monthShown(page, id), title(now), 'and back');
      day = addDays(day, -7);
      for (const [key, move] of [['PageDown', 1], ['PageUp', -1], ['Shift+PageDown', 12], ['Shift+PageUp', -12]]) {
        await page.keyboard.press(key);
        day = addMonths(day, move);
        assert.equal(await focused(page), label(day), key);
        assert.equal(await monthShown(page, id), title(day), `${key}: month`);
      }
      await page.keyboard.press('End');
      day = addDays(day, 6 - day.getDay());
      assert.equal(await focused(page), label(day), 'End of the week');
      await page.keyboard.press('Home');
      day = addDays(day, -6);
      assert.equal(await focused(page), label(day), 'Home of the week');

      // The day of the sample link: Enter clicks the day and moves into its link; Escape returns.
      const linked = new Date(now.getFullYear(), now.getMonth(), 28);
      if (day.getMonth() !== linked.getMonth()) await page.keyboard.press(day < linked ? 'PageDown' : 'PageUp');
      await page.focus(`#${id} td:has(> a[aria-label="${label(linked)}"])`);
      await page.keyboard.press('Enter');
      assert.deepEqual(await page.evaluate(() => window.clicked), ['click 28']);
      assert.equal(await focused(page), 'Click for Google');
      const linkRing = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
      assert.equal(linkRing, 'solid', 'the link shows its focus');
      await page.keyboard.press('Escape');
      assert.equal(await focused(page), label(linked));
      await page.keyboard.press('Space');
      assert.equal(await focused(page), label(linked), 'Space clicks without leaving the day');
      assert.deepEqual(await page.evaluate(() => window.clicked), ['click 28', 'click 28']);
      await page.keyboard.press('Enter');
      const [request] = await Promise.all([page.waitForRequest('https://www.google.com/'), page.keyboard.press('Enter')]);
      assert.equal(request.isNavigationRequest(), true, 'Enter on the link opens its address');
      assert.deepEqual(page.errors.filter((e) => !/ERR_BLOCKED_BY_CLIENT/.test(e)), []);
    });
  });

  test('reduced motion: the month changes without the animation', async () => {
    for (const reducedMotion of ['no-preference', 'reduce']) {
      await withPage(browser, {}, async (page) => {
        await page.emulateMedia({ reducedMotion });
        await open(page, '/index.html', 'calendar1');
        await page.click('#calendar1 button.next');
        const animation = await page.$eval('#calendar1 table.calendar', (t) => [t.className, getComputedStyle(t).animationName]);
        assert.deepEqual(animation, ['calendar slide-in-right', reducedMotion === 'reduce' ? 'none' : 'slide-in-right'], reducedMotion);
      });
    }
  });

  test('print: the month across an A4 page, no buttons, badges readable without backgrounds', async (t) => {
    await withPage(browser, { width: 794, height: 1123 }, async (page) => {
      await page.emulateMedia({ media: 'print' });
      await open(page, '/index.html', 'calendar1');
      const file = await screenshot(page, 'calendar-print-a4.png', { animations: 'disabled' });
      t.diagnostic(`screenshot: ${file}`);
      const printed = await page.$eval('#calendar1', (root) => {
        const badge = root.querySelector('.orvelle-event');
        const s = getComputedStyle(badge);
        return {
          right: root.getBoundingClientRect().right,
          scroll: document.documentElement.scrollWidth,
          buttons: [...root.querySelectorAll('button')].map((b) => getComputedStyle(b).display),
          animation: getComputedStyle(root.querySelector('table')).animationName,
          badge: { background: s.backgroundColor, border: `${s.borderLeftStyle} ${s.borderLeftColor}`, color: s.color, wraps: s.whiteSpace },
          text: getComputedStyle(root).color,
        };
      });
      assert.ok(printed.right <= 794 && printed.scroll <= 794, `fits the page: ${printed.right}, ${printed.scroll}`);
      assert.deepEqual(printed.buttons, ['none', 'none']);
      assert.equal(printed.animation, 'none');
      assert.deepEqual(printed.badge, {
        background: 'rgba(0, 0, 0, 0)', border: 'solid rgb(55, 136, 216)', color: printed.text, wraps: 'normal',
      }, 'the event\'s colour in the border, the text in the calendar\'s colour');
    });
  });

  test('375 pixels: badges break between words and keep their whole names', async (t) => {
    await withPage(browser, { width: 375, height: 800 }, async (page) => {
      await open(page, '/index.html', 'calendar1');
      const file = await screenshot(page, 'calendar-375-words.png', { animations: 'disabled' });
      t.diagnostic(`screenshot: ${file}`);
      const layout = await badgeLayout(page, '#calendar1');
      assert.equal(layout.badges.length, 10);
      assertWholeWords(layout, '375 px');
      assert.ok(layout.badges.every((b) => b.inside), 'every badge inside its day');
      const { tree, close } = await accessibilityTree(page);
      await close();
      const names = findAll(tree, (n) => n.role === 'StaticText' && n.name.length > 2).map((n) => n.name);
      for (const b of layout.badges) assert.ok(names.includes(b.text), `${b.text}: whole in the accessibility tree`);
    });
  });
});
