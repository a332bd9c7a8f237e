'use strict';
// The suite's static server: the types the browser needs, nothing outside the site, no extra headers.
const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const {serve} = require('./lib/server');

let root;
let outside;
let site;
before(async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-web-server-'));
  root = path.join(dir, 'site');
  outside = path.join(dir, 'secret.txt');
  fs.mkdirSync(path.join(root, 'play'), {recursive: true});
  fs.writeFileSync(path.join(root, 'index.html'), '<!doctype html>');
  fs.writeFileSync(path.join(root, 'game.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
  fs.writeFileSync(path.join(root, 'game.js'), '1');
  fs.writeFileSync(path.join(root, 'play', 'a b.play'), 'settle\n');
  fs.writeFileSync(outside, 'not for the page');
  site = await serve(root);
});
after(async () => {
  await site.close();
  fs.rmSync(path.dirname(root), {recursive: true, force: true});
});

// A raw request, so that paths reach the server exactly as written.
function get(rawPath) {
  return new Promise((resolve, reject) => {
    const u = new URL(site.url);
    http.get({host: u.hostname, port: u.port, path: rawPath}, (res) => {
      let body = '';
      res.on('data', (d) => (body += d));
      res.on('end', () => resolve({status: res.statusCode, type: res.headers['content-type'], headers: res.headers, body}));
    }).on('error', reject);
  });
}

test('listens on the loopback address only', () => {
  assert.match(site.url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
});

test('files are served with the types the browser needs', async () => {
  const cases = [
    ['/', 200, 'text/html; charset=utf-8'],
    ['/index.html', 200, 'text/html; charset=utf-8'],
    ['/game.wasm', 200, 'application/wasm'],
    ['/game.js?v=2', 200, 'text/javascript; charset=utf-8'],
    ['/play/a%20b.play', 200, 'text/plain; charset=utf-8'],
    ['/play/', 404, 'text/plain'],
    ['/missing.js', 404, 'text/plain'],
  ];
  for (const [p, status, type] of cases) {
    const r = await get(p);
    assert.deepEqual([r.status, r.type], [status, type], p);
  }
});

test('nothing outside the site folder is served', async () => {
  for (const p of ['/../secret.txt', '/%2e%2e/secret.txt', '/play/..%2f..%2fsecret.txt', '/%2e%2e%5csecret.txt', '/x%00.html', '/%E0%A4%A']) {
    const r = await get(p);
    assert.notEqual(r.status, 200, p);
    assert.ok(!r.body.includes('not for the page'), p);
  }
});

test('no cross-origin isolation headers: the game must run without them', async () => {
  const r = await get('/index.html');
  for (const h of ['cross-origin-opener-policy', 'cross-origin-embedder-policy', 'cross-origin-resource-policy'])
    assert.equal(r.headers[h], undefined, h);
});
