import { describe, expect, it } from 'vitest';
import { decodeWithImageMagick, encodeInParts, inflatedRows } from './testing/pngFiles';
import { crc32 } from './pngEncoder';
import { crc32 as zlibCrc32 } from 'node:zlib';
import { encodePngRun } from './pngRuns';

/** The filter type byte of every row, read back from the zlib stream of the single IDAT chunk. */
function rowFilters(png: Uint8Array, height: number): number[] {
  const raw = inflatedRows(png);
  const stride = raw.length / height;
  return Array.from({ length: height }, (_, y) => raw[y * stride]);
}

/** Bands of rows that each suit a different filter: noise, left-to-right ramps, repeated rows, smooth shading. */
function mixedPixels(width: number, height: number, alpha: (x: number, y: number) => number): Uint8Array {
  const rgba = new Uint8Array(width * height * 4);
  let seed = 99;
  const noise = () => (seed = (seed * 1103515245 + 12345) % 2147483648) >>> 23;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const band = Math.floor((y / height) * 5);
      const i = (y * width + x) * 4;
      const values =
        band === 0 ? [noise(), noise(), noise()]
        : band === 1 ? [x * 3, x * 5, x * 7]
        : band === 2 ? [(x * 37) % 251, (x * 11) % 241, 40]
        : band === 3 ? [(x + y) * 2, x * y, 255 - x]
        : [x * 2 + y, y * 3 - x, (x * x + y * y) >> 4];
      rgba.set([...values.map((v) => v & 0xff), alpha(x, y)], i);
    }
  }
  return rgba;
}

describe('a PNG in one run of rows', () => {
  it.each([
    ['opaque pixels, written as RGB', 73, 60, () => 255, 2],
    ['pixels with transparency, written as RGBA', 41, 50, (x: number, y: number) => (x + y) % 256, 6],
    ['a single pixel', 1, 1, () => 255, 2],
    ['a one-pixel-wide column', 1, 30, (_x: number, y: number) => y * 8, 6],
  ])('%s decode to exactly the same pixels', (_name, width, height, alpha, colourType) => {
    const pixels = mixedPixels(width, height, alpha);
    const png = encodeInParts(pixels, width, height, 1);
    expect(png[25]).toBe(colourType);
    const decoded = decodeWithImageMagick(png);
    expect([decoded.width, decoded.height]).toEqual([width, height]);
    expect(Buffer.from(decoded.rgba).equals(Buffer.from(pixels))).toBe(true);
  });

  it('picks a filter per row, using every kind on mixed content', () => {
    const png = encodeInParts(mixedPixels(120, 100, () => 255), 120, 100, 1);
    expect(new Set(rowFilters(png, 100))).toEqual(new Set([0, 1, 2, 3, 4]));
  });

  it('refuses pixels that do not match the size', () => {
    expect(() => encodePngRun({ rgba: new Uint8Array(12), width: 2, channels: 3, hasRowAbove: false, last: true })).toThrow(
      'PNG size does not match the pixels',
    );
  });

  it('computes the standard CRC-32, also continued over pieces', () => {
    const bytes = new TextEncoder().encode('123456789');
    expect(crc32(bytes)).toBe(0xcbf43926);
    expect(crc32(bytes.subarray(4), crc32(bytes.subarray(0, 4)))).toBe(0xcbf43926);
    // Eight bytes go at a step: lengths and splits either side of a step agree with zlib's.
    const noise = new Uint8Array(1001).map((_, i) => (i * 2654435761) >>> 23);
    for (const [length, at] of [[0, 0], [7, 3], [8, 8], [17, 9], [1001, 500]]) {
      const piece = noise.subarray(0, length);
      expect(crc32(piece.subarray(at), crc32(piece.subarray(0, at))), `${length} bytes split at ${at}`).toBe(zlibCrc32(piece));
    }
  });
});
