'use strict';
// Compares a page screenshot with the native build's frame of the same screen.
const fs = require('node:fs');
const {PNG} = require('pngjs');

// A pixel "differs" when one of its channels is off by more than this: well above the few steps
// that separate the browser's WebGL filtering and blending from the native renderer's, well below
// what a missing or moved picture or a different text leaves.
const PIXEL_THRESHOLD = 48;

function readPng(fileOrBuffer) {
  const data = Buffer.isBuffer(fileOrBuffer) ? fileOrBuffer : fs.readFileSync(fileOrBuffer);
  return PNG.sync.read(data);
}

// {meanDiff: mean absolute channel difference (0..255, RGB), differing: share of differing pixels}.
// diffFile, when given, receives an image of the differences (differing pixels red over a dim copy).
function compare(a, b, diffFile) {
  if (a.width !== b.width || a.height !== b.height)
    throw new Error(`sizes differ: ${a.width}x${a.height} against ${b.width}x${b.height}`);
  const n = a.width * a.height;
  const diff = diffFile ? new PNG({width: a.width, height: a.height}) : null;
  let sum = 0;
  let differing = 0;
  for (let i = 0; i < n * 4; i += 4) {
    const dr = Math.abs(a.data[i] - b.data[i]);
    const dg = Math.abs(a.data[i + 1] - b.data[i + 1]);
    const db = Math.abs(a.data[i + 2] - b.data[i + 2]);
    sum += dr + dg + db;
    const off = Math.max(dr, dg, db) > PIXEL_THRESHOLD;
    if (off) differing++;
    if (diff) {
      const grey = (a.data[i] + a.data[i + 1] + a.data[i + 2]) / 12;
      diff.data[i] = off ? 255 : grey;
      diff.data[i + 1] = off ? 0 : grey;
      diff.data[i + 2] = off ? 0 : grey;
      diff.data[i + 3] = 255;
    }
  }
  if (diff) fs.writeFileSync(diffFile, PNG.sync.write(diff));
  return {meanDiff: sum / (n * 3), differing: differing / n};
}

module.exports = {compare, readPng, PIXEL_THRESHOLD};
