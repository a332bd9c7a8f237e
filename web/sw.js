// The site kept for playing offline. The build writes the version (a digest of every other file
// of the site) and the list of files in (cmake/WebServiceWorker.cmake): a new build is a new
// worker, which fetches the whole new site into a cache of its own before it takes over, then
// drops the old cache. The save lives in IndexedDB, apart from these caches, and is never touched.
'use strict';
const VERSION = '@ESCAPE_SITE_VERSION@';
const CACHE = 'escape-site-' + VERSION;
const FILES = [
  './',
@ESCAPE_SITE_FILES@];

self.addEventListener('install', (event) => {
  // Fresh from the network, never from the browser's HTTP cache, so one version's files go together.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('escape-site-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The site's own files from this version's cache; the page itself (any query) is the cached page.
// Anything else (the test bundle's play scripts, another version's leftovers) goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const page = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(page ? './' : request, { ignoreSearch: page }))
    .then((hit) => hit || fetch(request)));
});

self.addEventListener('message', (event) => {
  if (event.data === 'version' && event.source) event.source.postMessage({ version: VERSION });
});
