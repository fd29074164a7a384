// `orvelle-host edit` in a real X server (Xvfb) with real X input (xdotool): what it refuses before any
// window opens, Cancel leaving the project file byte for byte as it was, and Help opening the manual
// through the shell's open. Controls are found as dialogs.mjs tells.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { chmod, chown, copyFile, mkdir, readFile, truncate, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { SHEET_TITLE, startEdit, waitForSheet } from './lib/edit.mjs';
import { BUILD_DIR, HOST, host, makeTempDir, removeDir, run } from './lib/host.mjs';
import { startXServer } from './lib/xserver.mjs';

const isRoot = process.getuid?.() === 0;
// Root may write anything: the refusals are seen by an unprivileged user, who then owns the project.
const NOBODY = 65534;

const HOST_WINDOW = '^Orvelle-Calendar host — ';

describe('orvelle-host edit', () => {
  let work;
  let x;
  let env;

  before(async () => {
    work = await makeTempDir('orvelle-edit-');
    await chmod(work, 0o755);
    x = await startXServer();
    // The module keeps its per-user state (the URL history) below XDG_CONFIG_HOME.
    env = { ...x.env, XDG_CONFIG_HOME: path.join(work, 'config'), WAYLAND_DISPLAY: undefined, QT_QPA_PLATFORM: undefined };
  });

  after(async () => {
    await x?.stop();
    await removeDir(work);
  });

  async function newProject(name) {
    const dir = path.join(work, name);
    await mkdir(dir, { recursive: true });
    const project = path.join(dir, 'site.orvelle');
    await host(['new', project]);
    return project;
  }

  test('without a display it says how to get one and changes nothing', async () => {
    const project = await newProject('no-display');
    const before = await readFile(project);
    const result = await run(HOST, ['edit', project], {
      env: { ...env, DISPLAY: undefined, WAYLAND_DISPLAY: undefined, XAUTHORITY: undefined },
    });
    assert.equal(result.code, 1, result.stderr);
    assert.equal(result.stdout, '');
    assert.equal(result.stderr, 'orvelle-host: edit needs a display: run it in a desktop session, or under xvfb-run\n');
    assert.deepEqual(await readFile(project), before);
  });

  test('a project that cannot be saved is refused before any window opens', async () => {
    const cases = [
      { name: 'write-protected', message: /: the file cannot be written: Permission denied; the property sheet was not opened\n$/,
        prepare: (project) => chmod(project, 0o444) },
      { name: 'read-only-folder', message: /: no new file can be made in .*read-only-folder, where .*; the property sheet was not opened\n$/,
        prepare: (project) => chmod(path.dirname(project), 0o555) },
      { name: 'damaged', message: /: byte 100: expected .*the project was not loaded\n$/,
        prepare: (project) => truncate(project, 100) },
    ];
    for (const c of cases) {
      const project = await newProject(c.name);
      if (isRoot) {
        await chown(project, NOBODY, NOBODY);
        await chown(path.dirname(project), NOBODY, NOBODY);
      }
      await c.prepare(project);
      const before = await readFile(project);
      const [program, args] = isRoot
        ? ['setpriv', [`--reuid=${NOBODY}`, `--regid=${NOBODY}`, '--clear-groups', '--', HOST, 'edit', project]]
        : [HOST, ['edit', project]];
      // No input is ever sent: a run that opened its sheet would wait for the user until the time limit.
      const result = await run(program, args, { env, timeout: 20000 });
      assert.equal(result.code, 1, `${c.name}: ${result.stderr}`);
      assert.match(result.stderr, c.message, c.name);
      assert.equal(result.stdout, '', c.name);
      assert.deepEqual(await readFile(project), before, `${c.name}: the file is unchanged`);
      assert.deepEqual(await x.findWindows('Orvelle-Calendar'), [], `${c.name}: no window is left`);
    }
  });

  test('Cancel or Escape after changes on both pages leaves the project file byte for byte as it was', async () => {
    // The same changes, confirmed with OK, are saved: so the keys below do change settings.
    const cases = [
      { name: 'OK', finish: (sheet) => x.click(sheet.buttons.OK), saved: true },
      { name: 'Cancel', finish: (sheet) => x.click(sheet.buttons.Cancel) },
      { name: 'Escape', finish: () => x.keys('Escape') },
    ];
    for (const c of cases) {
      const project = await newProject(`finish-${c.name}`);
      const before = await readFile(project);
      const edit = startEdit([project], { env });
      try {
        const sheet = await waitForSheet(x, edit);
        assert.equal((await x.findWindows(`${HOST_WINDOW}site\\.orvelle$`)).length, 1, 'the host window carries the sheet');
        // Another data source on the General page (its mnemonic, then the first entry), a larger font size
        // on the Style page.
        await x.keys('alt+d', 'Home', 'ctrl+Tab', 'Tab', 'Tab', 'Down', 'Down');
        await c.finish(sheet);
        const result = await edit.done();
        assert.equal(result.code, 0, `${c.name}: ${result.stderr}`);
        assert.equal(result.stdout, c.saved ? `Saved calendar1 in ${project}.\n` : `No change: ${project} was left as it was.\n`, c.name);
      } finally {
        await edit.stop();
      }
      if (c.saved) {
        assert.equal(await host(['get', project, 'm_nDataSource', 'm_nFontSize']), 'm_nDataSource=0\nm_nFontSize=12\n');
      } else {
        assert.deepEqual(await readFile(project), before, c.name);
      }
    }
  });

  test('Help on either page opens the manual beside the module with the shell\'s open', async () => {
    const project = await newProject('help');
    // The module in a folder of its own with a manual beside it: the manual is found from the module's own
    // file, wherever that lies.
    const moduleDir = path.join(work, 'module');
    await mkdir(moduleDir);
    const module = path.join(moduleDir, 'OrvelleCalendar.uqvx');
    await copyFile(path.join(BUILD_DIR, 'bin', 'OrvelleCalendar.uqvx'), module);
    await writeFile(path.join(moduleDir, 'OrvelleCalendar.pdf'), '%PDF-1.4\n');
    // A stand-in for the desktop's xdg-open, first on PATH: it records what it was asked to open.
    const bin = path.join(work, 'help-bin');
    const record = path.join(bin, 'opened.txt');
    await mkdir(bin);
    await writeFile(path.join(bin, 'xdg-open'), `#!/bin/sh\nprintf '%s\\n' "$@" >> '${record}'\n`, { mode: 0o755 });
    const opened = async (lines) => {
      const end = Date.now() + 10000;
      for (;;) {
        const text = await readFile(record, 'utf8').catch(() => '');
        if (text.split('\n').length > lines || Date.now() > end) return text;
        await new Promise((r) => setTimeout(r, 100));
      }
    };
    const edit = startEdit([project], { env: { ...env, PATH: `${bin}:${process.env.PATH}` }, module });
    try {
      const sheet = await waitForSheet(x, edit);
      await x.click(sheet.buttons.Help);
      assert.equal(await opened(1), `${moduleDir}/OrvelleCalendar.pdf\n`, 'Help on the General page');
      await x.keys('ctrl+Tab');
      await x.click(sheet.buttons.Help);
      assert.equal(await opened(2), `${moduleDir}/OrvelleCalendar.pdf\n`.repeat(2), 'Help on the Style page');
      assert.equal((await x.findWindows(SHEET_TITLE)).length, 1, 'the sheet stays open');
      await x.keys('Escape');
      const result = await edit.done();
      assert.equal(result.code, 0, result.stderr);
    } finally {
      await edit.stop();
    }
  });
});
