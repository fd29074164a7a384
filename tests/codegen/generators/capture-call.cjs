// Runs a generated document-ready script (or the page text PHP made of it) with stand-ins for jQuery and
// Date, and compares what reached the plug-in call with the expected values.
//   node capture-call.cjs SCRIPT EXPECTED.json
// Dates are compared as the text the script handed to the date constructor.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const vm = require('node:vm');

const [scriptPath, expectedPath] = process.argv.slice(2);
const calls = [];
function FakeDate(text) {
  this.text = text;
}
FakeDate.parse = (text) => text;
const sandbox = {
  Date: FakeDate,
  $(selector) {
    return { calendarOrvelle: (options) => calls.push({ selector, options }) };
  },
};
vm.runInNewContext(fs.readFileSync(scriptPath, 'utf8'), sandbox, { filename: scriptPath });

assert.strictEqual(calls.length, 1, 'one plug-in call');
const { selector, options } = calls[0];
// Through JSON, so that arrays made inside the script's context compare as plain arrays.
const got = JSON.parse(JSON.stringify({
  selector,
  dayBegin: options.dayBegin,
  nextIcon: options.nextIcon,
  prevIcon: options.prevIcon,
  monthNames: options.monthNames ?? null,
  dayNames: options.dayNames ?? null,
  events: options.events.map((e) => ({
    eventName: e.eventName,
    date: e.date instanceof FakeDate ? e.date.text : e.date,
    className: e.className,
    dateColor: e.dateColor,
    url: e.url === undefined ? null : e.url,
  })),
}));
assert.deepStrictEqual(got, JSON.parse(fs.readFileSync(expectedPath, 'utf8')));
console.log('round trip ok');
