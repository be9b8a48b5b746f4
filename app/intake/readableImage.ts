/**
 * Images not worth handing to the reader, told cheaply before it starts: a strip one pixel wide,
 * an image too large to draw, a field of noise. Reading them would keep the machine busy for
 * nothing, or never end; each is skipped with a note that says why. Pure.
 */
import type { GreyImage } from '../detect/ocr';

/** A side shorter than this holds no line of print. */
const MIN_SIDE = 16;
/** Longer than this many times its width, an image is a strip, not a page. */
const MAX_ASPECT = 25;
/** More pixels than this are more than the window can draw at once. */
const MAX_PIXELS = 200_000_000;
/** Mean difference between neighbouring pixels above which an image is noise: print is mostly paper. */
const NOISE_LEVEL = 40;

const size = (width: number, height: number) => `${width} \u00d7 ${height} pixels`;

/** Why an image of this size cannot be read, or null when it can. */
export function unreadableSize(width: number, height: number): string | null {
  if (!(width > 0) || !(height > 0)) return 'it has no pixels';
  const short = Math.min(width, height);
  if (short < MIN_SIDE || Math.max(width, height) / short > MAX_ASPECT) return `it is a strip of ${size(width, height)}`;
  if (width * height > MAX_PIXELS) return `it is too large to read (${size(width, height)})`;
  return null;
}

/** True when the image is noise all over: its neighbouring pixels differ as random ones do. */
export function looksLikeNoise(image: GreyImage): boolean {
  const { width, height, pixels } = image;
  if (width < 2 || height < 1) return false;
  let total = 0;
  let count = 0;
  // Every third row is enough to judge.
  for (let y = 0; y < height; y += 3) {
    for (let i = y * width, end = i + width - 1; i < end; i += 1) {
      total += Math.abs(pixels[i] - pixels[i + 1]);
      count += 1;
    }
  }
  return count > 0 && total / count > NOISE_LEVEL;
}

/** Said of a photo in which the small look saw nothing like print. */
export const NO_TEXT_SEEN_NOTE = 'No text was seen in this photo, so it was not read.';
export const photoNotReadNote = (reason: string): string => `The text in this photo was not read: ${reason}.`;
export const pageNotReadNote = (page: number): string =>
  `Page ${page} could not be read for text: nothing on it beyond its text layer was checked. Look it over before sharing.`;
export const untrustedLayerNote = (page: number): string =>
  `Page ${page}: its text layer does not say what the page shows, so the page was read from its print and that reading was used.`;
export const pictureReadNote = (page: number): string =>
  `Page ${page}: a picture on the page was read, and what it shows was checked too.`;
