/**
 * Checks a finding against a planted value's reference word boxes: the value is found when its words
 * are covered, and the burn stays tight when no box covering it reaches more than a character (plus
 * the margin) beyond them.
 */
import type { PctBox } from '../../model/textTypes';
import type { ReferencePage, ReferenceWord } from './referenceWords';

/** One piece of a value on the page: part [from, to) of a reference word, in points. */
export interface ValuePiece {
  readonly left: number;
  readonly top: number;
  readonly right: number;
  readonly bottom: number;
  /** Width of one character of the word. */
  readonly charWidth: number;
}

const squash = (s: string) => s.replace(/\s+/g, '');

/**
 * The pieces of `value` in the page's words: the first run of consecutive words whose joined text
 * holds the value (spaces ignored), each word cut to the value's share of its characters.
 */
export function locateValue(page: ReferencePage, value: string): ValuePiece[] | undefined {
  const want = squash(value);
  const words = page.words;
  for (let i = 0; i < words.length; i += 1) {
    let joined = '';
    for (let j = i; j < words.length && joined.length < want.length + 40; j += 1) {
      joined += squash(words[j].text);
      const at = joined.indexOf(want);
      if (at < 0) continue;
      if (at >= squash(words[i].text).length) break;
      // Not a piece of a longer number or code (31926819 inside an IBAN is not the account number).
      const glued = /[A-Za-z0-9]/;
      if (glued.test(joined[at - 1] ?? '') || glued.test(joined[at + want.length] ?? '')) break;
      return cut(words.slice(i, j + 1), at, at + want.length);
    }
  }
  return undefined;
}

function cut(words: readonly ReferenceWord[], from: number, to: number): ValuePiece[] {
  const pieces: ValuePiece[] = [];
  let offset = 0;
  for (const w of words) {
    const n = squash(w.text).length;
    const s = Math.max(from, offset) - offset;
    const e = Math.min(to, offset + n) - offset;
    offset += n;
    if (e <= s) continue;
    const unit = (w.xMax - w.xMin) / n;
    pieces.push({ left: w.xMin + unit * s, right: w.xMin + unit * e, top: w.yMin, bottom: w.yMax, charWidth: unit });
  }
  return pieces;
}

/** A box in points from one in percent of a page of this size. */
export const toPoints = (b: PctBox, W: number, H: number) => ({
  left: (b.x / 100) * W,
  top: (b.y / 100) * H,
  right: ((b.x + b.w) / 100) * W,
  bottom: ((b.y + b.h) / 100) * H,
});

type Rect = ReturnType<typeof toPoints>;

/** Share of the piece's area inside the union of the boxes, by a 40 × 8 grid of sample points. */
export function coverage(piece: ValuePiece, boxes: readonly Rect[]): number {
  let inside = 0;
  const nx = 40;
  const ny = 8;
  for (let i = 0; i < nx; i += 1) {
    for (let j = 0; j < ny; j += 1) {
      const x = piece.left + ((i + 0.5) / nx) * (piece.right - piece.left);
      const y = piece.top + ((j + 0.5) / ny) * (piece.bottom - piece.top);
      if (boxes.some((b) => b.left <= x && x <= b.right && b.top <= y && y <= b.bottom)) inside += 1;
    }
  }
  return inside / (nx * ny);
}
