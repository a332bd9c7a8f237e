'use strict';
// The game played from outside with real touch events, from the title through the story into
// room 1 until an item is in the bag; each screen on the way is compared with the native build's
// frame of the same screen, drawn at the canvas's own pixel size by touch.play.
const {test, before} = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {compare, readPng} = require('./lib/images');
const {sleep} = require('./lib/browser');
const g = require('./lib/game');
const route = require('./lib/route');

const site = g.useSite();
const NATIVE = path.resolve(g.REPO, process.env.ESCAPE_NATIVE || path.join(process.env.ESCAPE_NATIVE_REF_BUILD || 'build-native-ref', 'escape'));
const REF = path.join(g.OUT, 'touch-native');
const SHOTS = path.join(g.OUT, 'touch-page');

// Measured between this page and the native frames: mean difference 0.9 to 2.3 and worst tiles
// 4 to 17% differing (edges and glyph rims). The bag's icon missing from room 1 leaves a tile 36%
// differing (and a mean of only 2.5), another label on the title's button 43%; a screen dimmed by
// a fade raises the mean everywhere, far past 4.
const MAX_MEAN = 4;
const MAX_TILE = 0.25;

async function matches(page, screen) {
  await g.still(page);
  const shotFile = path.join(SHOTS, `${screen}.png`);
  fs.writeFileSync(shotFile, await g.canvasShot(page));
  const r = compare(readPng(shotFile), readPng(path.join(REF, `${screen}.png`)), path.join(SHOTS, `${screen}.diff.png`));
  const figures = `${screen}: mean difference ${r.meanDiff.toFixed(2)}, ${(r.differing * 100).toFixed(2)}% of pixels ` +
    `differ, worst tile ${(r.worstTile * 100).toFixed(1)}%`;
  console.log(figures);
  // Every screen is compared before the test fails, so that one run tells about all of them.
  if (!(r.meanDiff <= MAX_MEAN && r.worstTile <= MAX_TILE))
    mismatches.push(`${figures} (at most ${MAX_MEAN} and ${MAX_TILE * 100}%): see ${shotFile} and its .diff.png`);
}
const mismatches = [];

let box;
before(async () => {
  await site.start();
  // The native frames are drawn at the size of the page's canvas drawing buffer.
  const page = await site.browser.open(g.pageUrl(site.url, {lang: 'en', save: g.freshSave('probe')}));
  await g.ready(page);
  box = await g.canvasBox(page);
  await page.close();
  fs.rmSync(REF, {recursive: true, force: true});
  fs.rmSync(SHOTS, {recursive: true, force: true});
  fs.mkdirSync(REF, {recursive: true});
  fs.mkdirSync(SHOTS, {recursive: true});
  try {
    execFileSync(NATIVE, ['--headless', '--size', `${box.pixelWidth}x${box.pixelHeight}`, '--lang', 'en',
      '--script', path.join(__dirname, 'touch.play'), '--prefs', path.join(REF, 'prefs.sqlite'), '--shots', REF],
    {env: {...process.env, SDL_AUDIODRIVER: 'dummy', ESCAPE_CACHE_DIR: path.join(REF, 'cache')}, stdio: 'pipe'});
  } catch (e) {
    throw new Error(`the native reference run failed (${NATIVE}): ${e.message}\n${e.stdout || ''}${e.stderr || ''}`);
  }
});


test('title to an item in the bag by touch, each screen as the native build draws it', {timeout: 180000}, async () => {
  const page = await site.browser.open(g.pageUrl(site.url, {lang: 'en', save: g.freshSave('touch')}));
  try {
    await route.toFirstItem(page, (screen) => matches(page, screen));
    assert.equal(await g.textOf(page, 'NText'), 'Found a handkerchief in the pocket.');
    await route.tap(page, 'TextArea');
    await g.until(page, 'expect active Popup_GetItem no');
    assert.equal(await g.check(page, 'expect slot 1 1'), '', 'the handkerchief stays in the bag');
    await matches(page, 'room1');
    assert.deepEqual(mismatches, [], 'screens unlike the native frames');
  } finally {
    await page.close();
  }
});

test('two fingers in one frame are two taps in that frame, as two clicks would be', {timeout: 120000}, async () => {
  const page = await site.browser.open(g.pageUrl(site.url, {lang: 'en', save: g.freshSave('fingers')}));
  try {
    await route.closeTitlePopup(page);
    assert.equal(await g.check(page, 'expect int Sound_enable 1'), '', 'sound starts on');
    // The sound switch first: New game starts a fade, and a tap after it in the frame would wait.
    const box = await g.canvasBox(page);
    const fingers = ['ButtonSound', 'ButtonStart'].map((name) => g.toCss(box, ...route.AT[name]));
    await page.touch('touchStart', fingers);
    await sleep(80);
    await page.touch('touchEnd', []);
    await g.until(page, 'expect scene MangaScene');
    assert.equal(await g.check(page, 'expect int Sound_enable 0'), '', 'the sound switch took its tap too');
  } finally {
    await page.close();
  }
});
