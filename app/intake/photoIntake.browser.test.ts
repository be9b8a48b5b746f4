import { describe, expect, it } from 'vitest';
import { bitmapsApplyOrientation, imageElementsApplyOrientation } from './orientationProbe';
import { decodeImage, drawUpright, reencodeUpright } from './photoIntake';
import { rasterFromPngBase64 } from './rasters';

/** Stored pixels: 40 × 20, left half red, right half blue. */
function stored(): OffscreenCanvas {
  const canvas = new OffscreenCanvas(40, 20);
  const ctx = canvas.getContext('2d')!;
  ctx.fillStyle = '#ff0000';
  ctx.fillRect(0, 0, 20, 20);
  ctx.fillStyle = '#0000ff';
  ctx.fillRect(20, 0, 20, 20);
  return canvas;
}

function colourAt(raster: HTMLCanvasElement | OffscreenCanvas, x: number, y: number): string {
  const ctx = raster.getContext('2d') as CanvasRenderingContext2D;
  const [r, , b] = ctx.getImageData(x, y, 1, 1).data;
  return r > 200 && b < 60 ? 'red' : b > 200 && r < 60 ? 'blue' : 'other';
}

describe('drawUpright', () => {
  it.each([
    // orientation, size, where the stored left (red) half ends up: probe points [x, y] -> colour
    [6, [20, 40], [[10, 5, 'red'], [10, 35, 'blue']]],
    [8, [20, 40], [[10, 5, 'blue'], [10, 35, 'red']]],
    [3, [40, 20], [[5, 10, 'blue'], [35, 10, 'red']]],
    [1, [40, 20], [[5, 10, 'red'], [35, 10, 'blue']]],
    [5, [40, 20], [[5, 10, 'red'], [35, 10, 'blue']]],
  ] as const)('orientation %i', (orientation, size, probes) => {
    const { raster } = drawUpright(stored(), 40, 20, orientation);
    expect([raster.width, raster.height]).toEqual(size);
    for (const [x, y, colour] of probes) expect(colourAt(raster, x, y)).toBe(colour);
  });
});

describe('platform decoding', () => {
  it('Chromium turns both bitmaps and image elements upright, so the manual turn is skipped there', async () => {
    expect(await bitmapsApplyOrientation()).toBe(true);
    expect(await imageElementsApplyOrientation()).toBe(true);
  });

  it('reencodeUpright gives a JPEG and decodeImage reads it', async () => {
    const jpeg = await reencodeUpright(await stored().convertToBlob({ type: 'image/png' }), 1);
    expect(jpeg.type).toBe('image/jpeg');
    const image = await decodeImage(jpeg);
    expect([image.naturalWidth, image.naturalHeight]).toEqual([40, 20]);
  });

  it('decodeImage fails with its own text on bytes that are no image', async () => {
    await expect(decodeImage(new Blob(['not an image'], { type: 'image/jpeg' }))).rejects.toThrow(/^Failed to decode image: /);
  });

  it('a rendered page arrives as a raster of the PNG size; bad data fails with the fixed text', async () => {
    const png = await stored().convertToBlob({ type: 'image/png' });
    const bytes = new Uint8Array(await png.arrayBuffer());
    const raster = await rasterFromPngBase64(btoa(String.fromCharCode(...bytes)));
    expect([raster.width, raster.height]).toEqual([40, 20]);
    await expect(rasterFromPngBase64('bm90IGEgcG5n')).rejects.toThrow('Could not decode rendered PDF page');
  });
});
