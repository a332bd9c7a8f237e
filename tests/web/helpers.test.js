'use strict';
// Where the suite's taps land and what it asks the page to run.
const {test} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {toCss, scriptArgs, pageUrl, bufferSize} = require('./lib/game');

test('reference canvas points map onto the canvas box as the game letterboxes it', () => {
  const cases = [
    // box, canvas point, CSS point
    [{x: 0, y: 0, width: 390, height: 844}, [0, 0], {x: 195, y: 422}],           // tall: fits the width
    [{x: 0, y: 0, width: 390, height: 844}, [540, 960], {x: 390, y: 422 - 346.6666666666667}],
    [{x: 0, y: 0, width: 1080, height: 1920}, [-540, -960], {x: 0, y: 1920}],     // the design itself
    [{x: 10, y: 20, width: 1200, height: 960}, [1080, 0], {x: 610 + 540, y: 500}], // wide: fits the height
    [{x: 0, y: 0, width: 550, height: 1000}, [0, 960], {x: 275, y: 500 - 960 * 550 / 1080}], // 0.55: still by width
  ];
  for (const [box, [x, y], want] of cases) {
    const got = toCss(box, x, y);
    assert.ok(Math.abs(got.x - want.x) < 1e-9 && Math.abs(got.y - want.y) < 1e-9, `${JSON.stringify([box, x, y])}: ${JSON.stringify(got)}`);
  }
});

test('the drawing buffer follows the pixel ratio up to the reference canvas\'s own resolution', () => {
  const cases = [
    [[390, 844, 3], {width: 1080, height: 2337}],   // a 3x phone: 1170 across would be finer than 1080
    [[390, 844, 2], {width: 780, height: 1688}],
    [[844, 390, 3], {width: 2532, height: 1170}],   // turned: 1170 high is under 1920
    [[1280, 800, 1], {width: 1280, height: 800}],
    [[1080, 1920, 2], {width: 1080, height: 1920}],
  ];
  for (const [[w, h, dpr], want] of cases) assert.deepEqual(bufferSize(w, h, dpr), want, `${w}x${h}@${dpr}`);
});

test('a script\'s options become URL parameters, Japanese unless it says otherwise', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-web-args-'));
  const cases = [
    ['settle\n', {lang: 'ja'}],
    ['#! args: --lang en\nsettle\n', {lang: 'en'}],
    ['# a comment\n#! args: --scene GameScene --settings tests/play/data/x.json\n', {lang: 'ja', scene: 'GameScene', settings: 'play/data/x.json'}],
  ];
  try {
    for (const [text, want] of cases) {
      const file = path.join(dir, 'a.play');
      fs.writeFileSync(file, text);
      assert.deepEqual(scriptArgs(file), want, text);
    }
    fs.writeFileSync(path.join(dir, 'b.play'), '#! args: --prefs x.sqlite\n');
    assert.throws(() => scriptArgs(path.join(dir, 'b.play')), /--prefs has no URL parameter/);
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
  assert.equal(pageUrl('http://127.0.0.1:1/', {lang: 'en', play: 'play/a b.play', scene: undefined}),
    'http://127.0.0.1:1/index.html?lang=en&play=play%2Fa+b.play');
});
