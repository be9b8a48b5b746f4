/**
 * Where a photo may hold text, told cheaply from a small look at it: rows of small strokes of
 * similar height side by side, as print makes and skies, leaves and faces do not. Strokes are
 * found darker than their surroundings (print on paper) and lighter (print on a card or a sign).
 * Pure. The work is a generator that yields between slices, so that a caller can hand the page's
 * thread back between them.
 */
import type { GreyImage, PixelBox } from './ocr';

/** Half the side of the square a pixel is compared with, in pixels of the look. */
const NEIGHBOURHOOD = 10;
/** A stroke's pixel differs from its neighbourhood's mean by at least this many grey levels. */
const CONTRAST = 28;
/** Dark print needs a ground at least this light; light print one at most this dark. */
const MIN_DARK_GROUND = 70;
const MAX_LIGHT_GROUND = 160;
/** Most letters of a row stand on one line: at least this share within this share of the height of it. */
const ON_LINE_SHARE = 0.6;
const ON_LINE_SLACK = 0.2;
/** Strokes shorter than this are specks; taller ones are shapes, not letters (pixels of the look). */
const MIN_STROKE_HEIGHT = 5;
const MAX_STROKE_HEIGHT = 60;
/** A letter is at most this many times as wide as it is tall (letters that touch count as one). */
const MAX_STROKE_ASPECT = 4;
/** A letter's ink fills between these shares of its box: less is a line drawing, more a blot. */
const MIN_FILL = 0.12;
const MAX_FILL = 0.9;
/** Neighbouring strokes of a row: heights within this ratio, centres within this share of the height. */
const HEIGHT_RATIO = 1.6;
const CENTRE_SHIFT = 0.35;
/** The widest gap between neighbouring strokes of a row, in stroke heights (a word space fits). */
const MAX_GAP = 1.3;
/** Neighbouring letters overlap across by at most this share of their height. */
const MAX_OVERLAP = 0.1;
/** A row of text has at least this many strokes. */
const MIN_ROW_STROKES = 5;
/** A region of a single row needs at least this many strokes in it. */
const LONE_ROW_STROKES = 10;
/** How much work, in pixels or strokes visited, is done between two yields. */
const SLICE = 200_000;

export interface TextLikeRegion extends PixelBox {
  /** Rows of strokes found in the region. */
  readonly rows: number;
}

interface Stroke extends PixelBox {
  readonly cx: number;
  readonly cy: number;
  readonly h: number;
  /** For a row, the strokes in it. */
  readonly n?: number;
}

/** Row sums of the image, one row longer and one column wider than it: the sum over any box in four look-ups. */
function* integralOf(image: GreyImage): Generator<void, Float64Array> {
  const { width, height, pixels } = image;
  const stride = width + 1;
  const sums = new Float64Array(stride * (height + 1));
  for (let y = 0; y < height; y += 1) {
    let row = 0;
    for (let x = 0; x < width; x += 1) {
      row += pixels[y * width + x];
      sums[(y + 1) * stride + x + 1] = sums[y * stride + x + 1] + row;
    }
    if ((y * width) % SLICE < width) yield;
  }
  return sums;
}

/** Marks the pixels darker (dark = true) or lighter than their neighbourhood's mean by the contrast. */
function* strokeMask(image: GreyImage, sums: Float64Array, dark: boolean): Generator<void, Uint8Array> {
  const { width, height, pixels } = image;
  const stride = width + 1;
  const mask = new Uint8Array(width * height);
  for (let y = 0; y < height; y += 1) {
    const y0 = Math.max(0, y - NEIGHBOURHOOD);
    const y1 = Math.min(height, y + NEIGHBOURHOOD + 1);
    for (let x = 0; x < width; x += 1) {
      const x0 = Math.max(0, x - NEIGHBOURHOOD);
      const x1 = Math.min(width, x + NEIGHBOURHOOD + 1);
      const sum = sums[y1 * stride + x1] - sums[y0 * stride + x1] - sums[y1 * stride + x0] + sums[y0 * stride + x0];
      const mean = sum / ((x1 - x0) * (y1 - y0));
      const diff = pixels[y * width + x] - mean;
      // Light print sits on a dark ground; the paper between dark letters is not print.
      if (dark ? diff <= -CONTRAST && mean >= MIN_DARK_GROUND : diff >= CONTRAST && mean <= MAX_LIGHT_GROUND) mask[y * width + x] = 1;
    }
    if ((y * width) % SLICE < width) yield;
  }
  return mask;
}

/** Connected marked pixels (8-neighbours) that have a letter's size and fill. */
function* strokesOf(mask: Uint8Array, width: number, height: number): Generator<void, Stroke[]> {
  const strokes: Stroke[] = [];
  const stack: number[] = [];
  let work = 0;
  for (let start = 0; start < mask.length; start += 1) {
    if (mask[start] !== 1) continue;
    mask[start] = 2;
    stack.push(start);
    let [x0, y0, x1, y1, count] = [width, height, 0, 0, 0];
    while (stack.length > 0) {
      const k = stack.pop() as number;
      const x = k % width;
      const y = (k - x) / width;
      if (x < x0) x0 = x;
      if (x >= x1) x1 = x + 1;
      if (y < y0) y0 = y;
      if (y >= y1) y1 = y + 1;
      count += 1;
      for (let dy = -1; dy <= 1; dy += 1) {
        const ny = y + dy;
        if (ny < 0 || ny >= height) continue;
        for (let dx = -1; dx <= 1; dx += 1) {
          const nx = x + dx;
          if (nx < 0 || nx >= width) continue;
          const n = ny * width + nx;
          if (mask[n] === 1) {
            mask[n] = 2;
            stack.push(n);
          }
        }
      }
    }
    const w = x1 - x0;
    const h = y1 - y0;
    const fill = count / (w * h);
    if (h >= MIN_STROKE_HEIGHT && h <= MAX_STROKE_HEIGHT && w <= h * MAX_STROKE_ASPECT && fill >= MIN_FILL && fill <= MAX_FILL) {
      strokes.push({ x0, y0, x1, y1, cx: (x0 + x1) / 2, cy: (y0 + y1) / 2, h });
    }
    work += count + 1;
    if (work >= SLICE) {
      work = 0;
      yield;
    }
  }
  return strokes;
}

const alike = (a: Stroke, b: Stroke) =>
  Math.max(a.h, b.h) <= Math.min(a.h, b.h) * HEIGHT_RATIO && Math.abs(a.cy - b.cy) <= Math.min(a.h, b.h) * CENTRE_SHIFT;

/** Strokes chained to their next neighbour on the right into rows; rows with enough strokes, as boxes. */
function* rowsOf(strokes: Stroke[]): Generator<void, Stroke[]> {
  const byLeft = [...strokes].sort((a, b) => a.x0 - b.x0);
  const parent = byLeft.map((_, i) => i);
  const root = (i: number): number => {
    let r = i;
    while (parent[r] !== r) r = parent[r];
    for (let k = i; parent[k] !== r; ) [k, parent[k]] = [parent[k], r];
    return r;
  };
  let work = 0;
  for (let i = 0; i < byLeft.length; i += 1) {
    const a = byLeft[i];
    const reach = a.x1 + a.h * MAX_GAP;
    // The nearest alike stroke to the right is the row's next letter.
    let next = -1;
    for (let j = i + 1; j < byLeft.length && byLeft[j].x0 <= reach; j += 1) {
      work += 1;
      const b = byLeft[j];
      // Letters stand side by side; blots of a texture overlap.
      if (b.x0 < a.x1 - a.h * MAX_OVERLAP || !alike(a, b)) continue;
      if (next < 0 || b.x0 < byLeft[next].x0) next = j;
    }
    if (next >= 0) parent[root(next)] = root(i);
    if (work >= SLICE) {
      work = 0;
      yield;
    }
  }
  const groups = new Map<number, Stroke[]>();
  for (let i = 0; i < byLeft.length; i += 1) {
    const r = root(i);
    groups.set(r, [...(groups.get(r) ?? []), byLeft[i]]);
  }
  const rows: Stroke[] = [];
  for (const members of groups.values()) {
    if (members.length < MIN_ROW_STROKES) continue;
    const heights = members.map((m) => m.h).sort((a, b) => a - b);
    const h = heights[Math.floor(heights.length / 2)];
    // Chance chains in a texture wander up and down; print keeps to its line.
    const bottoms = members.map((m) => m.y1).sort((a, b) => a - b);
    const line = bottoms[Math.floor(bottoms.length / 2)];
    if (bottoms.filter((b) => Math.abs(b - line) <= h * ON_LINE_SLACK).length < members.length * ON_LINE_SHARE) continue;
    const x0 = Math.min(...members.map((m) => m.x0));
    const y0 = Math.min(...members.map((m) => m.y0));
    const x1 = Math.max(...members.map((m) => m.x1));
    const y1 = Math.max(...members.map((m) => m.y1));
    rows.push({ x0, y0, x1, y1, cx: (x0 + x1) / 2, cy: (y0 + y1) / 2, h, n: members.length });
  }
  return rows;
}

/** Rows that lie within a row's height of each other make one region, grown by that margin. */
function regionsOf(rows: readonly Stroke[], width: number, height: number): TextLikeRegion[] {
  let regions: (TextLikeRegion & { strokes: number })[] = rows.map((r) => ({
    x0: Math.max(0, r.x0 - r.h),
    y0: Math.max(0, r.y0 - r.h),
    x1: Math.min(width, r.x1 + r.h),
    y1: Math.min(height, r.y1 + r.h),
    rows: 1,
    strokes: r.n ?? 0,
  }));
  for (let merged = true; merged; ) {
    merged = false;
    const out: typeof regions = [];
    for (const r of regions) {
      const i = out.findIndex((o) => o.x0 <= r.x1 && r.x0 <= o.x1 && o.y0 <= r.y1 && r.y0 <= o.y1);
      if (i < 0) {
        out.push(r);
        continue;
      }
      const o = out[i];
      out[i] = { x0: Math.min(o.x0, r.x0), y0: Math.min(o.y0, r.y0), x1: Math.max(o.x1, r.x1), y1: Math.max(o.y1, r.y1), rows: o.rows + r.rows, strokes: o.strokes + r.strokes };
      merged = true;
    }
    regions = out;
  }
  // A texture can line up a few blots by chance, rarely a long row, and hardly ever two rows together.
  return regions
    .filter((r) => r.rows >= 2 || r.strokes >= LONE_ROW_STROKES)
    .map(({ strokes: _, ...region }) => region)
    .sort((a, b) => a.y0 - b.y0 || a.x0 - b.x0);
}

/** The regions of the image that may hold text, in its pixels, top to bottom; yields between slices of work. */
export function* textLikeRegionSteps(image: GreyImage): Generator<void, TextLikeRegion[]> {
  const { width, height } = image;
  if (!(width > 0) || !(height > 0)) return [];
  const sums = yield* integralOf(image);
  const rows: Stroke[] = [];
  for (const dark of [true, false]) {
    const mask = yield* strokeMask(image, sums, dark);
    const strokes = yield* strokesOf(mask, width, height);
    rows.push(...(yield* rowsOf(strokes)));
  }
  return regionsOf(rows, width, height);
}

/** The regions of the image that may hold text, in one go. */
export function textLikeRegions(image: GreyImage): TextLikeRegion[] {
  const steps = textLikeRegionSteps(image);
  for (;;) {
    const step = steps.next();
    if (step.done) return step.value;
  }
}

/** The same, handing the thread to `pause` between slices of work; `pause` may reject to stop. */
export async function findTextLikeRegions(image: GreyImage, pause: () => Promise<void>): Promise<TextLikeRegion[]> {
  const steps = textLikeRegionSteps(image);
  for (;;) {
    const step = steps.next();
    if (step.done) return step.value;
    await pause();
  }
}
