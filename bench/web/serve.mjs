// A static server for the measures that sends what the browser takes as a web host does: the
// copy the build stored compressed beside a file (FILE.br, FILE.gz), Brotli or gzip, whichever
// the browser asks for (Chromium asks for gzip over plain http); a file without one is
// compressed here, once.
//   node bench/web/serve.mjs DIR PORT        (listens on 127.0.0.1 only)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { brotliCompressSync, gzipSync, constants } from 'node:zlib';

const [root, port] = process.argv.slice(2);
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.webp': 'image/webp',
  '.data': 'application/octet-stream', '.play': 'text/plain; charset=utf-8' };
const packed = new Map();
createServer(async (req, res) => {
  let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  if (path.endsWith('/')) path += 'index.html';
  const file = normalize(join(root, path));
  if (!file.startsWith(normalize(root) + sep)) return res.writeHead(403).end();
  try {
    if (!(await stat(file)).isFile()) throw new Error('not a file');
  } catch {
    return res.writeHead(404).end();
  }
  const accepts = String(req.headers['accept-encoding'] || '');
  const encoding = /\bbr\b/.test(accepts) ? 'br' : /\bgzip\b/.test(accepts) ? 'gzip' : 'identity';
  const key = encoding + ' ' + file;
  if (!packed.has(key) && encoding !== 'identity') {
    const copy = file + (encoding === 'br' ? '.br' : '.gz');
    try {
      if ((await stat(copy)).mtimeMs >= (await stat(file)).mtimeMs) packed.set(key, await readFile(copy));
    } catch {}
  }
  if (!packed.has(key)) {
    const bytes = await readFile(file);
    packed.set(key, encoding === 'br' ? brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } })
      : encoding === 'gzip' ? gzipSync(bytes, { level: 9 }) : bytes);
  }
  const body = packed.get(key);
  res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Content-Length': body.length,
    'Cache-Control': 'no-cache', ...(encoding === 'identity' ? {} : { 'Content-Encoding': encoding }) });
  res.end(req.method === 'HEAD' ? undefined : body);
}).listen(+port, '127.0.0.1');
