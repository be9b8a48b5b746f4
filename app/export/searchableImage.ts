/**
 * The page image as the searchable pass hands it to the text reader: the burnt boxes painted
 * white and the page narrowed, and the reader's word boxes put back on the page as it is.
 */
import type { GreyImage, PixelBox, ReadPage } from '../detect/ocr';
import type { RedactionBox } from '../model/redactionBox';

/**
 * How much narrower the page is read than it was burnt. The reader's time goes with the width of
 * each line once it has scaled the line to its own glyph height, so a narrower line is read in
 * less time; rendered print stays legible to it well below this, and a fifth off the width cuts
 * about a fifth of the reading.
 */
export const READING_WIDTH = 0.8;

/**
 * A copy of the image with every burnt box (its bounds, for a turned one) painted white: a solid
 * bar in a line makes the reader give up on the whole line, and nothing in a box is text to keep.
 */
export function blankBoxes(image: GreyImage, boxes: readonly Pick<RedactionBox, 'bbox'>[]): GreyImage {
  if (boxes.length === 0) return image;
  const pixels = image.pixels.slice();
  const { width, height } = image;
  for (const { bbox } of boxes) {
    const angle = ((bbox.rotation ?? 0) * Math.PI) / 180;
    const w = (bbox.w / 100) * width;
    const h = (bbox.h / 100) * height;
    const cx = ((bbox.x + bbox.w / 2) / 100) * width;
    const cy = ((bbox.y + bbox.h / 2) / 100) * height;
    const halfW = (Math.abs(w * Math.cos(angle)) + Math.abs(h * Math.sin(angle))) / 2;
    const halfH = (Math.abs(w * Math.sin(angle)) + Math.abs(h * Math.cos(angle))) / 2;
    // A pixel of margin: the edge of a box is drawn anti-aliased into its neighbours.
    const x0 = Math.max(0, Math.floor(cx - halfW) - 1);
    const x1 = Math.min(width, Math.ceil(cx + halfW) + 1);
    const y0 = Math.max(0, Math.floor(cy - halfH) - 1);
    const y1 = Math.min(height, Math.ceil(cy + halfH) + 1);
    for (let y = y0; y < y1; y++) pixels.fill(255, y * width + x0, y * width + x1);
  }
  return { width, height, pixels };
}

/** Paper is at least this light; anything darker may be print, however faint. */
const PAPER = 250;
/** Pixels kept around the print, so the reader sees the edges of the outermost glyphs whole. */
const INK_MARGIN = 16;

/**
 * The rectangle that holds everything on the image darker than paper, with a margin; null for
 * a blank image. Read alone, it spares the reader the margins and a blank page altogether.
 */
export function inkBounds(image: GreyImage, margin = INK_MARGIN): PixelBox | null {
  const { width, height, pixels } = image;
  let x0 = width;
  let x1 = -1;
  let y0 = -1;
  let y1 = -1;
  for (let y = 0; y < height; y++) {
    const row = y * width;
    let first = -1;
    for (let x = 0; x < width; x++) {
      if (pixels[row + x] < PAPER) {
        first = x;
        break;
      }
    }
    if (first < 0) continue;
    let last = width - 1;
    while (pixels[row + last] >= PAPER) last--;
    if (y0 < 0) y0 = y;
    y1 = y;
    x0 = Math.min(x0, first);
    x1 = Math.max(x1, last);
  }
  if (y0 < 0) return null;
  return { x0: Math.max(0, x0 - margin), y0: Math.max(0, y0 - margin), x1: Math.min(width, x1 + 1 + margin), y1: Math.min(height, y1 + 1 + margin) };
}

/**
 * The image narrowed to `share` of its width, each new pixel drawn between the two old pixels
 * nearest its centre. Sampling keeps strokes sharper than averaging does, and the reader misreads
 * fewer narrowed glyphs. Samples lie 1 / share old pixels apart, so a stroke one pixel wide keeps
 * at least 1 - 1 / (2 share) of its darkness: three eighths at four fifths.
 */
export function narrowed(image: GreyImage, share: number): GreyImage {
  const { width, height, pixels } = image;
  const outWidth = Math.max(1, Math.round(width * share));
  if (outWidth >= width) return image;
  const step = width / outWidth;
  const lefts = new Int32Array(outWidth);
  const weights = new Float32Array(outWidth);
  for (let x = 0; x < outWidth; x++) {
    const at = Math.min(width - 1, Math.max(0, (x + 0.5) * step - 0.5));
    lefts[x] = Math.min(width - 2, Math.floor(at));
    weights[x] = at - lefts[x];
  }
  const out = new Uint8Array(outWidth * height);
  for (let y = 0; y < height; y++) {
    const row = y * width;
    const outRow = y * outWidth;
    for (let x = 0; x < outWidth; x++) {
      const i = row + lefts[x];
      const t = weights[x];
      out[outRow + x] = Math.round(pixels[i] * (1 - t) + pixels[i + 1] * t);
    }
  }
  return { width: outWidth, height, pixels: out };
}

/** A reading of a narrowed image placed on the image as it was: every box widened back. */
export function widenedReading(read: ReadPage, width: number): ReadPage {
  if (read.width === width || !(read.width > 0)) return { ...read, width };
  const k = width / read.width;
  // Outwards on both edges, so a word's box never shrinks off a burnt box it touches.
  const left = (v: number) => Math.max(0, Math.floor(v * k));
  const right = (v: number) => Math.min(width, Math.ceil(v * k));
  return {
    width,
    height: read.height,
    lines: read.lines.map((line) => ({
      words: line.words.map((word) => ({ ...word, bbox: { x0: left(word.bbox.x0), y0: word.bbox.y0, x1: right(word.bbox.x1), y1: word.bbox.y1 } })),
    })),
  };
}
