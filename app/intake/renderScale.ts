/** The scale a page is rendered at: the requested one, capped in side length and in area. */

export const DEFAULT_RENDER_SCALE = 2;
export const MAX_RASTER_SIDE = 4096;
export const MAX_RASTER_PIXELS = 16_000_000;

/** Caps a requested scale so no side exceeds 4096 pixels and the raster holds at most 16 million. */
export function fitRenderScale(width: number, height: number, requested?: number): number {
  let s = requested !== undefined && requested > 0 ? requested : DEFAULT_RENDER_SCALE;
  s = Math.min(s, MAX_RASTER_SIDE / Math.max(width, height));
  s = Math.min(s, Math.sqrt(MAX_RASTER_PIXELS / (width * height)));
  return s;
}
