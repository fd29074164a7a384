// The calendar plug-in in headless Chromium, on pages served from 127.0.0.1 the way a published page
// loads it (jQuery 1.12.4 as the host supplies it): drawing, month steps with their animation, today,
// badge links, two calendars on a page, time zones, and the look at desktop and phone widths.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, screenshot, withBrowser, withPage } from '../lib/browser.mjs';
import { calendarPage, pluginRoutes } from '../lib/pages.mjs';
import { startServer } from '../lib/server.mjs';
import { assertWholeWords, badgeLayout } from '../e2e/lib/badges.mjs';
import { defaultPage } from './default-page.mjs';

const MONTHS = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September',
  'October', 'November', 'December'];
const monthTitle = (d) => `${MONTHS[d.getMonth()]} ${d.getFullYear()}`;

const linksPage = calendarPage({
  title: 'Links',
  body: '<div id="cal"></div>',
  ready: `
   var events = [
      { eventName: 'Relative', date: new Date(2024, 5, 10, 12), className: 'badge has-link', url: 'target.html?from=badge', dateColor: '#3788d8' },
      { eventName: 'Script', date: new Date(2024, 5, 11, 12), className: 'badge has-link', url: 'javascript:window.hacked=1', dateColor: '#d83737' },
      { eventName: 'Plain', date: new Date(2024, 5, 12, 12), className: 'badge', dateColor: '#37d837' },
      { eventName: 'Uncoloured', date: new Date(2024, 5, 13, 12), className: 'badge', dateColor: '' }
   ];
   window.calendar = $('#cal').calendarOrvelle({ dayBegin: 0, events: events });
   window.calendar.setDate(new Date(2024, 5, 1));`,
});

const twoCalendarsPage = calendarPage({
  title: 'Two calendars',
  body: '<div id="first"></div><div id="second"></div>',
  ready: `
   $('#first').calendarOrvelle({ dayBegin: 0, events: [{ eventName: 'First', date: new Date(2024, 5, 3, 9), className: 'badge', dateColor: '#3788d8' }] })
      .setDate(new Date(2024, 5, 1));
   $('#second').calendarOrvelle({ dayBegin: 1, dayNames: ['S','M','T','W','T','F','S'], events: [{ eventName: 'Second', date: new Date(2024, 5, 4, 9), className: 'badge', dateColor: '#d83737' }] })
      .setDate(new Date(2024, 5, 1));`,
});

// Event dates as the generated script writes them: inline events, and an online source's JSON text
// turned into dates by the script's conversion lines.
const zonesPage = calendarPage({
  title: 'Time zones',
  body: '<div id="cal"></div>',
  ready: `
   var events = [
   {
      eventName: 'inline',
      date: new Date('2024-05-12'),
      className: 'badge',
      dateColor: '#3788d8'
   },
   {
      eventName: 'first of month',
      date: new Date('2024-05-01'),
      className: 'badge',
      dateColor: '#3788d8'
   }
   ];
   var online = JSON.parse('[{"eventName":"online","date":"2024-05-31","className":"badge","dateColor":"#d83737","url":null},{"eventName":"online with time","date":"2024-05-20 23:30:00","className":"badge","dateColor":"#d83737"}]');
   for (var i = 0; i < online.length; i++)
   {
      var event = online[i];
      var date = Date.parse(event.date);
      event.date = new Date(date);
   }
   window.calendar = $('#cal').calendarOrvelle({ dayBegin: 0, events: events.concat(online) });
   window.calendar.setDate(new Date(2024, 4, 1));`,
});

// The sample page with one more event whose name is far wider than a day.
const LONG_NAME = 'Quarterly planning review with the board';
const LONG_NAMES = `
   events.push({ eventName: '${LONG_NAME}', date: new Date(new Date().getFullYear(), new Date().getMonth(), 20, 9), className: 'badge', dateColor: '#d8375a' });
   window.calendar.setEvents(events);`;

const ZONE_EXPECTED = { inline: '12', 'first of month': '1', online: '31', 'online with time': '20' };

// Where each badge landed: its text, and the day number and class of its cell.
function badgePlaces(page, root = '#cal') {
  return page.$$eval(`${root} .orvelle-event`, (badges) => badges.map((b) => {
    const td = b.closest('td');
    return { name: b.textContent, day: td.querySelector('.day-number').textContent, kind: td.classList[1] };
  }));
}

const shown = (page, root = '#cal') => page.textContent(`${root} .orvelle-calendar-month-year`);

describe('calendarOrvelle in Chromium', () => {
  let server;
  let browser;

  before(async () => {
    server = await startServer({
      ...pluginRoutes(),
      '/jquery3.min.js': pluginRoutes({ jquery: '3' })['/jquery.min.js'],
      '/default.html': { body: defaultPage() },
      '/long-names.html': { body: defaultPage({ extraReady: LONG_NAMES }) },
      '/default-jquery3.html': { body: defaultPage().replace('src="jquery.min.js"', 'src="jquery3.min.js"') },
      '/links.html': { body: linksPage },
      '/target.html': { body: '<!doctype html><title>Target</title><p>target</p>' },
      '/two.html': { body: twoCalendarsPage },
      '/zones.html': { body: zonesPage },
    });
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test('the default page draws this month with today marked and the ten sample events', async () => {
    await withPage(browser, {}, async (page) => {
      await page.goto(server.url('/default.html'));
      const now = new Date();
      assert.equal(await shown(page, '#OrvelleCalendar1'), monthTitle(now));
      assert.equal(await page.textContent('#OrvelleCalendar1 a.today'), String(now.getDate()));
      assert.equal(await page.locator('#OrvelleCalendar1 a.today').count(), 1);
      const places = await badgePlaces(page, '#OrvelleCalendar1');
      assert.equal(places.length, 10);
      assert.ok(places.every((p) => p.kind === 'current-month'), 'all samples in this month');
      assert.deepEqual(places.filter((p) => p.day === '12').map((p) => p.name), ['Meeting', 'Lunch', 'Meeting', 'Happy Hour', 'Dinner']);
      const fonts = await page.evaluate(() => {
        const style = getComputedStyle(document.querySelector('.day-number'));
        return [style.fontSize, style.fontFamily, jQuery.fn.jquery];
      });
      assert.deepEqual(fonts, ['24px', 'Arial', '1.12.4'],
        'the page rules apply, the calendar\'s own font family included, with the host\'s jQuery');
      assert.deepEqual(page.errors, []);
      assert.deepEqual(page.blockedRequests, []);
    });
  });

  for (const [name, path] of [['jQuery 1.12.4', '/default.html'], ['jQuery 3', '/default-jquery3.html']]) {
    test(`the buttons step months and redraw with the animation class (${name})`, async () => {
      await withPage(browser, {}, async (page) => {
        await page.goto(server.url(path));
        const root = '#OrvelleCalendar1';
        const now = new Date();
        const animation = () => page.$eval(`${root} table.calendar`, (t) => {
          const style = getComputedStyle(t);
          return `${t.className} ${style.animationName} ${style.animationDuration}`;
        });
        assert.equal(await animation(), 'calendar slide-in-left slide-in-left 0.3s', 'first drawing');
        await page.click(`${root} button.next`);
        assert.equal(await shown(page, root), monthTitle(new Date(now.getFullYear(), now.getMonth() + 1, 1)));
        assert.equal(await animation(), 'calendar slide-in-right slide-in-right 0.3s');
        assert.equal(await page.locator(`${root} a.today`).count(), 0, 'today is not in next month');
        await page.click(`${root} button.prev`);
        await page.click(`${root} button.prev`);
        assert.equal(await shown(page, root), monthTitle(new Date(now.getFullYear(), now.getMonth() - 1, 1)));
        assert.equal(await animation(), 'calendar slide-in-left slide-in-left 0.3s');
        assert.deepEqual(page.errors, []);
      });
    });
  }

  test('a badge click opens its page; a javascript: address does nothing', async () => {
    await withPage(browser, {}, async (page) => {
      await page.goto(server.url('/links.html'));
      await page.click('.orvelle-event:has-text("Script")');
      await page.click('.orvelle-event:has-text("Plain")');
      await page.waitForTimeout(200);
      assert.equal(page.url(), server.url('/links.html'), 'still on the calendar');
      assert.equal(await page.evaluate(() => window.hacked), undefined, 'no script ran');
      // The badge's edge opens the address as its link does.
      const relative = '.orvelle-event:has-text("Relative")';
      await Promise.all([page.waitForURL(server.url('/target.html?from=badge')), page.click(relative, { position: { x: 1, y: 1 } })]);
      assert.equal(await page.textContent('p'), 'target');
      await page.goBack();
      await Promise.all([page.waitForURL(server.url('/target.html?from=badge')), page.click(`${relative} a`)]);
      assert.deepEqual(page.blockedRequests, []);
    });
  });

  test('a badge keeps its own colour, and one without a colour still shows on a coloured ground', async () => {
    await withPage(browser, {}, async (page) => {
      await page.goto(server.url('/links.html'));
      const ground = (name) =>
        page.$eval(`.orvelle-event:has-text("${name}")`, (b) => getComputedStyle(b).backgroundColor);
      assert.equal(await ground('Plain'), 'rgb(55, 216, 55)');
      assert.equal(await ground('Uncoloured'), 'rgb(55, 136, 216)');
    });
  });

  test('two calendars on one page stay independent', async () => {
    await withPage(browser, {}, async (page) => {
      await page.goto(server.url('/two.html'));
      await page.click('#first button.next');
      await page.click('#first button.next');
      assert.equal(await shown(page, '#first'), 'August 2024');
      assert.equal(await shown(page, '#second'), 'June 2024');
      await page.click('#second button.prev');
      assert.equal(await shown(page, '#first'), 'August 2024');
      assert.equal(await shown(page, '#second'), 'May 2024');
      await page.click('#second button.next');
      assert.deepEqual((await badgePlaces(page, '#second')).map((p) => p.name), ['Second']);
      assert.equal(await page.textContent('#second thead th'), 'M', 'the second keeps its own options');
      assert.equal(await page.textContent('#first thead th'), 'Sun');
      assert.deepEqual(page.errors, []);
    });
  });

  for (const tz of ['America/Los_Angeles', 'UTC', 'Asia/Tokyo']) {
    test(`date-only events land on their own day in ${tz}`, async () => {
      const before = process.env.TZ;
      process.env.TZ = tz;
      const expected = { now: new Date().getTimezoneOffset(), may: new Date(2024, 4, 12).getTimezoneOffset() };
      if (before === undefined) delete process.env.TZ;
      else process.env.TZ = before;
      const offsets = (page) => page.evaluate(() => ({
        now: new Date().getTimezoneOffset(),
        may: new Date(2024, 4, 12).getTimezoneOffset(),
        zone: Intl.DateTimeFormat().resolvedOptions().timeZone,
      }));
      const check = async (page, how) => {
        await page.goto(server.url('/zones.html'));
        const got = await offsets(page);
        assert.deepEqual({ now: got.now, may: got.may }, expected, `${how}: offsets`);
        assert.match(got.zone, tz === 'UTC' ? /^(Etc\/)?UTC$/ : new RegExp(`^${tz}$`), `${how}: zone name`);
        assert.equal(await shown(page), 'May 2024', `${how}: month`);
        const places = await badgePlaces(page);
        for (const [name, day] of Object.entries(ZONE_EXPECTED)) {
          assert.deepEqual(places.find((p) => p.name === name), { name, day, kind: 'current-month' }, `${how}: ${name}`);
        }
        assert.deepEqual(page.errors, [], `${how}: errors`);
      };
      // The zone set through the browser's environment, and through the context option.
      await withBrowser({ tz }, async (zoned) => {
        await withPage(zoned, {}, (page) => check(page, 'TZ'));
      });
      await withPage(browser, { timezoneId: tz }, async (page) => {
        await check(page, 'timezoneId');
      });
    });
  }

  for (const width of [1280, 375]) {
    test(`the calendar fits and reads well ${width} pixels wide`, async (t) => {
      await withPage(browser, { width, height: 800 }, async (page) => {
        await page.goto(server.url('/long-names.html'));
        await page.waitForTimeout(400); // let the slide-in animation finish
        const file = await screenshot(page, `calendar-${width}.png`);
        t.diagnostic(`screenshot: ${file}`);
        const layout = await page.evaluate(() => {
          const root = document.getElementById('OrvelleCalendar1');
          const box = root.getBoundingClientRect();
          const buttons = [...root.querySelectorAll('button')].map((b) => b.getBoundingClientRect().right <= box.right);
          return { scroll: document.documentElement.scrollWidth, client: document.documentElement.clientWidth,
            right: box.right, buttons };
        });
        const badges = await badgeLayout(page, '#OrvelleCalendar1');
        layout.badges = badges.badges;
        assert.ok(layout.scroll <= layout.client, `no sideways scrolling: ${layout.scroll} > ${layout.client}`);
        assert.ok(layout.right <= width, 'the calendar ends inside the page');
        assert.deepEqual(layout.buttons, [true, true], 'both buttons inside the calendar');
        assert.equal(layout.badges.length, 11);
        for (const b of layout.badges) {
          assert.ok(b.inside, `${b.text}: inside its day`);
          assert.ok(b.font >= 9, `${b.text}: readable size (${b.font}px)`);
          // Wide, a name longer than its day ends in an ellipsis; narrow, badges wrap between words.
          if (width > 720) assert.equal(b.clipped, b.text === LONG_NAME, `${b.text}: clipped`);
        }
        if (width <= 720) assertWholeWords(badges, `${width} px`);
      });
    });
  }
});
