/**
 * Starts text readers ahead of the work that needs them. A reader's first page is slow: its
 * engine and model load, its memory grows to a page's size, and the window compiles the engine's
 * hot code only once it has run for a while, so a first page takes about twice as long as the
 * next. Reading a page with some print on it while the user reviews pays that before the export.
 */
import type { GreyImage, TextReader } from '../detect/ocr';

const WARM_UP_LINES = [
  'Statement of account for March: balance brought forward 1,204.50',
  'Payment received with thanks, reference 4471-2209, sort code 20-00-00',
  'Interest charged on the balance due; the fee is shown on page 2.',
  'Transfers in and out are listed by date, with the total at the foot.',
  'Please quote your account number on every letter and payment.',
  'Questions about this statement? Write to us at the address above.',
];

/** A page with some lines of print at the size of a rendered page's text, as grey pixels; blank where there is no canvas. */
export function warmUpImage(): GreyImage {
  // A Letter page as the export renders it, so the engine's memory grows to a page's size now.
  const width = 1224;
  const height = 1584;
  const lineHeight = 24;
  const blank = { width, height, pixels: new Uint8Array(width * height).fill(255) };
  if (typeof document === 'undefined') return blank;
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  if (!context) return blank;
  context.fillStyle = '#fff';
  context.fillRect(0, 0, width, height);
  context.fillStyle = '#000';
  context.font = '18px sans-serif';
  for (let i = 0; i < 2 * WARM_UP_LINES.length; i++) context.fillText(WARM_UP_LINES[i % WARM_UP_LINES.length], 100, 100 + lineHeight * i);
  const rgba = context.getImageData(0, 0, width, height).data;
  const pixels = new Uint8Array(width * height);
  for (let p = 0; p < pixels.length; p++) pixels[p] = rgba[p * 4];
  canvas.width = 0;
  canvas.height = 0;
  return { width, height, pixels };
}

/**
 * Has each reader read the warm-up page; a failure is left for the real read to meet and report.
 * Asked again for every document: a cancelled read ends a reader's engine, and the next starts cold.
 */
export function warmUpReaders(readers: readonly TextReader[]): void {
  if (readers.length === 0) return;
  const image = warmUpImage();
  for (const reader of readers) reader.read(image, { dpi: 144 }).catch(() => undefined);
}
