/**
 * What blur, mosaic and soften put into a box, made by the same code for the burn and for the
 * canvas's preview, so that what the user sees is what the burn writes.
 */
import type { Raster } from '../model/raster';
import { blankRaster, readableContext } from '../intake/rasters';
import type { BoxStyle, RedactionBox } from '../model/redactionBox';
import { averageCells, blurChain, blurTarget, mosaicBlock } from './mosaicCells';
import { FALLBACK_SURROUNDING, ringArea, ringMedian, standInPixels, type PixelArea, type PixelBox, type Rgba } from './standIn';

export type EffectBox = Pick<RedactionBox, 'active' | 'bbox' | 'style' | 'blurRadius' | 'mosaicBlockSize'>;

/** Pixels of a raster, read by area; what lies past its edges reads as transparent black. */
export interface PixelSource {
  readonly width: number;
  readonly height: number;
  read(area: PixelArea): Uint8ClampedArray;
}

/** Blur and mosaic soften a stand-in: nothing of the content under the box reaches them. */
export function isStandInStyle(style: BoxStyle): style is 'blur' | 'mosaic' {
  return style === 'blur' || style === 'mosaic';
}

/** Styles whose pixels are computed rather than filled with one colour. */
export function isEffectStyle(style: BoxStyle): style is 'blur' | 'mosaic' | 'soften' {
  return isStandInStyle(style) || style === 'soften';
}

/**
 * round(percent / 100 × size), half-way values upwards. Multiplying first keeps decimal
 * percentages exact: 14.5 / 100 × 100 gives 14.499999999999998, 14.5 × 100 / 100 gives 14.5.
 */
export function percentToPixels(percent: number, size: number): number {
  return Math.round((percent * size) / 100);
}

/** The box's pixel rectangle on a raster of the given size, each value rounded by itself. */
export function pixelBox(bbox: RedactionBox['bbox'], rasterWidth: number, rasterHeight: number): PixelBox {
  return {
    left: percentToPixels(bbox.x, rasterWidth),
    top: percentToPixels(bbox.y, rasterHeight),
    width: percentToPixels(bbox.w, rasterWidth),
    height: percentToPixels(bbox.h, rasterHeight),
    angle: bbox.rotation ?? 0,
  };
}

function isDrawn(rect: PixelBox): boolean {
  return rect.width > 0 && rect.height > 0;
}

/**
 * The surrounding colour of every active stand-in box (null for the others), read from the
 * source as it is before any box is drawn and leaving out every pixel under an active box.
 */
export function surroundings(source: PixelSource, boxes: readonly EffectBox[]): (Rgba | null)[] {
  const rects = boxes.map((box) => pixelBox(box.bbox, source.width, source.height));
  const covering = rects.filter((rect, i) => boxes[i].active && isDrawn(rect));
  return boxes.map((box, i) => {
    const rect = rects[i];
    if (!box.active || !isStandInStyle(box.style) || !isDrawn(rect)) return null;
    const area = ringArea(rect, source.width, source.height);
    if (!(area.width > 0 && area.height > 0)) return FALLBACK_SURROUNDING;
    return ringMedian(source.read(area), area, rect, covering) ?? FALLBACK_SURROUNDING;
  });
}

/**
 * The box's processed pixels as a raster of the box's unturned size, to be drawn over it turned
 * about its centre; null when no scratch raster can be had. Blur and mosaic work on the stand-in
 * in `surrounding`; soften averages what the source holds under the box.
 */
export function effectRaster(source: PixelSource, box: EffectBox, rect: PixelBox, surrounding: Rgba): Raster | null {
  const { width, height } = rect;
  const scratch = blankRaster(width, height);
  const ctx = readableContext(scratch);
  if (!ctx) return null;
  const image = ctx.createImageData(width, height);
  if (box.style === 'soften') image.data.set(source.read(rect));
  else image.data.set(standInPixels(width, height, surrounding));
  if (box.style === 'mosaic') {
    averageCells(image.data, width, height, mosaicBlock(source.width, source.height, box.mosaicBlockSize));
    ctx.putImageData(image, 0, 0);
    return scratch;
  }
  ctx.putImageData(image, 0, 0);
  const target = blurTarget(source.width, source.height, width, height, box.blurRadius);
  let current: Raster = scratch;
  for (const size of blurChain(width, height, target)) current = resampleRaster(current, size.width, size.height);
  return current;
}

/** A new raster of the given size holding the source scaled to fill it, smoothed at the highest quality. */
export function resampleRaster(source: Raster, width: number, height: number): Raster {
  const target = blankRaster(width, height);
  const ctx = readableContext(target);
  if (!ctx) return target;
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'high';
  ctx.drawImage(source, 0, 0, width, height);
  return target;
}
