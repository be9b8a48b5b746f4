/** Small helpers around the 2D surfaces the burn draws on. */
import type { Raster } from './studioState';

export type Context2D = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

/**
 * The raster's 2D context, asked for with the frequent-reading hint because the burn reads
 * pixels back; a raster that already has a context gives that one.
 */
export function readableContext(raster: Raster): Context2D | null {
  const options: CanvasRenderingContext2DSettings = { willReadFrequently: true };
  if (typeof HTMLCanvasElement !== 'undefined' && raster instanceof HTMLCanvasElement) {
    return raster.getContext('2d', options);
  }
  return (raster as OffscreenCanvas).getContext('2d', options);
}

/** A new, fully transparent raster; a page element where there is a document, else offscreen. */
export function createRaster(width: number, height: number): Raster {
  if (typeof document !== 'undefined') {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    return canvas;
  }
  return new OffscreenCanvas(width, height);
}
