// Screenshot of a published page in headless Chromium, for the demo: serves the folder on 127.0.0.1, waits
// for the calendar to be drawn, and saves the picture.
//   node tools/demo-screenshot.mjs FOLDER PAGE OUTPUT.png
import { copyFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { withBrowser, withPage, screenshot } from '../tests/lib/browser.mjs';
import { startServer } from '../tests/lib/server.mjs';

const [folder, pageName, output] = process.argv.slice(2);
if (!folder || !pageName || !output) {
  console.error('usage: node tools/demo-screenshot.mjs FOLDER PAGE OUTPUT.png');
  process.exit(2);
}

function routes(dir, prefix = '') {
  const table = {};
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) Object.assign(table, routes(file, `${prefix}/${entry.name}`));
    else table[`${prefix}/${entry.name}`] = file;
  }
  return table;
}

const server = await startServer(routes(path.resolve(folder)));
try {
  await withBrowser({}, (browser) => withPage(browser, { width: 1024, height: 800 }, async (page) => {
    await page.goto(server.url(`/${pageName}`));
    await page.waitForSelector('.orvelle-event', { timeout: 15000 }).catch(() => {});
    await page.waitForTimeout(500); // the month animation
    const shot = await screenshot(page, path.basename(output));
    copyFileSync(shot, output);
    if (page.errors.length) console.error(`page errors: ${page.errors.join('; ')}`);
  }));
} finally {
  await server.close();
}
