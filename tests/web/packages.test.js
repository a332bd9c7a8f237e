'use strict';
// The content in packages: the first holds everything the title shows (its popups and the
// company's card too); the scenes after the title come in a second one after the first title
// frame. The server fails that package once and then holds it back here: the page asks again, the
// title plays whole without it, and New game tapped before it is there changes scene once it
// arrives, to the same story screen as always.
const {test} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {Browser, sleep} = require('./lib/browser');
const {serve} = require('./lib/server');
const {compare, readPng} = require('./lib/images');
const g = require('./lib/game');
const route = require('./lib/route');

const SITE = path.resolve(g.REPO, process.env.ESCAPE_WEB_BUILD || 'build-web-test', 'test-site');
const SHOTS = path.join(g.OUT, 'packages');
// What the game logs when a view, scene or picture it asks for is not in its files.
const MISSING = /not found|no readable size|is malformed/;

const missing = (page) => page.log.filter((l) => MISSING.test(l));

// From the title to the story's first page, still; the canvas then.
async function toStory(page) {
  await route.tap(page, 'ButtonStart');
  await g.until(page, 'expect scene MangaScene', 30000);
  await g.still(page);
  return g.canvasShot(page);
}

test('the title plays whole on the first package, a failed later one is asked again, and New game waits for it', {timeout: 240000}, async (t) => {
  fs.rmSync(SHOTS, {recursive: true, force: true});
  fs.mkdirSync(SHOTS, {recursive: true});
  let release;
  const held = new Promise((r) => { release = r; });
  // The first time the host fails (503); the page asks again, and that answer is held.
  let asked = 0;
  const usualServer = await serve(SITE);
  const server = await serve(SITE, {hold: (p) => (p.endsWith('/scenes.data') ? (++asked === 1 ? 503 : held) : null)});
  const browser = await Browser.launch();
  t.after(async () => {
    release();
    await browser.close();
    await server.close();
    await usualServer.close();
  });

  // The same screen by the usual path, every package there (another origin: nothing shared).
  const usual = await browser.open(g.pageUrl(usualServer.url, {lang: 'en', save: g.freshSave('packages-usual')}));
  await route.closeTitlePopup(usual);
  const usualShot = path.join(SHOTS, 'story-usual.png');
  fs.writeFileSync(usualShot, await toStory(usual));
  assert.deepEqual(missing(usual), []);
  await usual.close();

  // Now with the later package held back.
  const page = await browser.open(g.pageUrl(server.url, {lang: 'en', save: g.freshSave('packages-held')}));
  // The company's card opens over the title and closes: all of it from the first package.
  await route.closeTitlePopup(page);
  for (let i = 0; i < 100 && asked < 2; i++) await sleep(100);
  assert.ok(asked >= 2, `the page asked for the later package again after the host failed (asked ${asked} times)`);
  assert.ok(page.log.some((l) => /the scenes after the title did not come \(asking again\)/.test(l)), page.logTail());
  assert.equal(await page.eval(`FS.analyzePath('/content/Scenes/MangaScene.json').exists`), false, 'the story is not there yet');
  assert.deepEqual(missing(page), [], 'nothing the title shows is missing');

  await route.tap(page, 'ButtonStart');
  await sleep(1500);
  assert.equal(await g.check(page, 'expect scene TitleScene'), '', 'the change waits for the story');
  assert.ok(page.log.some((l) => /scene MangaScene is still on its way/.test(l)), page.logTail());
  // The scene buttons are held meanwhile, as during a fade: New game again and Continue change
  // nothing (the story below is the same screen as by the usual path, entered once).
  await route.tap(page, 'ButtonStart');
  await sleep(400);
  await route.tap(page, 'ButtonContinue');
  await sleep(400);
  assert.equal(await g.check(page, 'expect scene TitleScene'), '');
  assert.equal(page.log.filter((l) => /still on its way/.test(l)).length, 1, 'one change waits');

  release();
  await g.until(page, 'expect scene MangaScene', 30000);
  await g.still(page);
  const heldShot = path.join(SHOTS, 'story-held.png');
  fs.writeFileSync(heldShot, await g.canvasShot(page));
  assert.deepEqual(missing(page), [], 'nothing the story shows is missing');
  const r = compare(readPng(heldShot), readPng(usualShot), path.join(SHOTS, 'story.diff.png'));
  console.log(`the story after waiting against the usual path: mean difference ${r.meanDiff.toFixed(2)}, worst tile ${(r.worstTile * 100).toFixed(1)}%`);
  assert.ok(r.meanDiff <= 4 && r.worstTile <= 0.25, `the story screen differs: see ${SHOTS}`);
  assert.deepEqual(page.log.filter((l) => l.startsWith('uncaught:')), []);
  await page.close();
});
