// Programs for tests: run() for one that ends by itself, startGuarded() for a server that runs in the
// background while the tests use it.
//
// A server runs under a small guard, a shell that starts it in a process group of its own (whose id is
// the server's PID) and stops that group as soon as the guard's standard input closes. Only the test
// process holds the other end of that pipe, so the server goes when the test process ends, however it
// ends: after its last test, on a failure, on Ctrl-C, or killed by a time limit. The guard lives in a
// process group of its own too, so that a Ctrl-C on the terminal reaches the test process first and the
// server is stopped in order.
import { spawn } from 'node:child_process';

// Runs a program without a shell; resolves with its exit code and output, never rejects on a non-zero exit.
export function run(program, args, { cwd, env, input, timeout = 120000 } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args, { cwd, env: { ...process.env, ...env }, stdio: ['pipe', 'pipe', 'pipe'] });
    let stdout = '';
    let stderr = '';
    const timer = setTimeout(() => child.kill('SIGKILL'), timeout);
    child.stdout.on('data', (d) => { stdout += d; });
    child.stderr.on('data', (d) => { stderr += d; });
    child.on('error', (err) => { clearTimeout(timer); reject(err); });
    child.on('close', (code, signal) => { clearTimeout(timer); resolve({ code, signal, stdout, stderr }); });
    // A program that ends without reading its input closes the pipe first: that is no failure of ours.
    child.stdin.on('error', (err) => { if (err.code !== 'EPIPE') reject(err); });
    child.stdin.end(input ?? '');
  });
}

// The server's output goes to the guard's standard error; the guard's standard output carries only the
// server's PID. After the server has stopped, whatever is left of its group (workers it forked) is killed
// and the folder named first, if any, is removed.
const GUARD = `remove=$1
shift
set -m
"$@" </dev/null >&2 &
pid=$!
echo "$pid"
read -r _ || :
# The test process may be gone, and with it the reader of this output: the guard says nothing more.
exec 2>/dev/null
kill -TERM -- "-$pid" 2>/dev/null
wait "$pid"
status=$?
kill -KILL -- "-$pid" 2>/dev/null
[ -z "$remove" ] || rm -rf -- "$remove"
exit "$status"`;

const guarded = new Set();
process.on('exit', () => {
  // Nothing can be awaited here: every group gets its signal, and the guards see their input close.
  for (const server of guarded) {
    try { process.kill(-server.pid, 'SIGTERM'); } catch { /* already gone */ }
  }
});

function isAlive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

// Starts program under a guard. Resolves once the server's PID is known with
//   { pid, alive(), output(), stop({ timeout }) }
// output() is what the server wrote to its standard output and error so far. stop() stops the server's
// process group by its PID, waits for the server to end (killing it after timeout ms) and is safe to call
// more than once. removeAfter names a folder (the server's data) that goes with the server.
export async function startGuarded(program, args, { cwd, env, removeAfter = '' } = {}) {
  const guard = spawn('bash', ['-c', GUARD, 'guard', removeAfter, program, ...args], {
    cwd,
    env: { ...process.env, ...env },
    detached: true,
    stdio: ['pipe', 'pipe', 'pipe'],
  });
  let output = '';
  guard.stderr.on('data', (d) => { output += d; });
  let guardDone = false;
  const guardExit = new Promise((resolve) => guard.on('close', (code) => { guardDone = true; resolve(code); }));
  const pid = await new Promise((resolve, reject) => {
    let line = '';
    guard.stdout.on('data', (d) => {
      line += d;
      const match = /^(\d+)\n/.exec(line);
      if (match) resolve(Number(match[1]));
    });
    guard.on('error', reject);
    guardExit.then(() => reject(new Error(`${program} could not be started:\n${output}`)));
  });
  const server = { pid };
  guarded.add(server);
  // The pipes alone must not keep the test process running: a test that forgets stop() still ends, and
  // the server with it.
  guard.unref();
  for (const stream of [guard.stdin, guard.stdout, guard.stderr]) stream.unref?.();

  let stopping = null;
  const stop = ({ timeout = 30000 } = {}) => {
    stopping ??= (async () => {
      guard.stdin.end();
      let timer;
      const late = new Promise((resolve) => { timer = setTimeout(() => resolve('late'), timeout); });
      const result = await Promise.race([guardExit, late]);
      clearTimeout(timer);
      if (result === 'late') {
        for (const id of [-pid, -guard.pid]) {
          try { process.kill(id, 'SIGKILL'); } catch { /* gone */ }
        }
        await guardExit;
      }
      guarded.delete(server);
    })();
    return stopping;
  };
  return {
    pid,
    alive: () => !guardDone && isAlive(pid),
    output: () => output,
    stop,
  };
}
