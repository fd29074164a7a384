// The two published files: rebuilt from their readable sources they equal the committed ones, each is
// one line of ASCII, and the stylesheet keeps its rules in their fixed order.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { buildAll, minifyCss, OUTPUTS } from '../../assets/build.mjs';
import { ROOT } from '../lib/paths.mjs';

test('the committed minified files are what the build makes of the sources', async () => {
  const dir = await mkdtemp(path.join(tmpdir(), 'orvelle-assets-'));
  try {
    await buildAll(dir);
    for (const { output } of OUTPUTS) {
      const built = await readFile(path.join(dir, output), 'utf8');
      const committed = await readFile(path.join(ROOT, 'assets', output), 'utf8');
      assert.ok(built === committed,
        `assets/${output} differs from its source; run \`node assets/build.mjs\` and commit the result`);
      assert.match(committed, /^[\x20-\x7e]+$/, `${output}: one line of ASCII`);
    }
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
});

test('the minified script keeps the state object\'s methods in shorthand', async () => {
  const script = await readFile(path.join(ROOT, 'assets', 'calendar-orvelle.min.js'), 'utf8');
  for (const method of ['setDate', 'setEvents', 'prevMonth', 'nextMonth', 'render', 'getCalendarArray']) {
    assert.match(script, new RegExp(`[{,]${method}\\([\\w$,]*\\)\\{`), `${method} as method shorthand`);
  }
});

// Splits a minified stylesheet into its top-level blocks: "selector{...}" or "@keyframes x{...}".
function topLevelBlocks(css) {
  const blocks = [];
  let depth = 0;
  let start = 0;
  for (let i = 0; i < css.length; i++) {
    if (css[i] === '{') depth++;
    else if (css[i] === '}' && --depth === 0) {
      blocks.push(css.slice(start, i + 1));
      start = i + 1;
    }
  }
  assert.equal(start, css.length, 'the stylesheet ends with a closed block');
  return blocks;
}

const RULES = [
  ['.orvelle-calendar', 'font-family:Inter,sans-serif;background-color:#fff;padding:1rem'],
  ['.orvelle-calendar .orvelle-calendar-header', 'background-color:#fff;padding:2px;height:max-content;display:flex;align-items:center;margin-bottom:40px'],
  ['.orvelle-calendar .orvelle-calendar-header button.next,.orvelle-calendar .orvelle-calendar-header button.prev', 'height:36px;left:0;top:0;border-radius:100px;background:#fff;border-radius:100px;position:relative;display:inline-block;border:0;padding:4px 15px;font-size:18px;box-shadow:inset 0 -1px 0 #edf2f7;cursor:pointer;color:#7a7a9d;font-weight:700;margin-right:10px'],
  ['.orvelle-calendar .orvelle-calendar-header button.next:hover,.orvelle-calendar .orvelle-calendar-header button.prev:hover', 'box-shadow:0 3px 6px rgba(0,0,0,.08),0 7px 14px rgba(50,50,93,.1)'],
  ['.orvelle-calendar .orvelle-calendar-header button.next:focus,.orvelle-calendar .orvelle-calendar-header button.prev:focus', 'box-shadow:0 3px 6px rgba(0,0,0,.08),0 7px 14px rgba(50,50,93,.1);outline:0;border:0'],
  ['.orvelle-calendar .orvelle-calendar-header button.prev', 'margin-left:20px'],
  ['.orvelle-calendar .orvelle-calendar-header .orvelle-calendar-month-year', 'font-style:normal;font-weight:600;font-size:28px;color:#38385c;line-height:136.02%;min-width:220px'],
  ['.orvelle-calendar table.calendar', 'width:100%'],
  ['.orvelle-calendar table.calendar th', 'text-align:start;font-weight:600;font-size:14px;line-height:136.02%;padding:2px;text-transform:uppercase;color:#7a7a9d;position:relative;padding-bottom:12px'],
  ['.orvelle-calendar table.calendar td', 'height:150px;position:relative;padding-top:3px;vertical-align:top;width:calc(100% / 7)'],
  ['.orvelle-calendar table.calendar td.next-month .day-number,.orvelle-calendar table.calendar td.prev-month .day-number', 'color:#b5b5bd'],
  ['.orvelle-calendar table.calendar td .day-number', 'font-size:24px;font-weight:800;line-height:38.09px;overflow-y:auto;color:#38385c;text-decoration:none;display:block'],
  ['.orvelle-calendar table.calendar td .today .day-number', 'color:#4c6fff'],
  ['.orvelle-calendar table.calendar a', 'text-decoration:none;display:block'],
  ['.orvelle-calendar table.calendar th::before,.orvelle-calendar table.calendar tr:not(:last-child) td::before', 'content:"";display:block;width:90%;height:2px;border-radius:1px;background-color:#8f8f93;bottom:0;left:0;position:absolute'],
  ['.orvelle-calendar table.calendar td:hover', 'background:linear-gradient(90deg,#e1e8ff 90%,transparent 50%);transition:.3s'],
  ['.orvelle-calendar .orvelle-event', 'display:block;width:max-content;margin-bottom:10px'],
  ['.slide-in-left', '-webkit-animation:slide-in-left .5s cubic-bezier(.25,.46,.45,.94) both;animation:slide-in-left .5s cubic-bezier(.25,.46,.45,.94) both'],
  ['.slide-in-right', '-webkit-animation:slide-in-right .5s cubic-bezier(.25,.46,.45,.94) both;animation:slide-in-right .5s cubic-bezier(.25,.46,.45,.94) both'],
  ['.slide-out-left', '-webkit-animation:slide-out-left .5s cubic-bezier(.55,.085,.68,.53) both;animation:slide-out-left .5s cubic-bezier(.55,.085,.68,.53) both'],
  ['.slide-out-right', '-webkit-animation:slide-out-right .5s cubic-bezier(.55,.085,.68,.53) both;animation:slide-out-right .5s cubic-bezier(.55,.085,.68,.53) both'],
];

const KEYFRAMES = [
  ['slide-in-left', 'translateX(-1000px)', 0, 'translateX(0)', 1],
  ['slide-in-right', 'translateX(1000px)', 0, 'translateX(0)', 1],
  ['slide-out-left', 'translateX(0)', 1, 'translateX(-1000px)', 0],
  ['slide-out-right', 'translateX(0)', 1, 'translateX(1000px)', 0],
];

test('the stylesheet\'s rules and keyframes in file order, the additions after them', async () => {
  const css = await readFile(path.join(ROOT, 'assets', 'calendar-orvelle.min.css'), 'utf8');
  const blocks = topLevelBlocks(css);
  const expected = RULES.map(([selector, declarations]) => `${selector}{${declarations}}`);
  for (const [name, from, fromOpacity, to, toOpacity] of KEYFRAMES) {
    const stops = `0%{-webkit-transform:${from};transform:${from};opacity:${fromOpacity}}`
      + `100%{-webkit-transform:${to};transform:${to};opacity:${toOpacity}}`;
    expected.push(`@-webkit-keyframes ${name}{${stops}}`, `@keyframes ${name}{${stops}}`);
  }
  expected.forEach((block, i) => assert.equal(blocks[i], block, `block ${i + 1}`));
  // The additions (equal columns, narrow screens) follow and close the file.
  assert.ok(blocks.slice(expected.length).some((b) => b.startsWith('@media (max-width:720px){')), 'narrow-screen rules');
});

test('the stylesheet minifier', () => {
  const cases = [
    { name: 'comments and layout go', css: '/* a */\n.a  .b ,\n.c {\n  color : red ;\n  margin: 0 auto;\n}\n', out: '.a .b,.c{color :red;margin:0 auto}' },
    { name: 'strings stay as written', css: '.a::before { content: "  {x; y}  "; }', out: '.a::before{content:"  {x; y}  "}' },
    { name: 'escaped quote inside a string', css: ".a { content: 'it\\'s' }", out: ".a{content:'it\\'s'}" },
    { name: 'words in values and media queries stay apart', css: '@media screen and (max-width: 600px) {\n  .a { width: calc(100% / 7); }\n}', out: '@media screen and (max-width:600px){.a{width:calc(100% / 7)}}' },
    { name: 'descendant pseudo-class keeps its blank', css: '.a :hover { x: 1 }', out: '.a :hover{x:1}' },
  ];
  for (const c of cases) assert.equal(minifyCss(c.css), c.out, c.name);
  const failures = [
    { name: 'open comment', css: '.a{} /* no end', message: /comment at offset 5 is not closed/ },
    { name: 'open string', css: '.a{content:"x}\n', message: /string at offset 11 is not closed/ },
    { name: 'not ASCII', css: '.a{content:"\u00e9"}', message: /U\+00e9 at offset 12/ },
  ];
  for (const f of failures) assert.throws(() => minifyCss(f.css, 'x.css'), f.message, f.name);
});
