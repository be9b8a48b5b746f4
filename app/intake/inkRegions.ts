/**
 * Where a page with a text layer shows print that the layer does not hold: a photo of a card
 * pasted into a letter, a stamp, a scanned form inside a typed page. The page is looked at small;
 * ink outside every text item's box is gathered into regions, and only those are read. Pure.
 */
import type { GreyImage, PixelBox } from '../detect/ocr';
import type { TextItem } from '../model/textTypes';
import { INK_LEVEL, coveredMask } from './inkCoverage';

/** The grid on which ink is gathered, in pixels of the small page. */
const CELL = 6;
/** A cell holds ink with at least this many uncovered ink pixels. */
const CELL_INK = 2;
/** Regions closer than this, in cells, are read as one. */
const JOIN_CELLS = 2;
/** Regions smaller than this, in page pixels at 72 dpi, are specks or rules, not print. */
const MIN_WIDTH = 28;
const MIN_HEIGHT = 9;
const MIN_INK = 60;

export interface InkRegion extends PixelBox {
  /** Uncovered ink pixels in the region. */
  readonly ink: number;
}

/** A run of ink at least this long and at most this thick is a rule or a border, not print. */
const RULE_LENGTH = 20;
const RULE_THICKNESS = 3;

/**
 * Marks the ink pixels that belong to rules: long thin runs across or down (table borders,
 * underlines, form boxes), which a text layer never covers and which hold nothing to read.
 */
function ruleMask(ink: Uint8Array, width: number, height: number): Uint8Array {
  const across = new Uint16Array(width * height);
  const down = new Uint16Array(width * height);
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; ) {
      if (!ink[y * width + x]) {
        x += 1;
        continue;
      }
      let end = x;
      while (end < width && ink[y * width + end]) end += 1;
      across.fill(Math.min(65535, end - x), y * width + x, y * width + end);
      x = end;
    }
  }
  for (let x = 0; x < width; x += 1) {
    for (let y = 0; y < height; ) {
      if (!ink[y * width + x]) {
        y += 1;
        continue;
      }
      let end = y;
      while (end < height && ink[end * width + x]) end += 1;
      for (let k = y; k < end; k += 1) down[k * width + x] = Math.min(65535, end - y);
      y = end;
    }
  }
  const rules = new Uint8Array(width * height);
  for (let i = 0; i < rules.length; i += 1) {
    if (!ink[i]) continue;
    if ((across[i] >= RULE_LENGTH && down[i] <= RULE_THICKNESS) || (down[i] >= RULE_LENGTH && across[i] <= RULE_THICKNESS)) rules[i] = 1;
  }
  return rules;
}

const near = (a: PixelBox, b: PixelBox, gap: number) =>
  a.x0 - gap < b.x1 && b.x0 - gap < a.x1 && a.y0 - gap < b.y1 && b.y0 - gap < a.y1;

/** Joins boxes that lie within `gap` of each other until none do. */
function joinNear(boxes: InkRegion[], gap: number): InkRegion[] {
  const out = [...boxes];
  for (let merged = true; merged; ) {
    merged = false;
    for (let i = 0; i < out.length && !merged; i += 1) {
      for (let j = i + 1; j < out.length; j += 1) {
        if (!near(out[i], out[j], gap)) continue;
        const a = out[i];
        const b = out[j];
        out[i] = { x0: Math.min(a.x0, b.x0), y0: Math.min(a.y0, b.y0), x1: Math.max(a.x1, b.x1), y1: Math.max(a.y1, b.y1), ink: a.ink + b.ink };
        out.splice(j, 1);
        merged = true;
        break;
      }
    }
  }
  return out;
}

/**
 * Regions of the image holding ink that no text item covers, in the image's pixels, largest
 * first. Specks, rules and borders are left out.
 */
export function uncoveredInkRegions(image: GreyImage, items: readonly TextItem[]): InkRegion[] {
  const { width, height, pixels } = image;
  if (!(width > 0) || !(height > 0)) return [];
  const covered = coveredMask(width, height, items);
  const ink = new Uint8Array(width * height);
  for (let i = 0; i < ink.length; i += 1) if (pixels[i] < INK_LEVEL && !covered[i]) ink[i] = 1;
  const rules = ruleMask(ink, width, height);
  const cols = Math.ceil(width / CELL);
  const rows = Math.ceil(height / CELL);
  const cellInk = new Uint32Array(cols * rows);
  for (let y = 0; y < height; y += 1) {
    const row = Math.floor(y / CELL) * cols;
    for (let x = 0, i = y * width; x < width; x += 1, i += 1) {
      if (ink[i] && !rules[i]) cellInk[row + Math.floor(x / CELL)] += 1;
    }
  }
  // Connected inked cells (8-neighbours) become boxes, then boxes near each other are joined.
  const seen = new Uint8Array(cols * rows);
  const boxes: InkRegion[] = [];
  for (let start = 0; start < cellInk.length; start += 1) {
    if (seen[start] || cellInk[start] < CELL_INK) continue;
    seen[start] = 1;
    const stack = [start];
    let [c0, r0, c1, r1, ink] = [cols, rows, 0, 0, 0];
    while (stack.length > 0) {
      const k = stack.pop() as number;
      const c = k % cols;
      const r = (k - c) / cols;
      [c0, r0, c1, r1] = [Math.min(c0, c), Math.min(r0, r), Math.max(c1, c + 1), Math.max(r1, r + 1)];
      ink += cellInk[k];
      for (let dr = -1; dr <= 1; dr += 1) {
        for (let dc = -1; dc <= 1; dc += 1) {
          const nc = c + dc;
          const nr = r + dr;
          if (nc < 0 || nr < 0 || nc >= cols || nr >= rows) continue;
          const n = nr * cols + nc;
          if (!seen[n] && cellInk[n] >= CELL_INK) {
            seen[n] = 1;
            stack.push(n);
          }
        }
      }
    }
    boxes.push({ x0: c0 * CELL, y0: r0 * CELL, x1: Math.min(width, c1 * CELL), y1: Math.min(height, r1 * CELL), ink });
  }
  return joinNear(boxes, JOIN_CELLS * CELL)
    .filter((b) => b.x1 - b.x0 >= MIN_WIDTH && b.y1 - b.y0 >= MIN_HEIGHT && b.ink >= MIN_INK)
    .sort((a, b) => (b.x1 - b.x0) * (b.y1 - b.y0) - (a.x1 - a.x0) * (a.y1 - a.y0));
}

/** A page with at least this share of its pixels off white is a picture of paper (a scan), not drawn print. */
const SCANNED_SHARE = 0.5;
const PAPER_WHITE = 245;

/** Whether the page looks like a scan: its paper is the grey or tint of a photographed sheet, not white. */
export function looksScanned(image: GreyImage): boolean {
  let off = 0;
  for (let i = 0; i < image.pixels.length; i += 1) if (image.pixels[i] < PAPER_WHITE) off += 1;
  return image.pixels.length > 0 && off >= image.pixels.length * SCANNED_SHARE;
}

/** With at least this share of the page inside uncovered regions, the page is read whole. */
const WHOLE_PAGE_SHARE = 0.35;

/** Whether the regions spread over so much of the page that reading it whole is the simpler way. */
export function spreadsOverPage(regions: readonly PixelBox[], image: { width: number; height: number }): boolean {
  const area = regions.reduce((sum, r) => sum + (r.x1 - r.x0) * (r.y1 - r.y0), 0);
  return area >= image.width * image.height * WHOLE_PAGE_SHARE;
}
