'use strict';
// The picture cache in the browser's storage: a database of its own, apart from the save, within
// the game's bound; clearing it leaves progress as it was, and the game makes its pictures again.
const {test} = require('node:test');
const assert = require('node:assert/strict');
const g = require('./lib/game');
const route = require('./lib/route');

const site = g.useSite();
const BOUND = 64 * 1024 * 1024;  // the game's picture cache bound (engine/render/Graphics.h)

// Name and byte size of every entry of the picture database, as the browser holds them.
const keptPictures = (page) => page.eval(`new Promise((resolve, reject) => {
  const req = indexedDB.open('escape-pictures');
  req.onerror = () => reject(req.error);
  req.onsuccess = () => {
    const db = req.result, out = [];
    if (!db.objectStoreNames.contains('files')) { db.close(); return resolve(out); }
    const cur = db.transaction('files').objectStore('files').openCursor();
    cur.onsuccess = () => {
      const c = cur.result;
      if (!c) { db.close(); return resolve(out); }
      out.push([c.key, c.value.contents.length]);
      c.continue();
    };
  };
})`);

test('pictures are kept apart from the save, within their bound, and clearing them keeps progress', {timeout: 240000}, async () => {
  const save = g.freshSave('pictures');
  const url = g.pageUrl(site.url, {lang: 'en', save});
  const page = await site.browser.open(url);
  try {
    await route.toFirstItem(page);
    // Written back within a few seconds of being made: the database comes to mirror the game's
    // picture folder, finished pictures only.
    const folder = () => page.eval(`FS.readdir('/pictures').filter((n) => n.endsWith('.raster')).sort().join(' ')`);
    let pictures = [], files = '';
    const end = Date.now() + 30000;
    do {
      await new Promise((r) => setTimeout(r, 500));
      files = await folder();
      pictures = await keptPictures(page);
    } while (Date.now() < end && (pictures.length === 0 || pictures.map((p) => p[0]).sort().join(' ') !== files));
    assert.ok(pictures.length > 0, 'pictures of the title, the story and room 1 are kept');
    assert.equal(pictures.map((p) => p[0]).sort().join(' '), files, 'the database mirrors the game\'s picture folder');
    const bytes = pictures.reduce((n, [, size]) => n + size, 0);
    assert.ok(bytes <= BOUND, `${bytes} bytes kept, over the bound`);

    const names = await page.eval(`indexedDB.databases().then((d) => d.map((x) => x.name))`);
    assert.ok(names.includes(`escape-save:${save}`) && names.includes('escape-pictures'), `two databases: ${names}`);

    // Cleared, as a player or the browser may do with a cache: progress is as it was.
    await page.goto('about:blank');
    await page.goto(url.replace(/index\.html.*/, 'manifest.webmanifest'));
    await page.eval(`new Promise((resolve, reject) => { const r = indexedDB.deleteDatabase('escape-pictures');
      r.onsuccess = () => resolve(); r.onerror = () => reject(r.error); r.onblocked = () => resolve(); })`);
    await page.goto(url);
    await g.ready(page);
    assert.equal(await g.check(page, 'expect flag GetItemHandkerchief 1'), '', 'the handkerchief was kept');
    await route.continueGame(page);
    assert.equal(await g.check(page, 'expect slot 1 1'), '', 'the handkerchief is in the bag');
    assert.ok((await page.eval(`FS.readdir('/pictures').filter((n) => n.endsWith('.raster')).length`)) > 0,
      'the pictures are made again');
  } finally {
    await page.close().catch(() => {});
  }
});
