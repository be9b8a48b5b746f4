import { describe, expect, it } from 'vitest';
import { makeSamplePhoto, makeSampleStatement, SAMPLE_STATEMENT_EMAIL } from './sampleFiles';

async function pixelsOf(file: File) {
  const bitmap = await createImageBitmap(file);
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const ctx = canvas.getContext('2d')!;
  ctx.drawImage(bitmap, 0, 0);
  const data = ctx.getImageData(0, 0, bitmap.width, bitmap.height).data;
  const at = (x: number, y: number) => Array.from(data.slice((y * bitmap.width + x) * 4, (y * bitmap.width + x) * 4 + 3));
  /** Whether any pixel of the rectangle differs clearly from the colour given. */
  const inked = (x: number, y: number, w: number, h: number, bg: number[], tolerance = 40) => {
    for (let yy = y; yy < y + h; yy++)
      for (let xx = x; xx < x + w; xx++) {
        const p = at(xx, yy);
        if (p.some((v, i) => Math.abs(v - bg[i]) > tolerance)) return true;
      }
    return false;
  };
  return { width: bitmap.width, height: bitmap.height, at, inked };
}

describe('sample statement', () => {
  it('is a 680 × 900 PNG with the values inside the preset boxes', async () => {
    const file = await makeSampleStatement();
    expect(file).not.toBeNull();
    expect(file!.name).toBe('Confidential_Sample_Statement.png');
    expect(file!.type).toBe('image/png');
    const head = new Uint8Array(await file!.slice(0, 4).arrayBuffer());
    expect(Array.from(head)).toEqual([0x89, 0x50, 0x4e, 0x47]);
    const img = await pixelsOf(file!);
    expect([img.width, img.height]).toEqual([680, 900]);
    const white = [255, 255, 255];
    expect(img.at(5, 5)).toEqual(white);
    // The rule under the heading, in #e2e8f0.
    expect(img.inked(300, 114, 1, 2, white, 5)).toBe(true);
    expect(img.inked(300, 110, 1, 3, white, 0)).toBe(false);
    // Ink in each preset rectangle (SSN, e-mail, IBAN, card), none in the gap beside the labels.
    for (const [x, y, w, h] of [[200, 188, 160, 22], [200, 228, 375, 22], [200, 308, 300, 22], [200, 348, 255, 22]]) {
      expect(img.inked(x, y, w, h, white)).toBe(true);
    }
    expect(img.inked(600, 130, 60, 240, white)).toBe(false);
    expect(SAMPLE_STATEMENT_EMAIL).toHaveLength(34);
  });
});

describe('sample photo', () => {
  it('is a 960 × 720 JPEG without camera metadata, with the head inside the face box', async () => {
    const file = await makeSamplePhoto();
    expect(file!.name).toBe('Camera_Family_Photo.jpg');
    expect(file!.type).toBe('image/jpeg');
    const bytes = new Uint8Array(await file!.arrayBuffer());
    expect([bytes[0], bytes[1]]).toEqual([0xff, 0xd8]);
    // No APP1 segment: the file carries no EXIF.
    let offset = 2;
    while (offset + 4 < bytes.length && bytes[offset] === 0xff && bytes[offset + 1] !== 0xda) {
      expect(bytes[offset + 1]).not.toBe(0xe1);
      offset += 2 + ((bytes[offset + 2] << 8) | bytes[offset + 3]);
    }
    const img = await pixelsOf(file!);
    expect([img.width, img.height]).toEqual([960, 720]);
    const [r, g, b] = img.at(480, 280);
    // Head disc in #64748b (100, 116, 139), JPEG-tolerant.
    expect(Math.abs(r - 100) + Math.abs(g - 116) + Math.abs(b - 139)).toBeLessThan(30);
    const corner = img.at(2, 2);
    expect(Math.abs(corner[0] - 0x1e) + Math.abs(corner[2] - 0x3b)).toBeLessThan(20);
  });
});
