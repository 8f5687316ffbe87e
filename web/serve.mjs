// Serves the built page: node web/serve.mjs [--root DIR] [--host ADDR] [--port N]
// 127.0.0.1 by default; --host 0.0.0.0 lets a phone on the same network open it. --port 0 takes
// any free port. Prints "serving http://HOST:PORT/" once it listens. Files are sent gzip-compressed
// when the browser accepts it, as a web server in front of the game would.
import { createServer } from 'node:http';
import { readFile, readdir, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const options = { root: 'build/web', host: '127.0.0.1', port: '8080' };
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2) {
  const key = argv[i].replace(/^--/, '');
  if (!(key in options) || argv[i + 1] === undefined) {
    console.error(`serve: usage: node web/serve.mjs [--root DIR] [--host ADDR] [--port N]`);
    process.exit(2);
  }
  options[key] = argv[i + 1];
}
const root = resolve(options.root);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.ttf': 'font/ttf', '.data': 'application/octet-stream', '.png': 'image/png', '.ico': 'image/x-icon',
};
const compressed = new Map();  // path -> { mtimeMs, body }

// The compressed body of a file, made again when the file changed.
async function gzipped(file, info) {
  let entry = compressed.get(file);
  if (!entry || entry.mtimeMs !== info.mtimeMs) {
    entry = { mtimeMs: info.mtimeMs, body: gzipSync(await readFile(file), { level: 9 }) };
    compressed.set(file, entry);
  }
  return entry.body;
}

const server = createServer(async (req, res) => {
  try {
    const url = new URL(req.url, 'http://localhost');
    let path = decodeURIComponent(url.pathname);
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) { res.writeHead(403).end(); return; }
    const info = await stat(file);
    if (!info.isFile()) { res.writeHead(404).end(); return; }
    const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    let body;
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      body = await gzipped(file, info);
      headers['Content-Encoding'] = 'gzip';
    } else {
      body = await readFile(file);
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  } catch (e) {
    res.writeHead(e && e.code === 'ENOENT' ? 404 : 500).end();
  }
});
// The page's files are compressed before the first request, as a web server in front of the game
// keeps them, so no visit waits for the compressor.
for (const name of await readdir(root).catch(() => [])) {
  const file = join(root, name);
  const info = await stat(file);
  if (info.isFile()) await gzipped(file, info);
}
server.listen(Number(options.port), options.host, () => {
  const { address, port } = server.address();
  console.log(`serving http://${address.includes(':') ? `[${address}]` : address}:${port}/`);
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => server.close(() => process.exit(0)));
