'use strict';
// The game in a page: where the test bundle is, its URL parameters, and taps on the game's canvas.
const fs = require('node:fs');
const path = require('node:path');
const {before, after} = require('node:test');
const {Browser, sleep} = require('./browser');
const {serve} = require('./server');

const REPO = path.resolve(__dirname, '..', '..', '..');
const BUILD = path.resolve(REPO, process.env.ESCAPE_WEB_BUILD || 'build-web-test');
const SITE = path.resolve(process.env.ESCAPE_WEB_SITE || path.join(BUILD, 'test-site'));
const OUT = path.resolve(process.env.ESCAPE_WEB_OUT || path.join(BUILD, 'web-test-out'));
const PLAY = path.join(REPO, 'tests', 'play');

// The reference canvas: 1080 x 1920 units, centre origin, y up. Tall narrow screens (aspect at
// most 0.55) fit it by width, wider ones by height; the rest of the screen is letterbox.
const CANVAS = {width: 1080, height: 1920, tallAspect: 0.55};

// Starts the site's server and one browser for the tests of a file: ctx.url, ctx.browser, once
// ctx.start() (called before the file's tests; a file's own before hooks await it too) is done.
function useSite() {
  let started;
  const ctx = {
    start: () => (started = started || (async () => {
      if (!fs.existsSync(path.join(SITE, 'index.html')))
        throw new Error(`no test bundle at ${SITE} (./web.sh --test builds it)`);
      fs.mkdirSync(OUT, {recursive: true});
      ctx.server = await serve(SITE);
      ctx.url = ctx.server.url;
      ctx.browser = await Browser.launch();
    })()),
  };
  before(() => ctx.start());
  after(async () => {
    if (ctx.browser) await ctx.browser.close();
    if (ctx.server) await ctx.server.close();
  });
  return ctx;
}

// The page address for the given URL parameters.
function pageUrl(base, params) {
  const q = new URLSearchParams(Object.entries(params).filter(([, v]) => v !== undefined));
  return `${base}index.html?${q}`;
}

// A unique save name, so that tests sharing a browser never share a save by accident.
let saves = 0;
function freshSave(label) {
  return `${label}-${process.pid}-${++saves}`;
}

// Waits for the first title frame.
async function ready(page, timeoutMs = 60000) {
  await page.waitFor('window.escapeReady === true', {timeoutMs, what: 'the first title frame (window.escapeReady)'});
}

// '' when the play-script expect line holds in the running game, else what was found.
function check(page, line) {
  return page.eval(`window.escapeCheck(${JSON.stringify(line)})`);
}

// Waits until the expect line holds; fails with the last thing found.
async function until(page, line, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await check(page, line);
    if (last === '') return;
    if (Date.now() > end) throw new Error(`"${line}" did not come to hold within ${timeoutMs} ms: ${last}\n${page.logTail()}`);
    await sleep(100);
  }
}

// What a text box shows, read from the failure of an expect that cannot hold ("X" / "found").
async function textOf(page, name) {
  const r = await check(page, `expect text ${name} "\u0001"`);
  const start = r.indexOf('\u0001" / "');
  if (start < 0 || !r.endsWith('"')) throw new Error(`cannot read the text of ${name}: ${r}`);
  return r.slice(start + 6, -1).replace(/\\n/g, '\n');
}

// The canvas's box in CSS pixels and its drawing buffer in device pixels.
function canvasBox(page) {
  return page.eval(`(() => {
    const c = document.querySelector('canvas');
    const r = c.getBoundingClientRect();
    return {x: r.left, y: r.top, width: r.width, height: r.height, pixelWidth: c.width, pixelHeight: c.height};
  })()`);
}

// CSS pixel position of the reference canvas point (x, y) on the canvas box.
function toCss(box, x, y) {
  const byWidth = box.width / box.height <= CANVAS.tallAspect;
  const scale = byWidth ? box.width / CANVAS.width : box.height / CANVAS.height;
  return {x: box.x + box.width / 2 + x * scale, y: box.y + box.height / 2 - y * scale};
}

// The drawing buffer of a canvas box of w x h CSS pixels at pixel ratio dpr: the device's ratio,
// but never finer than the reference canvas itself (its 1080 units across a tall screen).
function bufferSize(w, h, dpr) {
  const full = w / h <= CANVAS.tallAspect ? CANVAS.width / w : CANVAS.height / h;
  const ratio = Math.min(dpr, full);
  return {width: Math.round(w * ratio), height: Math.round(h * ratio)};
}

// A finger tap at the reference canvas point (x, y).
async function tapAt(page, x, y) {
  const p = toCss(await canvasBox(page), x, y);
  await page.tap(p.x, p.y);
}

// Waits until the game stops presenting frames (a still screen), or until maxMs.
async function still(page, {quietMs = 600, maxMs = 5000} = {}) {
  const end = Date.now() + maxMs;
  let frames = await page.eval('window.escapeFrames');
  let since = Date.now();
  while (Date.now() < end) {
    await sleep(100);
    const now = await page.eval('window.escapeFrames');
    if (now !== frames) {
      frames = now;
      since = Date.now();
    } else if (Date.now() - since >= quietMs) {
      return true;
    }
  }
  return false;
}

// A screenshot of the canvas at its own pixel size.
async function canvasShot(page) {
  const box = await canvasBox(page);
  const dpr = await page.eval('devicePixelRatio');
  return page.screenshot({x: box.x, y: box.y, width: box.width, height: box.height, scale: box.pixelWidth / (box.width * dpr)});
}

// The options a play script asks for on its "#! args:" line, as the native runner reads them.
function scriptArgs(file) {
  const line = fs.readFileSync(file, 'utf8').split('\n').find((l) => l.startsWith('#! args: '));
  const words = line ? line.slice('#! args: '.length).trim().split(/\s+/) : [];
  const args = {lang: 'ja'};
  for (let i = 0; i + 1 < words.length; i += 2) {
    const key = words[i].replace(/^--/, '');
    if (!['lang', 'scene', 'settings'].includes(key)) throw new Error(`${file}: option ${words[i]} has no URL parameter`);
    // The bundle holds tests/play under play/: a settings file there has that path in the site.
    args[key] = key === 'settings' ? words[i + 1].replace(/^tests\/play\//, 'play/') : words[i + 1];
  }
  return args;
}

// The parts of a play script: NAME.play alone, or NAME.1.play, NAME.2.play ... in order.
function scriptParts(name) {
  if (fs.existsSync(path.join(PLAY, `${name}.play`))) return [`${name}.play`];
  const parts = [];
  for (let n = 1; fs.existsSync(path.join(PLAY, `${name}.${n}.play`)); n++) parts.push(`${name}.${n}.play`);
  if (!parts.length) throw new Error(`no play script ${name} in ${PLAY}`);
  return parts;
}

module.exports = {
  REPO, SITE, OUT, PLAY, CANVAS, useSite, pageUrl, freshSave, ready, check, until, textOf, canvasBox, toCss, bufferSize,
  tapAt, still, canvasShot, scriptArgs, scriptParts,
};
