/**
 * Reading print whichever way it is turned: a page or photo turned a quarter, a half or three
 * quarters is read upright, a block turned on an otherwise upright page is read on its own, and a
 * photographed sheet is drawn flat before it is read. Every word is placed back where it lies on
 * the image as given.
 */
import { type PrepareOptions, cropGrey, levelLight } from '../detect/imagePrep';
import { type GreyImage, type PixelBox, type ReadPage, type ReadWord, type TextReader, GOOD_WORD_CONFIDENCE } from '../detect/ocr';
import { findPageOutline, flattenSheet, placeFlatReading, shrinkGrey } from '../detect/pageOutline';
import type { SheetReading } from '../detect/sheetFindings';
import { type Quarters, inkiestBand, lineDirection, placeQuarterReading, quarterTurn, unturnBox } from '../detect/pageTurns';
import { uncoveredInkRegions } from './inkRegions';
import { readPrepared } from './pageReading';

/** Lets the page answer input between passes over a page of millions of pixels; a cancelled reading stops here. */
async function breathe(signal: AbortSignal): Promise<void> {
  await new Promise((resolve) => setTimeout(resolve, 0));
  if (signal.aborted) throw new DOMException('Reading was cancelled', 'AbortError');
}

/** Words of at least three letters or digits, how many of them were read with good confidence, and their confidences' sum. */
function wordCounts(read: ReadPage): { words: number; good: number; confidence: number } {
  let words = 0;
  let good = 0;
  let confidence = 0;
  for (const line of read.lines) {
    for (const word of line.words) {
      if (word.text.replace(/[^A-Za-z0-9]/g, '').length < 3) continue;
      words += 1;
      if (word.confidence >= GOOD_WORD_CONFIDENCE) good += 1;
      confidence += word.confidence;
    }
  }
  return { words, good, confidence };
}

/** How well a reading went: its well-read words, then the confidence its words add up to. */
function readingScore(read: ReadPage): number {
  const { good, confidence } = wordCounts(read);
  // A well-read word outweighs any sum of doubtful ones on a sample.
  return good * 10_000 + confidence;
}

/** A reading with many words and few of them well read may be of print upside down. */
function mayBeUpsideDown(read: ReadPage): boolean {
  const { words, good } = wordCounts(read);
  return words >= 5 && good < words * 0.5;
}

/** The image turned by `quarters`, prepared and read, and the words placed back on the image as given. */
async function readTurned(reader: TextReader, image: GreyImage, quarters: Quarters, dpi: number | undefined, signal: AbortSignal, options: PrepareOptions): Promise<ReadPage> {
  if (quarters === 0) return readPrepared(reader, image, dpi, signal, options);
  await breathe(signal);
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
    await breathe(signal);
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
 * (and unturned, in case a table's columns looked like lines); where a reading looks like print
 * upside down and a sample reads better a half turn round, the image is read so and the better
 * reading kept. Blocks turned on the page are then read on their own.
 */
export async function readUpright(reader: TextReader, image: GreyImage, dpi: number | undefined, signal: AbortSignal, options: PrepareOptions = {}): Promise<ReadPage> {
  let read: ReadPage;
  if (lineDirection(image) === 'down') {
    const quarters = await bestTurn(reader, image, [1, 3, 0], dpi, signal);
    read = await readTurned(reader, image, quarters, dpi, signal, options);
  } else {
    read = await readPrepared(reader, image, dpi, signal, options);
    // A sample decides first, so that a poorly printed upright page is not read twice in full.
    if (mayBeUpsideDown(read) && (await bestTurn(reader, image, [0, 2], dpi, signal)) === 2) {
      const round = await readTurned(reader, image, 2, dpi, signal, options);
      if (readingScore(round) > readingScore(read)) read = round;
    }
  }
  await breathe(signal);
  return readTurnedBlocks(reader, image, read, dpi, signal);
}

/**
 * Only words well read and of two letters or digits or more count as covering the ink they lie
 * on: print read the wrong way gives doubtful words and single letters, some of them confident.
 */
const covers = (word: ReadWord) => word.confidence >= GOOD_WORD_CONFIDENCE && word.text.replace(/[^A-Za-z0-9]/g, '').length >= 2;
/** Ink regions are found on the image shrunk to about this many dots per inch. */
const REGION_DPI = 72;
/** The paper's light is taken over blocks of this side, in inches: larger than a letter, smaller than the fall of the light. */
const PAPER_BLOCK_INCH = 0.6;
/** At most this many turned blocks of one image are read. */
const MAX_BLOCKS = 4;
/** Space kept round a block that is cut out for reading, in inches. */
const BLOCK_PAD_INCH = 0.08;

const centreInside = (b: PixelBox, r: PixelBox) => {
  const cx = (b.x0 + b.x1) / 2;
  const cy = (b.y0 + b.y1) / 2;
  return cx >= r.x0 && cx < r.x1 && cy >= r.y0 && cy < r.y1;
};

/** The image with the given boxes painted over with white paper. */
function paintedOver(image: GreyImage, boxes: readonly PixelBox[]): GreyImage {
  const pixels = image.pixels.slice();
  for (const b of boxes) {
    const x0 = Math.max(0, Math.floor(b.x0));
    const x1 = Math.min(image.width, Math.ceil(b.x1));
    for (let y = Math.max(0, Math.floor(b.y0)); y < Math.min(image.height, Math.ceil(b.y1)); y += 1) {
      if (x1 > x0) pixels.fill(255, y * image.width + x0, y * image.width + x1);
    }
  }
  return { ...image, pixels };
}

/** A block of lines running down is taller than wide by at least this much. */
const TALL_BLOCK = 1.5;

/**
 * Where print runs down the image and the reading left it unread: the ink that no well-read word
 * covers, gathered into regions on the image turned a quarter (so that lines running down look
 * like lines), and kept when the region is taller than wide. In the image's pixels, largest first.
 */
export function unreadTallBlocks(image: GreyImage, read: ReadPage, dpi: number | undefined): PixelBox[] {
  const step = Math.max(1, Math.round((dpi ?? 300) / REGION_DPI));
  // Levelled first: the shaded side of a photographed sheet is paper, not a block of unread ink.
  const small = levelLight(step > 1 ? shrinkGrey(image, step) : image, Math.round(PAPER_BLOCK_INCH * REGION_DPI));
  if (small.width < 8 || small.height < 8) return [];
  const kx = small.width / image.width;
  const ky = small.height / image.height;
  const covered = read.lines.flatMap((l) => l.words.filter(covers).map((w) => ({ x0: w.bbox.x0 * kx, y0: w.bbox.y0 * ky, x1: w.bbox.x1 * kx, y1: w.bbox.y1 * ky })));
  const turned = quarterTurn(paintedOver(small, covered), 1);
  const lines = uncoveredInkRegions(turned, [])
    .map((r) => unturnBox(r, 1, small.width, small.height))
    .map((b) => ({ x0: b.x0 / kx, y0: b.y0 / ky, x1: b.x1 / kx, y1: b.y1 / ky }));
  return joinNear(lines, BLOCK_GAP_INCH * (dpi ?? 300)).filter((b) => b.y1 - b.y0 >= (b.x1 - b.x0) * TALL_BLOCK);
}

/** Lines of one block lie closer than this, in inches: a label and its value, the lines of a note. */
const BLOCK_GAP_INCH = 0.4;

/** Boxes within `gap` of each other joined into one, until none are. */
function joinNear(boxes: readonly PixelBox[], gap: number): PixelBox[] {
  const out = [...boxes];
  const near = (a: PixelBox, b: PixelBox) => a.x0 - gap < b.x1 && b.x0 - gap < a.x1 && a.y0 - gap < b.y1 && b.y0 - gap < a.y1;
  for (let i = 0; i < out.length; i += 1) {
    for (let j = i + 1; j < out.length; j += 1) {
      if (!near(out[i], out[j])) continue;
      const [a, b] = [out[i], out[j]];
      out[i] = { x0: Math.min(a.x0, b.x0), y0: Math.min(a.y0, b.y0), x1: Math.max(a.x1, b.x1), y1: Math.max(a.y1, b.y1) };
      out.splice(j, 1);
      // The grown box may now reach boxes already passed.
      j = i;
    }
  }
  return out;
}

/**
 * Blocks of print running down the image that the reading left unread are cut out and read on
 * their own, unturned and a quarter turn either way; the best reading replaces whatever the whole
 * page's reading made of the block, where it reads more words well.
 */
export async function readTurnedBlocks(reader: TextReader, image: GreyImage, read: ReadPage, dpi: number | undefined, signal: AbortSignal): Promise<ReadPage> {
  const pad = Math.round(BLOCK_PAD_INCH * (dpi ?? 300));
  let page = read;
  for (const region of unreadTallBlocks(image, read, dpi).slice(0, MAX_BLOCKS)) {
    const box = {
      x0: Math.max(0, Math.floor(region.x0) - pad),
      y0: Math.max(0, Math.floor(region.y0) - pad),
      x1: Math.min(image.width, Math.ceil(region.x1) + pad),
      y1: Math.min(image.height, Math.ceil(region.y1) + pad),
    };
    if (box.x1 - box.x0 < 8 || box.y1 - box.y0 < 8) continue;
    const block = cropGrey(image, box);
    let best: ReadPage | null = null;
    for (const quarters of [0, 1, 3] as const) {
      const placed = placeQuarterReading(await readPrepared(reader, quarterTurn(block, quarters), dpi, signal), quarters, block);
      if (!best || readingScore(placed) > readingScore(best)) best = placed;
    }
    // The block read on its own replaces what the whole page's reading made of it only where it reads better.
    const before = { ...page, lines: page.lines.map((l) => ({ words: l.words.filter((w) => centreInside(w.bbox, box)) })) };
    if (!best || wordCounts(best).good <= wordCounts(before).good) continue;
    const lines = best.lines.map((l) => ({
      words: l.words.map((w) => ({ ...w, bbox: { x0: w.bbox.x0 + box.x0, y0: w.bbox.y0 + box.y0, x1: w.bbox.x1 + box.x0, y1: w.bbox.y1 + box.y0 } })),
    }));
    // What the reading made of the block read the wrong way is dropped for the block's own reading.
    const kept = page.lines.map((l) => ({ words: l.words.filter((w) => !centreInside(w.bbox, box)) })).filter((l) => l.words.length > 0);
    page = { ...page, lines: [...kept, ...lines] };
  }
  return page;
}

/**
 * A photographed sheet is drawn flat this many pixels on its long side, larger than the photo shows
 * it where need be: a page about 200 dots per inch, where the reader tells a 9 from an 8 in small
 * print that it misreads at the hundred or so a phone photo gives it.
 */
const FLAT_SIDE = 2400;

/** A photo's reading: the words placed on the photo, and where a sheet was drawn flat, the sheet and its own reading. */
export interface PhotoReading {
  readonly read: ReadPage;
  readonly sheet: SheetReading | null;
}

/**
 * A photo read: where a sheet of paper's outline shows in it, the sheet is drawn flat and read
 * upright, and the words are placed back through the perspective onto the photo, the sheet's own
 * reading kept beside them for its findings; otherwise the photo is read upright as it is, keeping
 * its grey levels (paper may fill little of it).
 */
export async function readPhotoUpright(reader: TextReader, photo: GreyImage, signal: AbortSignal): Promise<PhotoReading> {
  const outline = findPageOutline(photo);
  const flat = outline ? flattenSheet(photo, outline, FLAT_SIDE, FLAT_SIDE) : null;
  if (!flat) return { read: await readUpright(reader, photo, undefined, signal, { binarise: false }), sheet: null };
  const read = await readUpright(reader, flat.image, undefined, signal);
  return { read: placeFlatReading(read, flat.toPhoto, photo), sheet: { flat, read } };
}
