import { describe, expect, it } from 'vitest';
import type { GreyImage } from '../detect/ocr';
import type { TextItem } from '../model/textTypes';
import { looksScanned, spreadsOverPage, uncoveredInkRegions } from './inkRegions';

type Rect = readonly [x0: number, y0: number, x1: number, y1: number];

/** A 72 dpi page of 612 × 792 pixels with blocks of "print" (strokes 2 px wide with gaps). */
function page(blocks: readonly Rect[], solid: readonly Rect[] = []): GreyImage {
  const width = 612;
  const height = 792;
  const pixels = new Uint8Array(width * height).fill(240);
  for (const [x0, y0, x1, y1] of blocks) {
    for (let y = y0; y < y1; y += 1) for (let x = x0; x < x1; x += 1) if (x % 4 < 2 && y % 12 < 8) pixels[y * width + x] = 40;
  }
  for (const [x0, y0, x1, y1] of solid) for (let y = y0; y < y1; y += 1) pixels.fill(60, y * width + x0, y * width + x1);
  return { width, height, pixels };
}

const item = ([x0, y0, x1, y1]: Rect): TextItem => ({
  str: 'typed', leftPct: (x0 / 612) * 100, topPct: (y0 / 792) * 100, widthPct: ((x1 - x0) / 612) * 100, heightPct: ((y1 - y0) / 792) * 100,
});

describe('uncoveredInkRegions', () => {
  const letter: Rect = [72, 72, 540, 300];
  const card: Rect = [150, 400, 450, 590];

  it('finds the pasted picture beside the typed text, and nothing where the text layer covers the print', () => {
    const image = page([letter], [card]);
    const regions = uncoveredInkRegions(image, [item(letter)]);
    expect(regions).toHaveLength(1);
    const [r] = regions;
    expect([r.x0, r.y0]).toEqual([expect.closeTo(150, -1), expect.closeTo(400, -1)]);
    expect([r.x1, r.y1]).toEqual([expect.closeTo(450, -1), expect.closeTo(590, -1)]);
    expect(spreadsOverPage(regions, image)).toBe(false);
    expect(uncoveredInkRegions(page([letter]), [item(letter)])).toEqual([]);
  });

  it.each([
    ['a speck', [[300, 500, 304, 504]] as Rect[]],
    ['a thin rule', [[72, 500, 540, 502]] as Rect[]],
    ['the borders of a table', [[72, 400, 540, 402], [72, 430, 540, 432], [72, 460, 540, 462], [72, 400, 74, 462], [300, 400, 302, 462], [538, 400, 540, 462]] as Rect[]],
  ])('leaves out %s', (_, solid) => {
    expect(uncoveredInkRegions(page([], solid), [])).toEqual([]);
  });

  it('a page of print under a thin text layer spreads over the page: it is read whole', () => {
    const image = page([[60, 60, 560, 740]]);
    const regions = uncoveredInkRegions(image, [item([60, 60, 200, 70])]);
    expect(spreadsOverPage(regions, image)).toBe(true);
  });
});

describe('looksScanned', () => {
  it.each([
    ['drawn print on white paper', 255, false],
    ['a photographed sheet, tinted', 228, true],
  ])('%s', (_, paperLevel, scanned) => {
    const image = page([[72, 72, 540, 300]]);
    for (let i = 0; i < image.pixels.length; i += 1) if (image.pixels[i] === 240) image.pixels[i] = paperLevel;
    expect(looksScanned(image)).toBe(scanned);
  });
});
