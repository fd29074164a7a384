// A virtual X display of the test's own, and real X input on it.
//
//   const x = await startXServer();
//   const child = spawn(HOST, ['edit', project], { env: { ...process.env, ...x.env } });
//   const sheet = await x.waitForWindow('^Orvelle-Calendar$');
//   await x.xdotool('key', '--window', sheet, 'Escape');
//   await x.stop();
//
// Xvfb runs on a display number that no other server uses (its lock file and socket are absent), listens
// only on its local socket (-nolisten tcp) and admits only clients that show the cookie of an authority file
// written with xauth into a temporary folder. The server is guarded (see tests/lib/processes.mjs): stop()
// ends it by its PID, and it ends with the test process at the latest; its folder goes with it.
import { randomBytes } from 'node:crypto';
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import path from 'node:path';
import { run, startGuarded } from '../../lib/processes.mjs';

const FIRST_DISPLAY = 90;
const LAST_DISPLAY = 250;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function displayIsFree(n) {
  return !existsSync(`/tmp/.X${n}-lock`) && !existsSync(`/tmp/.X11-unix/X${n}`);
}

// width, height and dpi fix what the windows measure: the dialogs' pixel sizes follow the screen's DPI.
export async function startXServer({ width = 1280, height = 1024, dpi = 96, timeout = 20000 } = {}) {
  let server = null;
  let display = '';
  let authFile = '';
  for (let n = FIRST_DISPLAY; n <= LAST_DISPLAY && !server; n++) {
    if (!displayIsFree(n)) continue;
    display = `:${n}`;
    // Each attempt has a folder of its own, which goes with its server.
    const dir = await mkdtemp(path.join('/tmp', 'orvelle-x-'));
    authFile = path.join(dir, 'Xauthority');
    let candidate = null;
    try {
      const auth = await run('xauth', ['-f', authFile, 'add', display, 'MIT-MAGIC-COOKIE-1', randomBytes(16).toString('hex')]);
      if (auth.code !== 0) throw new Error(`xauth failed (${auth.code}): ${auth.stderr}`);
      candidate = await startGuarded('Xvfb', [display, '-screen', '0', `${width}x${height}x24`, '-dpi', String(dpi),
        '-nolisten', 'tcp', '-auth', authFile, '-noreset'], { removeAfter: dir });
      const env = { DISPLAY: display, XAUTHORITY: authFile };
      const end = Date.now() + timeout;
      for (;;) {
        if (!candidate.alive()) {
          // Another server took the number meanwhile: the next one is tried.
          await candidate.stop();
          if (/already active|Cannot establish any listening sockets/.test(candidate.output())) break;
          throw new Error(`Xvfb ${display} stopped while starting:\n${candidate.output()}`);
        }
        const probe = await run('xdotool', ['getdisplaygeometry'], { env, timeout: 5000 });
        if (probe.code === 0) {
          server = candidate;
          break;
        }
        if (Date.now() > end) throw new Error(`Xvfb ${display} did not answer within ${timeout} ms:\n${candidate.output()}`);
        await sleep(50);
      }
    } catch (err) {
      await candidate?.stop();
      await rm(dir, { recursive: true, force: true });
      if (err.code === 'ENOENT') {
        throw new Error('Xvfb, xauth or xdotool is missing: `./run setup` installs xvfb, xauth and xdotool');
      }
      throw err;
    }
  }
  if (!server) throw new Error(`no free X display from :${FIRST_DISPLAY} to :${LAST_DISPLAY}`);

  const env = { DISPLAY: display, XAUTHORITY: authFile };
  // Runs xdotool on this display and resolves with its output; a failure rejects with its error text.
  const xdotool = async (...args) => {
    const result = await run('xdotool', args.map(String), { env });
    if (result.code !== 0) throw new Error(`xdotool ${args.join(' ')} failed (${result.code}): ${result.stderr}`);
    return result.stdout;
  };
  // The visible windows whose title matches the pattern (xdotool's --name), newest last.
  const findWindows = async (pattern) => {
    const result = await run('xdotool', ['search', '--onlyvisible', '--name', pattern], { env });
    return result.stdout.split('\n').filter(Boolean);
  };
  const moveTo = async ({ x: px, y: py }) => {
    const at = await xdotool('getmouselocation', '--shell');
    const value = (name) => Number(new RegExp(`^${name}=(-?\\d+)$`, 'm').exec(at)?.[1]);
    if (value('X') !== px || value('Y') !== py) await xdotool('mousemove', '--sync', px, py);
  };
  return {
    display,
    env,
    xdotool,
    findWindows,
    // Waits for a visible window whose title matches the pattern, as `xdotool search --sync` does, but
    // gives up when alive() says the program that should show it has ended, or after the timeout.
    async waitForWindow(pattern, { timeout: wait = 20000, alive = () => true } = {}) {
      const end = Date.now() + wait;
      for (;;) {
        const windows = await findWindows(pattern);
        if (windows.length > 0) return windows[windows.length - 1];
        if (!alive()) throw new Error(`the program ended before a window "${pattern}" appeared`);
        if (Date.now() > end) throw new Error(`no window "${pattern}" appeared within ${wait} ms`);
        await sleep(100);
      }
    },
    // Waits for a visible window that is not among the windows listed before (the palette of a colour
    // button, the list of a combo box: windows without a title of their own).
    async waitForNewWindow(before, { timeout: wait = 10000, alive = () => true } = {}) {
      const known = new Set(before);
      const end = Date.now() + wait;
      for (;;) {
        const added = (await findWindows('')).filter((w) => !known.has(w));
        if (added.length > 0) return added[added.length - 1];
        if (!alive()) throw new Error('the program ended before its new window appeared');
        if (Date.now() > end) throw new Error(`no new window appeared within ${wait} ms`);
        await sleep(100);
      }
    },
    // Waits until the window is no longer shown (a list or palette that was closed, whose window a later
    // one may be again).
    async waitForHidden(window, { timeout: wait = 10000 } = {}) {
      const end = Date.now() + wait;
      while ((await findWindows('')).includes(window)) {
        if (Date.now() > end) throw new Error(`the window ${window} still shows after ${wait} ms`);
        await sleep(50);
      }
    },
    // Waits until no visible window matches the pattern.
    async waitForNoWindow(pattern, { timeout: wait = 20000 } = {}) {
      const end = Date.now() + wait;
      while ((await findWindows(pattern)).length > 0) {
        if (Date.now() > end) throw new Error(`the window "${pattern}" is still open after ${wait} ms`);
        await sleep(100);
      }
    },
    // The window's position on the screen and its size, in pixels.
    async geometry(window) {
      const out = await xdotool('getwindowgeometry', '--shell', window);
      const value = (name) => Number(new RegExp(`^${name}=(-?\\d+)$`, 'm').exec(out)[1]);
      return { x: value('X'), y: value('Y'), width: value('WIDTH'), height: value('HEIGHT') };
    },
    // The pointer moved to a point of the screen. `mousemove --sync` waits for the pointer to move, so it
    // is not asked to move where it already is (the same button clicked twice would wait for its timeout).
    moveTo,
    // A click of the left button at a point of the screen, the pointer moved there first.
    async click(point, { double = false } = {}) {
      await moveTo(point);
      await xdotool('click', ...(double ? ['--repeat', '2', '--delay', '80'] : []), '1');
    },
    // Keys pressed one after the other (xdotool's names: Tab, ctrl+Tab, alt+d, Return, space, Down).
    async keys(...names) {
      await xdotool('key', '--clearmodifiers', '--delay', '60', ...names);
    },
    async type(text) {
      await xdotool('type', '--clearmodifiers', '--delay', '30', text);
    },
    stop: () => server.stop(),
  };
}
