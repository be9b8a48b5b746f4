/** Greyscale pixels of a raster or a photo, as the text reader takes them; browser only. */
import type { GreyImage } from '../detect/ocr';
import { createRaster, releaseRaster } from './rasters';
import type { Raster } from '../model/raster';

/** Luma of RGBA pixels (Rec. 601 weights, integer arithmetic). */
export function rgbaToGrey(rgba: Uint8ClampedArray, width: number, height: number): GreyImage {
  const pixels = new Uint8Array(width * height);
  for (let i = 0, j = 0; j < pixels.length; i += 4, j += 1) {
    pixels[j] = (rgba[i] * 77 + rgba[i + 1] * 150 + rgba[i + 2] * 29) >> 8;
  }
  return { width, height, pixels };
}

/** The raster's pixels in grey. */
export function greyOfRaster(raster: Raster): GreyImage {
  const context = raster.getContext('2d') as CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D | null;
  if (!context) throw new Error('Could not get canvas context');
  const { data } = context.getImageData(0, 0, raster.width, raster.height);
  return rgbaToGrey(data, raster.width, raster.height);
}

/** A decoded image drawn at a scale (at most its own size), in grey. */
export function greyOfImage(image: CanvasImageSource, width: number, height: number, scale = 1): GreyImage {
  const s = Math.min(1, scale);
  const { raster, context } = createRaster(width * s, height * s);
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, raster.width, raster.height);
  context.imageSmoothingQuality = 'high';
  context.drawImage(image, 0, 0, raster.width, raster.height);
  const grey = greyOfRaster(raster);
  releaseRaster(raster);
  return grey;
}
