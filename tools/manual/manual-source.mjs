// The manual's source as the build and its checks read it.
//
// docs/manual/OrvelleCalendar.html is plain HTML with one stylesheet (manual.css). Chapters are <h2>,
// sections <h3>; both are numbered here ("4", "4.2") and both make the table of contents, which the
// build writes into <nav id="contents">. An empty link to a heading (<a href="#mysql"></a>) becomes
// "section 8.6", so references follow the numbering. Pictures are <img src="screens/NAME.png">, from the
// folder that the screens programs draw into, or <img src="published/NAME.png">, a published calendar
// that the build shows in the browser. One reading of the source serves the PDF's build, its
// test and the check that every picture exists, so the three cannot disagree on the headings or the
// picture names.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { JSDOM } from 'jsdom';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const SOURCE_DIR = path.join(ROOT, 'docs', 'manual');
export const MANUAL_HTML = 'OrvelleCalendar.html';
export const MANUAL_CSS = 'manual.css';
export const PICTURE_PREFIX = 'screens/';
// Pictures of a published calendar, which the manual's build takes itself in the browser.
export const PUBLISHED_PREFIX = 'published/';
// The colour picker's named colours, in the palette's order: the manual's table of them is made from
// the same description as the palette itself.
export const NAMED_COLOURS = path.join(ROOT, 'core', 'QuorvaneNamedColors.h');
// The settings table, for the easing curves of the Style page.
export const SETTINGS_TABLE = path.join(ROOT, 'core', 'QuorvaneExtensionSettings.h');

// Heading text as it reads in the PDF: blanks of any kind collapsed, no soft hyphens.
export function plainText(text) {
  return text.replace(/\u00ad/g, '').replace(/\s+/g, ' ').trim();
}

function slug(text) {
  return text
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-|-$/g, '');
}

// Reads the source and numbers its chapters and sections in place. Returns the document, the
// headings in order ({ level, number, title, text, id, element }) and the picture names in order of
// first use.
export function readManual(sourceDir = SOURCE_DIR) {
  const file = path.join(sourceDir, MANUAL_HTML);
  const dom = new JSDOM(readFileSync(file, 'utf8'));
  const { document } = dom.window;
  const headings = [];
  const ids = new Set();
  let chapter = 0;
  let section = 0;
  for (const element of document.querySelectorAll('main h2, main h3')) {
    const level = element.tagName === 'H2' ? 1 : 2;
    if (level === 1) {
      chapter += 1;
      section = 0;
    } else {
      if (chapter === 0) {
        throw new Error(`${file}: the section "${element.textContent}" comes before any chapter`);
      }
      section += 1;
    }
    const number = level === 1 ? `${chapter}` : `${chapter}.${section}`;
    const title = plainText(element.textContent);
    let id = element.id || `s-${number.replace('.', '-')}-${slug(title)}`;
    if (ids.has(id)) throw new Error(`${file}: two headings have the id "${id}"`);
    ids.add(id);
    element.id = id;
    const mark = document.createElement('span');
    mark.className = 'number';
    mark.textContent = number;
    element.insertBefore(document.createTextNode(' '), element.firstChild);
    element.insertBefore(mark, element.firstChild);
    headings.push({ level, number, title, text: `${number} ${title}`, id, element });
  }
  // A link to a heading that has no text of its own reads "chapter 4" or "section 4.2"; a link to a
  // place the source does not have is an error, so that no reference points nowhere.
  const byId = new Map(headings.map((h) => [h.id, h]));
  for (const link of document.querySelectorAll('a[href^="#"]')) {
    const id = link.getAttribute('href').slice(1);
    const target = byId.get(id);
    if (!target && !document.getElementById(id)) {
      throw new Error(`${file}: a link points to "#${id}", which the manual does not have`);
    }
    if (target && link.textContent.trim() === '') {
      link.textContent = `${target.level === 1 ? 'chapter' : 'section'} ${target.number}`;
      link.classList.add('reference');
    }
  }
  const pictures = [];
  const published = [];
  for (const img of document.querySelectorAll('img')) {
    const src = img.getAttribute('src') || '';
    const [list, prefix] = src.startsWith(PICTURE_PREFIX)
      ? [pictures, PICTURE_PREFIX]
      : [published, PUBLISHED_PREFIX];
    if (!src.startsWith(prefix)) {
      throw new Error(`${file}: the picture "${src}" is neither ${PICTURE_PREFIX}NAME.png nor ` +
        `${PUBLISHED_PREFIX}NAME.png`);
    }
    const name = src.slice(prefix.length);
    if (!list.includes(name)) list.push(name);
  }
  return { file, dom, document, headings, pictures, published };
}

// The 140 named colours as { name, hex } in the palette's order, read from the picker's own table.
export function readNamedColours(file = NAMED_COLOURS) {
  const rows = /\{RGB\(0x([0-9A-Fa-f]{2}), 0x([0-9A-Fa-f]{2}), 0x([0-9A-Fa-f]{2})\), u"([^"]+)"\}/g;
  const colours = [...readFileSync(file, 'utf8').matchAll(rows)].map(([, r, g, b, name]) => ({
    name,
    hex: `#${r}${g}${b}`.toUpperCase(),
  }));
  if (colours.length !== 140) {
    throw new Error(`${file}: ${colours.length} named colours read, the palette has 140`);
  }
  return colours;
}

// The Style page's easing names with the curves the style rules write for them, in their order.
export function readEasings(file = SETTINGS_TABLE) {
  const text = readFileSync(file, 'utf8');
  const list = (name) => {
    const body = text.match(new RegExp(`${name}\\[\\] = \\{([^}]*)\\}`));
    if (!body) throw new Error(`${file}: ${name} is missing`);
    return [...body[1].matchAll(/u?"([^"]*)"/g)].map((m) => m[1]);
  };
  const names = list('s_easingNames');
  const curves = list('s_easingCurves');
  if (names.length !== curves.length || names.length === 0) {
    throw new Error(`${file}: the easing names and curves differ in number`);
  }
  return names.map((name, i) => ({ name, curve: curves[i] }));
}

// A PDF's text, page by page, as pdftotext gives it with -layout: lines trimmed and blanks collapsed.
export function readPdfPages(file) {
  const text = execFileSync('pdftotext', ['-layout', '-enc', 'UTF-8', file, '-'], {
    encoding: 'utf8',
    maxBuffer: 64 * 1024 * 1024,
  });
  const pages = text.split('\f');
  if (pages.length > 1 && pages[pages.length - 1].trim() === '') pages.pop();
  return pages.map((page) => page.split('\n').map(plainText));
}

// The page (counted from 1) that each heading of the body stands on, searching in reading order from
// the first page after `afterPage`: a heading is a line that reads exactly as the heading's text. The
// search goes on from where the previous heading was found, so a heading must come after the ones
// before it. Returns one page number per heading, or null for a heading that was not found (and the
// search for the rest then goes on from the last one found).
export function locateHeadings(pages, headings, afterPage = 0) {
  const found = [];
  let page = afterPage;
  let line = 0;
  for (const heading of headings) {
    let hit = null;
    for (let p = page, l = line; p < pages.length && hit === null; p += 1, l = 0) {
      for (; l < pages[p].length; l += 1) {
        if (pages[p][l] === heading.text) {
          hit = { p, l };
          break;
        }
      }
    }
    if (hit) {
      page = hit.p;
      line = hit.l + 1;
      found.push(hit.p + 1);
    } else {
      found.push(null);
    }
  }
  return found;
}

// The table of contents as the PDF shows it: the first page holding the heading "Contents", and, for
// each heading in order, the page number printed beside it (null when its line is not found). An
// entry reads as the heading's text followed by its page number, on one line.
export function readContents(pages, headings) {
  const start = pages.findIndex((lines) => lines.includes('Contents'));
  if (start < 0) return { start: -1, numbers: headings.map(() => null), end: -1 };
  const numbers = [];
  let p = start;
  let l = pages[start].indexOf('Contents') + 1;
  let end = start;
  for (const heading of headings) {
    let number = null;
    for (let q = p, m = l; q < pages.length && number === null; q += 1, m = 0) {
      for (; m < pages[q].length; m += 1) {
        const line = pages[q][m];
        if (line.startsWith(`${heading.text} `)) {
          const tail = line.slice(heading.text.length).replace(/[ .]+/g, ' ').trim();
          if (/^\d+$/.test(tail)) {
            number = Number(tail);
            p = q;
            l = m + 1;
            end = q;
            break;
          }
        }
      }
    }
    numbers.push(number);
  }
  return { start, numbers, end };
}
