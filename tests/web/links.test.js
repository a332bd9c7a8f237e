'use strict';
// The title's outside links (the other apps, the privacy policy) open in a new tab through the page's
// link opener, with no handle on the game's tab (noopener), and the game's tab plays on. Nothing
// leaves this machine: the new tab is held before its first request, every request it makes is
// answered here (the link by a stand-in page, anything else refused), and every request of the
// game's tab goes to the local server.
const {test} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {sleep} = require('./lib/browser');
const g = require('./lib/game');
const route = require('./lib/route');

const site = g.useSite();
const SETTINGS = JSON.parse(fs.readFileSync(path.resolve(__dirname, '..', '..', 'content', 'settings.json'), 'utf8'));
const OUT = path.resolve(__dirname, '..', '..', process.env.ESCAPE_WEB_BUILD || 'build-web-test', 'web-test-out');
const STAND_IN = '<!doctype html><title>link stand-in</title><p>stand-in';

// Each title button with its hit centre on the reference canvas and the link the settings give it
// (the default platform's store page for the other apps).
const LINKS = [
  {button: 'ButtonPrivacyPolicy', at: [0, -540], url: SETTINGS.links.privacyPolicy},
  {button: 'ButtonOtherApp', at: [-300, -540], url: SETTINGS.links.developerPlayStore},
];

// Watches the browser for tabs opened from now on. Each is held before it loads anything, its
// requests are taken over (Fetch), and it is let go; answered() resolves with the tab once its first
// request has been answered. requests lists every request of every such tab.
function watchNewTabs(browser, gameTargetId) {
  const tabs = [];
  const requests = [];
  let notify = () => {};
  const listener = async (msg) => {
    try {
      if (msg.method === 'Target.attachedToTarget' && !msg.sessionId) {
        const {sessionId, targetInfo, waitingForDebugger} = msg.params;
        if (targetInfo.targetId === gameTargetId || targetInfo.type !== 'page') {
          if (waitingForDebugger) await browser.send('Runtime.runIfWaitingForDebugger', {}, sessionId);
          return;
        }
        tabs.push({sessionId, targetId: targetInfo.targetId, waited: waitingForDebugger, first: null});
        await browser.send('Fetch.enable', {patterns: [{urlPattern: '*'}]}, sessionId);
        await browser.send('Runtime.runIfWaitingForDebugger', {}, sessionId);
      } else if (msg.method === 'Fetch.requestPaused') {
        const tab = tabs.find((t) => t.sessionId === msg.sessionId);
        if (!tab) return;
        const {requestId, request} = msg.params;
        requests.push(request.url);
        const known = LINKS.some((l) => l.url === request.url);
        if (known) {
          await browser.send('Fetch.fulfillRequest', {
            requestId, responseCode: 200, responseHeaders: [{name: 'Content-Type', value: 'text/html; charset=utf-8'}],
            body: Buffer.from(STAND_IN).toString('base64'),
          }, msg.sessionId);
        } else {
          await browser.send('Fetch.failRequest', {requestId, errorReason: 'BlockedByClient'}, msg.sessionId);
        }
        if (!tab.first) {
          tab.first = request.url;
          notify();
        }
      }
    } catch (e) {
      if (!/closed|exited|No target|not found/i.test(String(e))) throw e;
    }
  };
  browser.listeners.add(listener);
  return {
    tabs, requests,
    answered(timeoutMs = 15000) {
      return new Promise((resolve, reject) => {
        const done = () => {
          const tab = tabs.find((t) => t.first && !t.taken);
          if (!tab) return false;
          tab.taken = true;
          clearTimeout(timer);
          resolve(tab);
          return true;
        };
        const timer = setTimeout(() => reject(new Error(`no new tab asked for anything within ${timeoutMs} ms`)), timeoutMs);
        if (!done()) notify = done;
      });
    },
    stop: () => browser.listeners.delete(listener),
  };
}

async function evalIn(browser, sessionId, expression) {
  const r = await browser.send('Runtime.evaluate', {expression, returnByValue: true}, sessionId);
  return r.result.value;
}

test('the title\'s links open in a new tab without a handle on the game, which plays on', {timeout: 180000}, async () => {
  for (const {url} of LINKS) assert.match(url, /^https:\/\//, 'the settings give https links');
  const browser = site.browser;
  const page = await browser.open('about:blank');
  const gameRequests = [];
  const onGameRequest = (msg) => {
    if (msg.sessionId === page.sessionId && msg.method === 'Network.requestWillBeSent') gameRequests.push(msg.params.request.url);
  };
  browser.listeners.add(onGameRequest);
  const watch = watchNewTabs(browser, page.targetId);
  try {
    await page.send('Network.enable');
    const gameUrl = g.pageUrl(site.url, {lang: 'en', save: g.freshSave('links')});
    await page.goto(gameUrl);
    await route.closeTitlePopup(page);
    await browser.send('Target.setAutoAttach', {autoAttach: true, waitForDebuggerOnStart: true, flatten: true, filter: [{type: 'page'}]});

    for (const link of LINKS) {
      const before = watch.tabs.length;
      await g.tapAt(page, ...link.at);
      const tab = await watch.answered();
      assert.equal(watch.tabs.length, before + 1, `${link.button}: one new tab`);
      assert.ok(tab.waited, `${link.button}: the new tab was held before it asked for anything`);
      assert.equal(tab.first, link.url, `${link.button}: the new tab asks for the link first`);
      // The tab shows what it was given at the link's address, and cannot reach the game's.
      const end = Date.now() + 10000;
      while ((await evalIn(browser, tab.sessionId, 'document.title')) !== 'link stand-in') {
        if (Date.now() > end) throw new Error(`${link.button}: the new tab did not show the answer`);
        await sleep(100);
      }
      assert.equal(await evalIn(browser, tab.sessionId, 'location.href'), link.url);
      assert.equal(await evalIn(browser, tab.sessionId, 'window.opener === null'), true, `${link.button}: noopener`);
      const {targetInfo} = await browser.send('Target.getTargetInfo', {targetId: tab.targetId});
      assert.equal(targetInfo.url, link.url);
      assert.equal(targetInfo.canAccessOpener, false, `${link.button}: the new tab has no access to the game's`);

      // The game's tab stays where it was, on the title, and goes on after the tab is closed.
      assert.equal(await page.eval('location.href'), gameUrl, `${link.button}: the game's tab was not navigated`);
      assert.equal(await g.check(page, 'expect scene TitleScene'), '');
      await browser.send('Target.closeTarget', {targetId: tab.targetId});
      await browser.send('Target.activateTarget', {targetId: page.targetId});
      await g.still(page);
    }
    assert.equal(await g.check(page, 'expect event OnClickOtherApp'), '', 'the other-apps tap was counted');
    fs.mkdirSync(OUT, {recursive: true});
    fs.writeFileSync(path.join(OUT, 'links-title-after.png'), await page.screenshot());
    // Still playing: the next tap starts the story.
    await g.tapAt(page, 0, -200);
    await g.until(page, 'expect scene MangaScene');
    const framesThen = await page.eval('window.escapeFrames');
    await g.tapAt(page, 400, -850);
    await sleep(1000);
    assert.ok((await page.eval('window.escapeFrames')) > framesThen, 'the game draws on after the links');
  } finally {
    watch.stop();
    browser.listeners.delete(onGameRequest);
    await browser.send('Target.setAutoAttach', {autoAttach: false, waitForDebuggerOnStart: false}).catch(() => {});
    await page.close().catch(() => {});
  }
  // Besides its link a tab asks only its link's site (the browser's own favicon request), and was refused.
  const linkOrigins = LINKS.map((l) => new URL(l.url).origin);
  assert.deepEqual(watch.requests.filter((u) => !linkOrigins.includes(new URL(u).origin)), [],
    'the new tabs asked for nothing off their links\' sites');
  assert.ok(gameRequests.length > 0, 'the game\'s requests were seen');
  const origin = new URL(site.url).origin;
  assert.equal(new URL(site.url).hostname, '127.0.0.1');
  assert.deepEqual(gameRequests.filter((u) => new URL(u).origin !== origin && !u.startsWith('data:') && !u.startsWith('blob:')), [],
    'every request of the game\'s tab went to the local server');
});
