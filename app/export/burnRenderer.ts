/** Burns redaction boxes into a raster's pixels: the one place where redaction really happens. */
import type { Context2D, Raster } from '../model/raster';
import type { RedactionBox } from '../model/redactionBox';
import { readableContext } from '../intake/rasters';
import { effectRaster, isStandInStyle, pixelBox, surroundings, type PixelSource } from '../workspace/boxEffects';
import { FALLBACK_SURROUNDING, type PixelBox, type Rgba } from '../workspace/standIn';

export { resampleRaster } from '../workspace/boxEffects';

export const WHITEOUT_COLOR = '#FFFFFF';
export const BLACKOUT_COLOR = '#000000';
export const CUSTOM_DEFAULT_COLOR = '#475569';

/** Only the fields the burn reads; `page` is the caller's business. */
export type BurnBox = Pick<RedactionBox, 'active' | 'bbox' | 'style' | 'customColor' | 'blurRadius' | 'mosaicBlockSize'>;

const SIX_DIGIT_COLOR = /^#[0-9a-fA-F]{6}$/;

/**
 * Overwrites the pixels under every active box, in list order, in place. Blur and mosaic boxes
 * soften a stand-in in the colour around them, read before any box is drawn, so what they write
 * does not depend on what was under any box.
 */
export function burnBoxesIntoRaster(raster: Raster, boxes: readonly BurnBox[]): void {
  const ctx = readableContext(raster);
  if (!ctx) throw new Error('Could not get 2D canvas context');
  const source: PixelSource = {
    width: raster.width,
    height: raster.height,
    read: (area) => ctx.getImageData(area.left, area.top, area.width, area.height).data,
  };
  const around = surroundings(source, boxes);
  boxes.forEach((box, i) => {
    if (!box.active) return;
    const rect = pixelBox(box.bbox, raster.width, raster.height);
    if (!(rect.width > 0 && rect.height > 0)) return;
    ctx.save();
    try {
      // Whatever the raster's producer left in the context must not weaken the fill.
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.globalCompositeOperation = 'source-over';
      ctx.filter = 'none';
      ctx.translate(rect.left + rect.width / 2, rect.top + rect.height / 2);
      if (rect.angle !== 0) ctx.rotate((rect.angle * Math.PI) / 180);
      drawBox(ctx, box, rect, source, around[i] ?? FALLBACK_SURROUNDING);
    } finally {
      ctx.restore();
    }
  });
}

function drawBox(ctx: Context2D, box: BurnBox, rect: PixelBox, source: PixelSource, surrounding: Rgba): void {
  switch (box.style) {
    case 'mosaic':
    case 'blur':
    case 'soften':
      drawEffect(ctx, box, rect, source, surrounding);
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

function fillBox(ctx: Context2D, rect: PixelBox, color: string): void {
  ctx.fillStyle = color;
  ctx.fillRect(-rect.width / 2, -rect.height / 2, rect.width, rect.height);
}

/**
 * Empties the box before the processed pixels go on top. Where they are not opaque (soften on a
 * box reaching past the raster's edge, or on a photo with transparency) drawing them over the
 * original would let the original show through.
 */
function clearBox(ctx: Context2D, rect: PixelBox): void {
  ctx.clearRect(-rect.width / 2, -rect.height / 2, rect.width, rect.height);
}

function drawEffect(ctx: Context2D, box: BurnBox, rect: PixelBox, source: PixelSource, surrounding: Rgba): void {
  const processed = effectRaster(source, box, rect, surrounding);
  if (!processed) {
    // Without a scratch raster a stand-in style still must not leave the content: its plain surrounding colour goes on.
    if (isStandInStyle(box.style)) fillBox(ctx, rect, `rgb(${surrounding[0]}, ${surrounding[1]}, ${surrounding[2]})`);
    return;
  }
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'high';
  clearBox(ctx, rect);
  ctx.drawImage(processed, -rect.width / 2, -rect.height / 2, rect.width, rect.height);
}
