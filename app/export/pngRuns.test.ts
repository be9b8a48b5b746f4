import { describe, expect, it } from 'vitest';
import { decodeWithImageMagick, encodeInParts, inflatedRows } from './testing/pngFiles';
import { deflateRaw, Z_RLE } from 'pako';
import { filteredBands } from './pngEncoder';
import { adler32, adler32Combine, encodePngRun, splitRows } from './pngRuns';

/** Camera-like rows (shading with noise) over the top, screenshot-like rows (flat, repeated text marks) below. */
function photoAndScreenshot(width: number, height: number, alpha: (x: number, y: number) => number): Uint8Array {
  const rgba = new Uint8Array(width * height * 4);
  let seed = 5;
  const noise = () => (seed = (seed * 1103515245 + 12345) % 2147483648) >>> 27;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const photo = y < height / 2;
      const mark = (x % 9 < 2 && y % 7 < 4) ? 30 : 250;
      const values = photo ? [(x + y + noise()) & 0xff, (x * 3 + noise()) & 0xff, (y * 5 + noise()) & 0xff] : [mark, mark, mark];
      rgba.set([...values, alpha(x, y)], (y * width + x) * 4);
    }
  }
  return rgba;
}

describe('a PNG compressed in runs of rows', () => {
  it.each([
    ['one run', 1, 64, 40, () => 255],
    ['two runs', 2, 64, 40, () => 255],
    ['three runs of uneven size', 3, 50, 41, () => 255],
    ['more runs than rows', 4, 30, 3, () => 255],
    ['transparency in one run only, so every run keeps alpha', 2, 40, 30, (_x: number, y: number) => (y > 25 ? 128 : 255)],
    // Several 4 MB bands per run, so each run's compressor is fed more than once before it flushes.
    ['runs of several bands each', 2, 1500, 2000, () => 255],
  ])('%s: decodes to exactly the same pixels, and its stream and checksum are whole', (_name, parts, width, height, alpha) => {
    const pixels = photoAndScreenshot(width, height, alpha);
    const png = encodeInParts(pixels, width, height, parts);
    const decoded = decodeWithImageMagick(png);
    expect([decoded.width, decoded.height]).toEqual([width, height]);
    expect(Buffer.from(decoded.rgba).equals(Buffer.from(pixels))).toBe(true);
    // zlib's own inflate checks the joined stream's Adler-32, which ImageMagick may not.
    const channels = png[25] === 6 ? 4 : 3;
    expect(inflatedRows(png).length).toBe(height * (width * channels + 1));
  });

  it('matches strings where rows repeat themselves, and codes camera-like rows by runs alone', () => {
    const width = 400;
    const rows = 100;
    let seed = 11;
    // Sensor noise over shading (xorshift noise, which does not repeat): filtered, the residuals
    // are spread wide, as a camera's are.
    const camera = new Uint8Array(width * rows * 4).map((_, i) => {
      seed ^= seed << 13;
      seed ^= seed >>> 17;
      seed ^= seed << 5;
      return i % 4 === 3 ? 255 : ((i >> 4) + ((seed >>> 0) % 64)) & 0xff;
    });
    const screenshot = photoAndScreenshot(width, rows * 2, () => 255).subarray(width * 4 * rows);
    for (const [name, rgba, smaller] of [
      ['camera-like', camera, false],
      ['screenshot-like', screenshot, true],
    ] as const) {
      const filtered = Buffer.concat([...filteredBands(rgba, width, 3, 0, rows)]);
      const byRuns = deflateRaw(filtered, { level: 1, strategy: Z_RLE }).length;
      const encoded = encodePngRun({ rgba, width, channels: 3, hasRowAbove: false, last: true }).deflated.length;
      expect(encoded < 0.85 * byRuns, name).toBe(smaller);
    }
  });

  it('refuses a run without rows', () => {
    expect(() => encodePngRun({ rgba: new Uint8Array(16), width: 4, channels: 3, hasRowAbove: true, last: true })).toThrow(
      'PNG size does not match the pixels',
    );
  });
});

describe('splitRows', () => {
  it.each([
    [10, 2, [[0, 5], [5, 5]]],
    [7, 3, [[0, 2], [2, 2], [4, 3]]],
    [2, 4, [[0, 1], [1, 1]]],
    [1, 2, [[0, 1]]],
  ])('%i rows in %i parts', (height, parts, expected) => {
    expect(splitRows(height, parts).map(({ start, count }) => [start, count])).toEqual(expected);
  });
});

describe('adler32Combine', () => {
  const bytes = new Uint8Array(200_000).map((_, i) => (i * 7919) % 256);
  it.each([0, 1, 65520, 65521, 131_072, 199_999, 200_000])('gives the checksum of the whole, split at %i', (at) => {
    const whole = adler32(bytes);
    expect(adler32Combine(adler32(bytes.subarray(0, at)), adler32(bytes.subarray(at)), bytes.length - at)).toBe(whole);
  });

  it('is the standard Adler-32', () => {
    expect(adler32(new TextEncoder().encode('Wikipedia'))).toBe(0x11e60398);
  });
});
