/** Known rasters for the burn tests, drawn pixel by pixel. */
import type { BBox, BoxStyle } from '../../model/redactionBox';
import type { BurnBox } from '../burnRenderer';

export type Rgba = readonly [number, number, number, number];

/** A canvas whose every pixel comes from the given function. */
export function paintedCanvas(width: number, height: number, paint: (x: number, y: number) => Rgba): HTMLCanvasElement {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const ctx = canvas.getContext('2d', { willReadFrequently: true })!;
  const image = ctx.createImageData(width, height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) image.data.set(paint(x, y), (y * width + x) * 4);
  }
  ctx.putImageData(image, 0, 0);
  return canvas;
}

export function readPixels(canvas: HTMLCanvasElement | OffscreenCanvas): Uint8ClampedArray {
  const ctx = canvas.getContext('2d', { willReadFrequently: true }) as CanvasRenderingContext2D;
  return ctx.getImageData(0, 0, canvas.width, canvas.height).data;
}

export function pixelAt(pixels: Uint8ClampedArray, width: number, x: number, y: number): number[] {
  const i = (y * width + x) * 4;
  return [...pixels.subarray(i, i + 4)];
}

/** An opaque pattern in which neighbouring pixels differ in every channel. */
export const busyPattern = (x: number, y: number): Rgba => [(x * 7 + y * 3) % 256, (x * 13 + y * 29) % 256, (x * y + 50) % 256, 255];

/** A one-pixel red and blue checkerboard: anything averaged over it is neither red nor blue. */
export const checkerboard = (x: number, y: number): Rgba => ((x + y) % 2 === 0 ? [255, 0, 0, 255] : [0, 0, 255, 255]);

export function box(style: BoxStyle | string, bbox: BBox, extra: Partial<BurnBox> = {}): BurnBox {
  // Style values outside the five are tested on purpose; the renderer treats them as blackout.
  return { active: true, style: style as BoxStyle, bbox, ...extra };
}
