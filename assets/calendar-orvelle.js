/*
 * calendarOrvelle: a jQuery plug-in that draws a month grid with event badges and two buttons that
 * step to the previous and the next month. Works with jQuery 1.12 and 3.
 *
 *   const calendar = $('#cal').calendarOrvelle({ dayBegin: 0, events: [...] });
 *   calendar.nextMonth();
 *
 * Every element keeps its own calendar, so several calendars on one page stay independent; calling
 * the plug-in again on the same element replaces its options and draws again.
 */
(function ($) {
  'use strict';

  const DAY_MS = 864e5;
  const DATA_KEY = 'calendarOrvelle';
  const DAY_NAMES = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
  const MONTH_NAMES = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August',
    'September', 'October', 'November', 'December'];
  const LINK_PROTOCOLS = ['http:', 'https:', 'mailto:'];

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

  // The address a badge may open, or null. Absolute addresses must be web or mail links, so that an
  // event from an outside source cannot run script through javascript: or data: addresses.
  function linkTarget(url, base) {
    if (typeof url !== 'string' || !url.trim()) return null;
    let absolute = true;
    try {
      new URL(url);
    } catch (e) {
      absolute = false;
    }
    let target;
    try {
      target = new URL(url, base);
    } catch (e) {
      return null;
    }
    if (absolute && LINK_PROTOCOLS.indexOf(target.protocol) < 0) return null;
    return target.href;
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
  // colour is parsed once per drawing rather than once per badge.
  function badgeMaker(doc) {
    const styled = new Map();
    return (cell, event) => {
      const color = event.dateColor ? String(event.dateColor) : '';
      let model = styled.get(color);
      if (!model) {
        model = doc.createElement('div');
        if (color) model.style.backgroundColor = color;
        styled.set(color, model);
      }
      const badge = model.cloneNode(false);
      // The class attribute as a value, never as markup: any text stays a list of class names.
      badge.className = event.className ? `orvelle-event ${event.className}` : 'orvelle-event';
      badge.textContent = event.eventName == null ? '' : String(event.eventName);
      if ('url' in event) {
        badge.addEventListener('click', () => {
          const target = linkTarget(event.url, doc.baseURI);
          if (target) doc.defaultView.location.assign(target);
        });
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

  function createCalendar() {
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

        el.empty();
        const box = element(doc, 'div', 'orvelle-calendar');
        const header = element(doc, 'div', 'orvelle-calendar-header');
        const monthYear = element(doc, 'span', 'orvelle-calendar-month-year');
        const monthName = element(doc, 'span', 'month');
        monthName.innerHTML = options.monthNames[month];
        const yearText = element(doc, 'span', 'year');
        yearText.textContent = ` ${year}`;
        monthYear.appendChild(monthName);
        monthYear.appendChild(yearText);
        header.appendChild(monthYear);
        [['prev', options.prevIcon, 'prevMonth'], ['next', options.nextIcon, 'nextMonth']].forEach(
          ([name, icon, method]) => {
            const button = element(doc, 'button', name);
            button.setAttribute('type', 'button');
            button.innerHTML = icon;
            $(button).on('click', () => calendar[method]());
            header.appendChild(button);
          });
        box.appendChild(header);

        const animation = this.eventAnimate === 'next' ? 'slide-in-right' : 'slide-in-left';
        const table = element(doc, 'table', `calendar ${animation}`);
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
        rows.forEach((row, r) => {
          const tr = element(doc, 'tr');
          row.forEach((cell, c) => {
            const k = r * 7 + c;
            const td = element(doc, 'td', `day ${cell.class}`);
            const link = element(doc, 'a', k === today ? 'btn-orvelle-cell today' : 'btn-orvelle-cell');
            link.setAttribute('type', 'button');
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
          });
          tbody.appendChild(tr);
        });
        // One handler for all day links; the link's place in the table names its cell.
        $(tbody).on('click', 'a.btn-orvelle-cell', function (e) {
          const td = this.parentNode;
          calendar.options.onclickDate(e, rows[td.parentNode.sectionRowIndex][td.cellIndex]);
        });
        table.appendChild(tbody);
        box.appendChild(table);
        el.append(box);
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
