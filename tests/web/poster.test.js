'use strict';
// A first visit shows the title's first frame as a picture from the first paint, in the game's
// own place and in the language the game will pick, until the game draws that frame itself; the
// picture is the game's frame, so the swap does not show. A later visit goes straight to the game,
// and taps while only the picture is there change nothing. The module is held back by the server
// so that the picture alone is on screen for as long as a test looks at it.
const {test} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {Browser} = require('./lib/browser');
const {serve} = require('./lib/server');
const {compare, readPng} = require('./lib/images');
const g = require('./lib/game');
const route = require('./lib/route');

const SITE = path.resolve(g.REPO, process.env.ESCAPE_WEB_BUILD || 'build-web-test', 'test-site');
const SHOTS = path.join(g.OUT, 'poster');
// As for the touch test's screens: edges and glyph rims differ a little between the browser's
// drawing and the native one (and the picture is stored lossy); a wrong language's button labels
// or a picture out of place leave whole tiles differing.
const MAX_MEAN = 4;
const MAX_TILE = 0.25;

// The site with the module's answer held until release(); a browser of its own (a first visit).
async function heldSite(t) {
  let release;
  const held = new Promise((r) => { release = r; });
  const server = await serve(SITE, {hold: (p) => (p.endsWith('/index.wasm') ? held : null)});
  const browser = await Browser.launch();
  t.after(async () => {
    release();
    await browser.close();
    await server.close();
  });
  return {server, browser, release};
}

// A page whose browser prefers the given languages (navigator.languages, as the game reads them).
async function openIn(browser, url, languages) {
  const page = await browser.open('about:blank');
  const {userAgent} = await browser.send('Browser.getVersion');
  await page.send('Emulation.setUserAgentOverride', {userAgent, acceptLanguage: languages});
  await page.goto(url);
  return page;
}

const posterState = (page) => page.eval(`(() => {
  const p = document.getElementById('poster'), l = document.getElementById('loading');
  return {state: window.escapePoster, src: p.getAttribute('src') || '', shown: getComputedStyle(p).display !== 'none',
    loaded: p.complete && p.naturalWidth === 1080 && p.naturalHeight === 1920, line: getComputedStyle(l).display !== 'none' && l.getBoundingClientRect().width > 0,
    box: (() => { const r = p.getBoundingClientRect(); return {x: r.left, y: r.top, width: r.width, height: r.height}; })(),
    frames: window.escapeFrames, ready: window.escapeReady};
})()`);

// The canvas's box as a screenshot at the drawing buffer's size the game gives it (before the game
// starts the canvas has no size of its own yet).
async function shot(page) {
  const box = await g.canvasBox(page);
  const dpr = await page.eval('devicePixelRatio');
  const buffer = g.bufferSize(box.width, box.height, dpr);
  return page.screenshot({x: box.x, y: box.y, width: box.width, height: box.height, scale: buffer.width / (box.width * dpr)});
}

function judge(name, a, b) {
  const r = compare(readPng(a), readPng(b), path.join(SHOTS, `${name}.diff.png`));
  const figures = `${name}: mean difference ${r.meanDiff.toFixed(2)}, worst tile ${(r.worstTile * 100).toFixed(1)}%`;
  console.log(figures);
  return {alike: r.meanDiff <= MAX_MEAN && r.worstTile <= MAX_TILE, figures};
}

// The title picture shown while the module is held, then the game's own first title frame (the
// page runs the script that drew the picture, which stops on that frame); both as screenshots.
async function firstVisit(t, {languages, query, lang}) {
  const {server, browser, release} = await heldSite(t);
  const url = g.pageUrl(server.url, {...query, save: g.freshSave('poster'), play: 'play/web_poster.play'});
  const page = await openIn(browser, url, languages);
  await page.waitFor(`(() => { const p = document.getElementById('poster'); return p.complete && p.naturalWidth > 0; })()`,
    {timeoutMs: 20000, what: 'the title picture to load'});
  const before = await posterState(page);
  assert.equal(before.state, 'shown');
  assert.ok(before.src.endsWith(`poster-${lang}.webp`), `the ${lang} picture, not ${before.src}`);
  assert.ok(before.shown && before.loaded, `the picture is on screen at 1080x1920: ${JSON.stringify(before)}`);
  assert.ok(before.line, 'the loading line shows');
  assert.equal(before.frames, 0, 'the game has drawn nothing yet');
  // The game's canvas fills the phone (390 x 844, fitted by width): the picture is 390 wide, centred.
  const want = {x: 0, y: (844 - (390 * 1920) / 1080) / 2, width: 390, height: (390 * 1920) / 1080};
  for (const k of Object.keys(want))
    assert.ok(Math.abs(before.box[k] - want[k]) < 0.05, `the picture at ${JSON.stringify(want)}: ${JSON.stringify(before.box)}`);

  const pictureShot = path.join(SHOTS, `${lang}-picture.png`);
  fs.writeFileSync(pictureShot, await shot(page));

  release();
  await page.waitFor(`window.escapeTest && window.escapeTest.state !== 'running'`, {timeoutMs: 60000, what: 'the title script'});
  assert.equal(await page.eval('window.escapeTest.state'), 'passed', page.logTail());
  const after = await posterState(page);
  assert.equal(after.state, 'hidden');
  assert.ok(!after.shown && !after.line && after.src === '', `the picture is gone: ${JSON.stringify(after)}`);
  assert.ok(after.ready && after.frames >= 1);
  await g.still(page);
  const gameShot = path.join(SHOTS, `${lang}-game.png`);
  fs.writeFileSync(gameShot, await shot(page));
  assert.deepEqual(page.log.filter((l) => l.startsWith('uncaught:')), []);
  await page.close();
  return {pictureShot, gameShot};
}

test('a first visit shows the title picture at once, as and where the game then draws it, in its language', {timeout: 300000}, async (t) => {
  fs.rmSync(SHOTS, {recursive: true, force: true});
  fs.mkdirSync(SHOTS, {recursive: true});
  // The browser's language decides, as it does for the game; lang= comes before it.
  const ja = await firstVisit(t, {languages: 'ja-JP,ja', query: {}, lang: 'ja'});
  const en = await firstVisit(t, {languages: 'en-GB,en', query: {}, lang: 'en'});
  const jaByParam = await firstVisit(t, {languages: 'en-US,en', query: {lang: 'ja'}, lang: 'ja'});
  const failures = [];
  for (const [name, a, b] of [['ja', ja.pictureShot, ja.gameShot], ['en', en.pictureShot, en.gameShot],
    ['ja by lang=', jaByParam.pictureShot, jaByParam.gameShot]]) {
    const r = judge(name.replace(/\W+/g, '-'), a, b);
    if (!r.alike) failures.push(`${r.figures} (at most ${MAX_MEAN} and ${MAX_TILE * 100}%)`);
  }
  assert.deepEqual(failures, [], `the picture unlike the game's first frame: see ${SHOTS}`);
  // The comparison tells the languages apart: the other language's picture would show.
  assert.equal(judge('ja-picture-en-game', ja.pictureShot, en.gameShot).alike, false);
});

test('a later visit goes straight to the game, with no picture', {timeout: 180000}, async (t) => {
  const server = await serve(SITE);
  const browser = await Browser.launch();
  t.after(async () => {
    await browser.close();
    await server.close();
  });
  const url = g.pageUrl(server.url, {lang: 'en', save: g.freshSave('later')});
  const page = await browser.open(url);
  await g.ready(page);
  assert.equal(await page.eval('window.escapePoster'), 'hidden', 'the first visit showed it');
  await page.waitFor(`window.escapeOffline === 'kept' && !!navigator.serviceWorker.controller`,
    {timeoutMs: 60000, what: 'the service worker keeping the site'});
  // Opened again as a visitor does (a reload that skips the caches would skip the worker too).
  await page.goto(url);
  const later = await posterState(page);
  assert.equal(later.state, 'none');
  assert.ok(!later.shown && !later.line && later.src === '', JSON.stringify(later));
  await g.ready(page);
  assert.equal(await page.eval('window.escapePoster'), 'none');
  await page.close();
});

test('taps while only the picture is there change nothing, and the game answers taps once it draws', {timeout: 180000}, async (t) => {
  const {server, browser, release} = await heldSite(t);
  const page = await openIn(browser, g.pageUrl(server.url, {save: g.freshSave('poster-taps')}), 'en-US,en');
  await page.waitFor(`window.escapePoster === 'shown' && document.getElementById('poster').complete`,
    {timeoutMs: 20000, what: 'the title picture'});
  const box = await g.canvasBox(page);
  const at = (name) => g.toCss(box, ...route.AT[name]);
  // New game and the sound switch, as a player would tap them on the picture.
  for (const name of ['ButtonStart', 'ButtonSound', 'ButtonStart']) await page.tap(at(name).x, at(name).y);
  release();
  await g.ready(page);
  assert.equal(await page.eval('window.escapePoster'), 'hidden');
  await g.still(page);
  assert.equal(await g.check(page, 'expect scene TitleScene'), '', 'no new game was started');
  assert.equal(await g.check(page, 'expect int Sound_enable 1'), '', 'the sound switch was not turned');
  await route.closeTitlePopup(page);
  await page.tap(at('ButtonSound').x, at('ButtonSound').y);
  await g.until(page, 'expect int Sound_enable 0');
  assert.deepEqual(page.log.filter((l) => l.startsWith('uncaught:')), []);
  await page.close();
});
