// Serves a folder (the browser build) on loopback and prints its address; stops on Ctrl-C.
//
//   node serve.mjs build/web [PORT]      (PORT defaults to $TILEFALL_WEB_PORT, else 8080)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';

const root = resolve(process.argv[2] ?? 'build/web');
const port = Number(process.argv[3] ?? process.env.TILEFALL_WEB_PORT ?? 8080);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png' };

const server = createServer(async (req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
  const file = join(root, path === '/' ? 'index.html' : path);
  try {
    if (!file.startsWith(root + '/') || !(await stat(file)).isFile()) throw new Error('not a file');
    res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache' });
    res.end(await readFile(file));
  } catch {
    res.writeHead(404, { 'Content-Type': 'text/plain' });
    res.end('not found\n');
  }
});
server.on('error', (e) => {
  console.error(`tilefall: cannot serve on 127.0.0.1:${port}: ${e.message} (set TILEFALL_WEB_PORT to another port)`);
  process.exit(1);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`tilefall: the browser build is served at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops it)`);
});
