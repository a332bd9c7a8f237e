'use strict';
// The screen comparison: blind to edges a pixel apart, not to pictures missing or a screen dimmed.
const {test} = require('node:test');
const assert = require('node:assert/strict');
const {PNG} = require('pngjs');
const {compare, TILE} = require('./lib/images');

// A 2x2-tile paper-coloured image with a dark outline square; edit(x, y) may recolour pixels.
function image(edit = () => null) {
  const size = TILE * 2;
  const png = new PNG({width: size, height: size});
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const outline = (x === 20 || x === 70 || y === 20 || y === 70) && x >= 20 && x <= 70 && y >= 20 && y <= 70;
      const c = edit(x, y) || (outline ? [74, 52, 38] : [246, 239, 220]);
      png.data.set([...c, 255], (y * size + x) * 4);
    }
  }
  return png;
}

test('a screen against itself, against edges a pixel off, and against real faults', () => {
  const base = image();
  const cases = [
    ['the same', image(), {maxMean: 0, maxTile: 0}],
    ['the outline one pixel lower', image((x, y) => {
      const outline = (x === 20 || x === 70 || y === 21 || y === 71) && x >= 20 && x <= 70 && y >= 21 && y <= 71;
      return outline ? [74, 52, 38] : [246, 239, 220];
    }), {maxMean: 10, maxTile: 0}],
    ['a few pixels off colour here and there', image((x, y) => ((x * 7 + y * 13) % 97 === 0 ? [0, 0, 0] : null)), {maxMean: 10, maxTile: 0.05}],
    ['a picture missing', image((x, y) => (x >= 50 && x < 90 && y >= 50 && y < 90 ? [192, 57, 43] : null)), {minTile: 0.3}],
    ['the whole screen dimmed', (() => {
      const d = image();
      for (let i = 0; i < d.data.length; i += 4) for (let c = 0; c < 3; c++) d.data[i + c] = Math.round(d.data[i + c] * 0.8);
      return d;
    })(), {minMean: 30}],
  ];
  for (const [name, other, want] of cases) {
    const r = compare(other, base);
    if (want.maxMean !== undefined) assert.ok(r.meanDiff <= want.maxMean, `${name}: mean ${r.meanDiff}`);
    if (want.maxTile !== undefined) assert.ok(r.worstTile <= want.maxTile, `${name}: worst tile ${r.worstTile}`);
    if (want.minTile !== undefined) assert.ok(r.worstTile >= want.minTile, `${name}: worst tile ${r.worstTile}`);
    if (want.minMean !== undefined) assert.ok(r.meanDiff >= want.minMean, `${name}: mean ${r.meanDiff}`);
  }
});

test('screens of different sizes are not compared', () => {
  const small = new PNG({width: 4, height: 4});
  assert.throws(() => compare(small, image()), /sizes differ: 4x4 against 96x96/);
});
