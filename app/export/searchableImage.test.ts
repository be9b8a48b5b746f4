import { describe, expect, it } from 'vitest';
import type { GreyImage, ReadPage } from '../detect/ocr';
import { READING_WIDTH, blankBoxes, inkBounds, narrowed, widenedReading } from './searchableImage';

describe('blankBoxes', () => {
  it('whitens the bounds of each box with a pixel of margin, a turned one by its turned bounds, and leaves the source as it was', () => {
    const image: GreyImage = { width: 10, height: 10, pixels: new Uint8Array(100) };
    const out = blankBoxes(image, [{ bbox: { x: 40, y: 40, w: 20, h: 20 } }]);
    const white = (img: GreyImage) => [...img.pixels].flatMap((v, i) => (v === 255 ? [i] : []));
    expect(white(out)).toEqual([33, 34, 35, 36, 43, 44, 45, 46, 53, 54, 55, 56, 63, 64, 65, 66]);
    expect(white(image)).toEqual([]);
    // A box 4 pixels by 1, turned a quarter, stands 1 wide and 4 tall about the same centre.
    const turned = blankBoxes(image, [{ bbox: { x: 30, y: 45, w: 40, h: 10, rotation: 90 } }]);
    const columns = new Set(white(turned).map((i) => i % 10));
    const rows = new Set(white(turned).map((i) => Math.floor(i / 10)));
    expect([...columns].sort()).toEqual([3, 4, 5, 6]);
    expect([...rows].sort()).toEqual([2, 3, 4, 5, 6, 7]);
  });
});

describe('narrowed', () => {
  const row = (values: number[]): GreyImage => ({ width: values.length, height: 1, pixels: Uint8Array.from(values) });

  it.each([
    ['a stroke one pixel wide is kept as fainter pixels, not lost', [255, 255, 0, 255, 255], 0.8, [255, 159, 159, 255]],
    ['halving averages pairs', [0, 0, 255, 255, 100, 200], 0.5, [0, 255, 150]],
    ['an image no wider is returned as it is', [10, 20, 30], 1, [10, 20, 30]],
  ])('%s', (_name, values, share, expected) => {
    expect([...narrowed(row(values), share).pixels]).toEqual(expected);
  });

  it('keeps a stroke one pixel wide at least three eighths dark wherever it falls, in every row', () => {
    for (let at = 0; at < 20; at++) {
      const image: GreyImage = { width: 20, height: 2, pixels: Uint8Array.from({ length: 40 }, (_, i) => (i % 20 === at ? 0 : 255)) };
      const out = narrowed(image, READING_WIDTH);
      expect([out.width, out.height]).toEqual([16, 2]);
      for (let y = 0; y < 2; y++) expect(Math.min(...out.pixels.subarray(y * 16, (y + 1) * 16))).toBeLessThanOrEqual(Math.round(255 * (1 - 3 / 8)));
    }
  });
});

describe('widenedReading', () => {
  it('puts boxes read on the narrowed image back on the page, widening rather than shrinking them', () => {
    const word = (text: string, x0: number, x1: number) => ({ text, confidence: 90, symbols: [], bbox: { x0, y0: 5, x1, y1: 15 } });
    const read: ReadPage = { width: 80, height: 50, lines: [{ words: [word('Total', 10, 33), word('due', 39.5, 80)] }] };
    const back = widenedReading(read, 100);
    expect(back.width).toBe(100);
    expect(back.height).toBe(50);
    expect(back.lines[0].words.map((w) => [w.text, w.bbox.x0, w.bbox.x1, w.bbox.y0, w.bbox.y1])).toEqual([
      ['Total', 12, 42, 5, 15],
      ['due', 49, 100, 5, 15],
    ]);
  });
});

describe('inkBounds', () => {
  const image = (marks: [number, number, number][]): GreyImage => {
    const pixels = new Uint8Array(20 * 10).fill(255);
    for (const [x, y, v] of marks) pixels[y * 20 + x] = v;
    return { width: 20, height: 10, pixels };
  };
  it.each([
    ['a blank page has nothing to read', [], null],
    ['near-white paper is paper', [[5, 5, 250]], null],
    ['the faintest print counts, with the margin around it', [[5, 4, 249]], { x0: 3, y0: 2, x1: 8, y1: 7 }],
    ['marks far apart are held together, the margin clamped to the image', [[0, 0, 0], [19, 9, 0], [10, 3, 100]], { x0: 0, y0: 0, x1: 20, y1: 10 }],
    ['print on one row', [[4, 6, 0], [12, 6, 0]], { x0: 2, y0: 4, x1: 15, y1: 9 }],
  ] as [string, [number, number, number][], object | null][])('%s', (_case, marks, bounds) => {
    expect(inkBounds(image(marks), 2)).toEqual(bounds);
  });
});
