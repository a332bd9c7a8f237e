// The web build's figures in Debian's headless Chromium at a phone's viewport (390x844 CSS pixels,
// pixel ratio 3, touch): time from opening the page to the first title frame, the frame times of
// the title's fade into the story, of a room change and of a close-up opened and closed, and the
// tab's main-thread time on a still title and a still room. A fresh browser profile for each measure. Run by bench/web_measure.sh.
//   node --experimental-websocket bench/web/measure.mjs URL [RUNS [first-frame|frames|memory|still]]
// (a last argument measures that alone; ESCAPE_MEASURE_SHOTS=DIR keeps a screenshot of each close-up)
import { writeFileSync } from 'node:fs';
import { at, browser as startBrowser, sleep } from './cdp.mjs';

const [site, runsArg = '3', only] = process.argv.slice(2);
const runs = +runsArg;
const measures = (part) => !only || only === part;  // `frames` measures the frame times alone
const browser = () => startBrowser(site);

// Intervals between the browser's frames from now until `collect`, with the tasks over 50 ms.
const record = `(() => { window.__m = { v: [], long: [] }; const m = window.__m; let last = 0;
  (function f(t) { if (window.__m !== m) return; if (last) m.v.push(t - last); last = t; requestAnimationFrame(f); })(performance.now());
  new PerformanceObserver((l) => l.getEntries().forEach((e) => m.long.push(e.duration))).observe({ type: 'longtask' }); })()`;
const collect = `(() => { const m = window.__m; window.__m = null; const s = m.v.slice().sort((a, b) => a - b);
  return { frames: s.length, median: s[s.length >> 1], p95: s[Math.floor(s.length * 0.95)], longest: s[s.length - 1],
           missed: s.filter((x) => x > 16.7 * 1.25).length, over50: s.filter((x) => x > 50).length, longTasks: m.long.length }; })()`;
const ms = (x) => x.toFixed(1);
const show = (name, r, presented) => console.log(`${name}: ${r.frames} browser frames, ${presented} drawn; median ${ms(r.median)} ms, ` +
  `95th percentile ${ms(r.p95)} ms, longest ${ms(r.longest)} ms, ${r.missed} over 16.7 ms (a frame missed: over 20.9 ms), ${r.over50} over 50 ms; ${r.longTasks} tasks over 50 ms`);

const { START, TUTORIAL, DOWN, NEXT, SHOES, CLOSE } = at;
const SOUND = at(300, -540);  // the title's sound switch

// A phone on a mobile connection: the first visit fetches what the title needs, the later visit
// opens the site its service worker kept.
if (measures('first-frame')) {
  const b = await browser();
  await b.send('Network.enable');
  await b.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
  console.log(`throttled (1.6 Mbit/s, 150 ms): first visit, first title frame ${ms(await b.open('?lang=ja&save=measure'))} ms after opening the page`);
  // The picture of the title a first visit shows until then: when it was painted (element timing).
  const poster = await b.value(`({ shown: window.escapePoster, at: window.escapePosterAt })`);
  console.log(`throttled: first visit, the title picture ${poster.at ? 'on screen ' + ms(poster.at) + ' ms after opening the page' : 'NOT shown (' + poster.shown + ')'}`);
  const onWire = (before) => b.value(`performance.getEntriesByType('resource').concat(performance.getEntriesByType('navigation'))
    .filter((e) => e.responseEnd < ${before}).reduce((n, e) => n + e.transferSize, 0)`);
  if (poster.at) console.log(`throttled: ${((await onWire(poster.at)) / 1e6).toFixed(3)} MB on the wire before the title picture`);
  const sent = await onWire('window.escapeReadyAt');
  console.log(`throttled: ${(sent / 1e6).toFixed(2)} MB on the wire before the first title frame`);
  // Interactive: the title's sound switch, tapped from then on, has turned.
  let turned = false;
  for (let i = 0; i < 50 && !turned; ++i) {
    await b.tap(...SOUND);
    for (let j = 0; j < 8 && !turned; ++j) {
      turned = (await b.value(`window.escapeCheck('expect int Sound_enable 0')`)) === '';
      if (turned) console.log(`throttled: first visit, a tap taken (the sound switch turned) ${ms(await b.value('performance.now()'))} ms after opening the page, after ${i + 1} tap(s)`);
      else await sleep(40);
    }
  }
  if (!turned) console.log('throttled: first visit, the sound switch did NOT turn within 50 taps');
  await b.tap(...SOUND);
  let kept = false;
  for (let i = 0; i < 600 && !(kept = await b.value(`window.escapeOffline === 'kept'`)); ++i) await sleep(200);
  console.log(`throttled: the whole site kept for offline play ${kept ? 'after ' + ms(await b.value('performance.now()')) + ' ms' : 'NOT within 120 s'}`);
  for (let visit = 1; visit <= 2; ++visit) {
    console.log(`throttled: later visit ${visit}, first title frame ${ms(await b.open('?lang=ja&save=measure'))} ms after opening the page` +
      ` (title picture: ${await b.value('window.escapePoster')})`);
  }
  await b.close();
}

// Each run in a fresh profile: the picture cache empty, then the same again with the pictures the
// first pass made kept in the browser's storage (warm).
for (let run = 1; run <= runs && measures('frames'); ++run) {
  {
    const b = await browser();
    for (const cache of ['empty', 'warm']) {
      const save = `measure-${cache}`;
      console.log(`run ${run}, cache ${cache}: first title frame ${ms(await b.open(`?lang=ja&save=${save}`))} ms after opening the page`);
      await sleep(2000);
      await b.value(record);
      const f0 = await b.value('escapeFrames');
      await b.tap(...START);
      await sleep(2500);
      show(`run ${run}, cache ${cache}: the title's fade into the story`, await b.value(collect), (await b.value('escapeFrames')) - f0);
      await b.value(record);
      const f1 = await b.value('escapeFrames');
      for (let page = 0; page < 5; ++page) { await b.tap(...NEXT); await sleep(900); }
      await sleep(2000);
      show(`run ${run}, cache ${cache}: four story page turns and the story into room 1`, await b.value(collect), (await b.value('escapeFrames')) - f1);
      await sleep(4500);  // the page writes the new pictures back every few seconds
    }
    await b.close();
  }
  {
    const b = await browser();
    for (const cache of ['empty', 'warm']) {
      await b.open('?lang=ja&save=measure&scene=GameScene');
      await sleep(1500);
      if (cache === 'empty') { await b.tap(...TUTORIAL); await sleep(400); await b.tap(...TUTORIAL); await sleep(1500); }
      for (const name of ['room 1 to room 3', 'room 3 to room 1']) {
        await b.value(record);
        const f0 = await b.value('escapeFrames');
        await b.tap(...DOWN);
        await sleep(2500);
        show(`run ${run}, cache ${cache}: ${name}`, await b.value(collect), (await b.value('escapeFrames')) - f0);
      }
      for (const [name, where] of [['the shoes close-up opening', SHOES], ['the shoes close-up closing', CLOSE]]) {
        await b.value(record);
        const f0 = await b.value('escapeFrames');
        await b.tap(...where);
        await sleep(2500);
        show(`run ${run}, cache ${cache}: ${name}`, await b.value(collect), (await b.value('escapeFrames')) - f0);
        if (process.env.ESCAPE_MEASURE_SHOTS)
          writeFileSync(`${process.env.ESCAPE_MEASURE_SHOTS}/${cache}-${name.replace(/ /g, '_')}.png`,
            Buffer.from((await b.send('Page.captureScreenshot', { format: 'png' })).data, 'base64'));
      }
      await sleep(4500);
    }
    await b.close();
  }
}

// The wasm heap over the whole story, played by the in-page runner part by part on one save: the
// module's memory only grows, so its size at the end of each part is the most it has held.
if (measures('memory')) {
  const b = await browser();
  for (let part = 1; part <= 5; ++part) {
    await b.open(`?lang=ja&save=heap&play=play/whole_story_ja.${part}.play`);
    for (let i = 0; i < 3000 && !(await b.value(`window.escapeTest && window.escapeTest.state !== 'running'`)); ++i) await sleep(100);
    const state = await b.value('window.escapeTest && window.escapeTest.state');
    const heap = await b.value('HEAP8.length');
    console.log(`whole story part ${part} (${state}): wasm heap ${(heap / 1048576).toFixed(0)} MB`);
  }
  await b.close();
}

// Still screens: the main thread's busy time over 10 s once the screen has settled.
for (const [name, query] of measures('still') ? [['still title', '?lang=ja&save=still'], ['still room 1', '?lang=ja&save=still&scene=GameScene']] : []) {
  const b = await browser();
  await b.open(query);
  await sleep(3000);
  await b.send('Performance.enable');
  const metrics = async () => Object.fromEntries((await b.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const a = await metrics();
  const f0 = await b.value('escapeFrames');
  await sleep(10000);
  const z = await metrics();
  const busy = z.TaskDuration - a.TaskDuration, wall = z.Timestamp - a.Timestamp;
  console.log(`${name}: main thread busy ${(busy * 1000).toFixed(0)} ms of ${wall.toFixed(1)} s (${((100 * busy) / wall).toFixed(2)} %), ` +
    `${(await b.value('escapeFrames')) - f0} frames drawn`);
  await b.close();
}
