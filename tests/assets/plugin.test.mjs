// The calendar plug-in in jsdom, with the jQuery the host supplies (1.12.4) and the current one (3):
// the month grid, option fall-backs, the elements drawn, badges, clicks, and the mended behaviours
// (one state per element, the month on display stays put, dates in every time zone, event data as
// text, the day index), and the grid for assistive technology and the keyboard.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { pluginWindow } from '../lib/jsdom.mjs';
import { MONTHS } from '../e2e/lib/calendar.mjs';

const ZONES = ['America/Los_Angeles', 'UTC', 'Asia/Tokyo'];

function inZone(tz, body) {
  const before = process.env.TZ;
  process.env.TZ = tz;
  try {
    return body();
  } finally {
    if (before === undefined) delete process.env.TZ;
    else process.env.TZ = before;
  }
}

const pad = (n) => String(n).padStart(2, '0');
const ymd = (d) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;

// Draws a calendar into #cal of a new window and shows the month of `shown` (year, month index).
function drawn(jquery, options, shown) {
  const page = pluginWindow({ jquery });
  const calendar = page.$('#cal').calendarOrvelle(options);
  if (shown) calendar.setDate(new page.window.Date(shown[0], shown[1], 15));
  return { page, calendar };
}

const shownMonth = (page, root = '#cal') =>
  page.$(`${root} .orvelle-calendar-month-year`).text();

// The td of a day of the month on display (or of a neighbouring month, by its class).
function dayCell(page, day, kind = 'current-month', root = '#cal') {
  const cells = page.$(`${root} td.${kind}`).filter(function () {
    return page.$(this).find('.day-number').text() === String(day);
  });
  assert.equal(cells.length, 1, `one ${kind} cell for day ${day}`);
  return cells[0];
}

// Sends a key to the element with the focus, as the browser would; false when the calendar took it.
function press(page, key, modifiers = {}) {
  const event = new page.window.KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...modifiers });
  return page.document.activeElement.dispatchEvent(event);
}

const badgeTexts = (cell) => [...cell.querySelectorAll('.orvelle-event')].map((b) => b.textContent);

const GRIDS = [
  { name: 'June 2024 from Sunday', year: 2024, month: 5, dayBegin: 0, rows: 6, first: '2024-05-26', last: '2024-07-06' },
  { name: 'February 2026 from Monday', year: 2026, month: 1, dayBegin: 1, rows: 5, first: '2026-01-26', last: '2026-03-01' },
  { name: 'February 2015 from Sunday', year: 2015, month: 1, dayBegin: 0, rows: 4, first: '2015-02-01', last: '2015-02-28' },
  { name: 'February 2015 from Monday', year: 2015, month: 1, dayBegin: 1, rows: 5, first: '2015-01-26', last: '2015-03-01' },
  { name: 'February 2024 (leap) from Monday', year: 2024, month: 1, dayBegin: 1, rows: 5, first: '2024-01-29', last: '2024-03-03' },
  { name: 'March 2024 from Sunday', year: 2024, month: 2, dayBegin: 0, rows: 6, first: '2024-02-25', last: '2024-04-06' },
  { name: 'September 2024 from Sunday', year: 2024, month: 8, dayBegin: 0, rows: 5, first: '2024-09-01', last: '2024-10-05' },
  { name: 'December 2024 from Monday', year: 2024, month: 11, dayBegin: 1, rows: 6, first: '2024-11-25', last: '2025-01-05' },
  { name: 'November 2024 from Saturday', year: 2024, month: 10, dayBegin: 6, rows: 6, first: '2024-10-26', last: '2024-12-06' },
];

for (const jquery of ['1.12.4', '3']) {
  describe(`calendarOrvelle with jQuery ${jquery}`, () => {
    test('month grids: rows, first and last day, consecutive local midnights, cell classes', () => {
      for (const tz of ZONES) {
        inZone(tz, () => {
          for (const g of GRIDS) {
            const name = `${g.name} in ${tz}`;
            const { page, calendar } = drawn(jquery, { dayBegin: g.dayBegin }, [g.year, g.month]);
            const rows = calendar.getCalendarArray();
            assert.equal(rows.length, g.rows, `${name}: rows`);
            const cells = rows.flat();
            assert.ok(rows.every((r) => r.length === 7), `${name}: seven cells a row`);
            assert.equal(ymd(cells[0].datejs), g.first, `${name}: first cell`);
            assert.equal(ymd(cells[cells.length - 1].datejs), g.last, `${name}: last cell`);
            assert.equal(cells[0].datejs.getDay(), g.dayBegin, `${name}: rows open on dayBegin`);
            cells.forEach((cell, i) => {
              const d = cell.datejs;
              const expected = new page.window.Date(cells[0].datejs.getFullYear(), cells[0].datejs.getMonth(), cells[0].datejs.getDate() + i);
              assert.equal(d.getTime(), expected.getTime(), `${name}: cell ${i} is the next day at midnight`);
              assert.equal(cell.date, d.getDate(), `${name}: cell ${i} date`);
              const monthOf = d.getFullYear() * 12 + d.getMonth() - (g.year * 12 + g.month);
              const kind = monthOf < 0 ? 'prev-month' : monthOf > 0 ? 'next-month' : 'current-month';
              assert.equal(cell.class, kind, `${name}: cell ${i} class`);
            });
            // The drawn table matches the array.
            const drawnDays = page.$('#cal tbody td .day-number').map((i, el) => el.textContent).get();
            assert.deepEqual(drawnDays, cells.map((c) => String(c.date)), `${name}: drawn days`);
            assert.equal(page.$('#cal tbody tr').length, g.rows, `${name}: drawn rows`);
            page.close();
          }
        });
      }
    });

    test('option fall-backs', () => {
      const cases = [
        { name: 'no options at all', options: undefined, head: 'Mon', first: 1 },
        { name: 'dayBegin missing', options: {}, head: 'Mon', first: 1 },
        { name: 'dayBegin null', options: { dayBegin: null }, head: 'Mon', first: 1 },
        { name: 'dayBegin 0 stays 0', options: { dayBegin: 0 }, head: 'Sun', first: 0 },
        { name: 'dayNames false', options: { dayBegin: 0, dayNames: false }, head: 'Sun', first: 0 },
        {
          name: 'own day names turned by dayBegin',
          options: { dayBegin: 1, dayNames: ['SUN', 'MON', 'TUE', 'WED', 'THU', 'FRI', 'SAT'] },
          head: 'MON', lastHead: 'SUN', first: 1,
        },
        { name: 'an empty day-name list counts as given', options: { dayNames: [] }, heads: 0, first: 1 },
        { name: 'monthNames missing', options: { monthNames: null }, month: 'June 2024' },
        { name: 'own month names', options: { monthNames: 'Jan Feb Mar Apr Mai Jun Jul Aug Sep Okt Nov Dez'.split(' ') }, month: 'Jun 2024' },
        { name: 'icons missing', options: { prevIcon: '', nextIcon: null }, prev: '&lt;', next: '&gt;' },
        {
          name: 'icons are the designer\'s HTML',
          options: { prevIcon: '<i class="arrow">&#8249;</i>', nextIcon: '<i class="arrow">&#8250;</i>' },
          prev: '<i class="arrow">\u2039</i>', next: '<i class="arrow">\u203a</i>',
        },
        { name: 'names are the designer\'s HTML', options: { dayBegin: 0, dayNames: ['<b>S</b>', 'M', 'T', 'W', 'T', 'F', 'S'], monthNames: Array(12).fill('<em>M</em>') }, headHtml: '<b>S</b>', monthHtml: '<em>M</em>' },
      ];
      for (const c of cases) {
        const { page, calendar } = drawn(jquery, c.options, [2024, 5]);
        const heads = page.$('#cal thead th.dayname');
        if (c.head) assert.equal(heads.first().text(), c.head, `${c.name}: first day name`);
        if (c.lastHead) assert.equal(heads.last().text(), c.lastHead, `${c.name}: last day name`);
        if (c.heads !== undefined) assert.equal(heads.length, c.heads, `${c.name}: day-name count`);
        if (c.first !== undefined) {
          assert.equal(calendar.getCalendarArray()[0][0].datejs.getDay(), c.first, `${c.name}: first weekday`);
        }
        if (c.month) assert.equal(shownMonth(page), c.month, `${c.name}: month and year`);
        if (c.prev) assert.equal(page.$('#cal button.prev').html(), c.prev, `${c.name}: prev button`);
        if (c.next) assert.equal(page.$('#cal button.next').html(), c.next, `${c.name}: next button`);
        if (c.headHtml) assert.equal(heads.first().html(), c.headHtml, `${c.name}: day name markup`);
        if (c.monthHtml) assert.equal(page.$('#cal .month').html(), c.monthHtml, `${c.name}: month markup`);
        assert.equal(typeof calendar.options.onPrevMonth, 'function', `${c.name}: onPrevMonth`);
        assert.equal(typeof calendar.options.onclickDate, 'function', `${c.name}: onclickDate`);
        // Without events or callbacks the calendar still clicks and steps.
        page.$('#cal a.btn-orvelle-cell').first().trigger('click');
        page.$('#cal button.next').trigger('click');
        assert.equal(page.$('#cal .orvelle-event').length, 0, `${c.name}: no badges`);
        assert.deepEqual(page.errors, [], `${c.name}: no errors`);
        page.close();
      }
    });

    test('elements with their tags, attributes and classes', () => {
      const { page } = drawn(jquery, {
        dayBegin: 0,
        events: [{ date: new Date(2024, 5, 12, 9), eventName: 'Meeting', className: 'badge has-link', dateColor: '#3788d8', url: '#m' }],
      }, [2024, 5]);
      const root = page.document.getElementById('cal');
      assert.equal(root.children.length, 1);
      const box = root.firstElementChild;
      assert.equal(box.outerHTML.slice(0, 31), '<div class="orvelle-calendar"><');
      assert.deepEqual([...box.children].map((e) => `${e.tagName}.${e.className}`), ['DIV.orvelle-calendar-header', 'TABLE.calendar slide-in-left']);
      // The fixed attributes come first; the grid's names and states follow them.
      assert.equal(box.children[0].outerHTML,
        '<div class="orvelle-calendar-header"><span class="orvelle-calendar-month-year" aria-live="polite" aria-atomic="true">'
        + '<span class="month">June</span><span class="year"> 2024</span></span>'
        + '<button class="prev" type="button" aria-label="May 2024">&lt;</button>'
        + '<button class="next" type="button" aria-label="July 2024">&gt;</button></div>');
      const table = box.children[1];
      assert.deepEqual([table.getAttribute('role'), table.getAttribute('aria-label')], ['grid', 'June 2024']);
      assert.deepEqual([...table.children].map((e) => e.tagName), ['THEAD', 'TBODY']);
      assert.equal(table.tHead.rows.length, 1);
      assert.equal(table.tHead.rows[0].innerHTML, ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'].map((n) => `<th class="dayname">${n}</th>`).join(''));
      const empty = dayCell(page, 11);
      assert.equal(empty.outerHTML,
        '<td class="day current-month" tabindex="-1"><a class="btn-orvelle-cell" type="button" role="button" aria-label="11 June 2024">'
        + '<span class="day-number" style="">11</span></a></td>');
      const full = dayCell(page, 12);
      assert.equal(full.className, 'day current-month event');
      assert.deepEqual([...full.children].map((e) => e.tagName), ['A', 'DIV']);
      const badge = full.children[1];
      assert.equal(badge.className, 'orvelle-event badge has-link');
      assert.equal(badge.style.backgroundColor, 'rgb(55, 136, 216)');
      assert.equal(badge.textContent, 'Meeting');
      assert.equal(badge.title, 'Meeting');
      assert.equal(badge.innerHTML, '<a href="http://127.0.0.1/site/page.html#m" tabindex="-1">Meeting</a>');
      assert.equal(full.querySelector('.day-number').style.color, 'rgb(55, 136, 216)');
      assert.equal(dayCell(page, 26, 'prev-month').className, 'day prev-month');
      assert.equal(dayCell(page, 6, 'next-month').className, 'day next-month');
      page.close();
    });

    test('badges in list order; the last matching event colours the day number', () => {
      const events = [
        { date: new Date(2024, 5, 12, 10), eventName: 'First', className: 'badge', dateColor: '#ff0000' },
        { date: new Date(2024, 5, 13, 10), eventName: 'Other day', className: 'badge', dateColor: '#0000ff' },
        { date: new Date(2024, 5, 12, 8), eventName: 'Second', className: 'badge', dateColor: '#00ff00' },
        { date: new Date(2024, 5, 13, 11), eventName: 'No colour', className: 'badge', dateColor: '' },
        { date: new Date(2024, 5, 12, 23), eventName: 'Third', className: 'badge', dateColor: 'rgb(1, 2, 3)' },
      ];
      const { page } = drawn(jquery, { dayBegin: 0, events }, [2024, 5]);
      const twelfth = dayCell(page, 12);
      assert.deepEqual(badgeTexts(twelfth), ['First', 'Second', 'Third']);
      assert.equal(twelfth.querySelector('.day-number').style.color, 'rgb(1, 2, 3)');
      const thirteenth = dayCell(page, 13);
      assert.deepEqual(badgeTexts(thirteenth), ['Other day', 'No colour']);
      assert.equal(thirteenth.querySelector('.day-number').style.color, 'inherit', 'an empty colour inherits');
      assert.equal(thirteenth.querySelectorAll('.orvelle-event')[1].getAttribute('style'), null, 'no background for an empty colour');
      const plain = dayCell(page, 14).querySelector('.day-number');
      assert.equal(plain.getAttribute('style'), '', 'a day without events has an empty style');
      assert.equal(page.$('#cal td.event').length, 2);
      page.close();
    });

    test('events on the neighbouring months\' days of the grid, and events the grid does not show', () => {
      const events = [
        { date: new Date(2024, 4, 26, 12), eventName: 'first cell', className: 'badge' },
        { date: new Date(2024, 6, 6, 12), eventName: 'last cell', className: 'badge' },
        { date: new Date(2024, 4, 25, 12), eventName: 'day before the grid', className: 'badge' },
        { date: new Date(2024, 6, 7, 0), eventName: 'day after the grid', className: 'badge' },
        { date: new Date(2025, 5, 12, 12), eventName: 'next year', className: 'badge' },
        { date: null, eventName: 'no date', className: 'badge' },
        { date: new Date('not a date'), eventName: 'bad date', className: 'badge' },
        { date: '2024-06-12', eventName: 'a text is not a date', className: 'badge' },
        null,
      ];
      const { page } = drawn(jquery, { dayBegin: 0, events }, [2024, 5]);
      assert.deepEqual(badgeTexts(dayCell(page, 26, 'prev-month')), ['first cell']);
      assert.deepEqual(badgeTexts(dayCell(page, 6, 'next-month')), ['last cell']);
      assert.equal(page.$('#cal .orvelle-event').length, 2);
      page.close();
    });

    test('many events on random days keep list order per day', () => {
      let seed = 7;
      const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
      const events = [];
      for (let i = 0; i < 600; i++) {
        const day = 1 + Math.floor(random() * 60) - 15; // from mid-May to end of July
        events.push({ date: new Date(2024, 5, day, Math.floor(random() * 24), Math.floor(random() * 60)), eventName: `e${i}`, className: 'badge' });
      }
      const { page, calendar } = drawn(jquery, { dayBegin: 0, events }, [2024, 5]);
      const cells = page.$('#cal tbody td').get();
      calendar.getCalendarArray().flat().forEach((cell, i) => {
        const expected = events.filter((e) => ymd(e.date) === ymd(cell.datejs)).map((e) => e.eventName);
        assert.deepEqual(badgeTexts(cells[i]), expected, `cell ${ymd(cell.datejs)}`);
      });
      page.close();
    });

    test('onclickDate receives the click event and the cell', () => {
      const calls = [];
      const { page } = drawn(jquery, { dayBegin: 0, onclickDate: (e, cell) => calls.push({ e, cell }) }, [2024, 5]);
      dayCell(page, 12).querySelector('a.btn-orvelle-cell').click();
      dayCell(page, 31, 'prev-month').querySelector('a').click();
      assert.equal(calls.length, 2);
      const [{ e, cell }, { cell: other }] = calls;
      assert.equal(e.type, 'click');
      assert.equal(typeof e.preventDefault, 'function');
      assert.equal(cell.date, 12);
      assert.equal(cell.class, 'current-month');
      assert.equal(cell.datejs.getTime(), new page.window.Date(2024, 5, 12).getTime(), 'datejs is the day at local midnight');
      assert.equal(other.class, 'prev-month');
      assert.equal(ymd(other.datejs), '2024-05-31');
      page.close();
    });

    test('today\'s link is marked, and only in its own month', () => {
      const now = new Date();
      const { page, calendar } = drawn(jquery, { dayBegin: 1 });
      const today = page.$('#cal a.today');
      assert.equal(today.length, 1);
      assert.equal(today.text(), String(now.getDate()));
      assert.equal(today.closest('td').hasClass('current-month'), true);
      calendar.setDate(new Date(now.getFullYear() + 1, now.getMonth(), 15));
      assert.equal(page.$('#cal a.today').length, 0);
      page.close();
    });

    test('the month on display stays put when drawing', () => {
      const { page, calendar } = drawn(jquery, { dayBegin: 0 });
      calendar.setDate(new page.window.Date(2024, 5, 20, 14, 30));
      const picked = calendar.pickedDate.getTime();
      calendar.getCalendarArray();
      calendar.render();
      calendar.render();
      assert.equal(calendar.pickedDate.getTime(), picked, 'render and getCalendarArray leave the picked date');
      assert.equal(shownMonth(page), 'June 2024');
      calendar.setEvents([{ date: new Date(2024, 5, 3, 12), eventName: 'new', className: 'badge' }]);
      assert.equal(shownMonth(page), 'June 2024', 'setEvents redraws the same month');
      assert.deepEqual(badgeTexts(dayCell(page, 3)), ['new']);
      assert.equal(calendar.pickedDate.getTime(), picked);
      page.close();
    });

    test('the buttons step exactly one month and hand the first day to the callbacks', () => {
      const cases = [
        { name: 'next from January 31', from: [2024, 0, 31], button: 'next', month: 'February 2024', first: '2024-02-01', table: 'slide-in-right' },
        { name: 'prev from March 31', from: [2024, 2, 31], button: 'prev', month: 'February 2024', first: '2024-02-01', table: 'slide-in-left' },
        { name: 'next from December', from: [2024, 11, 15], button: 'next', month: 'January 2025', first: '2025-01-01', table: 'slide-in-right' },
        { name: 'prev from January', from: [2025, 0, 1], button: 'prev', month: 'December 2024', first: '2024-12-01', table: 'slide-in-left' },
      ];
      for (const c of cases) {
        const seen = [];
        const { page, calendar } = drawn(jquery, {
          dayBegin: 0,
          onPrevMonth: (d) => seen.push(['prev', d]),
          onNextMonth: (d) => {
            seen.push(['next', d]);
            d.setFullYear(1999); // a callback that changes its argument does not move the calendar
          },
        });
        calendar.setDate(new page.window.Date(...c.from));
        page.$(`#cal button.${c.button}`).trigger('click');
        assert.equal(shownMonth(page), c.month, `${c.name}: month shown`);
        assert.equal(seen.length, 1, `${c.name}: one callback`);
        assert.equal(seen[0][0], c.button, `${c.name}: callback`);
        const d = new page.window.Date(seen[0][1].getTime());
        if (c.button === 'prev') {
          assert.equal(`${ymd(d)} ${d.getHours()}:${d.getMinutes()}`, `${c.first} 0:0`, `${c.name}: first day at midnight`);
        }
        assert.equal(ymd(calendar.pickedDate), c.first, `${c.name}: picked date`);
        assert.equal(page.$('#cal table')[0].className, `calendar ${c.table}`, `${c.name}: animation class`);
        assert.equal(calendar.eventAnimate, c.button, `${c.name}: eventAnimate`);
        page.close();
      }
    });

    test('setDate animates by direction and refuses an unreadable date', () => {
      const { page, calendar } = drawn(jquery, { dayBegin: 0 });
      assert.equal(page.$('#cal table')[0].className, 'calendar slide-in-left', 'first drawing');
      assert.equal(calendar.eventAnimate, 'none');
      calendar.setDate(new Date(2024, 5, 15));
      calendar.setDate(new Date(2024, 8, 1));
      assert.equal(page.$('#cal table')[0].className, 'calendar slide-in-right', 'later date');
      assert.equal(shownMonth(page), 'September 2024');
      calendar.setDate('2024-07-01');
      assert.equal(page.$('#cal table')[0].className, 'calendar slide-in-left', 'earlier date');
      assert.equal(shownMonth(page), 'July 2024', 'a date-only text names its own day');
      calendar.setDate('next tuesday');
      assert.equal(shownMonth(page), 'July 2024', 'an unreadable date keeps the month');
      assert.equal(ymd(calendar.pickedDate), '2024-07-01');
      page.close();
    });

    test('several calendars on one page stay independent', () => {
      const page = pluginWindow({ jquery, body: '<div id="a" class="both"></div><div id="b" class="both"></div>' });
      const a = page.$('#a').calendarOrvelle({ dayBegin: 0, events: [{ date: new Date(2024, 5, 12, 12), eventName: 'A event', className: 'badge' }] });
      const b = page.$('#b').calendarOrvelle({ dayBegin: 1, monthNames: Array(12).fill('B'), events: [{ date: new Date(2024, 5, 12, 12), eventName: 'B event', className: 'badge' }] });
      assert.notEqual(a, b);
      a.setDate(new Date(2024, 5, 1));
      b.setDate(new Date(2024, 5, 1));
      page.$('#a button.next').trigger('click');
      page.$('#a button.next').trigger('click');
      page.$('#b button.prev').trigger('click');
      assert.equal(shownMonth(page, '#a'), 'August 2024');
      assert.equal(shownMonth(page, '#b'), 'B 2024');
      assert.equal(b.pickedDate.getMonth(), 4);
      assert.equal(page.$('#a thead th').first().text(), 'Sun');
      assert.equal(page.$('#b thead th').first().text(), 'Mon');
      b.setDate(new Date(2024, 5, 1));
      assert.deepEqual(badgeTexts(dayCell(page, 12, 'current-month', '#b')), ['B event']);
      a.setEvents([]);
      assert.deepEqual(badgeTexts(dayCell(page, 12, 'current-month', '#b')), ['B event'], 'b keeps its events');
      assert.equal(page.$('#a').calendarOrvelle({ dayBegin: 0 }), a, 'the same element keeps its calendar');
      assert.equal(shownMonth(page, '#a'), 'August 2024', 'and its month');
      const both = page.$('.both').calendarOrvelle({ dayBegin: 0 });
      assert.equal(both, a, 'a collection returns its first element\'s calendar');
      const unbound = page.$('#missing').calendarOrvelle({});
      assert.equal(typeof unbound.nextMonth, 'function', 'an empty collection still returns a calendar');
      unbound.nextMonth();
      page.close();
    });

    test('date-only events show on their own day in every time zone', () => {
      // The texts the generated script writes: inline events, and the online sources' conversion.
      const script = `[
        { eventName: 'inline', date: new Date('2024-05-12'), className: 'badge', dateColor: '#3788d8' },
        { eventName: 'first of month', date: new Date('2024-05-01'), className: 'badge' },
        { eventName: 'last of month', date: new Date('2024-05-31'), className: 'badge' },
        { eventName: 'online', date: new Date(Date.parse('2024-05-20')), className: 'badge' },
        { eventName: 'local evening', date: new Date(2024, 4, 14, 23, 30), className: 'badge' },
        { eventName: 'local morning', date: new Date('2024-05-15T00:30:00'), className: 'badge' },
        { eventName: 'local text with time', date: new Date(Date.parse('2024-05-16 10:30:00')), className: 'badge' }
      ]`;
      const expected = { inline: 12, 'first of month': 1, 'last of month': 31, online: 20, 'local evening': 14, 'local morning': 15, 'local text with time': 16 };
      for (const tz of ZONES) {
        inZone(tz, () => {
          const page = pluginWindow({ jquery });
          const calendar = page.$('#cal').calendarOrvelle({ dayBegin: 0, events: page.window.eval(script) });
          calendar.setDate('2024-05-01');
          assert.equal(shownMonth(page), 'May 2024', `${tz}: month`);
          for (const [name, day] of Object.entries(expected)) {
            assert.ok(badgeTexts(dayCell(page, day)).includes(name), `${tz}: ${name} on the ${day}th`);
          }
          assert.equal(page.$('#cal .orvelle-event').length, Object.keys(expected).length, `${tz}: badge count`);
          page.close();
        });
      }
    });

    test('event fields reach the page as text and cannot add elements or attributes', () => {
      const hostile = [
        { name: 'markup in the name', event: { eventName: '<img src="x" onerror="window.hacked=1"><b>bold</b>' } },
        { name: 'quotes in the class', event: { className: 'badge" onclick="window.hacked=1" x="' } },
        { name: 'declarations in the colour', event: { dateColor: 'red;position:fixed;top:0' } },
        { name: 'markup in the colour', event: { dateColor: '"><script>window.hacked=1</script>' } },
        { name: 'a number as name', event: { eventName: 42 } },
      ];
      for (const h of hostile) {
        const event = { date: new Date(2024, 5, 12, 12), eventName: 'x', className: 'badge', dateColor: '#123456', ...h.event };
        const { page } = drawn(jquery, { dayBegin: 0, events: [event] }, [2024, 5]);
        const cell = dayCell(page, 12);
        const badge = cell.querySelector('.orvelle-event');
        assert.equal(badge.textContent, String(event.eventName), `${h.name}: text`);
        assert.equal(badge.children.length, 0, `${h.name}: no child elements`);
        assert.deepEqual(badge.getAttributeNames().filter((n) => n !== 'style'), ['class', 'title'], `${h.name}: attributes`);
        assert.equal(badge.title, String(event.eventName), `${h.name}: tooltip`);
        assert.equal(page.document.querySelectorAll('#cal img, #cal script, #cal b').length, 0, `${h.name}: no elements`);
        assert.equal(badge.style.position, '', `${h.name}: no extra declarations on the badge`);
        assert.equal(cell.querySelector('.day-number').style.position, '', `${h.name}: none on the day number`);
        assert.equal(page.window.hacked, undefined, `${h.name}: no script ran`);
        page.close();
      }
    });

    test('a badge click opens only web, mail and relative addresses', async () => {
      const cases = [
        { name: 'javascript', url: 'javascript:window.hacked=1', opens: false },
        { name: 'javascript with blank and capitals', url: '  JavaScript:window.hacked=1', opens: false },
        { name: 'javascript with a tab inside', url: 'java\tscript:window.hacked=1', opens: false },
        { name: 'data', url: 'data:text/html,<script>window.hacked=1</script>', opens: false },
        { name: 'file', url: 'file:///etc/passwd', opens: false },
        { name: 'null url', url: null, opens: false },
        { name: 'empty url', url: '', opens: false },
        { name: 'no url member', opens: false },
        { name: 'https', url: 'https://example.com/page', opens: true },
        { name: 'http', url: 'http://127.0.0.1/other.html', opens: true },
        { name: 'mailto', url: 'mailto:someone@example.com', opens: true },
        { name: 'relative page', url: 'events/june.html', opens: true },
        { name: 'fragment', url: '#june', hash: '#june' },
      ];
      for (const c of cases) {
        const event = { date: new Date(2024, 5, 12, 12), eventName: 'link', className: 'badge has-link' };
        if ('url' in c) event.url = c.url;
        const { page } = drawn(jquery, { dayBegin: 0, events: [event] }, [2024, 5]);
        const badge = dayCell(page, 12).querySelector('.orvelle-event');
        // A badge that opens an address holds it as a real link, the address resolved on the page.
        const link = badge.querySelector('a');
        assert.equal(link ? link.getAttribute('href') : null,
          c.opens || c.hash ? new URL(c.url.trim(), page.window.location.href).href : null, `${c.name}: link`);
        badge.click();
        await new Promise((resolve) => setTimeout(resolve, 5)); // javascript: addresses run on a timer
        assert.equal(page.window.hacked, undefined, `${c.name}: no script ran`);
        if (c.hash) assert.equal(page.window.location.hash, c.hash, `${c.name}: fragment`);
        else assert.equal(page.navigations.length, c.opens ? 1 : 0, `${c.name}: navigation`);
        // A click on the link is the link's own (jsdom follows no links): the badge does not open the
        // address a second time.
        if (link && c.opens) {
          link.click();
          assert.equal(page.navigations.length, 1, `${c.name}: the badge leaves the link's click to the link`);
        }
        assert.deepEqual(page.errors, [], `${c.name}: errors`);
        page.close();
      }
    });

    test('the grid names its month, its days and the buttons in the calendar\'s own words', () => {
      const german = ['Januar', 'Februar', 'M&auml;rz', 'April', 'Mai', '<b>Juni</b>', 'Juli', 'August', 'September', 'Oktober', 'November', 'Dezember'];
      const cases = [
        { name: 'June 2024', shown: [2024, 5], grid: 'June 2024', prev: 'May 2024', next: 'July 2024', days: { 0: '26 May 2024', 6: '1 June 2024', 41: '6 July 2024' } },
        { name: 'across the years', shown: [2024, 11], grid: 'December 2024', prev: 'November 2024', next: 'January 2025', days: { 0: '1 December 2024', 34: '4 January 2025' } },
        { name: 'names given as HTML', monthNames: german, shown: [2024, 2], grid: 'M\u00e4rz 2024', prev: 'Februar 2024', next: 'April 2024', days: { 0: '25 Februar 2024', 5: '1 M\u00e4rz 2024' } },
        { name: 'markup read as text', monthNames: german, shown: [2024, 5], grid: 'Juni 2024', prev: 'Mai 2024', next: 'Juli 2024', days: { 6: '1 Juni 2024' }, markup: 1 },
      ];
      for (const c of cases) {
        const { page } = drawn(jquery, { dayBegin: 0, monthNames: c.monthNames }, c.shown);
        const table = page.document.querySelector('#cal table');
        assert.equal(table.getAttribute('role'), 'grid', `${c.name}: role`);
        assert.equal(table.getAttribute('aria-label'), c.grid, `${c.name}: grid`);
        const [prev, next] = page.document.querySelectorAll('#cal button');
        assert.deepEqual([prev.getAttribute('aria-label'), next.getAttribute('aria-label')], [c.prev, c.next], `${c.name}: buttons`);
        const days = [...table.querySelectorAll('tbody a.btn-orvelle-cell')];
        assert.ok(days.every((a) => a.getAttribute('role') === 'button'), `${c.name}: day roles`);
        for (const [k, label] of Object.entries(c.days)) {
          assert.equal(days[k].getAttribute('aria-label'), label, `${c.name}: cell ${k}`);
        }
        const live = page.document.querySelector('#cal .orvelle-calendar-month-year');
        assert.deepEqual([live.getAttribute('aria-live'), live.getAttribute('aria-atomic')], ['polite', 'true'], `${c.name}: live region`);
        assert.equal(page.document.querySelectorAll('#cal b').length, c.markup || 0, `${c.name}: markup only in the header`);
        page.close();
      }
    });

    test('one day is in the tab order: today when shown, else the first of the month', () => {
      const now = new Date();
      const { page, calendar } = drawn(jquery, { dayBegin: 1 });
      const stops = () => [...page.document.querySelectorAll('#cal td')].filter((td) => td.tabIndex === 0);
      const current = () => [...page.document.querySelectorAll('#cal td[aria-current]')];
      assert.equal(stops().length, 1);
      assert.equal(stops()[0].querySelector('a').classList.contains('today'), true, 'today');
      assert.deepEqual(current().map((td) => [td.getAttribute('aria-current'), td.textContent]), [['date', String(now.getDate())]]);
      assert.ok([...page.document.querySelectorAll('#cal td')].every((td) => td.getAttribute('tabindex') !== null), 'every day can take the focus');
      calendar.setDate(new Date(now.getFullYear() + 1, now.getMonth(), 15));
      assert.deepEqual(stops().map((td) => [td.className, td.textContent]), [['day current-month', '1']], 'first of the month');
      assert.deepEqual(current(), [], 'no today in another year');
      page.close();
    });

    test('keys move among the days, into other months as the buttons lead there', () => {
      // From a day of the month shown (year, month index, day), one key or several; where the focus
      // lands, the month shown then, and the month callbacks called.
      const cases = [
        { name: 'right within the month', from: [2024, 5, 12], keys: ['ArrowRight'], to: '13 June 2024', calls: [] },
        { name: 'left, up, down', from: [2024, 5, 12], keys: ['ArrowLeft', 'ArrowUp', 'ArrowDown', 'ArrowDown'], to: '18 June 2024', calls: [] },
        { name: 'right at the month\'s end', from: [2024, 5, 30], keys: ['ArrowRight'], to: '1 July 2024', month: 'July 2024', calls: ['next 2024-07-01'] },
        { name: 'left at the month\'s start', from: [2024, 5, 1], keys: ['ArrowLeft'], to: '31 May 2024', month: 'May 2024', calls: ['prev 2024-05-01'] },
        { name: 'down from the last week', from: [2024, 5, 27], keys: ['ArrowDown'], to: '4 July 2024', month: 'July 2024', calls: ['next 2024-07-01'] },
        { name: 'up across the year', from: [2025, 0, 2], keys: ['ArrowUp'], to: '26 December 2024', month: 'December 2024', calls: ['prev 2024-12-01'] },
        { name: 'Home and End of the week', from: [2024, 5, 12], keys: ['Home'], to: '9 June 2024', calls: [] },
        { name: 'End of the week', from: [2024, 5, 12], keys: ['End'], to: '15 June 2024', calls: [] },
        { name: 'Home into the month before', from: [2024, 5, 1], keys: ['Home'], to: '26 May 2024', month: 'May 2024', calls: ['prev 2024-05-01'] },
        { name: 'Page Down to a shorter month', from: [2024, 0, 31], keys: ['PageDown'], to: '29 February 2024', month: 'February 2024', calls: ['next 2024-02-01'] },
        { name: 'Page Up', from: [2024, 2, 31], keys: ['PageUp', 'PageUp'], to: '29 January 2024', month: 'January 2024', calls: ['prev 2024-02-01', 'prev 2024-01-01'] },
        { name: 'Shift+Page Down: a year, one callback', from: [2024, 1, 29], keys: [['PageDown', { shiftKey: true }]], to: '28 February 2025', month: 'February 2025', calls: ['next 2025-02-01'] },
        { name: 'Shift+Page Up', from: [2024, 5, 12], keys: [['PageUp', { shiftKey: true }]], to: '12 June 2023', month: 'June 2023', calls: ['prev 2023-06-01'] },
        { name: 'keys with Ctrl are the page\'s', from: [2024, 5, 12], keys: [['ArrowRight', { ctrlKey: true }]], to: '12 June 2024', calls: [] },
      ];
      for (const c of cases) {
        const calls = [];
        const { page, calendar } = drawn(jquery, {
          dayBegin: 0,
          onPrevMonth: (d) => calls.push(`prev ${ymd(d)}`),
          onNextMonth: (d) => calls.push(`next ${ymd(d)}`),
        }, [c.from[0], c.from[1]]);
        const start = dayCell(page, c.from[2]);
        start.focus();
        for (const key of c.keys) press(page, ...[].concat(key));
        const active = page.document.activeElement;
        assert.equal(active.tagName, 'TD', `${c.name}: a day has the focus`);
        assert.equal(active.querySelector('a').getAttribute('aria-label'), c.to, `${c.name}: focused day`);
        assert.equal(shownMonth(page), c.month || `${MONTHS[c.from[1]]} ${c.from[0]}`, `${c.name}: month shown`);
        assert.deepEqual(calls, c.calls, `${c.name}: callbacks`);
        const stops = [...page.document.querySelectorAll('#cal td')].filter((td) => td.tabIndex === 0);
        assert.deepEqual(stops, [active], `${c.name}: the focused day is the one tab stop`);
        if (c.month) assert.equal(calendar.eventAnimate, c.calls[0].slice(0, 4), `${c.name}: animation direction`);
        assert.deepEqual(page.errors, [], `${c.name}: errors`);
        page.close();
      }
    });

    test('Enter and Space act as a click on the day; Enter leads into its links and Escape back', () => {
      const clicks = [];
      const events = [
        { date: new Date(2024, 5, 12, 9), eventName: 'Plain', className: 'badge' },
        { date: new Date(2024, 5, 12, 10), eventName: 'First', className: 'badge has-link', url: 'first.html' },
        { date: new Date(2024, 5, 12, 11), eventName: 'Refused', className: 'badge has-link', url: 'javascript:1' },
        { date: new Date(2024, 5, 12, 12), eventName: 'Second', className: 'badge has-link', url: 'https://example.com/' },
      ];
      const { page } = drawn(jquery, { dayBegin: 0, events, onclickDate: (e, cell) => clicks.push([e.type, ymd(cell.datejs)]) }, [2024, 5]);
      const day = dayCell(page, 12);
      const active = () => page.document.activeElement;
      dayCell(page, 11).focus();
      assert.equal(press(page, ' '), false, 'Space is taken (the page does not scroll)');
      assert.equal(active(), dayCell(page, 11), 'Space keeps the focus on a day without links');
      press(page, 'ArrowRight');
      press(page, 'Enter');
      assert.deepEqual(clicks, [['click', '2024-06-11'], ['click', '2024-06-12']]);
      assert.equal(active().textContent, 'First', 'Enter moves into the first link');
      const moves = [['ArrowDown', 'Second'], ['ArrowDown', 'First'], ['ArrowUp', 'Second'], ['ArrowLeft', 'First'], ['ArrowRight', 'Second']];
      for (const [key, name] of moves) {
        press(page, key);
        assert.equal(active().textContent, name, `${key} to ${name}`);
      }
      assert.equal(press(page, 'Tab', { shiftKey: true }), false, 'Shift+Tab to the link before');
      assert.equal(active().textContent, 'First');
      assert.equal(press(page, 'Tab', { shiftKey: true }), true, 'Shift+Tab from the first link is the browser\'s (back to the day)');
      assert.equal(press(page, 'Tab'), false);
      assert.equal(active().textContent, 'Second');
      assert.equal(press(page, 'Tab'), true, 'Tab from the last link leaves the calendar');
      press(page, 'Escape');
      assert.equal(active(), day, 'Escape returns to the day');
      assert.equal(clicks.length, 2, 'moving among the links clicks nothing');
      assert.ok([...day.querySelectorAll('.orvelle-event a')].every((a) => a.tabIndex === -1), 'links are no tab stops');
      page.close();
    });

    test('the header stays between drawings: the month is announced once, a button keeps its focus', () => {
      const { page, calendar } = drawn(jquery, { dayBegin: 0 }, [2024, 5]);
      const header = page.document.querySelector('#cal .orvelle-calendar-header');
      const live = header.querySelector('.orvelle-calendar-month-year');
      const text = live.querySelector('.month').firstChild;
      calendar.setEvents([{ date: new Date(2024, 5, 3, 12), eventName: 'new', className: 'badge' }]);
      assert.equal(live.querySelector('.month').firstChild, text, 'the same month is not written again');
      const next = header.querySelector('button.next');
      next.focus();
      next.click();
      assert.equal(page.document.querySelector('#cal .orvelle-calendar-header'), header, 'the same header');
      assert.equal(page.document.activeElement, next, 'the button keeps the focus');
      assert.equal(live.textContent, 'July 2024');
      assert.equal(live.getAttribute('aria-live'), 'polite');
      assert.equal(next.getAttribute('aria-label'), 'August 2024');
      assert.equal(page.document.querySelectorAll('#cal .orvelle-calendar').length, 1);
      // Stepping with the keys, the grid names the new month; the live region keeps quiet that once.
      dayCell(page, 31).focus();
      press(page, 'ArrowRight');
      assert.equal(live.textContent, 'August 2024');
      assert.equal(live.getAttribute('aria-live'), 'off');
      next.click();
      assert.equal(live.getAttribute('aria-live'), 'polite');
      // Content that another script put beside the calendar makes the next drawing start afresh.
      page.$('#cal').append('<p>other</p>');
      calendar.render();
      assert.deepEqual([...page.document.getElementById('cal').children].map((e) => e.className), ['orvelle-calendar']);
      assert.notEqual(page.document.querySelector('#cal .orvelle-calendar-header'), header);
      page.close();
    });
  });
}
