// A jsdom window with jQuery and the calendar plug-in loaded, for tests that need no real browser.
//
//   const page = pluginWindow({ jquery: '1.12.4' });
//   const calendar = page.$('#cal').calendarOrvelle({ dayBegin: 0 });
//   ...
//   page.close();
//
// Scripts run as in a browser (javascript: addresses included), so a test can tell when event data
// would have run code. Attempts to load another document are recorded in page.navigations, since
// jsdom cannot follow them; errors that jsdom reports land in page.errors.
import { readFileSync } from 'node:fs';
import { JSDOM, VirtualConsole } from 'jsdom';
import { JQUERY, PLUGIN_SCRIPT } from './paths.mjs';

const sources = new Map();
function source(file) {
  if (!sources.has(file)) sources.set(file, readFileSync(file, 'utf8'));
  return sources.get(file);
}

export function pluginWindow({
  jquery = '1.12.4',
  body = '<div id="cal"></div>',
  url = 'http://127.0.0.1/site/page.html',
  plugin = PLUGIN_SCRIPT,
} = {}) {
  if (!JQUERY[jquery]) throw new Error(`no jQuery ${jquery}; known: ${Object.keys(JQUERY).join(', ')}`);
  const virtualConsole = new VirtualConsole();
  const navigations = [];
  const errors = [];
  virtualConsole.on('jsdomError', (err) => {
    if (/navigation to another Document/.test(err.message)) navigations.push(err.message);
    else errors.push(err.message);
  });
  const dom = new JSDOM(`<!doctype html><html><head></head><body>${body}</body></html>`, {
    url,
    runScripts: 'dangerously',
    virtualConsole,
  });
  const { window } = dom;
  window.eval(source(JQUERY[jquery]));
  window.eval(source(plugin));
  return {
    window,
    document: window.document,
    $: window.jQuery,
    navigations,
    errors,
    close: () => window.close(),
  };
}
