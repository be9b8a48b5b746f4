import { describe, expect, it } from 'vitest';
import type { GreyImage } from './ocr';
import { type Point, type Quad, boxInPhoto, findPageOutline, flattenSheet, homography, mapPoint, outlineIsSlanted } from './pageOutline';

const SHEET = { width: 200, height: 260 };
/** The dark mark printed on the flat sheet, in its pixels. */
const MARK = { x0: 60, y0: 100, x1: 140, y1: 112 };

/**
 * A photo of the sheet on a dark desk: each photo pixel inside the sheet's outline takes the flat
 * sheet's pixel that the perspective puts there, under light falling off from left to right.
 */
function photoOf(corners: Quad, width = 400, height = 360, light = 0.35): GreyImage {
  const toFlat = homography(corners, [{ x: 0, y: 0 }, { x: SHEET.width, y: 0 }, { x: SHEET.width, y: SHEET.height }, { x: 0, y: SHEET.height }]);
  if (!toFlat) throw new Error('degenerate corners');
  const pixels = new Uint8Array(width * height);
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      const p = mapPoint(toFlat, x + 0.5, y + 0.5);
      const onSheet = p.x >= 0 && p.y >= 0 && p.x < SHEET.width && p.y < SHEET.height;
      const inMark = p.x >= MARK.x0 && p.x < MARK.x1 && p.y >= MARK.y0 && p.y < MARK.y1;
      const base = !onSheet ? 70 : inMark ? 30 : 235;
      pixels[y * width + x] = Math.round(base * (1 - (light * x) / width));
    }
  }
  return { width, height, pixels };
}

const tilted: Quad = [{ x: 90, y: 40 }, { x: 320, y: 60 }, { x: 350, y: 320 }, { x: 50, y: 300 }];

describe('the outline of a photographed sheet', () => {
  it('a homography takes its four points where asked', () => {
    const to: Point[] = [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 20 }, { x: 0, y: 20 }];
    const h = homography(tilted, to);
    expect(h).not.toBeNull();
    tilted.forEach((p, i) => {
      const q = mapPoint(h ?? [], p.x, p.y);
      expect(q.x).toBeCloseTo(to[i].x, 6);
      expect(q.y).toBeCloseTo(to[i].y, 6);
    });
    expect(homography([tilted[0], tilted[0], tilted[1], tilted[2]], to)).toBeNull();
  });

  it.each([
    ['a sheet in perspective under uneven light', tilted],
    ['a sheet turned a little', [{ x: 120, y: 30 }, { x: 330, y: 55 }, { x: 300, y: 330 }, { x: 90, y: 305 }] as Quad],
  ])('finds the corners of %s', (_, corners) => {
    const outline = findPageOutline(photoOf(corners));
    expect(outline).not.toBeNull();
    outline?.forEach((c, i) => {
      expect(Math.abs(c.x - corners[i].x), `corner ${i} x`).toBeLessThanOrEqual(5);
      expect(Math.abs(c.y - corners[i].y), `corner ${i} y`).toBeLessThanOrEqual(5);
    });
  });

  it.each([
    ['turned 45°', 45],
    ['turned 30°', 30],
    ['turned 60° the other way', -60],
  ])('finds the corners of a sheet %s, in order round it from wherever it starts', (_, degrees) => {
    // A sheet of 170 × 220 pixels turned about the photo's middle.
    const a = (degrees * Math.PI) / 180;
    const turnedCorner = ([x, y]: readonly [number, number]): Point => ({ x: 200 + x * Math.cos(a) - y * Math.sin(a), y: 180 + x * Math.sin(a) + y * Math.cos(a) });
    const corners = ([[-85, -110], [85, -110], [85, 110], [-85, 110]] as const).map(turnedCorner);
    const outline = findPageOutline(photoOf([corners[0], corners[1], corners[2], corners[3]]));
    expect(outline).not.toBeNull();
    if (!outline) return;
    // Which corner comes first is for the upright reading to settle; the order round the sheet is not.
    const start = outline.findIndex((c) => Math.hypot(c.x - corners[0].x, c.y - corners[0].y) <= 5);
    expect(start, 'the first corner found').toBeGreaterThanOrEqual(0);
    // Turned 45°, the sheet is taken as standing: its top left comes first, so it is drawn flat upright.
    if (degrees === 45) expect(start).toBe(0);
    corners.forEach((c, i) => {
      const f = outline[(start + i) % 4];
      expect(Math.hypot(f.x - c.x, f.y - c.y), `corner ${i}`).toBeLessThanOrEqual(5);
    });
  });

  it.each([
    ['a sheet in perspective', tilted, true],
    ['a sheet turned 2 degrees', [{ x: 100, y: 50 }, { x: 300, y: 57 }, { x: 291, y: 307 }, { x: 91, y: 300 }] as Quad, true],
    ['a sheet square to the photo, its corners found a pixel off', [{ x: 100, y: 50 }, { x: 301, y: 51 }, { x: 300, y: 300 }, { x: 101, y: 299 }] as Quad, false],
  ])('%s is slanted: %s', (_, quad, slanted) => {
    expect(outlineIsSlanted(quad)).toBe(slanted);
  });

  it.each([
    ['paper filling the photo', { width: 300, height: 200, pixels: new Uint8Array(300 * 200).fill(230) }],
    [
      'a bright disc, not a sheet',
      (() => {
        const pixels = new Uint8Array(300 * 300).fill(60);
        for (let y = 0; y < 300; y += 1) for (let x = 0; x < 300; x += 1) if ((x - 150) ** 2 + (y - 150) ** 2 < 100 ** 2) pixels[y * 300 + x] = 230;
        return { width: 300, height: 300, pixels };
      })(),
    ],
    ['a bright sky above the horizon', (() => {
      const pixels = new Uint8Array(300 * 300).fill(60);
      for (let y = 0; y < 140; y += 1) pixels.fill(230, y * 300, y * 300 + 300);
      return { width: 300, height: 300, pixels };
    })()],
    ['a small bright label', (() => {
      const pixels = new Uint8Array(300 * 300).fill(60);
      for (let y = 100; y < 140; y += 1) pixels.fill(230, y * 300 + 100, y * 300 + 160);
      return { width: 300, height: 300, pixels };
    })()],
  ])('finds no outline in %s', (_, image) => {
    expect(findPageOutline(image)).toBeNull();
  });

  it('draws the sheet flat, and a box on the flat sheet covers its ink in the photo', () => {
    const photo = photoOf(tilted);
    const outline = findPageOutline(photo);
    const flat = outline && flattenSheet(photo, outline);
    expect(flat).toBeTruthy();
    if (!flat) return;
    // The mark lies where it was printed, scaled to the flat drawing's size.
    const kx = flat.image.width / SHEET.width;
    const ky = flat.image.height / SHEET.height;
    const dark = (x: number, y: number) => flat.image.pixels[Math.round(y * ky) * flat.image.width + Math.round(x * kx)] < 100;
    expect(dark((MARK.x0 + MARK.x1) / 2, (MARK.y0 + MARK.y1) / 2)).toBe(true);
    expect(dark(MARK.x0 - 15, MARK.y0 - 15)).toBe(false);
    // Every dark pixel of the mark in the photo lies inside the mark's box mapped back.
    const box = boxInPhoto({ x0: MARK.x0 * kx, y0: MARK.y0 * ky, x1: MARK.x1 * kx, y1: MARK.y1 * ky }, flat.toPhoto);
    let outside = 0;
    let ink = 0;
    for (let y = 0; y < photo.height; y += 1) {
      for (let x = 0; x < photo.width; x += 1) {
        if (photo.pixels[y * photo.width + x] >= 45) continue;
        ink += 1;
        if (x < box.x0 - 2 || x >= box.x1 + 2 || y < box.y0 - 2 || y >= box.y1 + 2) outside += 1;
      }
    }
    expect(ink).toBeGreaterThan(500);
    expect(outside).toBe(0);
  });

  // The tilted sheet's longer edge, its bottom one, runs about 300.7 pixels in the photo; its longer side 263.1.
  it.each([
    ['as large as the photo shows it', Infinity, 0, 301],
    ['shrunk to the largest side asked for', 200, 0, 200],
    ['enlarged to the smallest side asked for', 2400, 600, 600],
    ['enlarged no more than three times', Infinity, 2400, 902],
  ])('draws the sheet flat %s, the print where it was printed', (_, maxSide, minSide, long) => {
    const photo = photoOf(tilted);
    const flat = flattenSheet(photo, tilted, maxSide, minSide);
    expect(flat).toBeTruthy();
    if (!flat) return;
    const { width, height, pixels } = flat.image;
    expect(Math.abs(Math.max(width, height) - long)).toBeLessThanOrEqual(1);
    expect(width / height).toBeCloseTo(300.7 / 263.1, 1);
    const at = (x: number, y: number) => pixels[Math.round((y / SHEET.height) * height) * width + Math.round((x / SHEET.width) * width)];
    expect(at((MARK.x0 + MARK.x1) / 2, (MARK.y0 + MARK.y1) / 2)).toBeLessThan(100);
    expect(at(MARK.x0 - 15, MARK.y0 - 15)).toBeGreaterThan(150);
    // The perspective maps the flat drawing's corners onto the outline, whatever its size.
    const corner = mapPoint(flat.toPhoto, width, height);
    expect(Math.hypot(corner.x - tilted[2].x, corner.y - tilted[2].y)).toBeLessThan(1e-6);
  });
});
