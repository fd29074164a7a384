// A MariaDB server of the test run's own: a new data folder made by mariadb-install-db in a fresh
// temporary folder, a server that listens only on a socket there, and nothing read from the machine's
// option files. The server is guarded (see processes.mjs): stop() ends it by its PID, and it ends with
// the test process at the latest; its folder goes with it.
//
//   const db = await startMariaDb();
//   await db.sql('CREATE DATABASE calendar;');
//   // PHP: -d mysqli.default_socket=<db.socket>, host "localhost"
//   await db.stop();
import { mkdtemp, rm } from 'node:fs/promises';
import { readFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { run, startGuarded } from './processes.mjs';

const isRoot = process.getuid?.() === 0;
// mariadb-install-db gives root, and the system user who runs it, access through the socket without a
// password, checked by the socket's peer credentials.
const ADMIN = isRoot ? 'root' : os.userInfo().username;

function logTail(file) {
  try {
    return readFileSync(file, 'utf8').split('\n').slice(-30).join('\n');
  } catch {
    return '(no server log)';
  }
}

// Quotes a text for a single-quoted SQL string literal.
export function sqlString(value) {
  return `'${String(value).replace(/\\/g, '\\\\').replace(/'/g, "\\'")}'`;
}

// Quotes a name as an identifier between backquotes.
export function sqlName(value) {
  return `\`${String(value).replace(/`/g, '``')}\``;
}

export async function startMariaDb({ timeout = 60000 } = {}) {
  // The socket's path must stay short (about 100 bytes), so the folder lies in /tmp itself.
  const dir = await mkdtemp(path.join('/tmp', 'orvelle-mariadb-'));
  const dataDir = path.join(dir, 'data');
  const socket = path.join(dir, 'server.sock');
  const serverLog = path.join(dir, 'server.log');
  const asUser = isRoot ? ['--user=root'] : [];
  let server = null;
  const stop = async () => {
    await server?.stop({ timeout });
    await rm(dir, { recursive: true, force: true });
  };
  try {
    const install = await run('mariadb-install-db', ['--no-defaults', `--datadir=${dataDir}`,
      '--auth-root-authentication-method=socket', '--skip-test-db', ...asUser], { timeout });
    if (install.code !== 0) {
      throw new Error(`mariadb-install-db failed (${install.code}):\n${install.stdout}${install.stderr}`);
    }
    server = await startGuarded('mariadbd', ['--no-defaults', `--datadir=${dataDir}`, `--socket=${socket}`,
      '--skip-networking', `--pid-file=${path.join(dir, 'server.pid')}`, `--log-error=${serverLog}`,
      '--innodb-buffer-pool-size=32M', ...asUser], { removeAfter: dir });
    const end = Date.now() + timeout;
    for (;;) {
      if (!server.alive()) throw new Error(`mariadbd stopped while starting:\n${logTail(serverLog)}`);
      const ping = await run('mariadb-admin', ['--no-defaults', `--socket=${socket}`, `--user=${ADMIN}`,
        '--connect-timeout=2', 'ping'], { timeout: 10000 });
      if (ping.code === 0) break;
      if (Date.now() > end) throw new Error(`mariadbd did not answer within ${timeout} ms:\n${logTail(serverLog)}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  } catch (err) {
    await stop();
    if (err.code === 'ENOENT') {
      throw new Error('mariadb-install-db is missing: `./run setup` installs the Debian package mariadb-server');
    }
    throw err;
  }

  // Runs SQL statements as the administrator and resolves with the client's tab-separated output.
  const sql = async (statements) => {
    const result = await run('mariadb', ['--no-defaults', `--socket=${socket}`, `--user=${ADMIN}`,
      '--default-character-set=utf8mb4', '--batch', '--skip-column-names'], { input: statements });
    if (result.code !== 0) throw new Error(`SQL failed: ${result.stderr}\n${statements}`);
    return result.stdout;
  };
  const version = (await sql('SELECT VERSION();')).trim();
  return {
    socket,
    pid: server.pid,
    version,
    sql,
    running: () => server.alive(),
    log: () => logTail(serverLog),
    stop,
  };
}
