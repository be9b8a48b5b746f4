/** The drawing surfaces pages and photos are rendered into; intake/rasters.ts makes and releases them. */

/** A 2D RGBA drawing surface of whole-pixel size, owned by whoever asked for it. */
export type Raster = HTMLCanvasElement | OffscreenCanvas;

/** The 2D context of a raster, whichever kind of surface it is. */
export type Context2D = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;
