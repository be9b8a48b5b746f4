import { describe, expect, it } from 'vitest';
import { inkCoverage, needsReading } from './inkCoverage';

/** A 100 × 100 white image with black rectangles [x, y, w, h] in pixels. */
function image(...rects: (readonly [number, number, number, number])[]) {
  const pixels = new Uint8Array(100 * 100).fill(255);
  for (const [x, y, w, h] of rects) for (let r = y; r < y + h; r += 1) pixels.fill(0, r * 100 + x, r * 100 + x + w);
  return { width: 100, height: 100, pixels };
}

const text = (leftPct: number, topPct: number, widthPct: number, heightPct: number) => ({ str: 'text', leftPct, topPct, widthPct, heightPct });

describe('inkCoverage and needsReading', () => {
  it.each([
    ['a scan with no text layer', image([10, 10, 80, 5], [10, 30, 80, 5]), [], true],
    ['typed text inside its boxes', image([10, 10, 80, 5], [10, 30, 80, 5]), [text(10, 10, 80, 5), text(10, 30, 80, 5)], false],
    ['a thin text layer that covers only the heading', image([10, 10, 80, 5], [10, 30, 80, 5], [10, 50, 80, 5]), [text(10, 10, 80, 5)], true],
    ['a blank page', image(), [], false],
    ['a rule under typed text', image([10, 10, 80, 5], [10, 20, 80, 1]), [text(10, 10, 80, 5)], false],
  ] as const)('%s', (_, img, items, expected) => {
    expect(needsReading(inkCoverage(img, items))).toBe(expected);
  });

  it('counts ink inside and outside the boxes', () => {
    expect(inkCoverage(image([0, 0, 10, 10], [50, 50, 10, 10]), [text(0, 0, 10, 10)])).toEqual({ ink: 200, outside: 100, pixels: 10_000 });
  });
});
