import { inflateSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import { deflateBytes } from './deflate';
import { packPixels } from './pixelPacking';

describe('packPixels', () => {
  it.each([
    ['opaque grey', [9, 9, 9, 255, 200, 200, 200, 255], 1, [9, 200], null],
    ['opaque colour', [9, 9, 9, 255, 200, 201, 200, 255], 3, [9, 9, 9, 200, 201, 200], null],
    ['grey with transparency', [9, 9, 9, 0, 200, 200, 200, 255], 1, [9, 200], [0, 255]],
    ['colour with transparency', [1, 2, 3, 4, 5, 6, 7, 255], 3, [1, 2, 3, 5, 6, 7], [4, 255]],
  ])('%s', (_, rgba, components, colour, alpha) => {
    const packed = packPixels(new Uint8ClampedArray(rgba));
    expect(packed.components).toBe(components);
    expect([...packed.colour]).toEqual(colour);
    expect(packed.alpha && [...packed.alpha]).toEqual(alpha);
  });

  it('packs an unaligned view the same way', () => {
    const buffer = new Uint8Array(1 + 8);
    buffer.set([1, 2, 3, 4, 255, 5, 6, 7, 255], 0);
    const packed = packPixels(buffer.subarray(1));
    expect([packed.components, [...packed.colour], packed.alpha]).toEqual([3, [2, 3, 4, 5, 6, 7], null]);
  });

  it('notices a single coloured pixel at the very end', () => {
    const rgba = new Uint8ClampedArray(4 * 1000).fill(128);
    rgba.fill(255, 3, undefined);
    for (let i = 3; i < rgba.length; i += 4) rgba[i] = 255;
    rgba[rgba.length - 2] = 129;
    expect(packPixels(rgba).components).toBe(3);
  });
});

describe('deflateBytes', () => {
  it('gives a zlib stream that inflates back to the input', async () => {
    const input = new Uint8Array(70000).map((_, i) => (i * 31) % 251);
    const packed = await deflateBytes(input);
    expect(packed[0] & 0x0f).toBe(8); // zlib header: deflate method
    expect(new Uint8Array(inflateSync(packed))).toEqual(input);
  });
});
