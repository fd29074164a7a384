// Every picture that the manual names has been drawn by the screens programs of the build.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { ROOT, readManual } from './manual-source.mjs';

const PICTURES = process.env.ORVELLE_MANUAL_PICTURES || path.join(ROOT, 'build', 'docs', 'screens');

test('every picture of the manual exists', () => {
  const { pictures } = readManual();
  assert.ok(pictures.length > 0, 'the manual names no picture');
  const missing = pictures.filter((name) => !existsSync(path.join(PICTURES, name)));
  assert.deepEqual(missing, [], `pictures missing from ${PICTURES}`);
});
