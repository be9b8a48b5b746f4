import { describe, expect, it } from 'vitest';
import type { GreyImage, PixelBox } from './ocr';
import type { RedactionBox } from '../model/redactionBox';
import { growBoxToInk, growBoxesToInk } from './strokeCover';

type Rect = readonly [x0: number, y0: number, x1: number, y1: number];

/** A small raster of the paper's grey with rectangles of ink. */
function raster(width: number, height: number, paper: number, ink: number, rects: readonly Rect[]): GreyImage {
  const pixels = new Uint8Array(width * height).fill(paper);
  for (const [x0, y0, x1, y1] of rects) {
    for (let y = y0; y < y1; y += 1) pixels.fill(ink, y * width + x0, y * width + x1);
  }
  return { width, height, pixels };
}

const inside = (r: Rect, b: PixelBox) => r[0] >= b.x0 && r[1] >= b.y0 && r[2] <= b.x1 && r[3] <= b.y1;

// A "word" of three strokes 20 px high, read as a box that clips the first stroke's left edge, the
// second's descender and the third's right edge; a neighbouring word starts 14 px to the right.
const word: readonly Rect[] = [
  [18, 40, 24, 60],
  [30, 40, 36, 68],
  [42, 40, 50, 60],
];
const neighbour: Rect = [64, 40, 80, 60];
const tight: PixelBox = { x0: 20, y0: 40, x1: 46, y1: 60 };

describe('growBoxToInk', () => {
  it.each([
    ['dark print on paper', 235, 30],
    ['light print on a dark card', 40, 230],
  ])('%s: every stroke the box touches ends inside it, the next word does not', (_, paper, ink) => {
    const image = raster(120, 100, paper, ink, [...word, neighbour]);
    const grown = growBoxToInk(image, tight);
    for (const stroke of word) expect(inside(stroke, grown)).toBe(true);
    expect(grown.x1).toBeLessThan(neighbour[0]);
    // A margin round the ink in proportion to the text's height (20 px).
    expect(grown.x0).toBeLessThanOrEqual(18 - 2);
    expect(grown.y1).toBeGreaterThanOrEqual(68 + 2);
  });

  it('print running down the page: its text height is the box width, so the next line stays out of the margin', () => {
    // Six strokes 20 px across, one reaching 8 px further; the box clips the first's top and the last's
    // bottom; the next line of print runs down 6 px beyond the long stroke.
    const strokes: Rect[] = [[40, 18, 60, 24], [40, 30, 68, 36], [40, 42, 60, 48], [40, 54, 60, 60], [40, 66, 60, 72], [40, 78, 60, 86]];
    const nextLine: Rect = [74, 18, 90, 90];
    const grown = growBoxToInk(raster(140, 120, 235, 30, [...strokes, nextLine]), { x0: 40, y0: 20, x1: 60, y1: 84 });
    for (const stroke of strokes) expect(inside(stroke, grown)).toBe(true);
    expect(grown.x1).toBeLessThan(nextLine[0]);
    expect(grown.y0).toBeLessThanOrEqual(18 - 2);
    expect(grown.y1).toBeGreaterThanOrEqual(86 + 2);
  });

  it('follows ink no further than a text height to the side and half of one above and below', () => {
    // An underline running across the whole width, touching the word, and a tall rule beside it.
    const image = raster(300, 200, 235, 30, [[100, 80, 140, 100], [0, 100, 300, 102], [90, 0, 92, 200]]);
    const grown = growBoxToInk(image, { x0: 100, y0: 80, x1: 140, y1: 100 });
    expect(grown.x0).toBeGreaterThanOrEqual(100 - 20 - 3);
    expect(grown.x1).toBeLessThanOrEqual(140 + 20 + 3);
    expect(grown.y0).toBeGreaterThanOrEqual(80 - 10 - 3);
    expect(grown.y1).toBeLessThanOrEqual(100 + 10 + 3);
  });

  it('on blank paper, or at the image edge, gives the box with its margin, within the image', () => {
    expect(growBoxToInk(raster(100, 100, 240, 240, []), { x0: 10, y0: 10, x1: 60, y1: 30 })).toEqual({ x0: 7, y0: 7, x1: 63, y1: 33 });
    const edge = growBoxToInk(raster(60, 40, 235, 30, [[0, 5, 30, 25]]), { x0: 2, y0: 5, x1: 28, y1: 25 });
    expect(edge).toEqual({ x0: 0, y0: 2, x1: 33, y1: 28 });
  });
});

describe('growBoxesToInk', () => {
  const box = (bbox: RedactionBox['bbox']) => ({ id: 'b', page: 1, bbox }) as RedactionBox;

  it('works in percent of the image and leaves turned boxes alone', () => {
    const image = raster(120, 100, 235, 30, word);
    const [grown, turned] = growBoxesToInk(
      [box({ x: 20 / 1.2, y: 40, w: 26 / 1.2, h: 20 }), box({ x: 10, y: 10, w: 10, h: 10, rotation: 30 })],
      image,
    );
    expect(grown.bbox.x).toBeLessThanOrEqual((18 / 120) * 100);
    expect(grown.bbox.y + grown.bbox.h).toBeGreaterThanOrEqual(68);
    expect(turned.bbox).toEqual({ x: 10, y: 10, w: 10, h: 10, rotation: 30 });
  });
});
