'use strict';
// Progress kept in the browser: through a reload, a tab closed at once and a killed browser; play
// going on with a notice where the browser refuses storage; a second tab on the same save.
const {test} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {Browser, sleep} = require('./lib/browser');
const g = require('./lib/game');
const route = require('./lib/route');

const site = g.useSite();

// The game has the handkerchief in its store and, once in room 1, in its bag.
async function hasHandkerchief(page) {
  await g.ready(page);
  assert.equal(await g.check(page, 'expect flag GetItemHandkerchief 1'), '', 'the handkerchief was kept');
  assert.equal(await g.check(page, 'expect flag TutorialFinish 1'), '', 'the tutorial stays done');
  await route.continueGame(page);
  assert.equal(await g.check(page, 'expect slot 1 1'), '', 'the handkerchief is in the bag');
  assert.equal(await g.check(page, 'expect active Tutorial1 no'), '', 'the tutorial is not shown again');
}

// Each way of leaving right after the handkerchief is taken; leave(page, url, browser) returns the page
// the game is opened in again.
const LEAVINGS = [
  ['a reload', async (page) => {
    await page.reload();
    return page;
  }],
  ['the tab closed at once', async (page, url, browser) => {
    await page.close();
    return browser.open(url);
  }],
];

for (const [how, leave] of LEAVINGS) {
  test(`the bag survives ${how}`, {timeout: 180000}, async () => {
    const url = g.pageUrl(site.url, {lang: 'en', save: g.freshSave('keep')});
    let page = await site.browser.open(url);
    try {
      await route.toFirstItem(page);
      page = await leave(page, url, site.browser);
      await hasHandkerchief(page);
    } finally {
      await page.close().catch(() => {});
    }
  });
}

test('the bag survives the browser killed after the save', {timeout: 180000}, async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-web-kill-'));
  const url = g.pageUrl(site.url, {lang: 'en', save: 'kill'});
  let browser = await Browser.launch({profile});
  try {
    const page = await browser.open(url);
    await route.toFirstItem(page);
    // The kill gives no warning at all: only what was written through counts. The write-through
    // follows the commit within the frame or so the check above takes (five kills at once, without
    // this wait, kept the item every time); the wait keeps a loaded machine from racing it.
    await sleep(500);
    await browser.kill();
    browser = await Browser.launch({profile});
    await hasHandkerchief(await browser.open(url));
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
});

// Overwrites the save file kept in the browser's storage for save with bytes that are no
// database, from a page of the same site that does not run the game; returns the keys it damaged.
async function damageSave(browser, save) {
  const page = await browser.open(`${site.url}play/new_game.play`);
  try {
    return await page.eval(`(async () => {
      const done = (r) => new Promise((res, rej) => { r.onsuccess = () => res(r.result); r.onerror = () => rej(r.error); });
      const damaged = [];
      for (const {name} of await indexedDB.databases()) {
        if (!name.includes(${JSON.stringify(save)})) continue;
        const db = await done(indexedDB.open(name));
        for (const storeName of db.objectStoreNames) {
          const store = db.transaction(storeName, 'readwrite').objectStore(storeName);
          for (const key of await done(store.getAllKeys())) {
            if (!String(key).endsWith('.sqlite')) continue;
            const entry = await done(store.get(key));
            const bytes = entry.contents || entry;
            const junk = new TextEncoder().encode('this is not a database. '.repeat(Math.ceil(bytes.length / 24))).slice(0, bytes.length);
            await done(store.put(entry.contents ? {...entry, contents: junk} : junk, key));
            damaged.push(name + '/' + key);
          }
        }
        db.close();
      }
      return damaged;
    })()`);
  } finally {
    await page.close();
  }
}

// The keys of the files kept for save in the browser's storage.
async function savedFiles(browser, save) {
  const page = await browser.open(`${site.url}play/new_game.play`);
  try {
    return await page.eval(`(async () => {
      const done = (r) => new Promise((res, rej) => { r.onsuccess = () => res(r.result); r.onerror = () => rej(r.error); });
      const keys = [];
      for (const {name} of await indexedDB.databases()) {
        if (!name.includes(${JSON.stringify(save)})) continue;
        const db = await done(indexedDB.open(name));
        for (const storeName of db.objectStoreNames)
          keys.push(...(await done(db.transaction(storeName).objectStore(storeName).getAllKeys())).map(String));
        db.close();
      }
      return keys.sort();
    })()`);
  } finally {
    await page.close();
  }
}

test('a damaged save is moved aside as on the desktop, and the new one keeps progress', {timeout: 240000}, async () => {
  const save = g.freshSave('damaged');
  const url = g.pageUrl(site.url, {lang: 'en', save});
  let page = await site.browser.open(url);
  await route.toFirstItem(page);
  await page.close();
  const damaged = await damageSave(site.browser, save);
  assert.equal(damaged.length, 1, `one save file in the browser's storage: ${JSON.stringify(damaged)}`);

  page = await site.browser.open(url);
  try {
    await g.ready(page);
    assert.equal(await g.check(page, 'expect flag GetItemHandkerchief 0'), '', 'the game starts afresh');
    assert.ok(page.log.some((l) => /was damaged .*moved to/.test(l)), `the page says where the damaged save went:\n${page.logTail()}`);
    await route.toFirstItem(page);
    await page.reload();
    await hasHandkerchief(page);
  } finally {
    await page.close();
  }
  const files = await savedFiles(site.browser, save);
  assert.ok(files.some((f) => /\.sqlite\.damaged-\d+$/.test(f)), `the damaged copy is kept: ${JSON.stringify(files)}`);
});

// Ways a browser refuses storage, each installed before the page's own scripts run.
const REFUSALS = [
  ['opening the database throws, as in a private window',
    `IDBFactory.prototype.open = function () { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };`],
  ['opening the database fails',
    `IDBFactory.prototype.open = function () {
       const req = {result: undefined, error: new DOMException('The operation failed for reasons unrelated to the database itself.', 'UnknownError'), readyState: 'pending'};
       const target = new EventTarget();
       for (const k of ['addEventListener', 'removeEventListener', 'dispatchEvent']) req[k] = target[k].bind(target);
       setTimeout(() => { req.readyState = 'done'; const e = new Event('error'); if (req.onerror) req.onerror(e); target.dispatchEvent(e); }, 0);
       return req;
     };`],
  ['every write is over the quota',
    `for (const m of ['put', 'add']) IDBObjectStore.prototype[m] = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };`],
];
// What the game says where the browser keeps nothing for it; that play goes on is shown by playing.
const CANNOT_SAVE = /^Progress cannot be saved right now: this browser does not keep the game's data/;

for (const [how, source] of REFUSALS) {
  test(`storage refused (${how}): the notice shows and play goes on`, {timeout: 180000}, async () => {
    const page = await site.browser.open(g.pageUrl(site.url, {lang: 'en', save: g.freshSave('refused')}), {init: [source]});
    try {
      let shown = false;
      await route.toFirstItem(page, async () => {
        if (!shown && (await g.check(page, 'expect active SaveNoticeBox yes')) === '') {
          shown = true;
          assert.match(await g.textOf(page, 'SaveNoticeText'), CANNOT_SAVE);
        }
      });
      // A refusal met only at the first write shows once that write is made.
      if (!shown) {
        await g.until(page, 'expect active SaveNoticeBox yes', 10000);
        assert.match(await g.textOf(page, 'SaveNoticeText'), CANNOT_SAVE);
      }
      await route.tap(page, 'TextArea');
      await g.until(page, 'expect active Popup_GetItem no');
      assert.equal(await g.check(page, 'expect slot 1 1'), '', 'play goes on with the item in the bag');
    } finally {
      await page.close();
    }
  });
}

test('a second tab on the same save plays without writing and says so', {timeout: 240000}, async () => {
  const url = g.pageUrl(site.url, {lang: 'en', save: g.freshSave('shared')});
  const first = await site.browser.open(url);
  await g.ready(first);
  const second = await site.browser.open(url);
  try {
    await g.ready(second);
    await g.until(second, 'expect active SaveNoticeBox yes');
    assert.match(await g.textOf(second, 'SaveNoticeText'), /already running on this save/);
    assert.equal(await g.check(first, 'expect active SaveNoticeBox no'), '', 'the first tab saves as usual');
    await route.toFirstItem(second);
  } finally {
    // The first tab goes first: the second must not write even once it is alone on the save.
    await first.close();
    await sleep(500);
    await second.close();
  }
  const again = await site.browser.open(url);
  try {
    await g.ready(again);
    assert.equal(await g.check(again, 'expect flag GetItemHandkerchief 0'), '', 'the second tab wrote to the save');
    assert.equal(await g.check(again, 'expect active SaveNoticeBox no'), '', 'the save is free again');
  } finally {
    await again.close();
  }
});
