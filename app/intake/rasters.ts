/** Creating rasters and turning encoded images into them; browser only. */
import type { Context2D, Raster } from '../model/raster';

export const NO_CONTEXT = 'Could not get canvas context';
export const EMPTY_JPEG = 'JPEG encoding gave nothing';

export interface DrawableRaster {
  readonly raster: Raster;
  readonly context: Context2D;
}

/** Gives a raster we were handed back at once: zeroing its size frees its pixels; the surface stays usable but empty. */
export function releaseRaster(raster: Raster): void {
  raster.width = 0;
  raster.height = 0;
}

/** A new, fully transparent raster of whole-pixel size; a page element where there is a document, else offscreen. */
export function blankRaster(width: number, height: number): Raster {
  const w = Math.max(0, Math.round(width));
  const h = Math.max(0, Math.round(height));
  if (typeof document !== 'undefined') {
    const canvas = document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    return canvas;
  }
  return new OffscreenCanvas(w, h);
}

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

/** A new raster of whole-pixel size with its 2D context, kept on the CPU for reading back. */
export function createRaster(width: number, height: number): DrawableRaster {
  const raster = blankRaster(width, height);
  // A raster keeps its first context, and pages are read back by the burn: asking for frequent
  // reading here gives a CPU surface, where a GL-backed one would cross the GPU on every read.
  const context = readableContext(raster);
  if (!context) throw new Error(NO_CONTEXT);
  return { raster, context };
}

/** Decodes a Base64 PNG into a raster of the image's own size. */
export async function rasterFromPngBase64(base64: string): Promise<Raster> {
  let bitmap: ImageBitmap;
  try {
    const binary = atob(base64);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
    bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  } catch {
    throw new Error('Could not decode rendered PDF page');
  }
  try {
    const { raster, context } = createRaster(bitmap.width, bitmap.height);
    context.drawImage(bitmap, 0, 0);
    return raster;
  } finally {
    bitmap.close();
  }
}

/** Encodes a raster as JPEG; fails when the platform gives nothing. */
export async function encodeJpeg(raster: Raster, quality: number): Promise<Blob> {
  const blob =
    'convertToBlob' in raster
      ? await raster.convertToBlob({ type: 'image/jpeg', quality })
      : await new Promise<Blob | null>((resolve) => raster.toBlob(resolve, 'image/jpeg', quality));
  if (!blob || blob.size === 0) throw new Error(EMPTY_JPEG);
  return blob;
}
