'use strict';
// Compares a page screenshot with the native build's frame of the same screen.
//
// The browser's WebGL renderer and the native one place edges and glyphs up to about half a pixel
// apart and blend them a little differently, so an outline or a letter's rim can differ by a lot
// at single pixels all over the screen. A pixel therefore counts as different only when no pixel
// within one pixel of it in the other image is near it in colour, looked at both ways; and a
// screen is judged by its worst tile, where a missing, moved or wrong picture or text piles up,
// and by the mean difference, which a dimmed or tinted screen raises everywhere.
const fs = require('node:fs');
const {PNG} = require('pngjs');

const NEAR = 64;   // channel difference still "near in colour"
const TILE = 48;   // pixels; about a bag icon's third, a word of a label

function readPng(fileOrBuffer) {
  const data = Buffer.isBuffer(fileOrBuffer) ? fileOrBuffer : fs.readFileSync(fileOrBuffer);
  return PNG.sync.read(data);
}

// Marks in off (one byte a pixel) the pixels of a with no near pixel of b around them.
function unmatched(a, b, off) {
  const W = a.width;
  const H = a.height;
  const A = a.data;
  const B = b.data;
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      const i = (y * W + x) * 4;
      let near = false;
      for (let dy = -1; dy <= 1 && !near; dy++) {
        const yy = y + dy;
        if (yy < 0 || yy >= H) continue;
        for (let dx = -1; dx <= 1 && !near; dx++) {
          const xx = x + dx;
          if (xx < 0 || xx >= W) continue;
          const j = (yy * W + xx) * 4;
          near = Math.abs(A[i] - B[j]) <= NEAR && Math.abs(A[i + 1] - B[j + 1]) <= NEAR && Math.abs(A[i + 2] - B[j + 2]) <= NEAR;
        }
      }
      if (!near) off[y * W + x] = 1;
    }
  }
}

// {meanDiff: mean absolute RGB channel difference (0..255), differing: share of pixels that
// differ, worstTile: the largest share of differing pixels in one TILE x TILE tile}. diffFile,
// when given, receives the differing pixels in red over a dim copy of a.
function compare(a, b, diffFile) {
  if (a.width !== b.width || a.height !== b.height)
    throw new Error(`sizes differ: ${a.width}x${a.height} against ${b.width}x${b.height}`);
  const W = a.width;
  const H = a.height;
  const n = W * H;
  let sum = 0;
  for (let i = 0; i < n * 4; i += 4)
    sum += Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]);
  const off = new Uint8Array(n);
  unmatched(a, b, off);
  unmatched(b, a, off);
  const tilesAcross = Math.ceil(W / TILE);
  const tileOff = new Uint32Array(tilesAcross * Math.ceil(H / TILE));
  let differing = 0;
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      if (!off[y * W + x]) continue;
      differing++;
      tileOff[Math.floor(y / TILE) * tilesAcross + Math.floor(x / TILE)]++;
    }
  }
  let worstTile = 0;
  for (const t of tileOff) worstTile = Math.max(worstTile, t / (TILE * TILE));
  if (diffFile) {
    const diff = new PNG({width: W, height: H});
    for (let p = 0; p < n; p++) {
      const i = p * 4;
      const grey = (a.data[i] + a.data[i + 1] + a.data[i + 2]) / 12;
      diff.data[i] = off[p] ? 255 : grey;
      diff.data[i + 1] = off[p] ? 0 : grey;
      diff.data[i + 2] = off[p] ? 0 : grey;
      diff.data[i + 3] = 255;
    }
    fs.writeFileSync(diffFile, PNG.sync.write(diff));
  }
  return {meanDiff: sum / (n * 3), differing: differing / n, worstTile};
}

module.exports = {compare, readPng, NEAR, TILE};
