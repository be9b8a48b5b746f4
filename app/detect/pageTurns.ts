/**
 * Print in every orientation: which way a page's or block's lines run (across or down), the image
 * turned by whole quarters, and a reading of the turned image placed back on the image as it was.
 * Pure pixel code on grey images.
 */
import { levelLight } from './imagePrep';
import type { GreyImage, PixelBox, ReadPage } from './ocr';

/** Quarter turns clockwise: 1 is 90°, 2 is 180°, 3 is 270°. */
export type Quarters = 0 | 1 | 2 | 3;

/** The image turned clockwise by whole quarters, pixel for pixel (nothing is resampled). */
export function quarterTurn(image: GreyImage, quarters: Quarters): GreyImage {
  if (quarters === 0) return image;
  const { width: W, height: H, pixels } = image;
  const sideways = quarters !== 2;
  const width = sideways ? H : W;
  const height = sideways ? W : H;
  const out = new Uint8Array(W * H);
  for (let y = 0; y < height; y += 1) {
    const row = y * width;
    for (let x = 0; x < width; x += 1) {
      // Each output pixel is taken from where it was before the turn.
      let sx: number;
      let sy: number;
      if (quarters === 1) [sx, sy] = [y, H - 1 - x];
      else if (quarters === 2) [sx, sy] = [W - 1 - x, H - 1 - y];
      else [sx, sy] = [W - 1 - y, x];
      out[row + x] = pixels[sy * W + sx];
    }
  }
  return { width, height, pixels: out };
}

/** A point of the image turned by `quarters` back on the image before the turn (W × H), in edge coordinates. */
function unturnPoint(x: number, y: number, quarters: Quarters, W: number, H: number): [number, number] {
  if (quarters === 1) return [y, H - x];
  if (quarters === 2) return [W - x, H - y];
  if (quarters === 3) return [W - y, x];
  return [x, y];
}

/** A box of the turned image back on the image before the turn. */
export function unturnBox(box: PixelBox, quarters: Quarters, W: number, H: number): PixelBox {
  const [ax, ay] = unturnPoint(box.x0, box.y0, quarters, W, H);
  const [bx, by] = unturnPoint(box.x1, box.y1, quarters, W, H);
  return { x0: Math.min(ax, bx), y0: Math.min(ay, by), x1: Math.max(ax, bx), y1: Math.max(ay, by) };
}

/** A reading of the image turned by `quarters`, its words placed back on the image before the turn (`on`). */
export function placeQuarterReading(read: ReadPage, quarters: Quarters, on: { width: number; height: number }): ReadPage {
  const lines = read.lines.map((line) => ({
    words: line.words.map((word) => ({ ...word, bbox: unturnBox(word.bbox, quarters, on.width, on.height) })),
  }));
  return { width: on.width, height: on.height, lines };
}

/** The way lines of print run: across the image, down it, or no telling (too little ink, or no lines). */
export type LineDirection = 'across' | 'down' | 'unknown';

/** Sampled at most this many pixels on the long side: enough to see the gaps between lines. */
const LOOK_SIDE = 1000;
/** The paper's light is levelled over blocks of the image's long side divided by this: several lines of print each. */
const PAPER_BLOCKS = 12;
/** A pixel this much darker than the paper is ink. */
const INK_DROP = 70;
/** The image is cut into this many strips each way: within a strip a line turned a degree or two still leaves its gaps. */
const STRIPS = 6;
/** One way must show its gaps this much more clearly than the other to count. */
const CLEARER = 1.25;

/**
 * Ink sampled on a grid: 1 where the pixel is well below the paper's level (the bright end of the
 * image's histogram), so the light of a photographed sheet does not count as ink. The grid's light
 * is levelled first: paper in shade on one side would otherwise be ink from top to bottom, and
 * read as lines running down.
 */
function inkGrid(image: GreyImage): { ink: Uint8Array; cols: number; rows: number } {
  const { width, height } = image;
  const step = Math.max(1, Math.floor(Math.max(width, height) / LOOK_SIDE));
  const cols = Math.floor(width / step);
  const rows = Math.floor(height / step);
  const sampled = new Uint8Array(cols * rows);
  for (let y = 0; y < rows; y += 1) for (let x = 0; x < cols; x += 1) sampled[y * cols + x] = image.pixels[y * step * width + x * step];
  const { pixels } = levelLight({ width: cols, height: rows, pixels: sampled }, Math.max(8, Math.round(Math.max(cols, rows) / PAPER_BLOCKS)));
  const histogram = new Uint32Array(256);
  for (let i = 0; i < pixels.length; i += 1) histogram[pixels[i]] += 1;
  let count = 0;
  let paper = 255;
  for (let v = 0; v < 256; v += 1) {
    count += histogram[v];
    if (count > cols * rows * 0.9) {
      paper = v;
      break;
    }
  }
  const level = paper - INK_DROP;
  const ink = new Uint8Array(cols * rows);
  for (let i = 0; i < ink.length; i += 1) if (pixels[i] < level) ink[i] = 1;
  return { ink, cols, rows };
}

/**
 * How clearly the profiles of the strips show gaps: for each strip with ink, the share of empty
 * rows between its first and last inked row, weighted by its ink. Lines running across leave whole
 * rows empty between them; across the same lines, columns are seldom empty.
 */
function gapShare(ink: Uint8Array, cols: number, rows: number, down: boolean): number {
  const along = down ? cols : rows;
  const across = down ? rows : cols;
  const strip = Math.max(1, Math.ceil(across / STRIPS));
  let weighted = 0;
  let total = 0;
  for (let s = 0; s < across; s += strip) {
    const profile = new Uint32Array(along);
    let inkCount = 0;
    for (let a = 0; a < along; a += 1) {
      for (let c = s; c < Math.min(across, s + strip); c += 1) {
        const v = down ? ink[c * cols + a] : ink[a * cols + c];
        profile[a] += v;
        inkCount += v;
      }
    }
    let first = -1;
    let last = -1;
    for (let a = 0; a < along; a += 1) {
      if (profile[a] === 0) continue;
      if (first < 0) first = a;
      last = a;
    }
    if (first < 0 || last - first < 8) continue;
    let empty = 0;
    for (let a = first; a <= last; a += 1) if (profile[a] === 0) empty += 1;
    weighted += (empty / (last - first + 1)) * inkCount;
    total += inkCount;
  }
  return total === 0 ? 0 : weighted / total;
}

/** Fewer ink samples than this say nothing about lines. */
const MIN_INK_SAMPLES = 150;

/** Which way the lines of print in the image run. */
export function lineDirection(image: GreyImage): LineDirection {
  if (!(image.width > 0) || !(image.height > 0)) return 'unknown';
  const { ink, cols, rows } = inkGrid(image);
  let inkCount = 0;
  for (let i = 0; i < ink.length; i += 1) inkCount += ink[i];
  if (inkCount < MIN_INK_SAMPLES) return 'unknown';
  const rowGaps = gapShare(ink, cols, rows, false);
  const colGaps = gapShare(ink, cols, rows, true);
  if (rowGaps > colGaps * CLEARER && rowGaps > 0.05) return 'across';
  if (colGaps > rowGaps * CLEARER && colGaps > 0.05) return 'down';
  return 'unknown';
}

/**
 * The band of `bandHeight` rows holding the most ink (dark pixels below the image's mean), full
 * width: a small sample of print to try the image's orientations on.
 */
export function inkiestBand(image: GreyImage, bandHeight: number): PixelBox {
  const { width, height, pixels } = image;
  const band = Math.max(1, Math.min(height, Math.round(bandHeight)));
  let sum = 0;
  for (let i = 0; i < pixels.length; i += 1) sum += pixels[i];
  const mean = pixels.length > 0 ? sum / pixels.length : 255;
  const level = mean - 40;
  const rowInk = new Float64Array(height);
  for (let y = 0; y < height; y += 1) {
    let n = 0;
    for (let x = 0, i = y * width; x < width; x += 2, i += 2) if (pixels[i] < level) n += 1;
    rowInk[y] = n;
  }
  let running = 0;
  for (let y = 0; y < band; y += 1) running += rowInk[y];
  let best = running;
  let bestTop = 0;
  for (let top = 1; top + band <= height; top += 1) {
    running += rowInk[top + band - 1] - rowInk[top - 1];
    if (running > best) {
      best = running;
      bestTop = top;
    }
  }
  return { x0: 0, y0: bestTop, x1: width, y1: bestTop + band };
}
