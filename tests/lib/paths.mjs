// Where the tests find the project's files and the npm packages they load into pages.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const NODE_MODULES = path.join(ROOT, 'node_modules');

// jQuery as the host supplies it to a page, and the current major version.
export const JQUERY = {
  '1.12.4': path.join(NODE_MODULES, 'jquery', 'dist', 'jquery.min.js'),
  3: path.join(NODE_MODULES, 'jquery3', 'dist', 'jquery.min.js'),
};

// ORVELLE_PLUGIN_SCRIPT points the tests at another build of the script (a changed copy, say).
export const PLUGIN_SCRIPT = process.env.ORVELLE_PLUGIN_SCRIPT || path.join(ROOT, 'assets', 'calendar-orvelle.min.js');
export const PLUGIN_STYLESHEET = path.join(ROOT, 'assets', 'calendar-orvelle.min.css');

// A folder for files a test run leaves for people to look at (screenshots): the build folder's when
// CTest passes one, else one under the system's temporary folder.
export function artefactDir(name) {
  const base = process.env.ORVELLE_ARTEFACTS || path.join(process.env.TMPDIR || '/tmp', 'orvelle-artefacts');
  return path.join(base, name);
}
