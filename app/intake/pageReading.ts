/**
 * Reading an image with the reader: prepared first (contrast, threshold, straightening), read,
 * and the words placed back where they lie on the image; or only some regions of it, each cut
 * out, prepared and read on its own.
 */
import { type PrepareOptions, cropGrey, placeReading, preparingForReading } from '../detect/imagePrep';
import { NUMBER_CHARACTERS, keepValidReading, runBox, unsureNumberRuns } from '../detect/numberReread';
import type { GreyImage, PixelBox, ReadPage, TextReader } from '../detect/ocr';
import { readsAtOnce } from '../detect/readerPool';
import { mapWithLimit } from './boundedPool';

/** Space kept round a region that is cut out for reading, in inches. */
const REGION_PAD_INCH = 0.08;

/** The image prepared and read; the words lie on the image as given. */
export async function readPrepared(
  reader: TextReader,
  image: GreyImage,
  dpi: number | undefined,
  signal: AbortSignal,
  options: PrepareOptions = {},
): Promise<ReadPage> {
  const steps = preparingForReading(image, dpi, options);
  let step = steps.next();
  for (; !step.done; step = steps.next()) {
    // The page answers input between the passes over a page of millions of pixels.
    await new Promise((resolve) => setTimeout(resolve, 0));
    if (signal.aborted) throw new DOMException('Reading was cancelled', 'AbortError');
  }
  const prepared = step.value;
  const read = await reader.read(prepared.image, { ...(dpi ? { dpi } : {}), signal });
  const checked = await rereadNumbers(reader, prepared.image, read, dpi, signal);
  return placeReading(checked, image, { x: 0, y: 0 }, prepared.degrees);
}

/** At most this many numbers of one image are read a second time. */
const MAX_REREADS = 8;

/**
 * Numbers read with low confidence read again, each from its own line: digits only, then, where
 * that does not validate, as a line of any characters (a hyphen or a dot that a digits-only
 * reading must take for a digit); the reading that validates is kept.
 */
export async function rereadNumbers(
  reader: TextReader,
  image: GreyImage,
  read: ReadPage,
  dpi: number | undefined,
  signal: AbortSignal,
): Promise<ReadPage> {
  let page = read;
  // From the last run back, so that replacing a run's words leaves the earlier runs' places as they were.
  for (const run of unsureNumberRuns(read).slice(0, MAX_REREADS).reverse()) {
    const box = runBox(page, run);
    const cut = cropGrey(image, box);
    for (const characters of [NUMBER_CHARACTERS, undefined]) {
      const again = await reader.read(cut, { ...(dpi ? { dpi } : {}), ...(characters ? { characters } : {}), signal, singleLine: true });
      const placed = placeReading(again, image, { x: Math.floor(box.x0), y: Math.floor(box.y0) });
      const kept = keepValidReading(page, run, placed.lines.flatMap((l) => l.words));
      if (kept === page) continue;
      page = kept;
      break;
    }
  }
  return page;
}

/** Each region (in the image's pixels) cut out with a little paper round it, read, and placed back on the image. */
export async function readRegions(
  reader: TextReader,
  image: GreyImage,
  regions: readonly PixelBox[],
  dpi: number,
  signal: AbortSignal,
): Promise<ReadPage> {
  const pad = Math.round(REGION_PAD_INCH * dpi);
  const boxes = regions
    .map((region) => ({
      x0: Math.max(0, Math.floor(region.x0) - pad),
      y0: Math.max(0, Math.floor(region.y0) - pad),
      x1: Math.min(image.width, Math.ceil(region.x1) + pad),
      y1: Math.min(image.height, Math.ceil(region.y1) + pad),
    }))
    .filter((box) => box.x1 > box.x0 && box.y1 > box.y0);
  // As many regions are read at once as the reader takes; their lines keep the regions' order.
  const reads = await mapWithLimit(boxes.length, readsAtOnce(reader), async (index) => {
    const box = boxes[index] as PixelBox;
    return placeReading(await readPrepared(reader, cropGrey(image, box), dpi, signal, { lightenGround: true }), image, { x: box.x0, y: box.y0 }).lines;
  });
  return { width: image.width, height: image.height, lines: reads.flat() };
}

/** Regions found on an image of one size, in the pixels of the same page drawn at another. */
export function scaleRegions(regions: readonly PixelBox[], from: { width: number }, to: { width: number }): PixelBox[] {
  const k = to.width / from.width;
  return regions.map((r) => ({ x0: r.x0 * k, y0: r.y0 * k, x1: r.x1 * k, y1: r.y1 * k }));
}
