'use strict';
// A plain static server for the site folder: the game needs no special headers, so none are sent.
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.css': 'text/css',
  '.png': 'image/png',
  '.webp': 'image/webp',
  '.svg': 'image/svg+xml',
  '.wav': 'audio/wav',
  '.ogg': 'audio/ogg',
  '.ttf': 'font/ttf',
  '.otf': 'font/otf',
  '.txt': 'text/plain; charset=utf-8',
  '.play': 'text/plain; charset=utf-8',
  '.data': 'application/octet-stream',
  '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json',
};

function contentType(file) {
  return TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream';
}

// Resolves a request path inside root; null for anything that would leave it.
function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  const file = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  return file;
}

// The copy of file stored compressed beside it (FILE.br, FILE.gz, as the build writes them) that
// the request accepts, unless the file changed after it: {path, encoding} or null.
function compressedCopy(file, acceptEncoding, st) {
  const accepts = String(acceptEncoding || '').split(',').map((e) => e.trim().split(';')[0]);
  for (const [encoding, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!accepts.includes(encoding)) continue;
    try {
      const c = fs.statSync(file + ext);
      if (c.isFile() && c.mtimeMs >= st.mtimeMs) return {path: file + ext, encoding, size: c.size};
    } catch {
      // no such copy
    }
  }
  return null;
}

// Serves root on 127.0.0.1 at a free port; resolves to {url, close()}. A file with a compressed
// copy beside it is sent as that copy to a browser that takes it, as a host would send it.
// hold(urlPath), when given, may return a promise the answer waits for (a slow file), or a status
// (or a promise of one) to answer with instead of the file (a failing host).
function serve(root, {hold} = {}) {
  root = path.resolve(root);
  const server = http.createServer(async (req, res) => {
    const status = hold ? await hold(req.url.split('?')[0]) : undefined;
    if (typeof status === 'number') {
      res.writeHead(status, {'Content-Type': 'text/plain', 'Cache-Control': 'no-store'}).end('held back\n');
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, {Allow: 'GET, HEAD'}).end();
      return;
    }
    let file = resolveInside(root, req.url);
    if (!file) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (!err && st.isDirectory()) {
        file = path.join(file, 'index.html');
        st = fs.existsSync(file) ? fs.statSync(file) : null;
      }
      if (err || !st || !st.isFile()) {
        res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
        return;
      }
      // No caching: each run of the suite must load the bundle it just built.
      const copy = compressedCopy(file, req.headers['accept-encoding'], st);
      const headers = {'Content-Type': contentType(file), 'Content-Length': copy ? copy.size : st.size,
        'Cache-Control': 'no-store', 'Vary': 'Accept-Encoding'};
      if (copy) headers['Content-Encoding'] = copy.encoding;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') res.end();
      else fs.createReadStream(copy ? copy.path : file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      resolve({
        url: `http://127.0.0.1:${port}/`,
        close: () => new Promise((done) => {
          server.closeAllConnections();
          server.close(() => done());
        }),
      });
    });
  });
}

module.exports = {serve, contentType, resolveInside, compressedCopy};
