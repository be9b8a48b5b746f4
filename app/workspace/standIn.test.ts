import { describe, expect, it } from 'vitest';
import { coversPixel, inkFor, ringArea, ringMedian, standInPixels, type PixelBox, type Rgba } from './standIn';

/** RGBA pixels of an area, each from the function. */
function areaPixels(area: { left: number; top: number; width: number; height: number }, paint: (x: number, y: number) => Rgba) {
  const px = new Uint8ClampedArray(area.width * area.height * 4);
  for (let row = 0; row < area.height; row++) for (let col = 0; col < area.width; col++) px.set(paint(area.left + col, area.top + row), (row * area.width + col) * 4);
  return px;
}

const grey: Rgba = [128, 128, 128, 255];
const box: PixelBox = { left: 20, top: 20, width: 30, height: 12, angle: 0 };

describe('ringMedian', () => {
  it('reads only the ring: nothing under this box or any other, nothing past the edge', () => {
    const other: PixelBox = { left: 52, top: 18, width: 20, height: 20, angle: 0 };
    const area = ringArea(box, 60, 40);
    // Under the boxes: red; past the raster (x ≥ 60 is cut, y < 0 cannot be read): transparent.
    const px = areaPixels(area, (x, y) => (coversPixel(box, x, y) || coversPixel(other, x, y) ? [255, 0, 0, 255] : grey));
    expect(ringMedian(px, area, box, [box, other])).toEqual(grey);
  });

  it('takes the per-channel median, so a minority of ink does not move it', () => {
    const area = ringArea(box, 100, 100);
    const px = areaPixels(area, (x) => (x % 3 === 0 ? [0, 0, 0, 255] : [240, 230, 220, 255]));
    expect(ringMedian(px, area, box, [box])).toEqual([240, 230, 220, 255]);
  });

  it('leaves out transparent pixels and gives null when the ring is all covered', () => {
    const area = ringArea(box, 100, 100);
    const transparent = areaPixels(area, () => [0, 0, 0, 0]);
    expect(ringMedian(transparent, area, box, [box])).toBeNull();
    const big: PixelBox = { left: 0, top: 0, width: 100, height: 100, angle: 0 };
    expect(ringMedian(areaPixels(area, () => grey), area, box, [box, big])).toBeNull();
  });

  it('counts the corners a turned box uncovers as under it', () => {
    const turned: PixelBox = { ...box, angle: 45 };
    // Below the unturned rectangle, on the turned one's long axis (centre 35, 26; clockwise).
    expect(coversPixel(turned, 44, 35)).toBe(true);
    expect(coversPixel(box, 44, 35)).toBe(false);
    expect(coversPixel(turned, 26, 35)).toBe(false);
    expect(coversPixel(turned, 20, 20)).toBe(true);
  });
});

describe('standInPixels', () => {
  const colours = (px: Uint8ClampedArray) => new Set(Array.from({ length: px.length / 4 }, (_, i) => px.slice(i * 4, i * 4 + 4).join()));

  it.each([
    ['a line of bars on a wide box', 60, 12, [255, 255, 255, 255], 2],
    ['an oval on a square box', 20, 20, [30, 40, 50, 255], 2],
    ['an oval on a tall box', 8, 40, [200, 10, 10, 128], 2],
  ] as const)('draws %s, opaque, in the surrounding and one ink', (_, w, h, surrounding, count) => {
    const px = standInPixels(w, h, surrounding);
    expect(px.length).toBe(w * h * 4);
    expect(colours(px).size).toBe(count);
    for (let i = 3; i < px.length; i += 4) expect(px[i]).toBe(255);
    // The corner is the surrounding colour, made opaque.
    expect([...px.slice(0, 4)]).toEqual([surrounding[0], surrounding[1], surrounding[2], 255]);
  });

  it('lays the bars across the middle half of a wide box only', () => {
    const px = standInPixels(60, 12, [255, 255, 255, 255]);
    const inkRows = new Set<number>();
    for (let y = 0; y < 12; y++) for (let x = 0; x < 60; x++) if (px[(y * 60 + x) * 4] !== 255) inkRows.add(y);
    expect([...inkRows]).toEqual([3, 4, 5, 6, 7, 8]);
  });

  it('depends on the size and the surrounding alone', () => {
    expect(standInPixels(50, 10, grey)).toEqual(standInPixels(50, 10, grey));
  });
});

describe('inkFor', () => {
  it.each([
    [[255, 255, 255, 255], [77, 77, 77, 255]],
    [[0, 0, 0, 255], [179, 179, 179, 255]],
  ] as const)('contrasts with %j', (background, ink) => {
    expect(inkFor(background)).toEqual(ink);
  });
});
