// A static file server on the loopback address for the built pages, as a teacher's web
// server would serve them, for the browser suite (tests/web) and the pages' bench
// (bench/web) alike. It runs on a thread of its own, as a real server runs beside the
// browser: a request is answered at once, not after the browser driver's own messages in
// this process's event loop (a page's load brings many).
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { Worker, isMainThread, parentPort, workerData } from 'node:worker_threads';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
};

// `pages`: more pages by path ('/blank.html'), with their HTML. Under /untyped/ the same
// files come with no type of their own (application/octet-stream), as from a server that
// does not know WebAssembly. Under /held/NAME/ a script waits until /release/NAME/js is
// asked for, and a WebAssembly file until /release/NAME/wasm: a page caught before its
// program runs, for a test (NAME tells one test's page from another's).
export async function serveFolder(folder, pages = {}) {
  const worker = new Worker(new URL(import.meta.url), { workerData: { folder, pages } });
  const port = await new Promise((resolve, reject) => {
    worker.once('message', resolve);
    worker.once('error', reject);
  });
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () => worker.terminate(),
  };
}

// Each file is read once and then served from memory, as a server keeps a small site in
// its cache: no request waits for the disk.
async function serve({ folder, pages }) {
  const files = new Map();
  const read = (path) => {
    if (!files.has(path)) files.set(path, readFile(join(folder, path)));
    return files.get(path);
  };
  const gates = new Map();
  const gate = (name) => {
    if (!gates.has(name)) {
      let open;
      gates.set(name, Object.assign(new Promise((resolve) => (open = resolve)), { open }));
    }
    return gates.get(name);
  };
  const server = createServer(async (request, response) => {
    const asked = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const release = asked.match(/^\/release\/([^/]+\/(js|wasm))$/);
    if (release) {
      gate(release[1]).open();
      response.writeHead(204);
      response.end();
      return;
    }
    const held = asked.match(/^\/held\/([^/]+)(\/.*)$/);
    const untyped = asked.startsWith('/untyped/');
    const named = held ? held[2] : untyped ? asked.slice('/untyped'.length) : asked;
    // A folder is its index.html, with that file's type.
    const path = named.endsWith('/') ? named + 'index.html' : named;
    if (held && ['.js', '.wasm'].includes(extname(path))) await gate(held[1] + '/' + extname(path).slice(1));
    try {
      const body = pages[path] ?? await read(path);
      const type = untyped && extname(path) !== '.html' ? undefined : kTypes[extname(path)];
      response.writeHead(200, { 'Content-Type': type ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  parentPort.postMessage(server.address().port);
}

if (!isMainThread) await serve(workerData);
