/**
 * The canvas's preview of blur, mosaic and soften boxes: the very pixels the burn will write,
 * made by the burn's own effect code from the page as the burn will read it.
 */
import type { DecodedImage } from '../model/studioState';
import type { Raster } from '../model/raster';
import { blankRaster, readableContext, releaseRaster } from '../intake/rasters';
import type { RedactionBox } from '../model/redactionBox';
import { effectRaster, isEffectStyle, pixelBox, surroundings, type PixelSource } from './boxEffects';
import { FALLBACK_SURROUNDING } from './standIn';

/** A made preview, kept while the inputs that made it stay the same. */
export interface PreviewEntry {
  readonly key: string;
  readonly url: string;
}

/** The shown page's pixels: a PDF page's rendering at the burn's scale, held by the page's surface. */
export function surfaceSource(surface: HTMLCanvasElement): PixelSource | null {
  const ctx = surface.width > 0 && surface.height > 0 ? surface.getContext('2d', { willReadFrequently: true }) : null;
  if (!ctx) return null;
  return {
    width: surface.width,
    height: surface.height,
    read: (area) => ctx.getImageData(area.left, area.top, area.width, area.height).data,
  };
}

/** A photo's pixels at its own size, as the burn draws it, read one area at a time. */
export function photoSource(photo: DecodedImage): PixelSource | null {
  const width = photo.naturalWidth || photo.width;
  const height = photo.naturalHeight || photo.height;
  if (!(width > 0 && height > 0)) return null;
  return {
    width,
    height,
    read: (area) => {
      const scratch = blankRaster(area.width, area.height);
      const ctx = readableContext(scratch);
      if (!ctx) return new Uint8ClampedArray(area.width * area.height * 4);
      ctx.drawImage(photo, area.left, area.top, area.width, area.height, 0, 0, area.width, area.height);
      const pixels = ctx.getImageData(0, 0, area.width, area.height).data;
      releaseRaster(scratch);
      return pixels;
    },
  };
}

/**
 * Preview images of the page's active blur, mosaic and soften boxes, by box id. `boxes` are the
 * page's boxes, all of them, since every active box is left out of the colours around the
 * others; `previous` gives back images whose inputs have not changed. `sourceVersion` changes
 * whenever the page's pixels do.
 */
export function effectPreviews(
  source: PixelSource,
  sourceVersion: number,
  boxes: readonly RedactionBox[],
  previous: ReadonlyMap<string, PreviewEntry>,
): Map<string, PreviewEntry> {
  const around = surroundings(source, boxes);
  const made = new Map<string, PreviewEntry>();
  boxes.forEach((box, i) => {
    if (!box.active || !isEffectStyle(box.style)) return;
    const rect = pixelBox(box.bbox, source.width, source.height);
    if (!(rect.width > 0 && rect.height > 0)) return;
    const surrounding = around[i] ?? FALLBACK_SURROUNDING;
    // A stand-in depends on its size and surrounding alone; soften on the page's pixels too.
    const reads = box.style === 'soften' ? `${sourceVersion}|${rect.left},${rect.top}` : '';
    const key = [box.style, rect.width, rect.height, box.blurRadius, box.mosaicBlockSize, surrounding.join(), source.width, source.height, reads].join('|');
    const kept = previous.get(box.id);
    if (kept && kept.key === key) {
      made.set(box.id, kept);
      return;
    }
    const raster = effectRaster(source, box, rect, surrounding);
    if (raster) {
      made.set(box.id, { key, url: toDataUrl(raster) });
      releaseRaster(raster);
    }
  });
  return made;
}

function toDataUrl(raster: Raster): string {
  if (typeof HTMLCanvasElement !== 'undefined' && raster instanceof HTMLCanvasElement) return raster.toDataURL('image/png');
  // Offscreen rasters arise only where no page exists, and then nothing is previewed.
  return '';
}
