// `orvelle-host edit` as a user runs it, on a display of the test's own: the process started in the
// background, its output collected, and its end awaited; stop() kills it when a test fails half-way.
import { spawn } from 'node:child_process';
import { HOST } from './host.mjs';

// env is added to the test's environment; a value of undefined removes the variable.
export function startEdit(args, { env = {}, cwd } = {}) {
  const child = spawn(HOST, ['edit', ...args], { cwd, env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
  let stdout = '';
  let stderr = '';
  let running = true;
  child.stdout.on('data', (d) => { stdout += d; });
  child.stderr.on('data', (d) => { stderr += d; });
  const done = new Promise((resolve, reject) => {
    child.on('error', reject);
    child.on('close', (code, signal) => { running = false; resolve({ code, signal, stdout, stderr }); });
  });
  return {
    alive: () => running,
    output: () => `${stdout}${stderr}`,
    // Resolves with { code, signal, stdout, stderr }; rejects when the process is still running after timeout.
    async done({ timeout = 30000 } = {}) {
      let timer;
      const late = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`edit did not end within ${timeout} ms:\n${stdout}${stderr}`)), timeout);
      });
      try {
        return await Promise.race([done, late]);
      } finally {
        clearTimeout(timer);
      }
    },
    stop() {
      if (running) child.kill('SIGKILL');
      return done;
    },
  };
}
