import { describe, expect, it } from 'vitest';
import { turnGrey } from './imagePrep';
import type { GreyImage, PixelBox } from './ocr';
import { type Quarters, inkiestBand, lineDirection, placeQuarterReading, quarterTurn, unturnBox } from './pageTurns';

/** A page of paper with lines of dark "words" across it, starting `top` pixels down and ending `right` pixels short of its edge. */
function linesPage(width: number, height: number, lines: number, top = 40, right = 60): GreyImage {
  const pixels = new Uint8Array(width * height).fill(235);
  for (let l = 0; l < lines; l += 1) {
    const y0 = top + l * 30;
    for (let x0 = 30, w = 0; x0 < width - right; x0 += w + 12) {
      w = 20 + ((l * 7 + x0) % 37);
      for (let y = y0; y < y0 + 14 && y < height; y += 1) for (let x = x0; x < Math.min(width - 30, x0 + w); x += 1) pixels[y * width + x] = 40;
    }
  }
  return { width, height, pixels };
}

function inkBounds(image: GreyImage): PixelBox {
  let [x0, y0, x1, y1] = [Infinity, Infinity, -Infinity, -Infinity];
  for (let y = 0; y < image.height; y += 1) {
    for (let x = 0; x < image.width; x += 1) {
      if (image.pixels[y * image.width + x] >= 128) continue;
      [x0, y0, x1, y1] = [Math.min(x0, x), Math.min(y0, y), Math.max(x1, x + 1), Math.max(y1, y + 1)];
    }
  }
  return { x0, y0, x1, y1 };
}

describe('quarter turns', () => {
  const mark = { x0: 5, y0: 2, x1: 9, y1: 4 };
  const image: GreyImage = (() => {
    const width = 12;
    const height = 7;
    const pixels = new Uint8Array(width * height).fill(255);
    for (let y = mark.y0; y < mark.y1; y += 1) for (let x = mark.x0; x < mark.x1; x += 1) pixels[y * width + x] = 0;
    return { width, height, pixels };
  })();

  it.each([1, 2, 3] as const)('a box found on the image turned %i quarters maps back onto the mark', (q: Quarters) => {
    const turned = quarterTurn(image, q);
    expect([turned.width, turned.height]).toEqual(q === 2 ? [12, 7] : [7, 12]);
    expect(unturnBox(inkBounds(turned), q, image.width, image.height)).toEqual(mark);
    const read = { width: turned.width, height: turned.height, lines: [{ words: [{ text: 'x', confidence: 90, bbox: inkBounds(turned), symbols: [] }] }] };
    const placed = placeQuarterReading(read, q, image);
    expect([placed.width, placed.height]).toEqual([12, 7]);
    expect(placed.lines[0].words[0].bbox).toEqual(mark);
  });

  it('four quarter turns give the image back, and the first one turns clockwise', () => {
    let turned = image;
    for (let i = 0; i < 4; i += 1) turned = quarterTurn(turned, 1);
    expect(turned.pixels).toEqual(image.pixels);
    // The top left corner goes to the top right.
    const corner = { width: 2, height: 2, pixels: new Uint8Array([1, 2, 3, 4]) };
    expect(Array.from(quarterTurn(corner, 1).pixels)).toEqual([3, 1, 4, 2]);
  });
});

describe('which way lines run', () => {
  const page = linesPage(500, 650, 18);
  const blank = { width: 300, height: 300, pixels: new Uint8Array(300 * 300).fill(240) };
  // A photographed sheet whose light falls off across it, its print in the left half: there the paper is darker than the print's drop.
  const left = linesPage(500, 650, 9, 40, 250);
  const shaded = { ...left, pixels: left.pixels.map((v, i) => Math.round(v * (0.3 + (0.7 * (i % left.width)) / left.width))) };
  let seed = 7;
  const noise = { width: 300, height: 300, pixels: new Uint8Array(300 * 300).map(() => ((seed = (seed * 1103515245 + 12345) & 0x7fffffff) % 256)) };
  it.each([
    ['an upright page', page, 'across'],
    ['the page turned a quarter', quarterTurn(page, 1), 'down'],
    ['the page upside down', quarterTurn(page, 2), 'across'],
    ['the page turned three quarters', quarterTurn(page, 3), 'down'],
    ['the page turned 2 degrees', turnGrey(page, 2), 'across'],
    ['the page turned a quarter and 2 degrees', turnGrey(quarterTurn(page, 1), -2), 'down'],
    ['a block of three lines turned a quarter', quarterTurn(linesPage(300, 120, 3, 15), 1), 'down'],
    ['an upright page in shade on one side', shaded, 'across'],
    ['the shaded page turned a quarter', quarterTurn(shaded, 1), 'down'],
    ['blank paper', blank, 'unknown'],
    ['noise', noise, 'unknown'],
  ] as const)('%s: %s', (_, image, direction) => {
    expect(lineDirection(image)).toBe(direction);
  });

  it('the inkiest band lies on the print', () => {
    const band = inkiestBand(linesPage(400, 900, 4, 500), 100);
    expect(band.y0).toBeGreaterThanOrEqual(440);
    expect(band.y1).toBeLessThanOrEqual(660);
    expect(band.y1 - band.y0).toBe(100);
  });
});
