// Pieces the end-to-end tests share: running orvelle-host as a process, temporary folders, html-validate
// over published pages, and PHP's built-in server over a folder (started in a process group of its own
// and always stopped, also when a test fails).
import { spawn } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { ROOT } from '../../lib/paths.mjs';

export const BUILD_DIR = process.env.BUILD_DIR || path.join(ROOT, 'build');
export const HOST = process.env.ORVELLE_HOST || path.join(BUILD_DIR, 'bin', 'orvelle-host');
const HTML_VALIDATE = path.join(ROOT, 'node_modules', '.bin', 'html-validate');
const HTML_VALIDATE_CONFIG = path.join(ROOT, 'tests', 'e2e', 'htmlvalidate.json');

// Runs a program without a shell; resolves with its exit code and output, never rejects on a non-zero exit.
export function run(program, args, { cwd, env, input, timeout = 120000 } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args, { cwd, env: { ...process.env, ...env }, stdio: ['pipe', 'pipe', 'pipe'] });
    let stdout = '';
    let stderr = '';
    const timer = setTimeout(() => child.kill('SIGKILL'), timeout);
    child.stdout.on('data', (d) => { stdout += d; });
    child.stderr.on('data', (d) => { stderr += d; });
    child.on('error', (err) => { clearTimeout(timer); reject(err); });
    child.on('close', (code, signal) => { clearTimeout(timer); resolve({ code, signal, stdout, stderr }); });
    child.stdin.end(input ?? '');
  });
}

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

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

export async function waitForPort(port, { timeout = 10000, alive = () => true } = {}) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (!alive()) throw new Error(`the server on port ${port} stopped before it answered`);
    const up = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1');
      socket.once('connect', () => { socket.destroy(); resolve(true); });
      socket.once('error', () => resolve(false));
    });
    if (up) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`nothing answered on 127.0.0.1:${port} within ${timeout} ms`);
}

export async function portIsClosed(port) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    socket.once('connect', () => { socket.destroy(); resolve(false); });
    socket.once('error', () => resolve(true));
  });
}

const running = new Set();
process.on('exit', () => {
  for (const child of running) {
    try { process.kill(-child.pid, 'SIGKILL'); } catch { /* already gone */ }
  }
});

// PHP's built-in server over a folder, on a free port of 127.0.0.1, in its own process group.
export async function startPhpServer(root, { workers = 4 } = {}) {
  const port = await freePort();
  const child = spawn('php', ['-S', `127.0.0.1:${port}`, '-t', root], {
    detached: true,
    stdio: ['ignore', 'ignore', 'pipe'],
    env: { ...process.env, PHP_CLI_SERVER_WORKERS: String(workers) },
  });
  running.add(child);
  let log = '';
  child.stderr.on('data', (d) => { log += d; });
  let exited = false;
  const exit = new Promise((resolve) => child.on('exit', () => { exited = true; resolve(); }));
  const close = async () => {
    if (!running.delete(child)) return;
    try { process.kill(-child.pid, 'SIGTERM'); } catch { /* gone */ }
    await Promise.race([exit, new Promise((r) => setTimeout(r, 5000))]);
    try { process.kill(-child.pid, 'SIGKILL'); } catch { /* gone */ }
  };
  try {
    await waitForPort(port, { alive: () => !exited });
  } catch (err) {
    await close();
    throw new Error(`${err.message}\n${log}`);
  }
  return { port, url: (p = '/') => `http://127.0.0.1:${port}${p}`, close, log: () => log };
}
