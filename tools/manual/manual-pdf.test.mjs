// The built manual, read back from the PDF with pdftotext: it has its pages, its table of contents
// lists every chapter and section with the page it starts on, and the body has every heading in order,
// each chapter at the top of a page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { ROOT, locateHeadings, readContents, readManual, readPdfPages } from './manual-source.mjs';

const PDF = process.env.ORVELLE_MANUAL_PDF || path.join(ROOT, 'build', 'bin', 'OrvelleCalendar.pdf');

// The manual as written fills well over this; a PDF with fewer pages has lost chapters or pictures.
const MIN_PAGES = 20;

function readPdf() {
  assert.ok(existsSync(PDF), `${PDF} is missing: build first`);
  return readPdfPages(PDF);
}

test('the manual has its pages, its contents and every heading in order', () => {
  const pages = readPdf();
  const { headings } = readManual();
  assert.ok(pages.length > MIN_PAGES, `${pages.length} pages, expected more than ${MIN_PAGES}`);
  assert.ok(headings.length > 0, 'the source has no headings');

  const contents = readContents(pages, headings);
  assert.ok(contents.start >= 0, 'no page shows the heading "Contents"');
  const unlisted = headings.filter((_, i) => contents.numbers[i] === null).map((h) => h.text);
  assert.deepEqual(unlisted, [], 'headings missing from the table of contents, or out of its order');

  const found = locateHeadings(pages, headings, contents.end + 1);
  const lost = headings.filter((_, i) => found[i] === null).map((h) => h.text);
  assert.deepEqual(lost, [], 'headings missing from the body, or out of order');

  const wrong = headings
    .map((h, i) => ({ heading: h.text, listed: contents.numbers[i], actual: found[i] }))
    .filter((entry) => entry.listed !== entry.actual);
  assert.deepEqual(wrong, [], 'the table of contents names the wrong page');

  // Each chapter opens a page of its own.
  const buried = headings
    .filter((h, i) => h.level === 1 && pages[found[i] - 1].find((line) => line !== '') !== h.text)
    .map((h) => h.text);
  assert.deepEqual(buried, [], 'chapters that do not start a page');
});
