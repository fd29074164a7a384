// The online CSV and JSON sources as a user meets them: pages published by orvelle-host, served by PHP's
// built-in server, which reads the event files on every request (over http from another server on
// 127.0.0.1, or from a path on the server), and shown in Chromium in three time zones. Then the sources
// that fail: a CSV address that answers 404 and a file that is not JSON.
import { after, before, describe, test } from 'node:test';
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { startServer } from '../lib/server.mjs';
import { phpVersion, startPhpServer } from '../lib/php.mjs';
import { makeTempDir, removeDir } from './lib/host.mjs';
import {
  PHP_INI, ZONES, assertBadgeLinks, assertFailsQuietly, assertRendersCases, assertShowsSource, browserPool,
  publishCases,
} from './lib/online.mjs';

// The events of the CSV files, field by field in the order of the columns. eol is the file's line end,
// which a quoted field keeps.
const csvEvents = (eol) => [
  ['Zoë\'s "Fest" 🎂', '2026-01-01', '', '', '', '#D0021B', 'index.html'],
  [`Quoted; with, "quotes" and${eol}a line break`, '2026-01-15', '10:00', '2026-01-15', '12:00', '#3788D8', ''],
  ['</script><script>document.title=\'x\'</script>', '2026-01-31', '', '', '', '', ''],
  ['Short row', '2026-02-03', '09:30', '', '', '', ''],
  // The files' blank line after this row gives no event.
  ['Next month', '2026-02-14', '', '', '', '#00AA00', 'https://example.org/a?b=1&c=2'],
  ['Year before', '2025-12-29', '08:00', '', '', '#7B61FF', ''],
];

const CSV_SEMICOLON = [
  'Zoë\'s "Fest" 🎂;2026-01-01;;;;#D0021B;index.html',
  '"Quoted; with, ""quotes"" and',
  'a line break";2026-01-15;10:00;2026-01-15;12:00;#3788D8;',
  '</script><script>document.title=\'x\'</script>;2026-01-31',
  'Short row;2026-02-03;09:30',
  '',
  '"Next month";2026-02-14;;;;#00AA00;https://example.org/a?b=1&c=2',
  'Year before;2025-12-29;08:00;;;#7B61FF;',
].join('\n') + '\n';

// As Excel saves "CSV UTF-8": a byte order mark first, and CR LF line ends.
const CSV_COMMA = '\uFEFF' + [
  '"Zoë\'s ""Fest"" 🎂",2026-01-01,,,,#D0021B,index.html',
  '"Quoted; with, ""quotes"" and',
  'a line break",2026-01-15,10:00,2026-01-15,12:00,#3788D8,',
  '</script><script>document.title=\'x\'</script>,2026-01-31',
  'Short row,2026-02-03,09:30',
  '',
  'Next month,2026-02-14,,,,#00AA00,"https://example.org/a?b=1&c=2"',
  '"Year before",2025-12-29,08:00,,,#7B61FF,',
].join('\r\n') + '\r\n';

const CSV_FIELDS = ['eventName', 'date', 'starttime', 'enddate', 'endtime', 'dateColor', 'url'];

// What the page hands the calendar, and what the calendar should show, for a CSV file's events.
function csvExpectation(eol) {
  const rows = csvEvents(eol);
  return {
    served: rows.map((row) => ({ ...Object.fromEntries(CSV_FIELDS.map((f, i) => [f, row[i]])), className: 'badge' })),
    shown: rows.filter((row) => row[1]).map((row) => ({ name: row[0], date: row[1], color: row[5], className: 'badge' })),
  };
}

// Date-only events and date-times: with "Z", with an offset, and local (no offset). "Late in UTC" is
// on the next day in Tokyo, "Early in UTC" on the day before in Los Angeles.
const JSON_EVENTS = [
  { eventName: 'New year', date: '2026-01-01', className: 'badge', dateColor: '#D0021B' },
  { eventName: 'Zoë\'s </script> talk 🎤', date: '2026-01-20T18:30:00Z', className: 'badge has-link', dateColor: '#3788D8', url: 'index.html' },
  { eventName: 'Late in UTC', date: '2026-01-10T23:00:00Z', className: 'badge', dateColor: '#00AA00' },
  { eventName: 'Early in UTC', date: '2026-01-12T03:00:00.000Z', className: 'badge', dateColor: '#00AA00' },
  { eventName: 'With an offset', date: '2026-01-22T23:30:00+09:00', className: 'badge', dateColor: '#7B61FF' },
  { eventName: 'Local time', date: '2026-01-25T08:00:00', className: 'badge', dateColor: '#7B61FF' },
  { eventName: 'Month end', date: '2026-01-31', className: 'badge', dateColor: '' },
  { eventName: 'Valentine', date: '2026-02-14', className: 'badge has-link', dateColor: '#D0021B', url: 'https://example.org/' },
  { eventName: 'Old year', date: '2025-12-30', className: 'badge', dateColor: '#38385C' },
];

describe('online CSV and JSON files', () => {
  let work;
  let feeds;
  let php;
  let out;
  let cases;
  const browsers = browserPool();

  before(async () => {
    work = await makeTempDir('orvelle-online-files-');
    // A folder whose name needs quoting in the generated PHP.
    const local = path.join(work, 'Zoë\'s files');
    await mkdir(local);
    await writeFile(path.join(local, 'events.csv'), CSV_SEMICOLON);
    feeds = await startServer({
      '/events-semicolon.csv': { body: CSV_SEMICOLON, type: 'text/csv; charset=utf-8' },
      '/events-comma.csv': { body: CSV_COMMA, type: 'text/csv; charset=utf-8' },
      '/events.json': { body: JSON.stringify(JSON_EVENTS, null, 1), type: 'application/json' },
      // As editors that write a byte order mark at the start of a UTF-8 file save it.
      '/events-bom.json': { body: `\uFEFF${JSON.stringify(JSON_EVENTS)}\r\n`, type: 'application/json' },
      '/not-json.json': { body: '<!doctype html><title>Moved</title><p>The events moved.</p>', type: 'text/html' },
    });
    const lf = csvExpectation('\n');
    const crlf = csvExpectation('\r\n');
    const json = {
      served: JSON_EVENTS,
      shown: JSON_EVENTS.map((e) => ({ name: e.eventName, date: e.date, color: e.dateColor, className: e.className })),
    };
    cases = {
      good: [
        { id: 'csv-semicolon', settings: ['m_nDataSource=csv-online', `m_strUrl=${feeds.url('/events-semicolon.csv')}`, 'm_strSeparator=;'], ...lf },
        { id: 'csv-comma', settings: ['m_nDataSource=csv-online', `m_strUrl=${feeds.url('/events-comma.csv')}`, 'm_strSeparator=,'], ...crlf },
        // No separator setting: the online CSV source splits at ";".
        { id: 'csv-local-path', settings: ['m_nDataSource=csv-online', `m_strUrl=${path.join(local, 'events.csv')}`, 'm_strSeparator='], ...lf },
        // A path relative to the page, as for a file uploaded beside it.
        { id: 'csv-relative-path', settings: ['m_nDataSource=csv-online', 'm_strUrl=data/events.csv', 'm_strSeparator=;'], ...lf },
        { id: 'json', settings: ['m_nDataSource=json', `m_strUrl=${feeds.url('/events.json')}`], ...json },
        { id: 'json-bom', settings: ['m_nDataSource=json', `m_strUrl=${feeds.url('/events-bom.json')}`], ...json },
      ],
      failing: [
        { id: 'csv-404', settings: ['m_nDataSource=csv-online', `m_strUrl=${feeds.url('/gone.csv')}`], reason: /cannot open the CSV file: .*404 Not Found/ },
        { id: 'not-json', settings: ['m_nDataSource=json', `m_strUrl=${feeds.url('/not-json.json')}`], reason: /the JSON file is not an array of events: Syntax error/ },
      ],
    };
    ({ out } = await publishCases(work, [...cases.good, ...cases.failing]));
    await mkdir(path.join(out, 'data'));
    await writeFile(path.join(out, 'data', 'events.csv'), CSV_SEMICOLON);
    php = await startPhpServer(out, { ini: PHP_INI, errorLog: path.join(work, 'php-error.log'), removeAfter: work });
  });

  after(async () => {
    await browsers.close();
    await php?.close();
    await feeds?.close();
    await removeDir(work);
  });

  test('every page is published as PHP and the server renders valid pages with the files\' events', async (t) => {
    t.diagnostic(`PHP ${await phpVersion()}`);
    await assertRendersCases(php, { out, work }, [...cases.good, ...cases.failing]);
  });

  for (const zone of ZONES) {
    test(`in ${zone} the calendars show exactly the files' events, each on its day`, async () => {
      const browser = await browsers.inZone(zone);
      for (const c of cases.good) await assertShowsSource(browser, php, c, zone, { shot: zone === 'UTC' });
    });
  }

  test('a badge with a link opens it; one without stays on the page', async () => {
    const browser = await browsers.inZone();
    await assertBadgeLinks(browser, php, 'csv-semicolon', { plain: '</script><script>document.title=\'x\'</script>', linked: 'Zoë\'s "Fest" 🎂' });
    await assertBadgeLinks(browser, php, 'json', { plain: 'Month end', linked: 'Zoë\'s </script> talk 🎤' });
  });

  for (const id of ['csv-404', 'not-json']) {
    test(`${id}: the page still works, with an empty calendar and the reason in the server's log`, async () => {
      const { reason } = cases.failing.find((f) => f.id === id);
      await assertFailsQuietly(await browsers.inZone(), php, { id, file: `${id}.php`, reason });
    });
  }
});
