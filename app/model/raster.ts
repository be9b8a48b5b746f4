/** The drawing surfaces pages and photos are rendered into; intake/rasters.ts makes and releases them. */

/** A 2D RGBA drawing surface of whole-pixel size, owned by whoever asked for it. */
export type Raster = HTMLCanvasElement | OffscreenCanvas;
