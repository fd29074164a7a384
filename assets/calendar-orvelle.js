/*
 * calendarOrvelle: a jQuery plug-in that draws a month grid with event badges and two buttons that
 * step to the previous and the next month. Works with jQuery 1.12 and 3.
 *
 *   const calendar = $('#cal').calendarOrvelle({ dayBegin: 0, events: [...] });
 *   calendar.nextMonth();
 *
 * Every element keeps its own calendar, so several calendars on one page stay independent; calling
 * the plug-in again on the same element replaces its options and draws again.
 *
 * The month table is a grid for assistive technology: each day is a cell named by its full date and
 * its events, and one day is in the tab order. The arrow keys, Home/End and Page Up/Down move among
 * the days, into another month where they lead there. Enter and Space act as a click on the day;
 * Enter also moves into the day's event links, which Escape leaves again.
 */
(function ($) {
  'use strict';

  const DAY_MS = 864e5;
  const DATA_KEY = 'calendarOrvelle';
  const DAY_NAMES = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
  const MONTH_NAMES = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August',
    'September', 'October', 'November', 'December'];
  const LINK_PROTOCOLS = ['http:', 'https:', 'mailto:'];
  const ARROW_STEPS = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -7, ArrowDown: 7 };

  function noop() {}

  // Days since 1970-01-01 of a calendar date: one number per day, free of time zones.
  function dayNumber(year, month, day) {
    return Date.UTC(year, month, day) / DAY_MS;
  }

  function isDate(value) {
    return !!value && typeof value.getTime === 'function';
  }

  // A date-only text such as '2024-05-12' parses to midnight UTC, which lies on the day before west of
  // UTC. An instant at exactly midnight UTC is therefore read as that calendar day; any other instant
  // shows on its local day. East of UTC both readings agree.
  function eventDay(date) {
    if (!isDate(date)) return NaN;
    const time = date.getTime();
    if (time % DAY_MS === 0) return time / DAY_MS;
    return Math.floor((time - date.getTimezoneOffset() * 60000) / DAY_MS);
  }

  // The same rule for a date the caller picks: the local date object of the day it names.
  function calendarDate(date) {
    if (date.getTime() % DAY_MS !== 0) return date;
    return new Date(date.getUTCFullYear(), date.getUTCMonth(), date.getUTCDate());
  }

  // The events of dayCount consecutive days from firstDay, each day's list in the events' order.
  // One pass over the events: events far outside the grid are dropped on their instant alone.
  function indexEvents(events, firstDay, dayCount) {
    const days = new Array(dayCount);
    if (!events) return days;
    const earliest = (firstDay - 1) * DAY_MS;
    const latest = (firstDay + dayCount + 1) * DAY_MS;
    for (let i = 0; i < events.length; i++) {
      const event = events[i];
      const date = event && event.date;
      if (!isDate(date)) continue;
      const time = date.getTime();
      if (!(time >= earliest && time < latest)) continue;
      const k = eventDay(date) - firstDay;
      if (k >= 0 && k < dayCount) (days[k] || (days[k] = [])).push(event);
    }
    return days;
  }

  // Whether a text is an address of its own, with a scheme, rather than one relative to the page. Asked
  // without an exception where the browser can, since badges with links are drawn by the thousand.
  function isAbsolute(url) {
    if (typeof URL.canParse === 'function') return URL.canParse(url);
    try {
      new URL(url);
      return true;
    } catch (e) {
      return false;
    }
  }

  // The address a badge may open, or null. Absolute addresses must be web or mail links, so that an
  // event from an outside source cannot run script through javascript: or data: addresses; a relative
  // address stays on the page's own kind of address.
  function linkTarget(url, base) {
    if (typeof url !== 'string' || !url.trim()) return null;
    let target;
    try {
      target = new URL(url, base);
    } catch (e) {
      return null;
    }
    if (LINK_PROTOCOLS.indexOf(target.protocol) < 0 && isAbsolute(url)) return null;
    return target.href;
  }

  // The text of a name that the designer gave as HTML, read from inert markup: nothing in it loads or
  // runs a second time.
  function plainText(doc, html) {
    const template = doc.createElement('template');
    template.innerHTML = html;
    return (template.content || template).textContent;
  }

  // The day `months` months after the given day number, kept inside the shorter month (January 31
  // and one month is the last day of February).
  function sameDayMonthsLater(day, months) {
    const date = new Date(day * DAY_MS);
    const year = date.getUTCFullYear();
    const month = date.getUTCMonth() + months;
    const last = new Date(Date.UTC(year, month + 1, 0)).getUTCDate();
    return dayNumber(year, month, Math.min(date.getUTCDate(), last));
  }

  function readOptions(options) {
    return {
      dayNames: options.dayNames || DAY_NAMES.slice(),
      dayBegin: options.dayBegin == null ? 1 : options.dayBegin,
      monthNames: options.monthNames || MONTH_NAMES.slice(),
      onPrevMonth: options.onPrevMonth || noop,
      onNextMonth: options.onNextMonth || noop,
      events: options.events || [
        { date: null, eventName: null, className: null, onclick: noop, dateColor: '#38385c' },
      ],
      onclickDate: options.onclickDate || noop,
      nextIcon: options.nextIcon || '&gt;',
      prevIcon: options.prevIcon || '&lt;',
    };
  }

  function element(doc, tag, className) {
    const node = doc.createElement(tag);
    if (className) node.className = className;
    return node;
  }

  // Makes the badges of one drawing. Badges of one colour are copies of a first one, so that each
  // colour is parsed once per drawing rather than once per badge. The colour is also the badge's
  // border colour, which only printing shows (without background graphics the border carries it).
  function badgeMaker(doc) {
    const styled = new Map();
    return (cell, event) => {
      const color = event.dateColor ? String(event.dateColor) : '';
      let model = styled.get(color);
      if (!model) {
        model = doc.createElement('div');
        if (color) {
          model.style.backgroundColor = color;
          model.style.borderColor = color;
        }
        styled.set(color, model);
      }
      const badge = model.cloneNode(false);
      // The class attribute as a value, never as markup: any text stays a list of class names.
      badge.className = event.className ? `orvelle-event ${event.className}` : 'orvelle-event';
      const name = event.eventName == null ? '' : String(event.eventName);
      // The whole name as a tooltip, for names that a narrow day cuts short.
      if (name) badge.title = name;
      const target = 'url' in event ? linkTarget(event.url, doc.baseURI) : null;
      if (target) {
        // A real link, so that the keyboard, a middle click and assistive technology all reach it;
        // out of the tab order, since the grid leads into a day's links (Enter).
        const link = doc.createElement('a');
        link.href = target;
        link.tabIndex = -1;
        link.textContent = name;
        badge.appendChild(link);
        // The rest of the badge opens the address too; the link opens it by itself.
        badge.addEventListener('click', (e) => {
          if (!link.contains(e.target)) doc.defaultView.location.assign(target);
        });
      } else {
        badge.textContent = name;
      }
      cell.appendChild(badge);
    };
  }

  // Moves to the first day of the month `delta` months from the one on display.
  function stepMonth(calendar, delta, callback, direction) {
    const picked = calendar.pickedDate;
    calendar.pickedDate = new Date(picked.getFullYear(), picked.getMonth() + delta, 1);
    // A copy, so that a callback which keeps or changes its argument cannot move the calendar.
    callback.call(calendar, new Date(calendar.pickedDate.getTime()));
    calendar.eventAnimate = direction;
    calendar.render();
  }

  // The calendar box with its header. The header stays from one drawing to the next, so that the
  // month and year, a polite live region, is announced once when it changes, and a month button keeps
  // the focus it has.
  function drawFrame(doc, calendar) {
    const box = element(doc, 'div', 'orvelle-calendar');
    const header = element(doc, 'div', 'orvelle-calendar-header');
    const monthYear = element(doc, 'span', 'orvelle-calendar-month-year');
    monthYear.setAttribute('aria-live', 'polite');
    monthYear.setAttribute('aria-atomic', 'true');
    const monthName = element(doc, 'span', 'month');
    const yearText = element(doc, 'span', 'year');
    monthYear.appendChild(monthName);
    monthYear.appendChild(yearText);
    header.appendChild(monthYear);
    const buttons = ['prev', 'next'].map((name) => {
      const button = element(doc, 'button', name);
      button.setAttribute('type', 'button');
      $(button).on('click', () => calendar[`${name}Month`]());
      header.appendChild(button);
      return button;
    });
    box.appendChild(header);
    return { box, monthYear, monthName, yearText, buttons, shown: {}, table: null };
  }

  // Sets what the header shows; only what changed is written, so that drawing the same month again
  // announces nothing.
  function updateHeader(view, values) {
    const shown = view.shown;
    const set = (key, apply) => {
      if (shown[key] !== values[key]) {
        shown[key] = values[key];
        apply(values[key]);
      }
    };
    set('live', (v) => view.monthYear.setAttribute('aria-live', v));
    set('month', (v) => { view.monthName.innerHTML = v; });
    set('year', (v) => { view.yearText.textContent = ` ${v}`; });
    set('prevIcon', (v) => { view.buttons[0].innerHTML = v; });
    set('nextIcon', (v) => { view.buttons[1].innerHTML = v; });
    set('prevLabel', (v) => view.buttons[0].setAttribute('aria-label', v));
    set('nextLabel', (v) => view.buttons[1].setAttribute('aria-label', v));
  }

  // Keyboard and focus of one drawing's grid. `grid` holds the drawing's first day number, the month
  // on display (year * 12 + month), the day cells in order and the cell in the tab order.
  function bindGrid(calendar, state, grid, tbody) {
    const options = calendar.options;
    const indexOf = (td) => td.parentNode.sectionRowIndex * 7 + td.cellIndex;
    const ownCell = (node) => {
      const td = node && node.closest ? node.closest('td') : null;
      return td && td.parentNode && td.parentNode.parentNode === tbody ? td : null;
    };
    const makeStop = (td) => {
      if (grid.stop !== td) {
        grid.stop.tabIndex = -1;
        td.tabIndex = 0;
        grid.stop = td;
      }
    };
    const moveTo = (day) => {
      state.focusDay = day;
      const date = new Date(day * DAY_MS);
      const delta = date.getUTCFullYear() * 12 + date.getUTCMonth() - grid.month;
      if (delta === 0) {
        const td = grid.cells[day - grid.firstDay];
        makeStop(td);
        td.focus();
        return;
      }
      // Into another month as its buttons lead there; the drawing puts the focus on the same day.
      // The grid then names the new month, so the live region keeps quiet this once.
      state.quiet = true;
      if (delta < 0) stepMonth(calendar, delta, options.onPrevMonth, 'prev');
      else stepMonth(calendar, delta, options.onNextMonth, 'next');
    };
    const dayKey = (e, td) => {
      const k = indexOf(td);
      const day = grid.firstDay + k;
      const key = e.key;
      if (key in ARROW_STEPS) moveTo(day + ARROW_STEPS[key]);
      else if (key === 'Home') moveTo(day - (k % 7));
      else if (key === 'End') moveTo(day + 6 - (k % 7));
      else if (key === 'PageUp' || key === 'PageDown') {
        moveTo(sameDayMonthsLater(day, (key === 'PageUp' ? -1 : 1) * (e.shiftKey ? 12 : 1)));
      } else if (key === 'Enter' || key === ' ') {
        e.preventDefault();
        td.querySelector('a.btn-orvelle-cell').click();
        const first = key === 'Enter' && td.isConnected && td.querySelector('.orvelle-event a[href]');
        if (first) first.focus();
        return;
      } else return;
      e.preventDefault();
    };
    const linkKey = (e, link, td) => {
      const links = Array.prototype.slice.call(td.querySelectorAll('.orvelle-event a[href]'));
      const i = links.indexOf(link);
      const n = links.length;
      const key = e.key;
      if (key === 'Escape') td.focus();
      else if (key === 'ArrowDown' || key === 'ArrowRight') links[(i + 1) % n].focus();
      else if (key === 'ArrowUp' || key === 'ArrowLeft') links[(i + n - 1) % n].focus();
      // Tab goes on past the last link, Shift+Tab back from the first to the day.
      else if (key === 'Tab' && (e.shiftKey ? i > 0 : i < n - 1)) links[i + (e.shiftKey ? -1 : 1)].focus();
      else return;
      e.preventDefault();
    };
    tbody.addEventListener('keydown', (e) => {
      if (e.defaultPrevented || e.altKey || e.ctrlKey || e.metaKey) return;
      const td = ownCell(e.target);
      if (!td) return;
      if (e.target === td) dayKey(e, td);
      else if (e.target.matches('.orvelle-event a[href]')) linkKey(e, e.target, td);
    });
    tbody.addEventListener('focusin', (e) => {
      const td = ownCell(e.target);
      if (!td) return;
      makeStop(td);
      state.focusDay = grid.firstDay + indexOf(td);
    });
  }

  function createCalendar() {
    // Drawing state that is not part of the calendar's interface: the frame kept between drawings,
    // the day that has the keyboard's focus, and whether the next drawing's month goes unannounced.
    const state = { view: null, focusDay: null, quiet: false };
    return {
      options: readOptions({}),
      el: '',
      eventAnimate: 'none',
      pickedDate: new Date(),

      setDate(value) {
        let date = new Date(value);
        // An unreadable date would draw a grid of NaN days; the month on display is kept instead.
        if (isNaN(date.getTime())) return;
        date = calendarDate(date);
        this.eventAnimate = date > this.pickedDate ? 'next' : 'prev';
        this.pickedDate = date;
        this.render();
      },

      setEvents(list) {
        this.options.events = list;
        this.render();
      },

      prevMonth() {
        stepMonth(this, -1, this.options.onPrevMonth, 'prev');
      },

      nextMonth() {
        stepMonth(this, 1, this.options.onNextMonth, 'next');
      },

      getCalendarArray() {
        const year = this.pickedDate.getFullYear();
        const month = this.pickedDate.getMonth();
        const weekday = new Date(year, month, 1).getDay();
        const days = new Date(year, month + 1, 0).getDate();
        const prevDays = new Date(year, month, 0).getDate();
        const cell = (y, m, date, kind) => ({ datejs: new Date(y, m, date), date, class: kind });

        let leading = weekday - this.options.dayBegin;
        if (leading < 0) leading += 7;
        const first = [];
        for (let day = prevDays - leading + 1; day <= prevDays; day++) {
          first.push(cell(year, month - 1, day, 'prev-month'));
        }
        let s = 1;
        while (first.length < 7) first.push(cell(year, month, s++, 'current-month'));

        const rows = [first];
        let cellMonth = month;
        let kind = 'current-month';
        let complete = false;
        for (let r = 0; r < 5 && !complete; r++) {
          const row = [];
          for (let c = 0; c < 7; c++) {
            row.push(cell(year, cellMonth, s, kind));
            s++;
            if (s > days && !complete) {
              s = 1;
              cellMonth++;
              kind = 'next-month';
              complete = true;
            }
          }
          rows.push(row);
        }
        return rows;
      },

      render() {
        const el = this.el;
        if (!el || !el.length) return;
        const calendar = this;
        const options = this.options;
        const doc = el[0].ownerDocument;
        const year = this.pickedDate.getFullYear();
        const month = this.pickedDate.getMonth();

        let view = state.view;
        const active = doc.activeElement;
        const hadFocus = !!(view && view.table && active && view.table.contains(active));
        const quiet = state.quiet;
        state.quiet = false;
        const kept = !!view && view.box.parentNode === el[0] && el[0].childNodes.length === 1;
        if (kept) {
          $(view.table).remove();
        } else {
          el.empty();
          view = state.view = drawFrame(doc, calendar);
        }
        // Month names as text, for the names of the grid, its days and the buttons.
        const monthTexts = {};
        const monthText = (m) => {
          if (!(m in monthTexts)) monthTexts[m] = plainText(doc, options.monthNames[m]);
          return monthTexts[m];
        };
        const title = (m) => {
          const d = new Date(year, month + m, 1);
          return `${monthText(d.getMonth())} ${d.getFullYear()}`;
        };
        updateHeader(view, {
          live: quiet ? 'off' : 'polite',
          month: options.monthNames[month],
          year,
          prevIcon: options.prevIcon,
          nextIcon: options.nextIcon,
          prevLabel: title(-1),
          nextLabel: title(1),
        });

        const animation = this.eventAnimate === 'next' ? 'slide-in-right' : 'slide-in-left';
        const table = element(doc, 'table', `calendar ${animation}`);
        table.setAttribute('role', 'grid');
        table.setAttribute('aria-label', title(0));
        const headRow = element(doc, 'tr');
        const names = options.dayNames;
        for (let k = 0; k < names.length; k++) {
          let index = k + options.dayBegin;
          if (index >= names.length) index -= names.length;
          const th = element(doc, 'th', 'dayname');
          th.innerHTML = names[index];
          headRow.appendChild(th);
        }
        const thead = element(doc, 'thead');
        thead.appendChild(headRow);
        table.appendChild(thead);

        const rows = this.getCalendarArray();
        const start = rows[0][0].datejs;
        const firstDay = dayNumber(start.getFullYear(), start.getMonth(), start.getDate());
        const byDay = $.fn.calendarOrvelle.indexEvents(options.events, firstDay, rows.length * 7);
        const now = new Date();
        const today = dayNumber(now.getFullYear(), now.getMonth(), now.getDate()) - firstDay;

        const tbody = element(doc, 'tbody');
        const addBadge = badgeMaker(doc);
        const cells = [];
        rows.forEach((row, r) => {
          const tr = element(doc, 'tr');
          row.forEach((cell, c) => {
            const k = r * 7 + c;
            const td = element(doc, 'td', `day ${cell.class}`);
            td.tabIndex = -1;
            if (k === today) td.setAttribute('aria-current', 'date');
            const link = element(doc, 'a', k === today ? 'btn-orvelle-cell today' : 'btn-orvelle-cell');
            link.setAttribute('type', 'button');
            // The full date names the day; the cell's name is the date followed by its events.
            link.setAttribute('role', 'button');
            const date = cell.datejs;
            link.setAttribute('aria-label', `${cell.date} ${monthText(date.getMonth())} ${date.getFullYear()}`);
            const number = element(doc, 'span', 'day-number');
            number.textContent = cell.date;
            link.appendChild(number);
            td.appendChild(link);
            const matches = byDay[k];
            number.setAttribute('style', '');
            if (matches) {
              td.classList.add('event');
              matches.forEach((event) => addBadge(td, event));
              number.style.color = String(matches[matches.length - 1].dateColor || 'inherit');
            }
            tr.appendChild(td);
            cells.push(td);
          });
          tbody.appendChild(tr);
        });
        // One handler for all day links; the link's place in the table names its cell.
        $(tbody).on('click', 'a.btn-orvelle-cell', function (e) {
          const td = this.parentNode;
          calendar.options.onclickDate(e, rows[td.parentNode.sectionRowIndex][td.cellIndex]);
        });

        // The day in the tab order: the day the keyboard moved to, else today, else the first day of
        // the month.
        const inMonth = (k) => k >= 0 && k < cells.length && cells[k].classList.contains('current-month');
        let stop = hadFocus && state.focusDay != null ? state.focusDay - firstDay : -1;
        if (!inMonth(stop)) {
          stop = inMonth(today) ? today : rows[0].findIndex((cell) => cell.class === 'current-month');
        }
        cells[stop].tabIndex = 0;
        bindGrid(calendar, state, { firstDay, month: year * 12 + month, cells, stop: cells[stop] }, tbody);

        table.appendChild(tbody);
        view.box.appendChild(table);
        view.table = table;
        if (!kept) el.append(view.box);
        if (hadFocus) cells[stop].focus();
      },
    };
  }

  function bind(calendar, options, el) {
    calendar.options = readOptions(options);
    calendar.el = el;
    calendar.render();
    return calendar;
  }

  // Returns the calendar of the collection's first element (an unbound one for an empty collection).
  $.fn.calendarOrvelle = function (options = {}) {
    let result = null;
    this.each(function () {
      let calendar = $.data(this, DATA_KEY);
      if (!calendar) {
        calendar = createCalendar();
        $.data(this, DATA_KEY, calendar);
      }
      bind(calendar, options, $(this));
      result = result || calendar;
    });
    return result || bind(createCalendar(), options, this);
  };

  // Exposed for the benchmark, which compares the day index with matching every event to every cell.
  $.fn.calendarOrvelle.indexEvents = indexEvents;
  $.fn.calendarOrvelle.eventDay = eventDay;
})(jQuery);
