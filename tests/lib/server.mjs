// A static file server on 127.0.0.1 with a port the system picks, for pages that browser tests load.
//
//   const server = await startServer({ '/': { body: '<!doctype html>...' }, '/jquery.js': JQUERY[3] });
//   await page.goto(server.url('/'));
//   await server.close();
//
// A route maps a URL path to a file path or to { body, type }. Anything else is a 404.
import http from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

function typeOf(name) {
  return TYPES[path.extname(name).toLowerCase()] || 'application/octet-stream';
}

export async function startServer(routes = {}) {
  const table = new Map(Object.entries(routes));
  const sockets = new Set();
  const server = http.createServer(async (req, res) => {
    const pathname = new URL(req.url, 'http://127.0.0.1').pathname;
    const route = table.get(pathname);
    try {
      if (route === undefined) throw Object.assign(new Error('no route'), { status: 404 });
      const isFile = typeof route === 'string';
      const body = isFile ? await readFile(route) : route.body;
      const type = isFile ? typeOf(route) : route.type || typeOf(pathname.endsWith('/') ? 'x.html' : pathname);
      res.writeHead(200, { 'content-type': type, 'cache-control': 'no-store' });
      res.end(body);
    } catch (err) {
      res.writeHead(err.status || 500, { 'content-type': 'text/plain; charset=utf-8' });
      res.end(`${req.method} ${pathname}: ${err.status ? 'not found' : err.message}\n`);
    }
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  return {
    port,
    origin: `http://127.0.0.1:${port}`,
    url: (p = '/') => `http://127.0.0.1:${port}${p}`,
    // Adds or replaces routes while the server runs.
    route(pathname, target) {
      table.set(pathname, target);
    },
    close() {
      for (const socket of sockets) socket.destroy();
      return new Promise((resolve) => server.close(() => resolve()));
    },
  };
}
