/**
 * Whether a PDF page's text layer accounts for what the page shows: the dark pixels of a rendered
 * page against the boxes of its text items. A scan with no text layer, or with a thin one that
 * misses most of what is printed, has most of its ink outside any text box. Pure.
 */
import type { GreyImage } from '../detect/ocr';
import type { TextItem } from '../model/textTypes';

/** A pixel darker than this counts as ink. */
export const INK_LEVEL = 150;
/** Below this share of the page in ink, the page is taken as blank. */
const MIN_INK_SHARE = 0.002;
/** With at least this share of its ink outside the text boxes, a page is read. */
const UNTEXTED_INK_SHARE = 0.4;

export interface InkCoverage {
  /** Ink pixels on the page. */
  readonly ink: number;
  /** Ink pixels outside every text item's box. */
  readonly outside: number;
  readonly pixels: number;
}

/** One byte a pixel: 1 where a text item's box (widened by a pixel) lies, else 0. */
export function coveredMask(width: number, height: number, items: readonly TextItem[]): Uint8Array {
  const covered = new Uint8Array(width * height);
  for (const item of items) {
    if ((item.str ?? '').trim().length === 0) continue;
    const x0 = Math.max(0, Math.floor((item.leftPct / 100) * width) - 1);
    const y0 = Math.max(0, Math.floor((item.topPct / 100) * height) - 1);
    const x1 = Math.min(width, Math.ceil(((item.leftPct + item.widthPct) / 100) * width) + 1);
    const y1 = Math.min(height, Math.ceil(((item.topPct + item.heightPct) / 100) * height) + 1);
    for (let y = y0; y < y1; y += 1) covered.fill(1, y * width + x0, y * width + Math.max(x0, x1));
  }
  return covered;
}

/** Counts the image's ink, and the ink that lies outside the items' boxes (widened by a pixel). */
export function inkCoverage(image: GreyImage, items: readonly TextItem[]): InkCoverage {
  const { width, height, pixels } = image;
  const covered = coveredMask(width, height, items);
  let ink = 0;
  let outside = 0;
  for (let i = 0; i < pixels.length; i += 1) {
    if (pixels[i] < INK_LEVEL) {
      ink += 1;
      if (!covered[i]) outside += 1;
    }
  }
  return { ink, outside, pixels: pixels.length };
}

/** A page with printed matter of which its text layer covers too little. */
export function needsReading(coverage: InkCoverage): boolean {
  if (coverage.pixels === 0 || coverage.ink < coverage.pixels * MIN_INK_SHARE) return false;
  return coverage.outside >= coverage.ink * UNTEXTED_INK_SHARE;
}

/** True when the page has no text at all: it is read without looking at its ink first. */
export function hasNoText(items: readonly TextItem[]): boolean {
  return items.every((item) => (item.str ?? '').trim().length === 0);
}
