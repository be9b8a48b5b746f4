import { describe, expect, it, vi } from 'vitest';
import { burnBoxesIntoRaster } from './burnRenderer';
import { writeSanitizedImage } from './imageWriter';
import { runTool } from './testing/browserCommands';
import { box, busyPattern, paintedCanvas, pixelAt, readPixels } from './testing/rasterFixtures';
import type { RedactionBox } from '../model/redactionBox';

const W = 61;
const H = 43;

async function decodedImage(blob: Blob): Promise<HTMLImageElement> {
  const image = new Image();
  image.src = URL.createObjectURL(blob);
  await image.decode();
  return image;
}

async function pngOf(canvas: HTMLCanvasElement): Promise<Blob> {
  return new Promise((resolve) => canvas.toBlob((b) => resolve(b!), 'image/png'));
}

async function pixelsOf(blob: Blob): Promise<Uint8ClampedArray> {
  const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none' });
  const canvas = paintedCanvas(bitmap.width, bitmap.height, () => [0, 0, 0, 0]);
  canvas.getContext('2d')!.drawImage(bitmap, 0, 0);
  return readPixels(canvas);
}

const boxes = [box('blackout', { x: 10, y: 10, w: 20, h: 30 }), box('whiteout', { x: 50, y: 50, w: 30, h: 30 }, { active: false })] as RedactionBox[];

describe('writeSanitizedImage', () => {
  it('writes a lossless PNG at the photo size: source pixels outside the boxes, black inside', async () => {
    const source = await decodedImage(await pngOf(paintedCanvas(W, H, busyPattern)));
    const out = await writeSanitizedImage(source, boxes);
    expect(out.type).toBe('image/png');
    const px = await pixelsOf(out);
    expect(px.length).toBe(W * H * 4);
    // The box: x 6..17 (round 6.1, width round 12.2), y 4..16 (round 4.3, height round 12.9 = 13).
    for (let y = 0; y < H; y++) {
      for (let x = 0; x < W; x++) {
        const inBox = x >= 6 && x < 18 && y >= 4 && y < 17;
        expect(pixelAt(px, W, x, y)).toEqual(inBox ? [0, 0, 0, 255] : [...busyPattern(x, y)]);
      }
    }
  });

  it('encodes on the worker a PNG that decodes to exactly the burnt raster, mosaic and blur included', async () => {
    const warn = vi.spyOn(console, 'warn');
    const source = await decodedImage(await pngOf(paintedCanvas(W * 5, H * 5, busyPattern)));
    const burnt = [box('mosaic', { x: 5, y: 5, w: 40, h: 30 }), box('blur', { x: 50, y: 40, w: 30, h: 40, rotation: 20 }), ...boxes] as RedactionBox[];
    const out = await writeSanitizedImage(source, burnt);
    const expected = paintedCanvas(W * 5, H * 5, () => [0, 0, 0, 0]);
    expected.getContext('2d')!.drawImage(source, 0, 0);
    burnBoxesIntoRaster(expected, burnt);
    expect(await pixelsOf(out)).toEqual(readPixels(expected));
    expect(warn).not.toHaveBeenCalled();
    warn.mockRestore();
  });

  it('writes a JPEG at quality 0.95 with no metadata segment of its own', async () => {
    const source = await decodedImage(await pngOf(paintedCanvas(W, H, busyPattern)));
    const out = await writeSanitizedImage(source, [], 'image/jpeg');
    expect(out.type).toBe('image/jpeg');
    const tags = JSON.parse((await runTool('exiftool', ['-j', '-a', '-G1', '{in}'], out, 'out.jpg')).stdout)[0];
    expect(Object.keys(tags).filter((k) => /^(IFD0|IFD1|ExifIFD|GPS|XMP|MakerNotes)/.test(k))).toEqual([]);
    expect([tags['File:ImageWidth'], tags['File:ImageHeight']]).toEqual([W, H]);
    // A quality of 0.95 keeps a smooth pattern within a few levels of the source.
    const px = await pixelsOf(out);
    expect(Math.abs(pixelAt(px, W, 30, 20)[0] - busyPattern(30, 20)[0])).toBeLessThan(40);
  });

  it('fails with the fixed text when the encoder gives nothing', async () => {
    // An image that never loaded has no size: the raster is empty and encodes to nothing.
    await expect(writeSanitizedImage(new Image(), [])).rejects.toThrow('Canvas blob generation failed');
  });
});
