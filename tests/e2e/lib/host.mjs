// Pieces the end-to-end tests share: running orvelle-host as a process, temporary folders, html-validate
// over published pages, and (from tests/lib) PHP's built-in server over a folder, always stopped, also
// when a test fails.
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { ROOT } from '../../lib/paths.mjs';
import { run } from '../../lib/processes.mjs';

export { run } from '../../lib/processes.mjs';
export { freePort, portIsClosed, waitForPort } from '../../lib/ports.mjs';
export { startPhpServer } from '../../lib/php.mjs';

export const BUILD_DIR = process.env.BUILD_DIR || path.join(ROOT, 'build');
export const HOST = process.env.ORVELLE_HOST || path.join(BUILD_DIR, 'bin', 'orvelle-host');
const HTML_VALIDATE = path.join(ROOT, 'node_modules', '.bin', 'html-validate');
const HTML_VALIDATE_CONFIG = path.join(ROOT, 'tests', 'e2e', 'htmlvalidate.json');

export function runHost(args, options) {
  return run(HOST, args, options);
}

// Runs orvelle-host and fails with its error output unless it exits with 0.
export async function host(args, options) {
  const result = await runHost(args, options);
  if (result.code !== 0) {
    throw new Error(`orvelle-host ${args.join(' ')} exited with ${result.code}:\n${result.stderr}`);
  }
  return result.stdout;
}

export async function makeTempDir(prefix = 'orvelle-e2e-') {
  return mkdtemp(path.join(os.tmpdir(), prefix));
}

export async function removeDir(dir) {
  if (dir) await rm(dir, { recursive: true, force: true });
}

// html-validate with the project's configuration; resolves with { ok, report }.
export async function validateHtml(files) {
  const result = await run(HTML_VALIDATE, ['--config', HTML_VALIDATE_CONFIG, ...files]);
  return { ok: result.code === 0, report: result.stdout + result.stderr };
}
