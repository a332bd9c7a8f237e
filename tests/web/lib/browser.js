'use strict';
// Debian's Chromium, headless, driven through the DevTools protocol over a pipe (no debugging port
// is opened), with pages emulating a phone: 390 x 844 CSS pixels at pixel ratio 3, touch enabled.
const {spawn} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, mobile: true};
const DESKTOP = {width: 1280, height: 800, deviceScaleFactor: 1, mobile: false};

class Browser {
  // profile: a user data folder; the same folder on a later launch keeps the browser's storage.
  static async launch({profile, executable = findChromium()} = {}) {
    const owned = !profile;
    profile = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'escape-web-profile-'));
    const args = [
      '--headless', `--user-data-dir=${profile}`, '--remote-debugging-pipe',
      '--no-first-run', '--no-default-browser-check', '--disable-extensions', '--disable-sync',
      '--disable-background-networking', '--disable-component-update', '--disable-default-apps', '--disable-quic',
      '--metrics-recording-only', '--password-store=basic', '--mute-audio',
      // WebGL through the CPU rasteriser: this machine has no GPU.
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      // Several tabs at once all run at full speed, as tabs in their own windows do.
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      '--disable-backgrounding-occluded-windows',
      'about:blank',
    ];
    // Chromium will not start its sandbox as root (a CI container); everyone else keeps it.
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    // Its own process group, so that a kill takes the renderers with it.
    const child = spawn(executable, args, {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true});
    const b = new Browser(child, profile, owned);
    await b.send('Target.setDiscoverTargets', {discover: true});
    return b;
  }

  constructor(child, profile, ownsProfile) {
    this.child = child;
    this.profile = profile;
    this.ownsProfile = ownsProfile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Set();
    this.stderr = '';
    this.exited = false;
    let buf = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buf = Buffer.concat([buf, chunk]);
      let end;
      while ((end = buf.indexOf(0)) >= 0) {
        const msg = JSON.parse(buf.subarray(0, end).toString('utf8'));
        buf = buf.subarray(end + 1);
        this.dispatch(msg);
      }
    });
    child.stderr.on('data', (d) => {
      this.stderr = (this.stderr + d).slice(-20000);
    });
    child.on('exit', () => {
      this.exited = true;
      for (const {reject, method} of this.pending.values())
        reject(new Error(`browser exited during ${method}\n${this.stderr.slice(-3000)}`));
      this.pending.clear();
    });
    child.stdio[3].on('error', () => {});
  }

  dispatch(msg) {
    if (msg.id !== undefined) {
      const p = this.pending.get(msg.id);
      if (!p) return;
      this.pending.delete(msg.id);
      if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message}${msg.error.data ? ' ' + msg.error.data : ''}`));
      else p.resolve(msg.result);
      return;
    }
    for (const l of this.listeners) l(msg);
  }

  send(method, params = {}, sessionId) {
    if (this.exited) return Promise.reject(new Error(`browser has exited (${method})`));
    const id = this.nextId++;
    const msg = {id, method, params};
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject, method});
      this.child.stdio[3].write(JSON.stringify(msg) + '\0');
    });
  }

  // A new tab at the phone viewport, navigated to url; init: scripts run before the page's own.
  async open(url, {init = [], viewport = PHONE} = {}) {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank', newWindow: true});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    const page = new Page(this, targetId, sessionId);
    await page.setUp(viewport, init);
    await page.goto(url);
    return page;
  }

  // Ends the browser at once, as a crash or the system would; the profile stays.
  kill() {
    if (this.exited) return Promise.resolve();
    return new Promise((resolve) => {
      this.child.once('exit', () => resolve());
      try {
        process.kill(-this.child.pid, 'SIGKILL');
      } catch {
        resolve();
      }
    });
  }

  async close() {
    if (!this.exited) {
      const exited = new Promise((resolve) => this.child.once('exit', resolve));
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => this.kill(), 5000);
      await exited;
      clearTimeout(timer);
    }
    if (this.ownsProfile) fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

class Page {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.log = [];  // console lines and uncaught errors, oldest first
    this.loadWaiters = [];
    browser.listeners.add((msg) => {
      if (msg.sessionId !== this.sessionId) return;
      if (msg.method === 'Runtime.consoleAPICalled') {
        const text = msg.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || a.type)).join(' ');
        this.log.push(text);
      } else if (msg.method === 'Runtime.exceptionThrown') {
        const d = msg.params.exceptionDetails;
        this.log.push('uncaught: ' + ((d.exception && d.exception.description) || d.text));
      } else if (msg.method === 'Page.loadEventFired') {
        for (const w of this.loadWaiters.splice(0)) w();
      }
    });
  }

  send(method, params) {
    return this.browser.send(method, params, this.sessionId);
  }

  async setUp(viewport, init) {
    await this.send('Page.enable');
    await this.send('Runtime.enable');
    await this.setViewport(viewport);
    await this.send('Emulation.setTouchEmulationEnabled', {enabled: viewport.mobile, maxTouchPoints: 5});
    await this.send('Emulation.setFocusEmulationEnabled', {enabled: true});
    for (const source of init) await this.send('Page.addScriptToEvaluateOnNewDocument', {source});
  }

  loaded() {
    return new Promise((resolve) => this.loadWaiters.push(resolve));
  }

  async goto(url) {
    const load = this.loaded();
    const r = await this.send('Page.navigate', {url});
    if (r.errorText) throw new Error(`cannot open ${url}: ${r.errorText}`);
    await load;
  }

  async reload() {
    const load = this.loaded();
    await this.send('Page.reload', {ignoreCache: true});
    await load;
  }

  // The value of a JavaScript expression in the page (awaited when it is a promise).
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
    if (r.exceptionDetails) {
      const d = r.exceptionDetails;
      throw new Error(`in the page: ${(d.exception && d.exception.description) || d.text}`);
    }
    return r.result.value;
  }

  // Polls expression until it is truthy; fails after timeoutMs with what describe() says.
  async waitFor(expression, {timeoutMs = 30000, intervalMs = 100, what = expression} = {}) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const v = await this.eval(expression);
      if (v) return v;
      if (Date.now() > end) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}\n${this.logTail()}`);
      await sleep(intervalMs);
    }
  }

  async touch(type, points) {
    await this.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((p, i) => ({x: p.x, y: p.y, id: i, radiusX: 6, radiusY: 6, force: 1})),
    });
  }

  // A finger down and up at CSS pixel (x, y), held about as long as a quick tap.
  async tap(x, y, holdMs = 80) {
    await this.touch('touchStart', [{x, y}]);
    await sleep(holdMs);
    await this.touch('touchEnd', []);
  }

  // A left mouse click at CSS pixel (x, y), as on a desktop.
  async click(x, y) {
    await this.send('Input.dispatchMouseEvent', {type: 'mouseMoved', x, y});
    await this.send('Input.dispatchMouseEvent', {type: 'mousePressed', x, y, button: 'left', buttons: 1, clickCount: 1});
    await sleep(60);
    await this.send('Input.dispatchMouseEvent', {type: 'mouseReleased', x, y, button: 'left', buttons: 0, clickCount: 1});
  }

  // Changes the emulated screen (a turned phone, a resized window).
  async setViewport(viewport) {
    await this.send('Emulation.setDeviceMetricsOverride', {
      ...viewport, screenOrientation: viewport.width < viewport.height ? {type: 'portraitPrimary', angle: 0} : {type: 'landscapePrimary', angle: 90},
    });
  }

  // The viewport as PNG at the device's pixel ratio, or clip (CSS pixels) scaled by scale.
  async screenshot(clip) {
    const params = {format: 'png', captureBeyondViewport: false};
    if (clip) params.clip = clip;
    const {data} = await this.send('Page.captureScreenshot', params);
    return Buffer.from(data, 'base64');
  }

  logTail(n = 40) {
    return this.log.slice(-n).join('\n');
  }

  async close() {
    await this.browser.send('Target.closeTarget', {targetId: this.targetId});
  }
}

// CHROMIUM names the browser; otherwise the first chromium on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {}
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM to the browser to use)');
}

function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

module.exports = {Browser, Page, PHONE, DESKTOP, sleep};
