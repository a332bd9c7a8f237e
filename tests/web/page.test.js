'use strict';
// The page around the game: it needs no special host, fits and follows the screen, keeps the
// browser's own gestures off the game, takes the mouse on a desktop, and passes the tab's being
// hidden and shown to the game.
const {test} = require('node:test');
const assert = require('node:assert/strict');
const {DESKTOP, PHONE, sleep} = require('./lib/browser');
const g = require('./lib/game');
const route = require('./lib/route');

const site = g.useSite();
const LANDSCAPE = {...PHONE, width: PHONE.height, height: PHONE.width};

function open(viewport = PHONE) {
  return site.browser.open(g.pageUrl(site.url, {lang: 'en', save: g.freshSave('page')}), {viewport});
}

// Waits until the canvas fills a viewport of w x h CSS pixels, drawn as sharp as ratio dpr allows.
async function fills(page, w, h, dpr) {
  const want = g.bufferSize(w, h, dpr);
  try {
    await page.waitFor(`(() => {
      const c = document.querySelector('canvas'), r = c.getBoundingClientRect();
      return r.left === 0 && r.top === 0 && r.width === ${w} && r.height === ${h} &&
        Math.abs(c.width - ${want.width}) <= 1 && Math.abs(c.height - ${want.height}) <= 1;
    })()`, {timeoutMs: 10000, what: `the canvas to fill ${w}x${h} drawn at ${want.width}x${want.height}`});
  } catch (e) {
    throw new Error(`${e.message.split('\n')[0]}: it is ${JSON.stringify(await g.canvasBox(page))}`);
  }
}

test('the game runs on a plain static host: no cross-origin isolation, no shared memory', async () => {
  const page = await open();
  try {
    await g.ready(page);
    assert.equal(await page.eval('crossOriginIsolated'), false);
    assert.equal(await page.eval('typeof SharedArrayBuffer'), 'undefined');
    await g.until(page, 'expect scene TitleScene');
    const uncaught = page.log.filter((l) => l.startsWith('uncaught:'));
    assert.deepEqual(uncaught, []);
  } finally {
    await page.close();
  }
});

test('the canvas fills the phone, as sharp as its pixel ratio allows, and follows it turned and back', {timeout: 120000}, async () => {
  const page = await open();
  try {
    await g.ready(page);
    await fills(page, 390, 844, 3);
    await g.until(page, 'expect active AdCompanySpot yes', 15000);
    await page.setViewport(LANDSCAPE);
    await fills(page, 844, 390, 3);
    // Taps land where the turned screen shows things: the game has fitted itself again.
    await sleep(500);
    await route.tap(page, 'AdClose');
    await g.until(page, 'expect active AdCompanySpot no');
    await page.setViewport(PHONE);
    await fills(page, 390, 844, 3);
    await sleep(500);
    await route.tap(page, 'ButtonStart');
    await g.until(page, 'expect scene MangaScene');
  } finally {
    await page.close();
  }
});

test('no scrolling, zooming, selecting or long-press menu over the game', {timeout: 120000}, async () => {
  const page = await open();
  try {
    await g.ready(page);
    const viewport = await page.eval(`document.querySelector('meta[name=viewport]')?.content || ''`);
    assert.match(viewport, /width=device-width/);
    // A pull down from the top (pull-to-refresh, scrolling) and a pinch (zoom).
    await page.touch('touchStart', [{x: 195, y: 60}]);
    for (let y = 100; y <= 700; y += 100) await page.touch('touchMove', [{x: 195, y}]);
    await page.touch('touchEnd', []);
    await page.touch('touchStart', [{x: 180, y: 400}, {x: 210, y: 440}]);
    for (let d = 20; d <= 140; d += 20) await page.touch('touchMove', [{x: 180 - d, y: 400 - d}, {x: 210 + d, y: 440 + d}]);
    await page.touch('touchEnd', []);
    await sleep(300);
    const state = await page.eval(`(() => {
      const c = document.querySelector('canvas');
      const menu = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
      c.dispatchEvent(menu);
      const cs = getComputedStyle(c);
      return {
        scrollX, scrollY, zoom: visualViewport.scale,
        scrollable: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
        touchAction: cs.touchAction, userSelect: cs.userSelect || cs.webkitUserSelect, menuBlocked: menu.defaultPrevented,
      };
    })()`);
    assert.deepEqual(state, {scrollX: 0, scrollY: 0, zoom: 1, scrollable: false, touchAction: 'none', userSelect: 'none', menuBlocked: true});
    assert.equal(await g.check(page, 'expect scene TitleScene'), '', 'the game is still on its title');
  } finally {
    await page.close();
  }
});

test('the mouse plays in a desktop browser', {timeout: 120000}, async () => {
  const page = await open(DESKTOP);
  try {
    await g.ready(page);
    await fills(page, DESKTOP.width, DESKTOP.height, 1);
    const box = await g.canvasBox(page);
    const click = (name) => {
      const p = g.toCss(box, ...route.AT[name]);
      return page.click(p.x, p.y);
    };
    await g.until(page, 'expect active AdCompanySpot yes', 15000);
    await click('AdClose');
    await g.until(page, 'expect active AdCompanySpot no');
    await click('ButtonStart');
    await g.until(page, 'expect scene MangaScene');
  } finally {
    await page.close();
  }
});

// Headless Chromium never hides a tab (another tab over it, a minimised window or a frozen page
// all leave it visible), so the tab's visibility is the page's as the browser would report it:
// document.hidden and visibilityState with the event, driven by the test.
const HIDEABLE = `(() => {
  let hidden = false;
  Object.defineProperty(Document.prototype, 'hidden', {configurable: true, get: () => hidden});
  Object.defineProperty(Document.prototype, 'visibilityState', {configurable: true, get: () => (hidden ? 'hidden' : 'visible')});
  window.escapeTestSetHidden = (h) => {
    hidden = h;
    document.dispatchEvent(new Event('visibilitychange'));
  };
})();`;

test('a hidden tab is the game sent to the background: the third return brings the interstitial', {timeout: 180000}, async () => {
  const page = await site.browser.open(g.pageUrl(site.url, {lang: 'en', save: g.freshSave('hidden')}), {init: [HIDEABLE]});
  try {
    await route.toFirstItem(page);
    await route.tap(page, 'TextArea');
    await g.until(page, 'expect active Popup_GetItem no');
    await g.still(page);
    for (let i = 1; i <= 3; i++) {
      await page.eval('escapeTestSetHidden(true)');
      await sleep(300);
      await page.eval('escapeTestSetHidden(false)');
      await sleep(300);
      if (i < 3) assert.equal(await g.check(page, 'expect active AdInterstitial no'), '', `no interstitial after return ${i}`);
    }
    await g.until(page, 'expect active AdInterstitial yes', 5000);
    assert.equal(await g.check(page, 'expect int PausedCount 0'), '', 'the count starts again');
    assert.equal(await g.check(page, 'expect slot 1 1'), '', 'the game is where it was');
  } finally {
    await page.close();
  }
});
