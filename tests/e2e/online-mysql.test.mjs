// The MySQL source as a user meets it: a MariaDB server of the test run's own, a table whose name needs
// quoting, a reader whose password holds an apostrophe and a backslash, pages published by orvelle-host
// and served by PHP's built-in server, which reads the table on every request, shown in Chromium in three
// time zones. Then the failures: a wrong password, a missing table, and last the database server stopped.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { startMariaDb, sqlName, sqlString } from '../lib/mariadb.mjs';
import { phpVersion, startPhpServer } from '../lib/php.mjs';
import { makeTempDir, removeDir } from './lib/host.mjs';
import {
  PHP_INI, ZONES, assertBadgeLinks, assertFailsQuietly, assertRendersCases, assertShowsSource, browserPool,
  publishCases,
} from './lib/online.mjs';

const DATABASE = 'calendar-2026';
const TABLE = 'Zoë\'s $club `events`';
const USER = 'orvelle_reader';
const PASSWORD = 'it\'s a \\ secret';
const WRONG_PASSWORD = 'n0t \\ the \'one\'';

// Rows in the table's order: name, startdate, color, url. NULL stays NULL.
const ROWS = [
  ['Neujahr – Zoë\'s Feier 🎉', '2026-01-01', '#D0021B', 'index.html'],
  ['It\'s "quoted" & <b>bold</b>', '2026-01-15', '#3788D8', null],
  ['</script><script>document.title=\'x\'</script>', '2026-01-31', '#00AA00', null],
  ['Back\\slash \\\\ and $dollar', '2026-01-20', '#38385C', ''],
  ['日本語のイベント', '2026-02-14', null, 'https://example.org/'],
  // Outside the filter: the first would show in January's first row, the second is next year's.
  ['Filtered out: 2025', '2025-12-30', '#7B61FF', null],
  ['Filtered out: 2027', '2027-01-01', '#7B61FF', null],
];
const IN_2026 = ROWS.filter(([, date]) => date.startsWith('2026'));

const served = (rows) => rows.map(([name, date, color, url]) => ({
  className: 'badge', eventName: name, date, dateColor: color, url,
}));
const shown = (rows) => rows.map(([name, date, color]) => ({ name, date, color, className: 'badge' }));

const connection = () => [
  'm_nDataSource=mysql', 'm_strMySqlServer=localhost', `m_strMySqlUsername=${USER}`,
  `m_strMySqlDatabase=${DATABASE}`,
];

describe('MySQL online, against a MariaDB server', () => {
  let work;
  let db;
  let php;
  let out;
  const browsers = browserPool();

  const cases = {
    good: [
      { id: 'mysql', settings: [...connection(), `m_strMySqlTable=${TABLE}`, 'm_strMySqlFilter=year(startdate) = 2026'],
        password: PASSWORD, served: served(IN_2026), shown: shown(IN_2026) },
      { id: 'mysql-unfiltered', settings: [...connection(), `m_strMySqlTable=${TABLE}`, 'm_strMySqlFilter='],
        password: PASSWORD, served: served(ROWS), shown: shown(ROWS) },
    ],
    failing: [
      { id: 'mysql-wrong-password', settings: [...connection(), `m_strMySqlTable=${TABLE}`], password: WRONG_PASSWORD,
        reason: /cannot read the events from MySQL: Access denied for user/ },
      { id: 'mysql-missing-table', settings: [...connection(), 'm_strMySqlTable=no such table'], password: PASSWORD,
        reason: /cannot read the events from MySQL: Table 'calendar-2026\.no such table' doesn't exist/ },
    ],
  };
  const SECRETS = [PASSWORD, WRONG_PASSWORD, USER];

  before(async () => {
    work = await makeTempDir('orvelle-online-mysql-');
    db = await startMariaDb();
    const table = `${sqlName(DATABASE)}.${sqlName(TABLE)}`;
    const values = ROWS.map((row) => `(${row.map((v) => (v === null ? 'NULL' : sqlString(v))).join(', ')})`);
    await db.sql(`
      CREATE DATABASE ${sqlName(DATABASE)} CHARACTER SET utf8mb4;
      CREATE TABLE ${table} (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(200) NOT NULL, startdate DATE NOT NULL,
        color VARCHAR(20) NULL, url VARCHAR(200) NULL) CHARACTER SET utf8mb4;
      INSERT INTO ${table} (name, startdate, color, url) VALUES ${values.join(', ')};
      CREATE USER ${sqlString(USER)}@'localhost' IDENTIFIED BY ${sqlString(PASSWORD)};
      GRANT SELECT ON ${sqlName(DATABASE)}.* TO ${sqlString(USER)}@'localhost';
    `);
    ({ out } = await publishCases(work, [...cases.good, ...cases.failing]));
    php = await startPhpServer(out, {
      ini: { ...PHP_INI, 'mysqli.default_socket': db.socket },
      errorLog: path.join(work, 'php-error.log'),
      removeAfter: work,
    });
  });

  after(async () => {
    await browsers.close();
    await php?.close();
    await db?.stop();
    await removeDir(work);
  });

  test('the server renders valid pages with the table\'s rows, the filter applied', async (t) => {
    t.diagnostic(`PHP ${await phpVersion()}, MariaDB ${db.version}`);
    await assertRendersCases(php, { out, work }, [...cases.good, ...cases.failing], { secrets: SECRETS });
  });

  for (const zone of ZONES) {
    test(`in ${zone} the calendars show exactly the table's rows, each on its day`, async () => {
      const browser = await browsers.inZone(zone);
      for (const c of cases.good) await assertShowsSource(browser, php, c, zone, { shot: zone === 'UTC' });
    });
  }

  test('a row with a link opens it; one with a NULL link stays on the page', async () => {
    await assertBadgeLinks(await browsers.inZone(), php, 'mysql',
      { plain: 'It\'s "quoted" & <b>bold</b>', linked: 'Neujahr – Zoë\'s Feier 🎉' });
  });

  for (const { id, reason } of cases.failing) {
    test(`${id}: the page still works, with an empty calendar and the reason in the server's log`, async () => {
      await assertFailsQuietly(await browsers.inZone(), php, { id, file: `${id}.php`, reason, secrets: SECRETS });
    });
  }

  // Last, since it stops the suite's database server.
  test('with the database server stopped the page still works, with an empty calendar', async () => {
    const { pid } = db;
    await db.stop();
    assert.throws(() => process.kill(pid, 0), { code: 'ESRCH' }, 'mariadbd has ended');
    await assertFailsQuietly(await browsers.inZone(), php, {
      id: 'mysql', file: 'mysql.php', secrets: SECRETS,
      reason: /cannot read the events from MySQL: .*(No such file or directory|Connection refused|Can't connect)/,
    });
  });
});
