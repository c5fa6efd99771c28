// A static file server on the loopback address for the built pages, as a teacher's web
// server would serve them, for the browser suite (tests/web) and the pages' bench
// (bench/web) alike. It runs on a thread of its own, as a real server runs beside the
// browser: a request is answered at once, not after the browser driver's own messages in
// this process's event loop (a page's load brings many).
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { Worker, isMainThread, parentPort, workerData } from 'node:worker_threads';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.tar': 'application/x-tar',
  '.txt': 'text/plain; charset=utf-8',
};
// A file with a compressed copy beside it (FILE.br, FILE.gz, as the lab's build writes
// them) is sent compressed to a browser that takes it, as a static host set up for them
// does (nginx's brotli_static and gzip_static, for one).
const kEncodings = [['br', '.br'], ['gzip', '.gz']];

// `pages`: more pages by path ('/blank.html'), with their HTML. Under /untyped/ the same
// files come with no type of their own (application/octet-stream), as from a server that
// does not know WebAssembly. Under /held/NAME/ a script waits until /release/NAME/js is
// asked for, and a WebAssembly file until /release/NAME/wasm: a page caught before its
// program runs, for a test (NAME tells one test's page from another's).
// `options.bytesPerSecond`: every response paced to that rate, all of them together, as
// over a slow link (the bench's first visit). /bytes-sent answers with the bytes of the
// bodies sent so far (itself not counted).
export async function serveFolder(folder, pages = {}, options = {}) {
  const worker = new Worker(new URL(import.meta.url), { workerData: { folder, pages, options } });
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
// its cache: no request waits for the disk. Every file has an ETag, so a browser's second
// visit asks and gets 304, with nothing sent again.
async function serve({ folder, pages, options }) {
  let sent = 0;
  // The time the link is busy until, for pacing.
  let linkFree = 0;
  const kChunk = 64 * 1024;
  const send = async (response, body) => {
    sent += body.length;
    if (!options.bytesPerSecond) return response.end(body);
    for (let at = 0; at < body.length; at += kChunk) {
      const chunk = body.subarray(at, at + kChunk);
      linkFree = Math.max(linkFree, performance.now()) + (1000 * chunk.length) / options.bytesPerSecond;
      await new Promise((resolve) => setTimeout(resolve, linkFree - performance.now()));
      if (!response.write(chunk)) await new Promise((resolve) => response.once('drain', resolve));
    }
    response.end();
  };
  const files = new Map();
  const read = (path) => {
    if (!files.has(path)) {
      files.set(path, readFile(join(folder, path === '/' ? 'index.html' : path)).then((body) =>
        Object.assign(body, { etag: '"' + createHash('sha1').update(body).digest('hex') + '"' })));
    }
    return files.get(path);
  };
  // The compressed copy of `path` the browser takes, if there is one.
  const compressed = async (request, path) => {
    const accepted = request.headers['accept-encoding'] ?? '';
    for (const [encoding, suffix] of kEncodings) {
      if (!accepted.includes(encoding)) continue;
      try {
        return { encoding, body: await read(path + suffix) };
      } catch {
        files.delete(path + suffix);
      }
    }
    return { encoding: null, body: null };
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
    if (asked === '/bytes-sent') {
      response.writeHead(200, { 'Content-Type': 'text/plain', 'Cache-Control': 'no-store' });
      response.end(String(sent));
      return;
    }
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
      const packed = pages[path] ? { encoding: null } : await compressed(request, path);
      const body = pages[path] ?? packed.body ?? await read(path);
      const type = untyped && extname(path) !== '.html' ? undefined : kTypes[extname(path)];
      const headers = { 'Content-Type': type ?? 'application/octet-stream' };
      if (packed.encoding) Object.assign(headers, { 'Content-Encoding': packed.encoding, Vary: 'Accept-Encoding' });
      if (body.etag) {
        headers.ETag = body.etag;
        headers['Cache-Control'] = 'no-cache';
        if (request.headers['if-none-match'] === body.etag) {
          response.writeHead(304, headers);
          response.end();
          return;
        }
      }
      response.writeHead(200, headers);
      await send(response, Buffer.isBuffer(body) ? body : Buffer.from(body));
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  parentPort.postMessage(server.address().port);
}

if (!isMainThread) await serve(workerData);
