// PHP's built-in web server over a folder, on a free port of 127.0.0.1, for pages that run PHP.
//
//   const server = await startPhpServer(site, {
//     ini: { display_errors: 1, 'mysqli.default_socket': db.socket },
//     errorLog: path.join(work, 'php-error.log'),
//   });
//   const mark = server.errorLogSize();
//   await page.goto(server.url('/index.php'));
//   server.errorLogSince(mark);   // what PHP logged for that request
//   await server.close();
//
// The server and the workers it forks run as one guarded process group (see processes.mjs), stopped by
// close() or, at the latest, when the test process ends.
import { readFileSync, statSync } from 'node:fs';
import { freePort, waitForPort } from './ports.mjs';
import { run, startGuarded } from './processes.mjs';

// ini: settings given to PHP with -d; errorLog: the file PHP's error log goes to (log_errors on);
// removeAfter: a folder removed once the server has stopped (the test's own, say).
export async function startPhpServer(root, { workers = 4, ini = {}, errorLog, removeAfter } = {}) {
  const settings = { ...ini };
  if (errorLog) Object.assign(settings, { log_errors: 1, error_log: errorLog });
  const options = Object.entries(settings).flatMap(([name, value]) => ['-d', `${name}=${value}`]);
  const port = await freePort();
  const server = await startGuarded('php', [...options, '-S', `127.0.0.1:${port}`, '-t', root], {
    env: { PHP_CLI_SERVER_WORKERS: String(workers) },
    removeAfter,
  });
  try {
    await waitForPort(port, { alive: server.alive });
  } catch (err) {
    await server.stop();
    throw new Error(`${err.message}\n${server.output()}`);
  }
  const logText = () => {
    try {
      return readFileSync(errorLog, 'utf8');
    } catch (err) {
      if (err.code === 'ENOENT') return '';
      throw err;
    }
  };
  return {
    port,
    url: (p = '/') => `http://127.0.0.1:${port}${p}`,
    close: () => server.stop(),
    // The server's own output: its request log, and PHP's messages when no error log is set.
    log: () => server.output(),
    errorLogSize: () => {
      try {
        return statSync(errorLog).size;
      } catch {
        return 0;
      }
    },
    errorLogSince: (size = 0) => Buffer.from(logText()).subarray(size).toString('utf8'),
  };
}

// The interpreter's version, as PHP_VERSION gives it.
export async function phpVersion() {
  const result = await run('php', ['-r', 'echo PHP_VERSION;']);
  if (result.code !== 0) throw new Error(`php did not run: ${result.stderr}`);
  return result.stdout.trim();
}
