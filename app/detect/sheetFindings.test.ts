import { describe, expect, it } from 'vitest';
import type { GreyImage, ReadLine, ReadPage } from './ocr';
import { readPageTextItems } from './ocr';
import { type FlatSheet, type Point, homography, mapPoint, placeFlatReading } from './pageOutline';
import { sheetFindings } from './sheetFindings';
import { detectReadPage } from './uncertainReads';

const FLAT = { width: 1000, height: 1300 };
const PHOTO = { width: 2000, height: 2000 };
/** Each character of the flat sheet's print is this wide; its lines this tall and this far apart, as on a typed statement. */
const CHAR_W = 12;
const LINE_H = 20;
const LINE_STEP = 36;

/** The statement's lines: a label and the planted value; the values are fictitious and valid. */
const LINES = [
  ['Card number:', '4929 1234 5678 9015', 'credit_card'],
  ['IBAN:', 'GB82 WEST 1234 5698 7654 32', 'bank_account'],
  ['Email:', 'r.holloway@example.net', 'email'],
  ['Mobile:', '07700 900461', 'phone'],
  ['SSN:', '219-09-9999', 'ssn'],
] as const;

const top = (row: number) => 300 + row * LINE_STEP;
const valueLeft = (label: string) => 120 + (label.length + 1) * CHAR_W;

/** The lines as a reader gives them on the flat sheet: word by word, each with its box, well read. */
function flatReading(): ReadPage {
  const lines: ReadLine[] = LINES.map(([label, value], row) => {
    let x = 120;
    const words = `${label} ${value}`.split(' ').map((text) => {
      const word = { text, confidence: 95, symbols: [], bbox: { x0: x, y0: top(row), x1: x + text.length * CHAR_W, y1: top(row) + LINE_H } };
      x += (text.length + 1) * CHAR_W;
      return word;
    });
    return { words };
  });
  return { ...FLAT, lines };
}

/** White paper with a dark bar under each word: the ink that a box is grown to. */
function flatImage(read: ReadPage): GreyImage {
  const pixels = new Uint8Array(FLAT.width * FLAT.height).fill(240);
  for (const word of read.lines.flatMap((l) => l.words)) {
    for (let y = word.bbox.y0 + 2; y < word.bbox.y1 - 2; y += 1) pixels.fill(30, y * FLAT.width + word.bbox.x0, y * FLAT.width + word.bbox.x1);
  }
  return { ...FLAT, pixels };
}

/** The flat sheet lying turned `degrees` about the photo's middle, its far edge drawn a little narrower. */
function sheetTurned(degrees: number): FlatSheet['toPhoto'] {
  const a = (degrees * Math.PI) / 180;
  const [hw, hh] = [FLAT.width / 2, FLAT.height / 2];
  const corners = [[-hw * 0.94, -hh], [hw * 0.94, -hh], [hw, hh], [-hw, hh]].map(([x, y]) => ({
    x: PHOTO.width / 2 + x * Math.cos(a) - y * Math.sin(a),
    y: PHOTO.height / 2 + x * Math.sin(a) + y * Math.cos(a),
  }));
  const flatCorners: Point[] = [{ x: 0, y: 0 }, { x: FLAT.width, y: 0 }, { x: FLAT.width, y: FLAT.height }, { x: 0, y: FLAT.height }];
  const h = homography(flatCorners, corners);
  if (!h) throw new Error('degenerate corners');
  return h;
}

const kinds = (boxes: readonly { type: string }[]) => boxes.map((b) => b.type).sort();
const ids = { now: () => 0, random: () => 0.5 };

describe('findings on a photographed sheet', () => {
  it.each([
    ['turned 45°', 45],
    ['turned 30° the other way', -30],
    ['in perspective only', 0],
  ])('each value on a sheet %s is found, and its box covers its print in the photo', (_, degrees) => {
    const read = flatReading();
    const flat: FlatSheet = { image: flatImage(read), toPhoto: sheetTurned(degrees) };
    const found = sheetFindings({ flat, read }, PHOTO, 'blackout', ids);
    expect(kinds(found)).toEqual(LINES.map(([, , kind]) => kind).sort());
    for (const [row, [label, value, kind]] of LINES.entries()) {
      const box = found.find((b) => b.type === kind);
      expect(box?.bbox.rotation, kind).toBeUndefined();
      const x0 = valueLeft(label);
      const corners = [[x0, top(row)], [x0 + value.length * CHAR_W, top(row)], [x0, top(row) + LINE_H], [x0 + value.length * CHAR_W, top(row) + LINE_H]];
      for (const [x, y] of corners) {
        const p = mapPoint(flat.toPhoto, x, y);
        const b = box!.bbox;
        // Every corner of the value's print lies inside its box on the photo, in percent of the photo.
        expect((p.x / PHOTO.width) * 100, `${kind} x`).toBeGreaterThanOrEqual(b.x);
        expect((p.x / PHOTO.width) * 100, `${kind} x`).toBeLessThanOrEqual(b.x + b.w);
        expect((p.y / PHOTO.height) * 100, `${kind} y`).toBeGreaterThanOrEqual(b.y);
        expect((p.y / PHOTO.height) * 100, `${kind} y`).toBeLessThanOrEqual(b.y + b.h);
      }
    }
  });

  it('finds on the flat sheet what the words placed on a photo turned 45° lose', () => {
    // Placed on the photo, each word's box reaches over the lines beside it, and the lines run together.
    const read = flatReading();
    const onPhoto = placeFlatReading(read, sheetTurned(45), PHOTO);
    const fromPhoto = detectReadPage(readPageTextItems(onPhoto), { pageNumber: 1, ...PHOTO }, 'blackout', ids);
    expect(fromPhoto.length).toBeLessThan(LINES.length);
    const flat: FlatSheet = { image: flatImage(read), toPhoto: sheetTurned(45) };
    expect(sheetFindings({ flat, read }, PHOTO, 'blackout', ids)).toHaveLength(LINES.length);
  });
});
