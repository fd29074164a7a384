// TCP ports on 127.0.0.1 for servers that tests start.
import net from 'node:net';

// A port that was free a moment ago, picked by the system.
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function connects(port) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    socket.once('connect', () => { socket.destroy(); resolve(true); });
    socket.once('error', () => resolve(false));
  });
}

// Resolves once something accepts connections on the port; alive() tells whether the server that
// should answer is still running, so that one which died is reported at once.
export async function waitForPort(port, { timeout = 10000, alive = () => true } = {}) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (!alive()) throw new Error(`the server on port ${port} stopped before it answered`);
    if (await connects(port)) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`nothing answered on 127.0.0.1:${port} within ${timeout} ms`);
}

export async function portIsClosed(port) {
  return !(await connects(port));
}
