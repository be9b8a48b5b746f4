/** Re-encodes a decoded photo from its pixels alone, with the boxes burnt in. */
import type { DecodedImage, Raster } from '../intake/studioState';
import type { RedactionBox } from '../workspace/redactionBox';
import { burnBoxesIntoRaster } from './burnRenderer';
import { encodePngOffThread } from './deflate';
import { noteStep, stepStart, timeStep } from '../intake/stepTimes';
import { releaseRaster } from '../intake/rasters';
import { createRaster, readableContext, type Context2D } from '../intake/rasterSurface';

export type ImageOutputType = 'image/png' | 'image/jpeg';
export const IMAGE_QUALITY = 0.95;

type Drawable = DecodedImage | HTMLCanvasElement | ImageBitmap;

function naturalSize(image: Drawable): { width: number; height: number } {
  const natural = image as { naturalWidth?: number; naturalHeight?: number };
  if (natural.naturalWidth && natural.naturalHeight) return { width: natural.naturalWidth, height: natural.naturalHeight };
  return { width: image.width, height: image.height };
}

/** Draws the photo at its own size, burns the boxes and encodes; no metadata of the source survives. */
export async function writeSanitizedImage(
  image: Drawable,
  boxes: readonly RedactionBox[],
  type: ImageOutputType = 'image/png',
): Promise<Blob> {
  return (await writeSanitizedImageFile(image, boxes, type)).blob;
}

/** An encoded photo, with its bytes where our own encoder made them (reading a Blob back is slow in WebKit). */
export interface EncodedImage {
  readonly blob: Blob;
  readonly bytes: Uint8Array | null;
}

/** As `writeSanitizedImage`, keeping the encoded bytes where they are at hand. */
export async function writeSanitizedImageFile(
  image: Drawable,
  boxes: readonly RedactionBox[],
  type: ImageOutputType = 'image/png',
): Promise<EncodedImage> {
  const { width, height } = naturalSize(image);
  const raster = createRaster(width, height);
  const ctx = readableContext(raster);
  if (!ctx) throw new Error('Could not get 2D canvas context');
  const drawing = stepStart();
  ctx.drawImage(image, 0, 0, width, height);
  burnBoxesIntoRaster(raster, boxes);
  noteStep('burn: draw and burn', drawing);
  try {
    const encoded = await encodeRaster(raster, ctx, type);
    if (!encoded || encoded.blob.size === 0) throw new Error('Canvas blob generation failed');
    return encoded;
  } finally {
    releaseRaster(raster);
  }
}

/**
 * PNGs come from our own encoder on the workers: WebKit's canvas encoder takes many seconds on a
 * camera photo. Should it fail, the platform's encoder still gives the same pixels.
 */
async function encodeRaster(raster: Raster, ctx: Context2D, type: ImageOutputType): Promise<EncodedImage | null> {
  const { width, height } = raster;
  if (type === 'image/png' && width > 0 && height > 0) {
    try {
      const readRows = (y: number, count: number) => {
        const reading = stepStart();
        const rows = ctx.getImageData(0, y, width, count).data;
        noteStep('burn: read back', reading);
        return rows;
      };
      const png = await timeStep('burn: png', () => encodePngOffThread(readRows, width, height));
      return { blob: new Blob([png as Uint8Array<ArrayBuffer>], { type: 'image/png' }), bytes: png };
    } catch (error) {
      console.warn('PNG encoding on the worker failed, using the canvas encoder:', error);
    }
  }
  const blob = await platformEncode(raster, type);
  return blob && { blob, bytes: null };
}

function platformEncode(raster: Raster, type: ImageOutputType): Promise<Blob | null> {
  // Asked this way round because a web view without offscreen rasters has no such name to test against.
  if (typeof HTMLCanvasElement !== 'undefined' && raster instanceof HTMLCanvasElement) {
    return new Promise((resolve) => raster.toBlob(resolve, type, IMAGE_QUALITY));
  }
  return (raster as OffscreenCanvas).convertToBlob({ type, quality: IMAGE_QUALITY });
}
