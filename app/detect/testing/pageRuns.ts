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

/** The characters of `items` whose middles a box covers, in reading order, lines parted by "/". */
export function boxedText(items: readonly TextItem[], box: PctBox): string {
  const lines = new Map<number, { x: number; c: string }[]>();
  for (const item of items) {
    const mid = item.topPct + item.heightPct / 2;
    if (mid < box.y || mid > box.y + box.h) continue;
    [...item.str].forEach((c, k) => {
      const x = item.leftPct + (k + 0.5) * CH;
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
