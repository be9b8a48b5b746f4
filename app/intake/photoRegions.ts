/**
 * Reading a photo only where it may hold text: a small look at it decides, in slices that leave
 * the page's thread free, and only the regions it finds are cut from the photo at its own
 * resolution and read. A photo without text-like regions is left unread. Browser only.
 */
import { findTextLikeRegions } from '../detect/textLikeRegions';
import type { GreyImage, PixelBox, ReadPage, TextReader } from '../detect/ocr';
import { placeReading } from '../detect/imagePrep';
import { untilIdle } from './backgroundTurn';
import { rgbaToGrey } from './greyPixels';
import { readPrepared } from './pageReading';
import { mapWithLimit } from './boundedPool';
import { createRaster, releaseRaster } from './rasters';
import type { StudioStore } from './store';
import type { DecodedImage } from '../model/studioState';

/** The look that decides is at most this many pixels on its long side. */
export const LOOK_SIDE = 1600;
/** A region is read at the photo's own resolution, unless that makes it longer than this. */
const REGION_READ_SIDE = 2400;
/** Space kept round a region when it is cut out, as a share of its height. */
const REGION_PAD = 0.15;

const aborted = () => new DOMException('Reading was cancelled', 'AbortError');

/**
 * Gives the page's thread back between slices of work: a task turn for input and paint, and
 * while a burn runs, the wait until it ends. Rejects once the work is cancelled.
 */
export function pauseForUser(store: StudioStore, signal: AbortSignal): () => Promise<void> {
  return async () => {
    await new Promise((resolve) => setTimeout(resolve, 0));
    await untilIdle(store, signal);
    if (signal.aborted) throw aborted();
  };
}

/** The photo drawn small, in grey: scaled by the platform off the page's thread where it can. */
export async function lookAtPhoto(photo: DecodedImage, width: number, height: number): Promise<GreyImage> {
  const scale = Math.min(1, LOOK_SIDE / Math.max(width, height));
  const w = Math.max(1, Math.round(width * scale));
  const h = Math.max(1, Math.round(height * scale));
  let source: CanvasImageSource = photo;
  let bitmap: ImageBitmap | null = null;
  try {
    bitmap = await createImageBitmap(photo, { resizeWidth: w, resizeHeight: h, resizeQuality: 'medium' });
    source = bitmap;
  } catch {
    // A platform without resizing bitmaps draws the photo scaled below instead.
  }
  try {
    const { raster, context } = createRaster(w, h);
    try {
      context.fillStyle = '#ffffff';
      context.fillRect(0, 0, w, h);
      context.drawImage(source, 0, 0, w, h);
      return rgbaToGrey(context.getImageData(0, 0, w, h).data, w, h);
    } finally {
      releaseRaster(raster);
    }
  } finally {
    bitmap?.close();
  }
}

/** Where on the look text may be, in the look's pixels; pauses for the user between slices. */
export function decideRegions(look: GreyImage, store: StudioStore, signal: AbortSignal): Promise<PixelBox[]> {
  return findTextLikeRegions(look, pauseForUser(store, signal));
}

/** The region, padded, in the photo's pixels. */
function photoBox(region: PixelBox, look: GreyImage, width: number, height: number): PixelBox {
  const k = width / look.width;
  const pad = (region.y1 - region.y0) * REGION_PAD;
  return {
    x0: Math.max(0, Math.floor((region.x0 - pad) * k)),
    y0: Math.max(0, Math.floor((region.y0 - pad) * k)),
    x1: Math.min(width, Math.ceil((region.x1 + pad) * k)),
    y1: Math.min(height, Math.ceil((region.y1 + pad) * k)),
  };
}

/** A box of the photo cut out in grey, scaled down only where it is longer than the reading side. */
function cutOut(photo: DecodedImage, box: PixelBox): { grey: GreyImage; scale: number } {
  const w = box.x1 - box.x0;
  const h = box.y1 - box.y0;
  const scale = Math.min(1, REGION_READ_SIDE / Math.max(w, h));
  const cw = Math.max(1, Math.round(w * scale));
  const ch = Math.max(1, Math.round(h * scale));
  const { raster, context } = createRaster(cw, ch);
  try {
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, cw, ch);
    context.drawImage(photo, box.x0, box.y0, w, h, 0, 0, cw, ch);
    return { grey: rgbaToGrey(context.getImageData(0, 0, cw, ch).data, cw, ch), scale };
  } finally {
    releaseRaster(raster);
  }
}

const scaledReading = (read: ReadPage, k: number): ReadPage =>
  k === 1
    ? read
    : {
        width: read.width / k,
        height: read.height / k,
        lines: read.lines.map((line) => ({
          words: line.words.map((word) => ({
            ...word,
            bbox: { x0: word.bbox.x0 / k, y0: word.bbox.y0 / k, x1: word.bbox.x1 / k, y1: word.bbox.y1 / k },
          })),
        })),
      };

/** Reads each region (in the look's pixels) from the photo at its own resolution; the words lie on the photo. */
export async function readPhotoRegions(
  reader: TextReader,
  photo: DecodedImage,
  look: GreyImage,
  regions: readonly PixelBox[],
  store: StudioStore,
  signal: AbortSignal,
): Promise<ReadPage> {
  const width = photo.naturalWidth;
  const height = photo.naturalHeight;
  // One region after another: a photo's regions are cut out and prepared on the page's thread in
  // slices, and two regions at once would run their slices back to back, holding the thread longer.
  const reads = await mapWithLimit(regions.length, 1, async (index) => {
    // Cutting a region out draws on the page's thread: never while a burn runs.
    await pauseForUser(store, signal)();
    const box = photoBox(regions[index] as PixelBox, look, width, height);
    if (box.x1 <= box.x0 || box.y1 <= box.y0) return [];
    const { grey, scale } = cutOut(photo, box);
    const read = await readPrepared(reader, grey, undefined, signal, { binarise: false, lightenGround: true });
    return placeReading(scaledReading(read, scale), { width, height }, { x: box.x0, y: box.y0 }).lines;
  });
  return { width, height, lines: reads.flat() };
}
