/** Re-encodes a decoded photo from its pixels alone, with the boxes burnt in. */
import type { DecodedImage } from '../intake/studioState';
import type { RedactionBox } from '../workspace/redactionBox';
import { burnBoxesIntoRaster } from './burnRenderer';
import { createRaster, readableContext } from './rasterSurface';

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
  const { width, height } = naturalSize(image);
  const raster = createRaster(width, height);
  const ctx = readableContext(raster);
  if (!ctx) throw new Error('Could not get 2D canvas context');
  ctx.drawImage(image, 0, 0, width, height);
  burnBoxesIntoRaster(raster, boxes);
  const blob = await encodeRaster(raster, type);
  if (!blob || blob.size === 0) throw new Error('Canvas blob generation failed');
  return blob;
}

function encodeRaster(raster: HTMLCanvasElement | OffscreenCanvas, type: ImageOutputType): Promise<Blob | null> {
  // Asked this way round because a web view without offscreen rasters has no such name to test against.
  if (typeof HTMLCanvasElement !== 'undefined' && raster instanceof HTMLCanvasElement) {
    return new Promise((resolve) => raster.toBlob(resolve, type, IMAGE_QUALITY));
  }
  return (raster as OffscreenCanvas).convertToBlob({ type, quality: IMAGE_QUALITY });
}
