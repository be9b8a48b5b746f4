/**
 * The stand-in that blur and mosaic soften instead of the content under a box: a plain picture
 * in the colours around the box, drawn from the box's size alone. Averaging what is under a box
 * keeps enough of it to match candidate values against; averaging a stand-in keeps nothing.
 */

export type Rgba = readonly [number, number, number, number];

/** A box's axis-aligned pixel rectangle and its turn, degrees clockwise about its centre. */
export interface PixelBox {
  readonly left: number;
  readonly top: number;
  readonly width: number;
  readonly height: number;
  readonly angle: number;
}

export interface PixelArea {
  readonly left: number;
  readonly top: number;
  readonly width: number;
  readonly height: number;
}

/** Paper: what a box is drawn on when nothing around it can be read. */
export const FALLBACK_SURROUNDING: Rgba = [255, 255, 255, 255];

/** Thickness of the ring read around a box: a third of its shorter side, from 2 to 24 pixels. */
export function ringThickness(box: PixelBox): number {
  return Math.max(2, Math.min(24, Math.round(Math.min(box.width, box.height) / 3)));
}

/** The box grown by its ring, cut to the raster. */
export function ringArea(box: PixelBox, rasterWidth: number, rasterHeight: number): PixelArea {
  const t = ringThickness(box);
  const left = Math.max(0, box.left - t);
  const top = Math.max(0, box.top - t);
  const right = Math.min(rasterWidth, box.left + box.width + t);
  const bottom = Math.min(rasterHeight, box.top + box.height + t);
  return { left, top, width: Math.max(0, right - left), height: Math.max(0, bottom - top) };
}

/**
 * Whether a pixel lies under a box, turned or not. The unturned rectangle counts as well: a value
 * runs along it, and the corners a turn uncovers still hold some of it.
 */
export function coversPixel(box: PixelBox, x: number, y: number): boolean {
  return coverTest(box)(x, y);
}

/** Whether the centre of pixel (x, y) lies inside the box as turned. */
export function insideTurnedBox(box: PixelBox, x: number, y: number): boolean {
  return turnedTest(box)(x, y);
}

/** `coversPixel` for one box, its turn worked out once for the many pixels of a ring. */
function coverTest(box: PixelBox): (x: number, y: number) => boolean {
  const right = box.left + box.width;
  const bottom = box.top + box.height;
  const turned = box.angle % 360 === 0 ? null : turnedTest(box);
  return (x, y) => (x >= box.left && x < right && y >= box.top && y < bottom) || (turned !== null && turned(x, y));
}

function turnedTest(box: PixelBox): (x: number, y: number) => boolean {
  const a = (-box.angle * Math.PI) / 180;
  const cos = Math.cos(a);
  const sin = Math.sin(a);
  const cx = box.left + box.width / 2;
  const cy = box.top + box.height / 2;
  return (x, y) => {
    const dx = x + 0.5 - cx;
    const dy = y + 0.5 - cy;
    return Math.abs(dx * cos - dy * sin) <= box.width / 2 && Math.abs(dx * sin + dy * cos) <= box.height / 2;
  };
}

/**
 * The per-channel median colour of the ring around `box`, read from `pixels` (the RGBA pixels of
 * `area` of the raster), leaving out every pixel under any of `allBoxes`, so that no boxed value
 * feeds it. Null when no pixel of the ring is left.
 */
export function ringMedian(pixels: Uint8ClampedArray, area: PixelArea, box: PixelBox, allBoxes: readonly PixelBox[]): Rgba | null {
  const near = [box, ...allBoxes.filter((other) => overlapsArea(other, area))].map(coverTest);
  const histograms = [new Uint32Array(256), new Uint32Array(256), new Uint32Array(256), new Uint32Array(256)];
  let count = 0;
  for (let row = 0; row < area.height; row++) {
    const y = area.top + row;
    for (let column = 0; column < area.width; column++) {
      const x = area.left + column;
      if (near.some((covers) => covers(x, y))) continue;
      const i = (row * area.width + column) * 4;
      // Pixels past the raster's edge read as transparent black: they are no part of the page.
      if (pixels[i + 3] === 0) continue;
      for (let c = 0; c < 4; c++) histograms[c][pixels[i + c]]++;
      count++;
    }
  }
  if (count === 0) return null;
  const half = Math.ceil(count / 2);
  const median = histograms.map((histogram) => {
    let seen = 0;
    for (let v = 0; v < 256; v++) {
      seen += histogram[v];
      if (seen >= half) return v;
    }
    return 255;
  });
  return [median[0], median[1], median[2], median[3]];
}

function overlapsArea(box: PixelBox, area: PixelArea): boolean {
  // The turned box stays inside the circle about its centre through its corners.
  const reach = Math.hypot(box.width, box.height) / 2;
  const cx = box.left + box.width / 2;
  const cy = box.top + box.height / 2;
  return cx + reach >= area.left && cx - reach <= area.left + area.width && cy + reach >= area.top && cy - reach <= area.top + area.height;
}

/** Dark marks on a light surrounding, light marks on a dark one. */
export function inkFor(background: Rgba): Rgba {
  const luma = 0.299 * background[0] + 0.587 * background[1] + 0.114 * background[2];
  const toward = luma >= 128 ? 0 : 255;
  const mix = (v: number) => Math.round(v + (toward - v) * 0.7);
  return [mix(background[0]), mix(background[1]), mix(background[2]), 255];
}

/** Word lengths in characters of the stand-in line: a fixed set, never the value. */
const WORD_LENGTHS = [5, 3, 8, 4, 6, 2, 7, 4, 5, 9, 3, 6];

/**
 * The stand-in for a box of the given size: its surrounding colour with, on a box at least twice
 * as wide as high, a line of word-like bars, and on any other box an oval, as a face or a block
 * of text would look once softened. Opaque, so nothing can show through it.
 */
export function standInPixels(width: number, height: number, surrounding: Rgba): Uint8ClampedArray {
  const background: Rgba = [surrounding[0], surrounding[1], surrounding[2], 255];
  const ink = inkFor(background);
  const pixels = new Uint8ClampedArray(width * height * 4);
  for (let i = 0; i < pixels.length; i += 4) pixels.set(background, i);
  const paint = (x: number, y: number, colour: Rgba) => pixels.set(colour, (y * width + x) * 4);
  if (width >= 2 * height) {
    const barHeight = Math.max(1, Math.round(height * 0.5));
    const barTop = Math.floor((height - barHeight) / 2);
    const char = Math.max(1, height * 0.3);
    let x = char;
    for (let word = 0; x < width - char; word++) {
      const end = Math.min(width - char, x + WORD_LENGTHS[word % WORD_LENGTHS.length] * char);
      for (let y = barTop; y < barTop + barHeight; y++) for (let px = Math.round(x); px < Math.round(end); px++) paint(px, y, ink);
      x = end + char;
    }
  } else {
    const half: Rgba = [
      Math.round((background[0] + ink[0]) / 2),
      Math.round((background[1] + ink[1]) / 2),
      Math.round((background[2] + ink[2]) / 2),
      255,
    ];
    const rx = width * 0.36;
    const ry = height * 0.42;
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const u = (x + 0.5 - width / 2) / rx;
        const v = (y + 0.5 - height / 2) / ry;
        if (u * u + v * v <= 1) paint(x, y, half);
      }
    }
  }
  return pixels;
}
