import { describe, expect, it } from 'vitest';
import type { GreyImage, PixelBox } from './ocr';
import { findTextLikeRegions, textLikeRegions } from './textLikeRegions';

type Paint = (set: (x: number, y: number, value: number) => void, width: number, height: number) => void;

function raster(width: number, height: number, ground: number, ...paints: Paint[]): GreyImage {
  const pixels = new Uint8Array(width * height).fill(ground);
  const set = (x: number, y: number, v: number) => {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[y * width + x] = v;
  };
  for (const paint of paints) paint(set, width, height);
  return { width, height, pixels };
}

const rect = (x0: number, y0: number, w: number, h: number, v: number): Paint => (set) => {
  for (let y = y0; y < y0 + h; y += 1) for (let x = x0; x < x0 + w; x += 1) set(x, y, v);
};

/** A letter-like ring: the outline of a box, two pixels thick. */
const ring = (x0: number, y0: number, w: number, h: number, v: number): Paint => (set) => {
  for (let y = y0; y < y0 + h; y += 1) {
    for (let x = x0; x < x0 + w; x += 1) {
      if (x - x0 < 2 || x0 + w - x <= 2 || y - y0 < 2 || y0 + h - y <= 2) set(x, y, v);
    }
  }
};

/** A row of `count` letters ten pixels tall, three apart, a word space every fifth; each shifted down by `shifts` (cycled). */
const row = (x0: number, y0: number, count: number, v: number, shifts: readonly number[] = [0]): Paint => (set, w, h) => {
  let x = x0;
  for (let i = 0; i < count; i += 1) {
    ring(x, y0 + shifts[i % shifts.length], 7, 10, v)(set, w, h);
    x += 10 + (i % 5 === 4 ? 4 : 0);
  }
};

/** Deterministic noise: a pixel's grey from a small linear congruential generator. */
const noise: Paint = (set, w, h) => {
  let seed = 12345;
  for (let y = 0; y < h; y += 1) {
    for (let x = 0; x < w; x += 1) {
      seed = (seed * 1103515245 + 12345) >>> 0;
      set(x, y, seed >>> 24);
    }
  }
};

/** A smooth gradient with a few large soft shapes: sky, a hill, the sun. */
const landscape: Paint = (set, w, h) => {
  for (let y = 0; y < h; y += 1) for (let x = 0; x < w; x += 1) set(x, y, 120 + Math.round((y / h) * 100));
  rect(20, 80, 200, 40, 60)(set, w, h);
  rect(150, 10, 30, 30, 240)(set, w, h);
};

const inside = (outer: PixelBox, inner: PixelBox) =>
  outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;

describe('textLikeRegions', () => {
  it.each<[string, GreyImage, readonly PixelBox[]]>([
    ['a blank sheet', raster(240, 120, 235), []],
    ['a landscape of gradients and large shapes', raster(240, 120, 0, landscape), []],
    ['noise', raster(240, 120, 0, noise), []],
    ['a long thin rule', raster(240, 120, 235, rect(10, 50, 200, 3, 20)), []],
    ['three letters, too few for a row', raster(240, 120, 235, row(20, 40, 3, 20)), []],
    ['strokes that wander up and down, as in a texture', raster(240, 120, 235, row(20, 40, 12, 20, [0, 3, 0, -3])), []],
    ['two lines of dark print on paper', raster(240, 120, 235, row(20, 30, 14, 20), row(20, 50, 12, 20)), [{ x0: 20, y0: 30, x1: 160, y1: 60 }]],
    ['light print on a dark card', raster(240, 120, 40, rect(10, 20, 220, 60, 30), row(30, 40, 15, 235)), [{ x0: 30, y0: 40, x1: 180, y1: 50 }]],
    ['a sign on a photo of a landscape', raster(240, 120, 0, landscape, row(40, 95, 10, 250)), [{ x0: 40, y0: 95, x1: 140, y1: 105 }]],
    ['a lone short word', raster(240, 120, 235, row(20, 40, 6, 20)), []],
    ['two blocks far apart', raster(400, 160, 235, row(10, 10, 12, 20), row(250, 120, 12, 20)), [{ x0: 10, y0: 10, x1: 130, y1: 20 }, { x0: 250, y0: 120, x1: 370, y1: 130 }]],
  ])('%s', (_, image, expected) => {
    const regions = textLikeRegions(image);
    expect(regions).toHaveLength(expected.length);
    // Each region holds its print with a margin, and does not spread far past it.
    expected.forEach((print, i) => {
      expect(inside(regions[i], print)).toBe(true);
      expect(regions[i].x1 - regions[i].x0).toBeLessThan(print.x1 - print.x0 + 50);
      expect(regions[i].y1 - regions[i].y0).toBeLessThan(print.y1 - print.y0 + 50);
    });
  });

  it('finds nothing in an image without pixels', () => {
    expect(textLikeRegions({ width: 0, height: 0, pixels: new Uint8Array(0) })).toEqual([]);
  });
});

describe('findTextLikeRegions', () => {
  const page = raster(1200, 800, 235, row(100, 100, 30, 20), row(100, 130, 30, 20));

  it('hands the thread back between slices and finds what the one-go pass finds', async () => {
    let pauses = 0;
    const regions = await findTextLikeRegions(page, async () => {
      pauses += 1;
    });
    expect(pauses).toBeGreaterThan(5);
    expect(regions).toEqual(textLikeRegions(page));
    expect(regions).toHaveLength(1);
  });

  it('stops when a pause rejects', async () => {
    let pauses = 0;
    const stop = findTextLikeRegions(page, async () => {
      pauses += 1;
      if (pauses === 3) throw new DOMException('Reading was cancelled', 'AbortError');
    });
    await expect(stop).rejects.toThrow('cancelled');
    expect(pauses).toBe(3);
  });
});
