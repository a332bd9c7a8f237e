// Where the page's main thread spends its long stretches in the view changes: a CPU profile
// (DevTools' Profiler, a sample every 0.2 ms) of each change, cut into busy stretches at the idle
// samples; for the stretches over 12 ms (what makes a frame long), the functions by the time spent
// in them and below, and by their own time. Names need a module linked with --profiling-funcs.
//   node --experimental-websocket bench/web/profile.mjs URL [empty|warm]
// ESCAPE_PROFILE_DIR=DIR keeps each profile there (.cpuprofile).
import { writeFileSync } from 'node:fs';
import { at, browser, sleep } from './cdp.mjs';

const [site, cache = 'empty'] = process.argv.slice(2);
const b = await browser(site);
const LONG_MS = 12;

async function profile(name, act) {
  await b.send('Profiler.enable');
  await b.send('Profiler.setSamplingInterval', { interval: 200 });
  await b.send('Profiler.start');
  await act();
  const { profile: p } = await b.send('Profiler.stop');
  if (process.env.ESCAPE_PROFILE_DIR)  // for DevTools' Performance panel or a closer look
    writeFileSync(`${process.env.ESCAPE_PROFILE_DIR}/${cache}-${name.replace(/[^a-z0-9]+/gi, '_')}.cpuprofile`, JSON.stringify(p));
  const nodes = new Map(p.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of p.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const label = (n) => n.callFrame.functionName || `(${n.callFrame.url.split('/').pop() || 'anonymous'})`;
  // Busy stretches: runs of samples between idle ones.
  const stretches = [];
  let run = null;
  let t = p.startTime;
  for (let i = 0; i < p.samples.length; ++i) {
    t += p.timeDeltas[i];
    const n = nodes.get(p.samples[i]);
    const idle = n.callFrame.functionName === '(idle)';
    if (idle) { if (run) stretches.push(run); run = null; continue; }
    if (!run) run = { start: t, end: t, samples: [] };
    run.end = t;
    run.samples.push([p.samples[i], i + 1 < p.timeDeltas.length ? p.timeDeltas[i + 1] : 0]);
  }
  if (run) stretches.push(run);
  const long = stretches.filter((s) => (s.end - s.start) / 1000 > LONG_MS);
  const total = new Map(), self = new Map();
  for (const s of long)
    for (const [id, dt] of s.samples) {
      const seen = new Set();
      self.set(label(nodes.get(id)), (self.get(label(nodes.get(id))) || 0) + dt);
      for (let k = id; k !== undefined; k = parent.get(k)) {
        const l = label(nodes.get(k));
        if (seen.has(l)) continue;
        seen.add(l);
        total.set(l, (total.get(l) || 0) + dt);
      }
    }
  const ms = (us) => (us / 1000).toFixed(1);
  console.log(`\n${name} (cache ${cache}): ${stretches.length} busy stretches, ${long.length} over ${LONG_MS} ms: ` +
    long.map((s) => ms(s.end - s.start)).join(', ') + ' ms');
  const top = (m, n) => [...m].sort((a, b) => b[1] - a[1]).slice(0, n).map(([l, us]) => `  ${ms(us).padStart(7)} ms  ${l}`).join('\n');
  console.log(` in them and below:\n${top(total, 28)}\n own time:\n${top(self, 14)}`);
}

if (cache === 'warm') {
  // The pictures made by a first pass are kept in the browser's storage.
  await b.open('?lang=ja&save=profile-first');
  await sleep(1500);
  await b.tap(...at.START);
  await sleep(2500);
  for (let page = 0; page < 5; ++page) { await b.tap(...at.NEXT); await sleep(900); }
  await sleep(6000);
}
await b.open('?lang=ja&save=profile');
await sleep(2000);
await profile("the title's fade into the story", async () => { await b.tap(...at.START); await sleep(2500); });
await profile('four story page turns and the story into room 1', async () => {
  for (let page = 0; page < 5; ++page) { await b.tap(...at.NEXT); await sleep(900); }
  await sleep(2000);
});
await b.tap(...at.TUTORIAL); await sleep(400); await b.tap(...at.TUTORIAL); await sleep(1500);
await profile('room 1 to room 3 and back', async () => {
  for (let i = 0; i < 2; ++i) { await b.tap(...at.DOWN); await sleep(2500); }
});
await profile('the shoes close-up opened and closed', async () => {
  await b.tap(...at.SHOES); await sleep(2500); await b.tap(...at.CLOSE); await sleep(2500);
});
await b.close();
