// Builds the two published files from the readable sources beside this script:
//   node assets/build.mjs [--out DIR]     (DIR defaults to assets/)
// Both outputs are ASCII on a single line; the module embeds them as they are.
import { readFile, writeFile, mkdir } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { minify } from 'terser';

const here = path.dirname(fileURLToPath(import.meta.url));

export const OUTPUTS = [
  { source: 'calendar-orvelle.js', output: 'calendar-orvelle.min.js', build: minifyScript },
  { source: 'calendar-orvelle.css', output: 'calendar-orvelle.min.css', build: minifyCss },
];

function checkPublishable(name, text) {
  const bad = text.search(/[^\x20-\x7e]/);
  if (bad >= 0) {
    const code = text.charCodeAt(bad).toString(16).padStart(4, '0');
    throw new Error(`${name}: character U+${code} at offset ${bad}; the file must be one line of ASCII`);
  }
  return text;
}

export async function minifyScript(source, name = 'script') {
  const result = await minify(source, {
    // Keep method shorthand as it is written: the state object's methods are read through `this`.
    compress: { arrows: false },
    mangle: true,
    format: { ascii_only: true, comments: false },
  });
  return checkPublishable(name, result.code);
}

const TIGHT = '{};,';

// Drops comments and layout white space. Strings are copied untouched; white space is kept only
// where it separates two words (descendant selectors, "4px 15px", "calc(100% / 7)", "and (").
export function minifyCss(source, name = 'stylesheet') {
  let out = '';
  let space = false;
  for (let i = 0; i < source.length; ) {
    const ch = source[i];
    if (ch === '/' && source[i + 1] === '*') {
      const end = source.indexOf('*/', i + 2);
      if (end < 0) throw new Error(`${name}: comment at offset ${i} is not closed`);
      i = end + 2;
      space = true;
      continue;
    }
    if (/\s/.test(ch)) {
      space = true;
      i++;
      continue;
    }
    const last = out[out.length - 1];
    if (space && out && !TIGHT.includes(ch) && !(TIGHT + ':').includes(last)) out += ' ';
    space = false;
    if (ch === '"' || ch === "'") {
      let j = i + 1;
      while (j < source.length && source[j] !== ch) {
        if (source[j] === '\n') break;
        j += source[j] === '\\' ? 2 : 1;
      }
      if (source[j] !== ch) throw new Error(`${name}: string at offset ${i} is not closed`);
      out += source.slice(i, j + 1);
      i = j + 1;
      continue;
    }
    if (ch === '}' && last === ';') out = out.slice(0, -1);
    out += ch;
    i++;
  }
  return checkPublishable(name, out);
}

export async function buildAll(outDir = here) {
  await mkdir(outDir, { recursive: true });
  const written = [];
  for (const { source, output, build } of OUTPUTS) {
    const text = await readFile(path.join(here, source), 'utf8');
    const target = path.join(outDir, output);
    await writeFile(target, await build(text, source));
    written.push(target);
  }
  return written;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const at = args.indexOf('--out');
  if (at >= 0 && !args[at + 1]) {
    console.error('usage: node assets/build.mjs [--out DIR]');
    process.exit(2);
  }
  const outDir = at >= 0 ? path.resolve(args[at + 1]) : here;
  try {
    for (const file of await buildAll(outDir)) console.log(`wrote ${file}`);
  } catch (err) {
    console.error(`build failed: ${err.message}`);
    process.exit(1);
  }
}
