// `orvelle-host edit` as a user runs it, on a display of the test's own: the process started in the
// background with its output collected, and the property sheet and the module's dialogs found on the
// screen with the places of their controls (see dialogs.mjs).
import { spawn } from 'node:child_process';
import { checkDialogSize, controlPoint, paletteCell, readDialog, sheetLayout } from './dialogs.mjs';
import { HOST } from './host.mjs';

export const GENERAL = readDialog('general.dlg.txt');
export const STYLE = readDialog('style.dlg.txt');
export const EVENT = readDialog('event.dlg.txt');
export const SELECT_PAGE = readDialog('select-page.dlg.txt');

export const SHEET_TITLE = '^Orvelle-Calendar$';

// Runs `orvelle-host [--module MODULE] edit ARGS...`. env is added to the test's environment; a value of
// undefined removes the variable.
export function startEdit(args, { env = {}, module } = {}) {
  const global = module ? ['--module', module] : [];
  const child = spawn(HOST, [...global, 'edit', ...args], { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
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
    // Kills a run that a failed test left waiting for input.
    stop() {
      if (running) child.kill('SIGKILL');
      return done;
    },
  };
}

// The sheet once it shows, with the keyboard on it: point(page, id, offsets) is a control of a page,
// buttons.OK, .Cancel and .Help the sheet's buttons.
export async function waitForSheet(x, edit) {
  const window = await x.waitForWindow(SHEET_TITLE, { alive: edit.alive });
  const geometry = await x.geometry(window);
  const layout = sheetLayout(geometry, [GENERAL, STYLE]);
  await x.xdotool('windowfocus', '--sync', window);
  return { window, ...layout, point: (page, id, offsets) => controlPoint(page, id, layout.pageOrigin, offsets) };
}

// A dialog of the module once it shows (its title a pattern), checked to have its template's size.
export async function waitForDialog(x, edit, title, dialog) {
  const window = await x.waitForWindow(title, { alive: edit.alive });
  const geometry = await x.geometry(window);
  checkDialogSize(dialog, geometry);
  return { window, point: (id, offsets) => controlPoint(dialog, id, geometry, offsets) };
}

// Clicks at a point and waits for the window that opens there (a palette, a combo box's list).
async function clickForNewWindow(x, edit, point) {
  const before = await x.findWindows('');
  await x.click(point);
  const window = await x.waitForNewWindow(before, { alive: edit.alive });
  return { window, geometry: await x.geometry(window) };
}

// Opens a drop-down list with a click and chooses in it, as far as the list closes: with a click on entry
// `item` of a list that shows all its `count` entries (they share its height equally), with the mouse wheel
// turned to the list's end and a click on its bottom row (`last`: a list too long to show whole), or with
// keys (Down, Return).
export async function chooseFromList(x, edit, point, choice) {
  const { window, geometry } = await clickForNewWindow(x, edit, point);
  if (choice.keys) {
    await x.keys(...choice.keys);
  } else if (choice.last) {
    const middle = geometry.x + Math.floor(geometry.width / 2);
    await x.moveTo({ x: middle, y: geometry.y + Math.floor(geometry.height / 2) });
    // Each notch scrolls a few rows; more notches than the list has rows leave it at its end.
    await x.xdotool('click', '--repeat', String(choice.last), '--delay', '50', '5');
    // The list keeps whole rows, so a point a few pixels above its lower border is on the last one.
    await x.click({ x: middle, y: geometry.y + geometry.height - 5 });
  } else {
    const row = geometry.height / choice.count;
    await x.click({ x: geometry.x + Math.floor(geometry.width / 2), y: geometry.y + Math.floor((choice.item + 0.5) * row) });
  }
  await x.waitForHidden(window);
}

// Opens a colour button's palette with a click and clicks the named colour's cell.
export async function pickColour(x, edit, point, name) {
  const { window, geometry } = await clickForNewWindow(x, edit, point);
  await x.click(paletteCell(geometry, name));
  await x.waitForHidden(window);
}
