// Where the controls of the module's dialogs lie on the screen, for tests that click at them with real X
// input. Nothing is asked of the running program: positions follow from the dialog scripts that the build
// compiles into the module's templates (resources/*.dlg.txt), the dialog font's base units, and the place
// and size of the dialog's window that the X server reports.
//
// Base units. Every template of the module, and the property sheet's own frame, is set in 8-point
// "MS Sans Serif" or "MS Shell Dlg", which the window layer draws as Liberation Sans, condensed only as far
// as keeps Liberation Sans' base units. At 96 DPI (the tests' X server runs at 96) 8 points are 11 pixels;
// there the 52 letters A-Z a-z are 334 pixels wide (309 condensed), so the horizontal base unit is
// (334 / 26 + 1) / 2 = 6 (and (309 / 26 + 1) / 2 = 6), and the font is 12 pixels high (ascent 10,
// descent 2): base units 6 by 12, as tests/platform/user/DialogUnitsTest.cpp checks for the window layer.
// A horizontal dialog unit is a quarter of 6 pixels, a vertical one an eighth of 12, rounded as MulDiv
// rounds (halves away from zero). The measured window sizes are checked against these numbers, so a
// machine that measures the font differently fails with the sizes rather than with clicks gone astray.
//
// Windows. A top-level window with a caption is an X window of its client area (the desktop draws the
// frame; the tests' server has no window manager, so there is none), so client coordinates start at the
// X window's corner. A page of the property sheet lies inside the sheet's tab control, which the sheet
// places as the window layer's property sheet does: a margin of 4 dialog units around the tab control,
// the buttons (50 by 14, 4 apart) under it at the right, the tab control around the largest page with the
// tab strip above it. The tab strip's height and the tab control's border come from the desktop's style;
// they are worked out from the sheet's measured size.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { ROOT } from '../../lib/paths.mjs';

export const BASE_UNITS = { cx: 6, cy: 12 };

const KEYWORDS = /^(GROUPBOX|LTEXT|RTEXT|CTEXT|COMBOBOX|EDITTEXT|PUSHBUTTON|DEFPUSHBUTTON|CONTROL|LISTBOX|ICON|CHECKBOX|AUTOCHECKBOX|RADIOBUTTON|AUTORADIOBUTTON|SCROLLBAR)\b/;
const WITHOUT_TEXT = new Set(['COMBOBOX', 'EDITTEXT', 'LISTBOX', 'SCROLLBAR']);

function mulDiv(a, b, c) {
  const n = a * b;
  return Math.sign(n) * Math.floor((Math.abs(n) + Math.floor(c / 2)) / c);
}

export function duToPixels({ x, y, cx, cy }, units = BASE_UNITS) {
  return {
    left: mulDiv(x, units.cx, 4),
    top: mulDiv(y, units.cy, 8),
    right: mulDiv(x + cx, units.cx, 4),
    bottom: mulDiv(y + cy, units.cy, 8),
  };
}

function splitArguments(text) {
  const args = [];
  let current = '';
  let quoted = false;
  for (const ch of text) {
    if (ch === '"') quoted = !quoted;
    if (ch === ',' && !quoted) {
      args.push(current.trim());
      current = '';
    } else {
      current += ch;
    }
  }
  args.push(current.trim());
  return args;
}

// The dialog of a script in resources/: its size in dialog units and its controls by the names of their
// IDs (IDC_STATIC ones are left out: nothing clicks at a label).
export function readDialog(file) {
  const source = readFileSync(path.join(ROOT, 'resources', file), 'utf8');
  const head = /^(\w+)\s+DIALOGEX\s+(-?\d+),\s*(-?\d+),\s*(\d+),\s*(\d+)/m.exec(source);
  if (!head) throw new Error(`${file}: no DIALOGEX statement`);
  const body = source.slice(source.indexOf('\nBEGIN', head.index) + 6, source.indexOf('\nEND', head.index));
  const statements = [];
  for (const line of body.split('\n')) {
    const text = line.trim();
    if (!text || text.startsWith('//')) continue;
    if (KEYWORDS.test(text)) statements.push(text);
    else if (statements.length) statements[statements.length - 1] += ` ${text}`;
  }
  const controls = {};
  for (const statement of statements) {
    const kind = KEYWORDS.exec(statement)[1];
    const args = splitArguments(statement.slice(kind.length));
    let id;
    let rect;
    if (kind === 'CONTROL') {
      id = args[1];
      rect = args.slice(4, 8);
    } else if (WITHOUT_TEXT.has(kind)) {
      id = args[0];
      rect = args.slice(1, 5);
    } else {
      id = args[1];
      rect = args.slice(2, 6);
    }
    if (id === 'IDC_STATIC') continue;
    const [x, y, cx, cy] = rect.map(Number);
    controls[id] = { kind, x, y, cx, cy };
  }
  return { name: head[1], cx: Number(head[4]), cy: Number(head[5]), controls };
}

// The pixel size of a dialog's client area.
export function dialogPixels(dialog) {
  const r = duToPixels({ x: 0, y: 0, cx: dialog.cx, cy: dialog.cy });
  return { width: r.right, height: r.bottom };
}

// The screen point at the middle of a control of a dialog whose client area starts at origin. dx and dy
// put it that many pixels from the control's left and top edge instead, negative ones from its right and
// bottom edge (the up arrow of an up-down at the right end of its edit box, say).
export function controlPoint(dialog, id, origin, { dx, dy } = {}) {
  const control = dialog.controls[id];
  if (!control) throw new Error(`${dialog.name} has no control ${id}`);
  const r = duToPixels(control);
  const along = (from, to, d) => (d === undefined ? Math.floor((from + to) / 2) : d >= 0 ? from + d : to + d);
  return { x: origin.x + along(r.left, r.right, dx), y: origin.y + along(r.top, r.bottom, dy) };
}

// Checks that a dialog's X window has the size its template gives it at the base units.
export function checkDialogSize(dialog, geometry) {
  const expected = dialogPixels(dialog);
  if (geometry.width !== expected.width || geometry.height !== expected.height) {
    throw new Error(`${dialog.name} measures ${geometry.width} by ${geometry.height} pixels, not the `
      + `${expected.width} by ${expected.height} of its template at base units ${BASE_UNITS.cx} by ${BASE_UNITS.cy}: `
      + 'the dialog font or the DPI differ from what the clicks assume');
  }
}

// The property sheet's layout from its measured client area: where its pages start and where its buttons
// lie (screen points at their middles, for those shown: OK, Cancel and Help when there is no Apply).
export function sheetLayout(geometry, pages, buttons = ['OK', 'Cancel', 'Help']) {
  const margin = duToPixels({ x: 4, y: 4, cx: 0, cy: 0 });
  const button = duToPixels({ x: 0, y: 0, cx: 50, cy: 14 });
  const page = {
    width: Math.max(...pages.map((p) => dialogPixels(p).width)),
    height: Math.max(...pages.map((p) => dialogPixels(p).height)),
  };
  // Width: margin, border, page, border, margin. Height: margin, tab strip, page, border, gap, buttons, margin.
  const border = (geometry.width - 2 * margin.left - page.width) / 2;
  const strip = geometry.height - 3 * margin.top - button.bottom - page.height - border;
  if (!Number.isInteger(border) || border < 0 || border > 10 || strip < 10 || strip > 80) {
    throw new Error(`the sheet measures ${geometry.width} by ${geometry.height} pixels, which fits no tab `
      + `control around pages of ${page.width} by ${page.height} (border ${border}, tab strip ${strip}): `
      + 'the dialog font or the DPI differ from what the clicks assume');
  }
  const points = {};
  let right = geometry.width - margin.left;
  for (const name of [...buttons].reverse()) {
    points[name] = {
      x: geometry.x + right - Math.floor(button.right / 2),
      y: geometry.y + geometry.height - margin.top - Math.floor(button.bottom / 2),
    };
    right -= button.right + margin.left;
  }
  return {
    pageOrigin: { x: geometry.x + margin.left + border, y: geometry.y + margin.top + strip },
    buttons: points,
  };
}

// The colour picker's 140 named colours in the palette's order, as core/QuorvaneNamedColors.h lists them:
// { name, hex } with hex written #RRGGBB.
export const NAMED_COLOURS = (() => {
  const source = readFileSync(path.join(ROOT, 'core', 'QuorvaneNamedColors.h'), 'utf8');
  const hex = (n) => n.slice(2).toUpperCase();
  return [...source.matchAll(/\{RGB\((0x[0-9A-Fa-f]{2}), (0x[0-9A-Fa-f]{2}), (0x[0-9A-Fa-f]{2})\), u"([^"]+)"\}/g)]
    .map((m) => ({ name: m[4], hex: `#${hex(m[1])}${hex(m[2])}${hex(m[3])}` }));
})();

// The palette of a colour button: 14 cells to a row, each 18 pixels at 96 DPI, inside a margin of the
// system's edge width on every side; the palette's measured width (14 cells and two margins: the "More
// Colors..." caption is narrower) gives the margin. Resolves a colour's name to its cell's middle.
export function paletteCell(geometry, name) {
  const index = NAMED_COLOURS.findIndex((c) => c.name === name);
  if (index < 0) throw new Error(`the palette has no colour "${name}"`);
  const cell = 18;
  const margin = (geometry.width - 14 * cell) / 2;
  if (!Number.isInteger(margin) || margin < 0 || margin > 4) {
    throw new Error(`the palette is ${geometry.width} pixels wide, which fits no row of 14 cells of ${cell} pixels`);
  }
  return {
    x: geometry.x + margin + (index % 14) * cell + cell / 2,
    y: geometry.y + margin + Math.floor(index / 14) * cell + cell / 2,
  };
}
