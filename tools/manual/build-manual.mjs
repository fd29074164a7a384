// Builds the manual OrvelleCalendar.pdf from docs/manual/ in headless Chromium.
//
//   node tools/manual/build-manual.mjs --pictures DIR --host orvelle-host --work DIR --out FILE.pdf
//                                       [--version X.Y.Z]
//
// Steps: read the source and number its headings; put each picture of --pictures in its place, or an
// empty frame naming it when it is missing (with a warning); publish a sample calendar with --host and
// take its pictures in the browser, on a fixed day; write the table of contents; write the
// page and its stylesheet into --work; print it to PDF (A4, backgrounds printed, page numbers in the
// footer, the headings as the PDF's outline); read the PDF back with pdftotext to learn the page of
// every heading, put the page numbers into the table of contents and print again, until the numbers
// hold. The PDF replaces --out only when it is complete.
import { copyFileSync, existsSync, mkdirSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const say = (text) => process.stderr.write(`manual: ${text}\n`);

function fail(text) {
  say(`cannot build the manual: ${text}`);
  process.exit(1);
}

function parseArguments(argv) {
  const options = { version: '' };
  for (let i = 0; i < argv.length; i += 2) {
    const [name, value] = [argv[i], argv[i + 1]];
    if (!name.startsWith('--') || value === undefined) fail(`unexpected argument "${name}"`);
    options[name.slice(2)] = value;
  }
  for (const name of ['pictures', 'host', 'work', 'out']) {
    if (!options[name]) fail(`--${name} is missing`);
  }
  return options;
}

// What the build needs besides node: the npm packages, Chromium and pdftotext. Each missing one is
// named with what installs it.
async function loadTools() {
  let source;
  let browser;
  try {
    source = await import('./manual-source.mjs');
    browser = await import('../../tests/lib/browser.mjs');
  } catch (err) {
    fail(`${err.message}\n  The npm packages jsdom and playwright-core are needed: ` +
      '`./run setup` installs them.');
  }
  try {
    browser.chromiumPath();
  } catch (err) {
    fail(`${err.message}.`);
  }
  try {
    execFileSync('pdftotext', ['-v'], { stdio: 'ignore' });
  } catch {
    fail('pdftotext is not on PATH; `./run setup` installs the Debian package poppler-utils.');
  }
  return { source, browser };
}

// Replaces every missing picture by a marked frame that names it; returns the missing names. Pictures of
// the published calendar are taken later, into the work folder, where their address already points.
function placePictures(document, source, picturesDir, workDir) {
  const missing = [];
  for (const img of [...document.querySelectorAll('img')]) {
    if (!img.getAttribute('src').startsWith(source.PICTURE_PREFIX)) continue;
    const name = img.getAttribute('src').slice(source.PICTURE_PREFIX.length);
    const file = path.join(picturesDir, name);
    if (existsSync(file)) {
      img.setAttribute('src', path.relative(workDir, file).split(path.sep).join('/'));
      continue;
    }
    if (!missing.includes(name)) missing.push(name);
    const frame = document.createElement('div');
    frame.className = 'missing-picture';
    frame.setAttribute('role', 'img');
    frame.setAttribute('aria-label', img.getAttribute('alt') || name);
    const label = document.createElement('span');
    label.textContent = `Picture not available: ${name}`;
    frame.appendChild(label);
    img.replaceWith(frame);
  }
  return missing;
}

function writeContents(document, headings) {
  const nav = document.getElementById('contents');
  if (!nav) fail('the source has no <nav id="contents"> for the table of contents');
  nav.textContent = '';
  const title = document.createElement('h2');
  title.className = 'contents-title';
  title.textContent = 'Contents';
  nav.appendChild(title);
  const list = document.createElement('ol');
  for (const heading of headings) {
    const item = document.createElement('li');
    item.className = `toc-level-${heading.level}`;
    const link = document.createElement('a');
    link.href = `#${heading.id}`;
    const text = document.createElement('span');
    text.className = 'toc-text';
    text.textContent = heading.text;
    const page = document.createElement('span');
    page.className = 'toc-page';
    page.textContent = '0';
    link.append(text, ' ', page);
    item.appendChild(link);
    list.appendChild(item);
  }
  nav.appendChild(list);
}

// The palette's colours, one table row per palette row of 14, each with a swatch, its name and value.
function writePalette(document, colours) {
  const place = document.getElementById('palette-names');
  if (!place) fail('the source has no <div id="palette-names"> for the named colours');
  const table = document.createElement('table');
  table.className = 'palette compact';
  const body = document.createElement('tbody');
  for (let row = 0; row * 14 < colours.length; row += 1) {
    const tr = document.createElement('tr');
    const number = document.createElement('td');
    number.textContent = String(row + 1);
    const cell = document.createElement('td');
    for (const { name, hex } of colours.slice(row * 14, row * 14 + 14)) {
      const entry = document.createElement('span');
      entry.className = 'colour';
      const swatch = document.createElement('span');
      swatch.className = 'swatch';
      swatch.style.backgroundColor = hex;
      const value = document.createElement('code');
      value.textContent = hex;
      entry.append(swatch, `${name} `, value);
      cell.appendChild(entry);
    }
    tr.append(number, cell);
    body.appendChild(tr);
  }
  table.appendChild(body);
  place.replaceWith(table);
}

// The easing curves of the Style page that CSS names by their control points, each with a word on its
// shape when it runs beyond its start or its end.
function writeEasings(document, easings) {
  const place = document.getElementById('easing-curves');
  if (!place) fail('the source has no <div id="easing-curves"> for the easing curves');
  const table = document.createElement('table');
  table.className = 'compact';
  const head = document.createElement('thead');
  head.innerHTML = '<tr><th>Easing</th><th>Curve</th><th>Shape</th></tr>';
  const body = document.createElement('tbody');
  for (const { name, curve } of easings) {
    const points = curve.match(/^cubic-bezier\(([^)]*)\)$/);
    if (!points) continue;
    const [, y1, , y2] = points[1].split(',').map(Number);
    const shape = [];
    if (y1 < 0) shape.push('draws back at the start');
    if (y1 > 1 || y2 > 1) shape.push('overshoots before it settles');
    const tr = document.createElement('tr');
    const cells = [[name, 'span', 'ui'], [curve, 'code', ''], [shape.join(', '), 'span', '']];
    for (const [text, tag, className] of cells) {
      const td = document.createElement('td');
      const content = document.createElement(tag);
      if (className) content.className = className;
      content.textContent = text;
      td.appendChild(content);
      tr.appendChild(td);
    }
    body.appendChild(tr);
  }
  table.append(head, body);
  place.replaceWith(table);
}

// The sample calendar of the pictures: a month of events on the default look, seen on 10 June 2026.
const SAMPLE_DAY = new Date(Date.UTC(2026, 5, 10, 10, 0, 0));
const SAMPLE_EVENTS = [
  'Summer fair|2026-06-06||||#3788D8|https://example.org/fair',
  'Board meeting|2026-06-09||||#B22222|',
  'Team lunch|2026-06-11||||#C71585|',
  'Yoga in the park|2026-06-13||||#2E8B57|',
  'Open studio|2026-06-13||||#6A5ACD|',
  'Concert|2026-06-20||||#3788D8|https://example.org/concert',
  'Workshop|2026-06-24||||#A0522D|',
  'Holiday|2026-06-29||||#008B8B|',
];
// Each picture: its file, the browser's width, and how wide the manual shows it.
const PUBLISHED_PICTURES = [
  { name: 'calendar-month.png', width: 960 },
  { name: 'calendar-phone.png', width: 375 },
];

// Publishes the sample with the host, as a designer would, and photographs its calendar at each width.
async function photographPublished(chromium, host, workDir, names) {
  const unknown = names.filter((name) => !PUBLISHED_PICTURES.some((p) => p.name === name));
  if (unknown.length) {
    fail(`the source shows published pictures the build does not take: ${unknown.join(', ')}`);
  }
  const site = path.join(workDir, 'sample');
  rmSync(site, { recursive: true, force: true });
  mkdirSync(site, { recursive: true });
  const project = path.join(site, 'sample.orvelle');
  const run = (...args) => execFileSync(host, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  try {
    run('new', project);
    run('events', project, 'clear');
    for (const record of SAMPLE_EVENTS) run('events', project, 'add', record);
    run('publish', project, '--out', path.join(site, 'public'));
  } catch (err) {
    fail(`the sample calendar could not be published with ${host}: ${err.stderr || err.message}`);
  }
  const pictures = path.join(workDir, 'published');
  mkdirSync(pictures, { recursive: true });
  for (const { name, width } of PUBLISHED_PICTURES) {
    const context = await chromium.newContext({
      viewport: { width, height: 900 },
      deviceScaleFactor: 2,
      timezoneId: 'UTC',
    });
    await context.route('**/*', (route) =>
      route.request().url().startsWith('file:') ? route.continue() : route.abort('blockedbyclient'));
    const page = await context.newPage();
    await page.clock.setFixedTime(SAMPLE_DAY);
    await page.goto(pathToFileURL(path.join(site, 'public', 'index.html')).href);
    await page.waitForSelector('#calendar1 .orvelle-event');
    await page.locator('#calendar1').screenshot({ path: path.join(pictures, name), animations: 'disabled' });
    await context.close();
  }
}

const FOOTER = `
<div style="width:100%; margin:0 18mm; font:8pt 'Liberation Sans','DejaVu Sans',sans-serif; color:#555;
            display:flex; justify-content:space-between;">
  <span>Orvelle-Calendar manual</span>
  <span>Page <span class="pageNumber"></span> of <span class="totalPages"></span></span>
</div>`;

async function printPdf(page, file) {
  await page.pdf({
    path: file,
    format: 'A4',
    printBackground: true,
    displayHeaderFooter: true,
    headerTemplate: '<span></span>',
    footerTemplate: FOOTER,
    margin: { top: '16mm', bottom: '18mm', left: '18mm', right: '18mm' },
    outline: true,
    tagged: true,
  });
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const { source, browser } = await loadTools();
  const workDir = path.resolve(options.work);
  const picturesDir = path.resolve(options.pictures);
  const out = path.resolve(options.out);
  mkdirSync(workDir, { recursive: true });
  mkdirSync(path.dirname(out), { recursive: true });

  const manual = source.readManual();
  const { document, headings } = manual;
  for (const element of document.querySelectorAll('.manual-version')) {
    element.textContent = options.version ? `Version ${options.version}` : '';
  }
  const missing = placePictures(document, source, picturesDir, workDir);
  for (const name of missing) {
    say(`warning: the picture ${name} is missing from ${picturesDir}; an empty frame stands in its place`);
  }
  writeContents(document, headings);
  writePalette(document, source.readNamedColours());
  writeEasings(document, source.readEasings());
  copyFileSync(path.join(source.SOURCE_DIR, source.MANUAL_CSS), path.join(workDir, source.MANUAL_CSS));
  const html = path.join(workDir, source.MANUAL_HTML);
  writeFileSync(html, manual.dom.serialize());

  const draft = `${out}.part`;
  let written = headings.map(() => 0);
  await browser.withBrowser({}, async (chromium) => {
    await photographPublished(chromium, path.resolve(options.host), workDir, manual.published);
    const context = await chromium.newContext({ locale: 'en-GB' });
    // The page and its pictures are local files; nothing else may load.
    await context.route('**/*', (route) =>
      route.request().url().startsWith('file:') ? route.continue() : route.abort('blockedbyclient'));
    const page = await context.newPage();
    await page.goto(pathToFileURL(html).href, { waitUntil: 'load' });
    await page.evaluate(() => document.fonts.ready);

    // Numbers written into the table of contents can move the text after them; print again until the
    // pages that the PDF shows are the ones written.
    for (let pass = 1; ; pass += 1) {
      await printPdf(page, draft);
      const pages = source.readPdfPages(draft);
      const contents = source.readContents(pages, headings);
      if (contents.start < 0) fail('the printed table of contents has no heading "Contents"');
      const found = source.locateHeadings(pages, headings, contents.end + 1);
      const lost = headings.filter((_, i) => found[i] === null).map((h) => `"${h.text}"`);
      if (lost.length) fail(`the printed manual lacks the headings ${lost.join(', ')}`);
      if (found.every((n, i) => n === written[i])) {
        const gaps = missing.length ? `, ${missing.length} pictures missing` : '';
        say(`${pages.length} pages, ${headings.length} headings${gaps}`);
        break;
      }
      if (pass === 4) fail('the page numbers of the table of contents do not settle');
      written = found;
      await page.evaluate((numbers) => {
        document.querySelectorAll('#contents .toc-page').forEach((span, i) => {
          span.textContent = String(numbers[i]);
        });
      }, written);
    }
    await context.close();
  });
  // The HTML beside the PDF reads as the PDF does.
  document.querySelectorAll('#contents .toc-page').forEach((span, i) => {
    span.textContent = String(written[i]);
  });
  writeFileSync(html, manual.dom.serialize());
  renameSync(draft, out);
}

main().catch((err) => {
  rmSync(`${path.resolve(parseArguments(process.argv.slice(2)).out)}.part`, { force: true });
  fail(err.stack || String(err));
});
