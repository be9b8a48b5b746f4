/**
 * Reading print whichever way it is turned: a page or photo turned a quarter, a half or three
 * quarters is read upright, a block turned on an otherwise upright page is read on its own, and a
 * photographed sheet is drawn flat before it is read. Every word is placed back where it lies on
 * the image as given.
 */
import { type PrepareOptions, cropGrey } from '../detect/imagePrep';
import { type GreyImage, type PixelBox, type ReadPage, type TextReader, GOOD_WORD_CONFIDENCE, readPageTextItems } from '../detect/ocr';
import { findPageOutline, flattenSheet, placeFlatReading, shrinkGrey } from '../detect/pageOutline';
import { type Quarters, inkiestBand, lineDirection, placeQuarterReading, quarterTurn } from '../detect/pageTurns';
import { uncoveredInkRegions } from './inkRegions';
import { readPrepared } from './pageReading';

/** How well a reading went: its well-read words, then the confidence they add up to. */
export function readingScore(read: ReadPage): number {
  let good = 0;
  let confidence = 0;
  for (const line of read.lines) {
    for (const word of line.words) {
      if (word.text.replace(/[^A-Za-z0-9]/g, '').length < 3) continue;
      if (word.confidence >= GOOD_WORD_CONFIDENCE) good += 1;
      confidence += word.confidence;
    }
  }
  // A well-read word outweighs any sum of doubtful ones on a sample.
  return good * 10_000 + confidence;
}

/** Words of at least three letters or digits, and how many of them were read with good confidence. */
function wordCounts(read: ReadPage): { words: number; good: number } {
  let words = 0;
  let good = 0;
  for (const line of read.lines) {
    for (const word of line.words) {
      if (word.text.replace(/[^A-Za-z0-9]/g, '').length < 3) continue;
      words += 1;
      if (word.confidence >= GOOD_WORD_CONFIDENCE) good += 1;
    }
  }
  return { words, good };
}

/** A reading with many words and few of them well read may be of print upside down. */
function mayBeUpsideDown(read: ReadPage): boolean {
  const { words, good } = wordCounts(read);
  return words >= 5 && good < words * 0.5;
}

/** The image turned by `quarters`, prepared and read, and the words placed back on the image as given. */
async function readTurned(reader: TextReader, image: GreyImage, quarters: Quarters, dpi: number | undefined, signal: AbortSignal, options: PrepareOptions): Promise<ReadPage> {
  if (quarters === 0) return readPrepared(reader, image, dpi, signal, options);
  const read = await readPrepared(reader, quarterTurn(image, quarters), dpi, signal, options);
  return placeQuarterReading(read, quarters, image);
}

/** The sample of print tried in each orientation: about an inch and a half of lines. */
const SAMPLE_INCHES = 1.5;

/** Of the given turns, the one under which a small band of the image's print reads best. */
async function bestTurn(reader: TextReader, image: GreyImage, turns: readonly Quarters[], dpi: number | undefined, signal: AbortSignal): Promise<Quarters> {
  let best: Quarters = turns[0];
  let bestScore = -1;
  for (const quarters of turns) {
    const turned = quarterTurn(image, quarters);
    const band = inkiestBand(turned, dpi ? dpi * SAMPLE_INCHES : turned.height / 5);
    const read = await reader.read(cropGrey(turned, band), { ...(dpi ? { dpi } : {}), signal });
    const score = readingScore(read);
    if (score > bestScore) {
      best = quarters;
      bestScore = score;
    }
  }
  return best;
}

/**
 * The image read upright: lines running down it are tried a quarter turn either way on a sample
 * (and unturned, in case a table's columns looked like lines); a reading that looks like print
 * upside down is tried again a half turn round and the better kept. Blocks turned on the page are
 * then read on their own.
 */
export async function readUpright(reader: TextReader, image: GreyImage, dpi: number | undefined, signal: AbortSignal, options: PrepareOptions = {}): Promise<ReadPage> {
  let read: ReadPage;
  if (lineDirection(image) === 'down') {
    const quarters = await bestTurn(reader, image, [1, 3, 0], dpi, signal);
    read = await readTurned(reader, image, quarters, dpi, signal, options);
  } else {
    read = await readPrepared(reader, image, dpi, signal, options);
    if (mayBeUpsideDown(read)) {
      const round = await readTurned(reader, image, 2, dpi, signal, options);
      if (readingScore(round) > readingScore(read)) read = round;
    }
  }
  return readTurnedBlocks(reader, image, read, dpi, signal);
}

/** Words read below this confidence do not count as covering the ink they lie on: print read the wrong way gives such words. */
const COVERING_CONFIDENCE = 60;
/** Ink regions are found on the image shrunk to about this many dots per inch. */
const REGION_DPI = 72;
/** At most this many turned blocks of one image are read. */
const MAX_BLOCKS = 4;
/** Space kept round a block that is cut out for reading, in its image's pixels per inch. */
const BLOCK_PAD_INCH = 0.08;

const centreInside = (b: PixelBox, r: PixelBox) => {
  const cx = (b.x0 + b.x1) / 2;
  const cy = (b.y0 + b.y1) / 2;
  return cx >= r.x0 && cx < r.x1 && cy >= r.y0 && cy < r.y1;
};

/**
 * Blocks of print that the reading left unread (no well-read word on them) and whose lines run
 * down the image are cut out, read a quarter turn either way, and the better reading replaces
 * whatever was read on them.
 */
export async function readTurnedBlocks(reader: TextReader, image: GreyImage, read: ReadPage, dpi: number | undefined, signal: AbortSignal): Promise<ReadPage> {
  const step = Math.max(1, Math.round((dpi ?? 300) / REGION_DPI));
  const small = step > 1 ? shrinkGrey(image, step) : image;
  if (small.width < 8 || small.height < 8) return read;
  const sure = { ...read, lines: read.lines.map((l) => ({ words: l.words.filter((w) => w.confidence >= COVERING_CONFIDENCE) })) };
  const regions = uncoveredInkRegions(small, readPageTextItems(sure));
  const kx = image.width / small.width;
  const ky = image.height / small.height;
  const pad = Math.round(BLOCK_PAD_INCH * (dpi ?? 300));
  let page = read;
  let blocks = 0;
  for (const region of regions) {
    if (blocks >= MAX_BLOCKS) break;
    const box = {
      x0: Math.max(0, Math.floor(region.x0 * kx) - pad),
      y0: Math.max(0, Math.floor(region.y0 * ky) - pad),
      x1: Math.min(image.width, Math.ceil(region.x1 * kx) + pad),
      y1: Math.min(image.height, Math.ceil(region.y1 * ky) + pad),
    };
    const block = cropGrey(image, box);
    if (lineDirection(block) !== 'down') continue;
    blocks += 1;
    let best: ReadPage | null = null;
    for (const quarters of [1, 3] as const) {
      const turned = await readPrepared(reader, quarterTurn(block, quarters), dpi, signal);
      const placed = placeQuarterReading(turned, quarters, block);
      if (!best || readingScore(placed) > readingScore(best)) best = placed;
    }
    if (!best || wordCounts(best).good === 0) continue;
    const lines = best.lines.map((l) => ({
      words: l.words.map((w) => ({ ...w, bbox: { x0: w.bbox.x0 + box.x0, y0: w.bbox.y0 + box.y0, x1: w.bbox.x1 + box.x0, y1: w.bbox.y1 + box.y0 } })),
    }));
    // What the reading made of the block read the wrong way is dropped for the block's own reading.
    const kept = page.lines.map((l) => ({ words: l.words.filter((w) => !centreInside(w.bbox, box)) })).filter((l) => l.words.length > 0);
    page = { ...page, lines: [...kept, ...lines] };
  }
  return page;
}

/** A photo is drawn flat at most this many pixels on its long side. */
const FLAT_SIDE = 2400;

/**
 * A photo read: where a sheet of paper's outline shows in it, the sheet is drawn flat and read
 * upright, and the words are placed back through the perspective onto the photo; otherwise the
 * photo is read upright as it is, keeping its grey levels (paper may fill little of it).
 */
export async function readPhotoUpright(reader: TextReader, photo: GreyImage, signal: AbortSignal): Promise<ReadPage> {
  const outline = findPageOutline(photo);
  const flat = outline ? flattenSheet(photo, outline, FLAT_SIDE) : null;
  if (!flat) return readUpright(reader, photo, undefined, signal, { binarise: false });
  const read = await readUpright(reader, flat.image, undefined, signal);
  return placeFlatReading(read, flat.toPhoto, photo);
}
