/** Burns redaction boxes into a raster's pixels: the one place where redaction really happens. */
import type { Context2D, Raster } from '../model/raster';
import type { RedactionBox } from '../model/redactionBox';
import { averageCells, blurChain, blurTarget, mosaicBlock } from './mosaicCells';
import { blankRaster, readableContext } from '../intake/rasters';

export const WHITEOUT_COLOR = '#FFFFFF';
export const BLACKOUT_COLOR = '#000000';
export const CUSTOM_DEFAULT_COLOR = '#475569';

/** Only the fields the burn reads; `page` is the caller's business. */
export type BurnBox = Pick<RedactionBox, 'active' | 'bbox' | 'style' | 'customColor' | 'blurRadius' | 'mosaicBlockSize'>;

interface PixelRect {
  readonly left: number;
  readonly top: number;
  readonly width: number;
  readonly height: number;
}

const SIX_DIGIT_COLOR = /^#[0-9a-fA-F]{6}$/;

/** Overwrites the pixels under every active box, in list order, in place. */
export function burnBoxesIntoRaster(raster: Raster, boxes: readonly BurnBox[]): void {
  const ctx = readableContext(raster);
  if (!ctx) throw new Error('Could not get 2D canvas context');
  const W = raster.width;
  const H = raster.height;
  for (const box of boxes) {
    if (!box.active) continue;
    const rect: PixelRect = {
      left: percentToPixels(box.bbox.x, W),
      top: percentToPixels(box.bbox.y, H),
      width: percentToPixels(box.bbox.w, W),
      height: percentToPixels(box.bbox.h, H),
    };
    if (!(rect.width > 0 && rect.height > 0)) continue;
    const angle = box.bbox.rotation ?? 0;
    ctx.save();
    try {
      // Whatever the raster's producer left in the context must not weaken the fill.
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.globalCompositeOperation = 'source-over';
      ctx.filter = 'none';
      ctx.translate(rect.left + rect.width / 2, rect.top + rect.height / 2);
      if (angle !== 0) ctx.rotate((angle * Math.PI) / 180);
      drawBox(ctx, box, rect, W, H);
    } finally {
      ctx.restore();
    }
  }
}

/**
 * round(percent / 100 × size), half-way values upwards. Multiplying first keeps decimal
 * percentages exact: 14.5 / 100 × 100 gives 14.499999999999998, 14.5 × 100 / 100 gives 14.5.
 */
function percentToPixels(percent: number, size: number): number {
  return Math.round((percent * size) / 100);
}

function drawBox(ctx: Context2D, box: BurnBox, rect: PixelRect, W: number, H: number): void {
  switch (box.style) {
    case 'mosaic':
      drawMosaic(ctx, rect, mosaicBlock(W, H, box.mosaicBlockSize));
      return;
    case 'blur':
      drawBlur(ctx, rect, blurTarget(W, H, rect.width, rect.height, box.blurRadius));
      return;
    case 'whiteout':
      fillBox(ctx, rect, WHITEOUT_COLOR);
      return;
    case 'custom':
      fillBox(ctx, rect, customFill(ctx, box.customColor));
      return;
    default:
      fillBox(ctx, rect, BLACKOUT_COLOR);
  }
}

/**
 * Any colour the context understands, as long as it is opaque: the context would also take
 * "transparent" or "#00000000", which would leave the content under the box readable. The
 * context gives an opaque colour back as # and six digits, any other as rgba(...) or the like;
 * a text it does not understand leaves the black set before it.
 */
function customFill(ctx: Context2D, color: string | undefined): string {
  if (color === undefined) return CUSTOM_DEFAULT_COLOR;
  ctx.fillStyle = BLACKOUT_COLOR;
  ctx.fillStyle = color;
  const understood = ctx.fillStyle;
  return typeof understood === 'string' && SIX_DIGIT_COLOR.test(understood) ? understood : BLACKOUT_COLOR;
}

function fillBox(ctx: Context2D, rect: PixelRect, color: string): void {
  ctx.fillStyle = color;
  ctx.fillRect(-rect.width / 2, -rect.height / 2, rect.width, rect.height);
}

/**
 * Empties the box before a processed copy goes on top. Where the copy is not opaque (a box
 * reaching past the raster's edge, a photo with transparency) drawing it over the original
 * would let the original show through.
 */
function clearBox(ctx: Context2D, rect: PixelRect): void {
  ctx.clearRect(-rect.width / 2, -rect.height / 2, rect.width, rect.height);
}

/** The axis-aligned rectangle under the unrotated box; outside the raster it reads as transparent black. */
function copyRect(ctx: Context2D, rect: PixelRect): ImageData {
  return ctx.getImageData(rect.left, rect.top, rect.width, rect.height);
}

function drawMosaic(ctx: Context2D, rect: PixelRect, block: number): void {
  const scratch = blankRaster(rect.width, rect.height);
  const scratchCtx = readableContext(scratch);
  if (!scratchCtx) return;
  const pixels = copyRect(ctx, rect);
  averageCells(pixels.data, rect.width, rect.height, block);
  scratchCtx.putImageData(pixels, 0, 0);
  clearBox(ctx, rect);
  ctx.drawImage(scratch, -rect.width / 2, -rect.height / 2);
}

function drawBlur(ctx: Context2D, rect: PixelRect, target: { width: number; height: number }): void {
  const scratch = blankRaster(rect.width, rect.height);
  const scratchCtx = readableContext(scratch);
  if (!scratchCtx) return;
  scratchCtx.putImageData(copyRect(ctx, rect), 0, 0);
  let current: Raster = scratch;
  for (const size of blurChain(rect.width, rect.height, target)) {
    current = resampleRaster(current, size.width, size.height);
  }
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'high';
  clearBox(ctx, rect);
  ctx.drawImage(current, -rect.width / 2, -rect.height / 2, rect.width, rect.height);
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
