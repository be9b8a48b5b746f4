import { describe, expect, it } from 'vitest';
import { averageCells, blurChain, blurTarget, mosaicBlock } from './mosaicCells';

describe('averageCells', () => {
  it('writes each cell its rounded-half-up mean, cutting the last row and column short', () => {
    // 3 × 2 pixels, block 2: cells are x 0-1 and x 2, both two rows tall.
    const px = new Uint8ClampedArray([
      0, 10, 1, 255, 1, 20, 2, 255, 7, 7, 7, 7,
      0, 10, 1, 255, 2, 21, 2, 255, 9, 8, 7, 6,
    ]);
    averageCells(px, 3, 2, 2);
    // Red 3/4 = 0.75 -> 1; green 61/4 = 15.25 -> 15; blue 6/4 = 1.5 -> 2 (half up).
    const cellA = [1, 15, 2, 255];
    const cellB = [8, 8, 7, 7]; // 16/2, 15/2 = 7.5 -> 8, 14/2, 13/2 = 6.5 -> 7
    expect([...px]).toEqual([...cellA, ...cellA, ...cellB, ...cellA, ...cellA, ...cellB]);
  });

  it('turns a 10 × 10 region into one cell when the block is larger', () => {
    const px = new Uint8ClampedArray(10 * 10 * 4).map((_, i) => (i * 37) % 256);
    const sums = [0, 0, 0, 0];
    px.forEach((v, i) => (sums[i % 4] += v));
    averageCells(px, 10, 10, 16);
    const mean = sums.map((s) => Math.floor(s / 100 + 0.5));
    for (let i = 0; i < px.length; i += 4) expect([...px.subarray(i, i + 4)]).toEqual(mean);
  });
});

describe('mosaicBlock', () => {
  it.each([
    [1224, 1584, undefined, 16],
    [1224, 1584, 16, 16],
    [1224, 1584, 40, 40],
    [1224, 1584, 3, 16],
    [100, 80, undefined, 4],
    [100, 80, 6, 6],
    [1224, 1584, Number.NaN, 16],
  ])('%i × %i with %s gives %i', (w, h, size, block) => {
    expect(mosaicBlock(w, h, size)).toBe(block);
  });
});

describe('blur sizes', () => {
  it('shrinks a 300 × 40 box on a Letter raster to 9 × 2 samples', () => {
    expect(blurTarget(1224, 1584, 300, 40, undefined)).toEqual({ width: 9, height: 2 });
    // Radius 0 counts as the default, a larger radius gives coarser cells.
    expect(blurTarget(1224, 1584, 300, 40, 0)).toEqual({ width: 9, height: 2 });
    expect(blurTarget(1224, 1584, 300, 40, 40)).toEqual({ width: 4, height: 2 });
  });

  it.each([
    ['5 × 5', 5, 5, [[2, 2], [4, 4], [5, 5]]],
    ['1 pixel wide', 1, 40, [[2, 20], [2, 10], [2, 5], [1, 10], [1, 20], [1, 40]]],
    ['already at the grid', 2, 2, []],
  ])('passes a %s box through halvings and doublings back to its own size', (_, w, h, sizes) => {
    const chain = blurChain(w, h, blurTarget(100, 100, w, h, undefined));
    expect(chain.map((s) => [s.width, s.height])).toEqual(sizes);
  });
});
