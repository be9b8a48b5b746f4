/**
 * Test pages set in a monospaced face on a 1000 × 1000 point page: each character 1 % wide, lines
 * 1.5 % high, with word boxes as the glyph geometry gives them.
 */
import type { PctBox, TextItem, WordBox } from '../../model/textTypes';

export const PAGE = { pageNumber: 1, width: 1000, height: 1000 };
export const CH = 1;
export const LINE_H = 1.5;

/** A run at (x, y) in percent. */
export function run(str: string, x: number, y: number): TextItem {
  const words: WordBox[] = [];
  for (const m of str.matchAll(/\S+/g)) {
    const start = m.index;
    words.push({ start, end: start + m[0].length, x: x + start * CH, y, w: m[0].length * CH, h: LINE_H });
  }
  return { str, leftPct: x, topPct: y, widthPct: str.length * CH, heightPct: LINE_H, words };
}

/**
 * A line set with tracking, as one engine reads it: every character parted by a space in the text,
 * the word spaces lost from it, and each character its own box, touching the next, with the word
 * spaces left only as wider gaps between the boxes.
 */
export function tracked(text: string, x: number, y: number): TextItem {
  let str = '';
  let at = x;
  const words: WordBox[] = [];
  for (const c of text) {
    if (c === ' ') {
      at += CH * 0.6;
      continue;
    }
    if (str) str += ' ';
    words.push({ start: str.length, end: str.length + 1, x: at, y, w: CH, h: LINE_H });
    str += c;
    at += CH;
  }
  return { str, leftPct: x, topPct: y, widthPct: at - x, heightPct: LINE_H, words };
}

/** Runs set one after another on a line, `gap` apart. */
export function line(parts: readonly string[], x: number, y: number, gap = CH): TextItem[] {
  const out: TextItem[] = [];
  let at = x;
  for (const part of parts) {
    out.push(run(part, at, y));
    at += part.length * CH + gap;
  }
  return out;
}

/** The characters of `items` whose middles a box covers, in reading order, lines parted by "/" (spaces between them dropped). */
export function boxedText(items: readonly TextItem[], box: PctBox): string {
  const lines = new Map<number, { x: number; c: string }[]>();
  for (const item of items) {
    const mid = item.topPct + item.heightPct / 2;
    if (mid < box.y || mid > box.y + box.h) continue;
    [...item.str].forEach((c, k) => {
      // A character of a word box of its own sits where that box does; others one width apart.
      const own = item.words?.find((w) => w.start === k && w.end === k + 1);
      // In a tracked line the spaces between characters stand for nothing on the page.
      if (!own && item.words?.length && item.words.every((w) => w.end - w.start === 1)) return;
      const x = own ? own.x + own.w / 2 : item.leftPct + (k + 0.5) * CH;
      if (x < box.x || x > box.x + box.w) return;
      const row = lines.get(item.topPct) ?? [];
      row.push({ x, c });
      lines.set(item.topPct, row);
    });
  }
  return [...lines.entries()]
    .sort((a, b) => a[0] - b[0])
    .map(([, row]) => row.sort((a, b) => a.x - b.x).map((r) => r.c).join('').trim())
    .join('/');
}
