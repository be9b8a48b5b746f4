import { describe, expect, it } from 'vitest';
import { burnBoxesIntoRaster, resampleRaster } from './burnRenderer';
import { averageCells } from '../workspace/mosaicCells';
import { pixelBox } from '../workspace/boxEffects';
import { coversPixel, insideTurnedBox, standInPixels, type PixelBox } from '../workspace/standIn';
import type { BBox } from '../model/redactionBox';
import { box, busyPattern, checkerboard, paintedCanvas, pixelAt, readPixels, type Rgba } from './testing/rasterFixtures';

const W = 100;
const H = 80;

/** Box covering pixels x 20..49, y 16..39 of the 100 × 80 raster. */
const plainBBox = { x: 20, y: 20, w: 30, h: 30 };

function insidePlainBox(x: number, y: number): boolean {
  return x >= 20 && x < 50 && y >= 16 && y < 40;
}

describe('burnBoxesIntoRaster fills', () => {
  it.each([
    ['blackout', {}, [0, 0, 0, 255]],
    ['whiteout', {}, [255, 255, 255, 255]],
    ['custom', { customColor: '#12ab34' }, [0x12, 0xab, 0x34, 255]],
    ['custom', {}, [0x47, 0x55, 0x69, 255]],
    ['custom', { customColor: 'not a colour' }, [0, 0, 0, 255]],
    // Other opaque colour texts the context understands are taken as they are.
    ['custom', { customColor: 'red' }, [255, 0, 0, 255]],
    ['custom', { customColor: '#abc' }, [0xaa, 0xbb, 0xcc, 255]],
    ['custom', { customColor: 'rgba(1, 2, 3, 1)' }, [1, 2, 3, 255]],
    ['custom', { customColor: 'rgba(1, 2, 3, 0.5)' }, [0, 0, 0, 255]],
    // Valid to the context but see-through: must never leave the content readable.
    ['custom', { customColor: '#00000000' }, [0, 0, 0, 255]],
    ['custom', { customColor: 'transparent' }, [0, 0, 0, 255]],
    ['sepia', {}, [0, 0, 0, 255]],
  ])('%s %j paints exactly the box with %j and nothing else', (style, extra, colour) => {
    const canvas = paintedCanvas(W, H, busyPattern);
    burnBoxesIntoRaster(canvas, [box(style, plainBBox, extra)]);
    const px = readPixels(canvas);
    for (let y = 0; y < H; y++) {
      for (let x = 0; x < W; x++) {
        expect(pixelAt(px, W, x, y)).toEqual(insidePlainBox(x, y) ? colour : [...busyPattern(x, y)]);
      }
    }
  });

  it('rounds each edge by itself, half-way values upwards', () => {
    // 100 × 80: x 10.5 -> 10.5 px -> 11, w 2.5 -> 2.5 px -> 3, y 2.5 -> 2 px, h 1.875 -> 1.5 px -> 2.
    const canvas = paintedCanvas(W, H, () => [255, 255, 255, 255]);
    burnBoxesIntoRaster(canvas, [box('blackout', { x: 10.5, y: 2.5, w: 2.5, h: 1.875 })]);
    const px = readPixels(canvas);
    const black: [number, number][] = [];
    for (let y = 0; y < H; y++) for (let x = 0; x < W; x++) if (pixelAt(px, W, x, y)[0] === 0) black.push([x, y]);
    expect(black).toEqual([[11, 2], [12, 2], [13, 2], [11, 3], [12, 3], [13, 3]]);
  });

  it.each([
    [14.5, 15],
    [28.5, 29],
    [57.5, 58],
  ])('puts a box at x %s%% of a 100-pixel raster at pixel %s, half-way upwards', (x, column) => {
    const canvas = paintedCanvas(W, H, () => [255, 255, 255, 255]);
    burnBoxesIntoRaster(canvas, [box('blackout', { x, y: 0, w: 1, h: 10 })]);
    const px = readPixels(canvas);
    const black = new Set<number>();
    for (let y = 0; y < H; y++) for (let c = 0; c < W; c++) if (pixelAt(px, W, c, y)[0] === 0) black.add(c);
    expect([...black]).toEqual([column]);
  });

  it('skips dismissed boxes and boxes rounding to nothing', () => {
    const canvas = paintedCanvas(W, H, busyPattern);
    const before = readPixels(canvas).slice();
    burnBoxesIntoRaster(canvas, [
      box('blackout', plainBBox, { active: false }),
      box('blackout', { x: 5, y: 5, w: 0.01, h: 50 }),
      box('whiteout', { x: 5, y: 5, w: 50, h: 0.4 }),
    ]);
    burnBoxesIntoRaster(canvas, []);
    expect(readPixels(canvas)).toEqual(before);
  });

  it('fails without touching the raster when there is no 2D context', () => {
    const canvas = document.createElement('canvas');
    canvas.getContext('bitmaprenderer');
    expect(() => burnBoxesIntoRaster(canvas, [box('blackout', plainBBox)])).toThrow('Could not get 2D canvas context');
  });
});

describe('burnBoxesIntoRaster rotation', () => {
  /** Signed distance of a pixel centre from the rotated rectangle's edge: positive inside. */
  function depthInside(x: number, y: number, cx: number, cy: number, w: number, h: number, degrees: number): number {
    const a = (-degrees * Math.PI) / 180;
    const dx = x + 0.5 - cx;
    const dy = y + 0.5 - cy;
    const u = dx * Math.cos(a) - dy * Math.sin(a);
    const v = dx * Math.sin(a) + dy * Math.cos(a);
    return Math.min(w / 2 - Math.abs(u), h / 2 - Math.abs(v));
  }

  it('covers exactly the rotated rectangle with a blackout', () => {
    const canvas = paintedCanvas(W, H, () => [255, 255, 255, 255]);
    // 40 × 16 pixels at (30, 32), centre (50, 40), turned 30 degrees clockwise.
    burnBoxesIntoRaster(canvas, [box('blackout', { x: 30, y: 40, w: 40, h: 20, rotation: 30 })]);
    const px = readPixels(canvas);
    for (let y = 0; y < H; y++) {
      for (let x = 0; x < W; x++) {
        const depth = depthInside(x, y, 50, 40, 40, 16, 30);
        if (depth > 0.75) expect(pixelAt(px, W, x, y)).toEqual([0, 0, 0, 255]);
        if (depth < -0.75) expect(pixelAt(px, W, x, y)).toEqual([255, 255, 255, 255]);
      }
    }
    // Clockwise on a y-down raster: the box's right end rises below the centre line.
    expect(pixelAt(px, W, 65, 48)).toEqual([0, 0, 0, 255]);
    expect(pixelAt(px, W, 65, 32)).toEqual([255, 255, 255, 255]);
  });

  it('softens every pixel of a rotated soften box, corners included', () => {
    const style = 'soften';
    const canvas = paintedCanvas(W, H, checkerboard);
    // 30 × 24 pixels centred at (50, 40), turned 45 degrees: its corners leave the unrotated rectangle.
    burnBoxesIntoRaster(canvas, [box(style, { x: 35, y: 35, w: 30, h: 30, rotation: 45 }, { mosaicBlockSize: 6 })]);
    const px = readPixels(canvas);
    let corners = 0;
    for (let y = 0; y < H; y++) {
      for (let x = 0; x < W; x++) {
        const depth = depthInside(x, y, 50, 40, 30, 24, 45);
        const [r, , b] = pixelAt(px, W, x, y);
        if (depth > 1) {
          // Averaged red and blue: neither channel is left at the checkerboard's extremes.
          expect(r, `${x},${y}`).toBeLessThan(230);
          expect(b, `${x},${y}`).toBeLessThan(230);
          if (!(x >= 35 && x < 65 && y >= 28 && y < 52)) corners++;
        }
        if (depth < -1) expect(pixelAt(px, W, x, y)).toEqual([...checkerboard(x, y)]);
      }
    }
    expect(corners).toBeGreaterThan(20);
  });
});

describe('burnBoxesIntoRaster blur and mosaic', () => {
  /** The pixel rectangles of the boxes below on the 100 × 80 raster, for `coversPixel`. */
  const around = (bbox: BBox) => pixelBox(bbox, W, H);
  const neighbour = { x: 52, y: 20, w: 20, h: 10 };

  it.each([
    ['blur', 'plain', plainBBox, []],
    ['mosaic', 'plain', plainBBox, []],
    ['blur', 'turned 45°', { x: 35, y: 35, w: 30, h: 30, rotation: 45 }, []],
    ['mosaic', 'turned 30°', { x: 30, y: 40, w: 40, h: 20, rotation: 30 }, []],
    ['mosaic', 'past the right edge', { x: 90, y: 10, w: 20, h: 20 }, []],
    ['blur', 'beside another box', plainBBox, [neighbour]],
  ] as const)('%s over a %s box writes the same pixels whatever was under the boxes', (style, _, bbox, others) => {
    const shapes = [around(bbox), ...others.map(around)];
    const under = (x: number, y: number) => shapes.some((shape) => coversPixel(shape, x, y));
    // The same surroundings; only what lies under the boxes differs.
    const paint = (content: (x: number, y: number) => Rgba) => (x: number, y: number) => (under(x, y) ? content(x, y) : busyPattern(x, y));
    const burnt = [checkerboard, (x: number, y: number): Rgba => [x * 2, 255 - y, (x * y) % 256, 255]].map((content) => {
      const canvas = paintedCanvas(W, H, paint(content));
      burnBoxesIntoRaster(canvas, [box(style, bbox, { mosaicBlockSize: 6 }), ...others.map((o) => box('blackout', o))]);
      return readPixels(canvas);
    });
    let differsFromContent = 0;
    for (let y = 0; y < H; y++) {
      for (let x = 0; x < W; x++) {
        const pixel = pixelAt(burnt[0], W, x, y);
        if (!under(x, y) && !nearEdgeOf(shapes, x, y)) expect(pixel, `${x},${y}`).toEqual([...busyPattern(x, y)]);
        // A turned box's rim is anti-aliased like every fill's, so it is compared inside its rim.
        if (insideTurnedBox(shapes[0], x, y) && !nearEdgeOf(shapes, x, y)) {
          expect(pixelAt(burnt[1], W, x, y), `${x},${y}`).toEqual(pixel);
          expect(pixel[3]).toBe(255);
          if (pixel.join() !== checkerboard(x, y).join()) differsFromContent++;
        }
      }
    }
    expect(differsFromContent).toBeGreaterThan(100);
  });

  it('writes the rounded cell means of a stand-in in the colour around the box', () => {
    const surrounding: Rgba = [200, 120, 40, 255];
    const canvas = paintedCanvas(W, H, (x, y) => (insidePlainBox(x, y) ? busyPattern(x, y) : surrounding));
    burnBoxesIntoRaster(canvas, [box('mosaic', plainBBox, { mosaicBlockSize: 7 })]);
    // Independent reference: the 30 × 24 stand-in averaged in 7 × 7 cells.
    const region = standInPixels(30, 24, surrounding);
    averageCells(region, 30, 24, 7);
    const px = readPixels(canvas);
    for (let y = 0; y < H; y++) {
      for (let x = 0; x < W; x++) {
        const expected = insidePlainBox(x, y) ? pixelAt(region, 30, x - 20, y - 16) : [...surrounding];
        expect(pixelAt(px, W, x, y)).toEqual(expected);
      }
    }
  });

  it('leaves no trace of the original where a mosaic box reaches past the edge', () => {
    const canvas = paintedCanvas(W, H, checkerboard);
    // x from 95 to 115 pixels: the visible part of the first cell is one colour.
    burnBoxesIntoRaster(canvas, [box('mosaic', { x: 95, y: 0, w: 20, h: 20 }, { mosaicBlockSize: 10 })]);
    const px = readPixels(canvas);
    const cell = new Set<string>();
    for (let y = 0; y < 10; y++) for (let x = 95; x < W; x++) cell.add(pixelAt(px, W, x, y).join());
    expect(cell.size).toBe(1);
  });
});

describe('burnBoxesIntoRaster soften', () => {
  it.each([
    ['a 5 × 5 box', { x: 10, y: 10, w: 5, h: 6.25 }, 10, 8, 5, 5],
    ['a 1-pixel-wide box', { x: 10, y: 10, w: 1, h: 50 }, 10, 8, 1, 40],
  ])('blurs what is under %s within its own bounds', (_, bbox, left, top, width, height) => {
    const canvas = paintedCanvas(W, H, checkerboard);
    burnBoxesIntoRaster(canvas, [box('soften', bbox)]);
    const px = readPixels(canvas);
    for (let y = 0; y < H; y++) {
      for (let x = 0; x < W; x++) {
        const inside = x >= left && x < left + width && y >= top && y < top + height;
        if (inside) expect(pixelAt(px, W, x, y)[3]).toBe(255);
        else expect(pixelAt(px, W, x, y)).toEqual([...checkerboard(x, y)]);
      }
    }
    // Somewhere inside, the checkerboard has been smeared.
    let smeared = 0;
    for (let y = top; y < top + height; y++) for (let x = left; x < left + width; x++) if (pixelAt(px, W, x, y)[1] > 0 || pixelAt(px, W, x, y)[0] % 255 !== 0) smeared++;
    expect(smeared).toBeGreaterThan(0);
  });
});

/** Within a pixel and a half of a turned box's edge, where its anti-aliasing reaches. */
function nearEdgeOf(shapes: readonly PixelBox[], x: number, y: number): boolean {
  const offsets = [[-1.5, 0], [1.5, 0], [0, -1.5], [0, 1.5]];
  return shapes.some((shape) => {
    if (shape.angle === 0) return false;
    const here = insideTurnedBox(shape, x, y);
    return offsets.some(([dx, dy]) => insideTurnedBox(shape, x + dx, y + dy) !== here);
  });
}

describe('resampleRaster', () => {
  it('gives a new raster of the requested size filled with the scaled source', () => {
    const source = paintedCanvas(4, 4, () => [10, 200, 30, 255]);
    const out = resampleRaster(source, 9, 3);
    expect([out.width, out.height]).toEqual([9, 3]);
    expect(pixelAt(readPixels(out), 9, 8, 2)).toEqual([10, 200, 30, 255]);
    expect(source.width).toBe(4);
  });
});
