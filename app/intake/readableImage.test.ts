import { describe, expect, it } from 'vitest';
import { looksLikeNoise, unreadableSize } from './readableImage';

describe('images not worth reading', () => {
  it.each([
    [1, 100000, 'it is a strip of 1 \u00d7 100000 pixels'],
    [100000, 12, 'it is a strip of 100000 \u00d7 12 pixels'],
    [30000, 30000, 'it is too large to read (30000 \u00d7 30000 pixels)'],
    [0, 0, 'it has no pixels'],
    [NaN, 10, 'it has no pixels'],
    [4000, 3000, null],
    [600, 12000, null],
  ])('%s \u00d7 %s: %s', (width, height, reason) => {
    expect(unreadableSize(width, height)).toBe(reason);
  });

  it.each([
    ['noise', (i: number) => (i * 2654435761) >>> 24, true],
    ['paper with lines of print', (i: number) => ((i % 400) < 300 && Math.floor(i / 400) % 20 < 3 && i % 7 < 4 ? 30 : 235), false],
    ['a smooth photo', (i: number) => 80 + ((i % 400) >> 2), false],
  ])('%s looks like noise: %s', (_, at, noise) => {
    const pixels = Uint8Array.from({ length: 400 * 300 }, (_, i) => at(i));
    expect(looksLikeNoise({ width: 400, height: 300, pixels })).toBe(noise);
  });
});
