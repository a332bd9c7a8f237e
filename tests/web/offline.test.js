'use strict';
// The site kept by the page's service worker: after one visit the game opens and plays with no
// network at all, and a new version of the site replaces the old one on the next visit with the
// save kept. Each test serves its own copy of the test bundle, which it can cut off or replace.
const {test} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {execFileSync} = require('node:child_process');
const {Browser} = require('./lib/browser');
const {serve} = require('./lib/server');
const g = require('./lib/game');
const route = require('./lib/route');

const REPO = path.resolve(__dirname, '..', '..');
const BUNDLE = path.resolve(REPO, process.env.ESCAPE_WEB_BUILD || 'build-web-test', 'test-site');

// A copy of the bundle in a folder of its own, served on 127.0.0.1.
async function ownSite(t) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-web-offline-'));
  fs.cpSync(BUNDLE, root, {recursive: true});
  const server = await serve(root);
  const browser = await Browser.launch();
  t.after(async () => {
    await browser.close();
    await server.close().catch(() => {});
    fs.rmSync(root, {recursive: true, force: true});
  });
  return {root, server, browser};
}

// Waits until the page is controlled by the site's worker and the worker has the whole site.
async function kept(page) {
  await page.waitFor(`window.escapeOffline === 'kept' && !!navigator.serviceWorker.controller`,
    {timeoutMs: 60000, what: 'the service worker keeping the site'});
}

const cacheNames = (page) => page.eval(`caches.keys().then((k) => k.filter((n) => n.startsWith('escape-site-')))`);

// The same site rebuilt with one visible change: the page says which build it is, and the worker
// is stamped again over the changed files, as the build does.
function newVersion(root) {
  const page = path.join(root, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('<head>', '<head>\n<meta name="escape-build" content="next">'));
  execFileSync('cmake', [`-DSITE=${root}`, `-DWORKER=${path.join(REPO, 'web', 'sw.js')}`,
    '-P', path.join(REPO, 'cmake', 'WebServiceWorker.cmake')]);
}
const buildOf = (page) => page.eval(`(document.querySelector('meta[name=escape-build]') || {}).content || 'first'`);

test('after one visit the game opens and plays into room 1 with no network', {timeout: 240000}, async (t) => {
  const {server, browser} = await ownSite(t);
  const url = g.pageUrl(server.url, {lang: 'en', save: 'offline'});
  const page = await browser.open(url);
  await g.ready(page);
  await kept(page);
  assert.deepEqual((await cacheNames(page)).length, 1, 'one version of the site is kept');

  // No network at all: the server is gone and the page is offline as DevTools makes it.
  await server.close();
  await page.send('Network.enable');
  await page.send('Network.emulateNetworkConditions', {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  await page.goto(url);
  assert.equal(await page.eval('navigator.onLine'), false, 'the page is offline');
  await route.toFirstItem(page);
  assert.equal(await g.check(page, 'expect room 1'), '');
  assert.equal(await page.eval(`FS.readdir('/content/Sounds/BGM').filter((f) => f.endsWith('.ogg')).length`), 3,
    'the clips came from the kept site too');
});

test('a visit after an update opens the new version and keeps the save', {timeout: 300000}, async (t) => {
  const {root, server, browser} = await ownSite(t);
  const url = g.pageUrl(server.url, {lang: 'en', save: 'update'});
  let page = await browser.open(url);
  await route.toFirstItem(page);
  await kept(page);
  const [oldCache] = await cacheNames(page);
  assert.equal(await buildOf(page), 'first');
  await page.close();

  newVersion(root);
  page = await browser.open(url);
  // The kept old page opens first; the new worker fetches the new site, takes over, and the
  // untouched page reloads into it.
  await page.waitFor(`(document.querySelector('meta[name=escape-build]') || {}).content === 'next'`,
    {timeoutMs: 90000, what: 'the new version of the page'});
  await kept(page);
  const caches = await cacheNames(page);
  assert.equal(caches.length, 1, `only the new version is kept: ${caches}`);
  assert.notEqual(caches[0], oldCache, 'the new version has a cache of its own');

  // The save went through the update: the handkerchief in the bag, the tutorial done.
  await g.ready(page);
  assert.equal(await g.check(page, 'expect flag GetItemHandkerchief 1'), '', 'the handkerchief was kept');
  await route.continueGame(page);
  assert.equal(await g.check(page, 'expect slot 1 1'), '', 'the handkerchief is in the bag');
  await page.close();
});
