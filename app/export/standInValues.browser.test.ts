/**
 * The attack blur and mosaic must withstand: two documents that differ only in the value burn to
 * the same pixels inside every box, and OCR reads nothing there.
 */
import { describe, expect, it } from 'vitest';
import { PDFDocument, StandardFonts } from 'pdf-lib';
import type { BBox, BoxStyle, RedactionBox } from '../model/redactionBox';
import { pixelBox } from '../workspace/boxEffects';
import { writeSanitizedPdfBytes } from './pdfWriter';
import { openWithPdfjs } from './testing/pdfjsSource';
import { pixelsOfPng, runTool } from './testing/browserCommands';

const PAGE = { width: 612, height: 792 };

interface Values {
  readonly card: string;
  readonly email: string;
}
const FIRST: Values = { card: '4111 1111 1111 1111', email: 'jane.secret@example.com' };
const SECOND: Values = { card: '5500 0000 0000 0004', email: 'mark.hidden@corp.invalid' };

/** Every run of three characters of a text, spaces left out, in lower case. */
function fragmentsOf(text: string): string[] {
  const plain = text.replace(/\s/g, '').toLowerCase();
  return Array.from({ length: Math.max(0, plain.length - 2) }, (_, i) => plain.slice(i, i + 3));
}
const VALUE_FRAGMENTS = new Set([FIRST, SECOND].flatMap((v) => [...fragmentsOf(v.card), ...fragmentsOf(v.email)]));

/** Lines at several sizes: each value's box is as tall as its type, with a little room around. */
const LINES = [
  { label: 'Card', key: 'card', size: 9, y: 700 },
  { label: 'Card', key: 'card', size: 12, y: 650 },
  { label: 'Card', key: 'card', size: 20, y: 590 },
  { label: 'Email', key: 'email', size: 10, y: 520 },
  { label: 'Email', key: 'email', size: 14, y: 470 },
  { label: 'Email', key: 'email', size: 24, y: 400 },
] as const;
const VALUE_X = 150;

async function letter(values: Values): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(StandardFonts.Helvetica);
  const page = doc.addPage([PAGE.width, PAGE.height]);
  for (const line of LINES) {
    page.drawText(`${line.label}:`, { x: 72, y: line.y, size: line.size, font });
    page.drawText(values[line.key], { x: VALUE_X, y: line.y, size: line.size, font });
  }
  return doc.save();
}

/** A box over each value, wide enough for the longer of the two documents' values. */
async function valueBoxes(style: BoxStyle): Promise<RedactionBox[]> {
  const font = await (await PDFDocument.create()).embedFont(StandardFonts.Helvetica);
  return LINES.map((line, i): RedactionBox => {
    const width = Math.max(...[FIRST, SECOND].map((v) => font.widthOfTextAtSize(v[line.key], line.size)));
    const pad = line.size * 0.3;
    const bbox: BBox = {
      x: ((VALUE_X - pad) / PAGE.width) * 100,
      y: ((PAGE.height - line.y - line.size - pad) / PAGE.height) * 100,
      w: ((width + 2 * pad) / PAGE.width) * 100,
      h: ((line.size * 1.3 + 2 * pad) / PAGE.height) * 100,
    };
    return { id: `v${i}`, refCode: 'V', category: 'financial', type: 'credit_card', label: 'V', valuePreview: '', bbox, active: true, page: 1, style };
  });
}

async function burntPage(values: Values, boxes: readonly RedactionBox[]) {
  const output = await writeSanitizedPdfBytes(await openWithPdfjs(await letter(values)), boxes);
  const images = await runTool('pdfimages', ['-png', '{in}', '{out}/img'], output, 'out.pdf');
  return pixelsOfPng(images.files['img-000.png']);
}

function cut(page: { width: number; height: number; data: Uint8ClampedArray }, bbox: BBox) {
  const r = pixelBox(bbox, page.width, page.height);
  const canvas = new OffscreenCanvas(r.width, r.height);
  const ctx = canvas.getContext('2d')!;
  const image = ctx.createImageData(r.width, r.height);
  for (let y = 0; y < r.height; y++) image.data.set(page.data.subarray(((r.top + y) * page.width + r.left) * 4, ((r.top + y) * page.width + r.left + r.width) * 4), y * r.width * 4);
  ctx.putImageData(image, 0, 0);
  return { canvas, pixels: image.data };
}

describe('blur and mosaic over values', () => {
  it.each(['blur', 'mosaic'] as const)('%s: two documents differing only in the values burn to identical boxes that OCR cannot read', async (style) => {
    const boxes = await valueBoxes(style);
    const [first, second] = [await burntPage(FIRST, boxes), await burntPage(SECOND, boxes)];
    for (const box of boxes) {
      const a = cut(first, box.bbox);
      expect(cut(second, box.bbox).pixels, `${style} ${box.id}`).toEqual(a.pixels);
      const png = new Uint8Array(await (await a.canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
      const read = await runTool('tesseract', ['{in}', 'stdout', '--psm', '7'], png, 'box.png');
      // The same pixels read the same in both documents, so at most noise of the stand-in, which
      // tesseract turns into a few stray characters on some mosaic cells: never three of a value in a row.
      expect(fragmentsOf(read.stdout).filter((f) => VALUE_FRAGMENTS.has(f)), `${style} ${box.id}: ${read.stdout}`).toEqual([]);
      expect(read.stdout).not.toContain('@');
    }
    // The page around the boxes is still the page: the labels are left as they were.
    const labels = await runTool('tesseract', ['{in}', 'stdout'], new Uint8Array(await (await cut(first, { x: 0, y: 0, w: 100, h: 100 }).canvas.convertToBlob({ type: 'image/png' })).arrayBuffer()), 'page.png');
    expect(labels.stdout).toMatch(/Card/);
    expect(labels.stdout).toMatch(/Email/);
  });
});
