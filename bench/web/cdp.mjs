// Debian's headless Chromium at a phone's viewport (390x844 CSS pixels, pixel ratio 3, touch),
// driven over its DevTools protocol, for the web build's benchmarks.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Positions in CSS pixels at 390x844: the game's 1080x1920 letterboxed into the viewport.
export const at = (x, y) => [195 + (x * 390) / 1080, 422 - (y * 390) / 1080];
Object.assign(at, { START: at(0, -194), TUTORIAL: at(0, -216), DOWN: at(0, -482), NEXT: at(400, -850),
  SHOES: at(-260, -325), CLOSE: at(440, 560) });  // room 1's shoes close-up and its close button

// A browser of its own on this machine with a fresh profile, listening on 127.0.0.1; open(query)
// loads the site and waits for the first title frame.
export async function browser(site) {
  const port = 9400 + Math.floor(Math.random() * 400);
  const profile = mkdtempSync(join(tmpdir(), 'escape-measure-'));
  const proc = spawn('chromium', ['--headless=new', '--no-sandbox', `--remote-debugging-port=${port}`,
    '--remote-debugging-address=127.0.0.1', `--user-data-dir=${profile}`, 'about:blank'], { stdio: 'ignore' });
  let page;
  for (let i = 0; i < 100 && !page; ++i) {
    try { page = (await (await fetch(`http://127.0.0.1:${port}/json`)).json()).find((t) => t.type === 'page'); } catch {}
    if (!page) await sleep(100);
  }
  if (!page) throw new Error('chromium did not start');
  const ws = new WebSocket(page.webSocketDebuggerUrl);
  await new Promise((r) => ws.addEventListener('open', r));
  let id = 0;
  const pending = new Map();
  const listeners = new Map();
  ws.addEventListener('message', (m) => {
    const d = JSON.parse(m.data);
    if (d.id && pending.has(d.id)) { pending.get(d.id)(d.result || {}); pending.delete(d.id); }
    if (d.method) for (const f of listeners.get(d.method) || []) f(d.params);
  });
  // The next event of that name.
  const next = (method) => new Promise((r) => {
    const list = listeners.get(method) || [];
    const f = (params) => { list.splice(list.indexOf(f), 1); r(params); };
    list.push(f);
    listeners.set(method, list);
  });
  const send = (method, params = {}) => new Promise((r) => { const i = ++id; pending.set(i, r); ws.send(JSON.stringify({ id: i, method, params })); });
  const value = async (expression) => (await send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true })).result?.value;
  await send('Page.enable');
  await send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
  await send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  const open = async (query) => {
    await send('Page.navigate', { url: site + query });
    for (let i = 0; i < 1200 && !(await value('window.escapeReady === true')); ++i) await sleep(50);
    return value('window.escapeReadyAt');
  };
  const tap = async (x, y) => {
    await send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  const close = async () => {
    ws.close();
    const gone = new Promise((r) => proc.once('exit', r));
    proc.kill();
    await gone;
    // Its helper processes may still be writing for a moment.
    try { rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 }); } catch {}
  };
  return { send, value, next, open, tap, close };
}
