import { describe, expect, it } from 'vitest';
import { type ReadLine, type ReadPage, readPageTextItems } from './ocr';
import { detectEveryRun, runOf } from './downRunningLines';
import { detectReadPage } from './uncertainReads';

const PAGE = { width: 2550, height: 3300 };
const GEOMETRY = { pageNumber: 1, width: 612, height: 792 };
const detect = (page: ReadPage) =>
  detectEveryRun(readPageTextItems(page), GEOMETRY, (items, g) => detectReadPage(items, g, 'blackout'));

/** A read line of words, each `[text, length in pixels]`, laid one after another from `start` in the direction given. */
function line(across: [number, number], start: number, run: 'down' | 'up' | 'right', words: readonly [string, number][]): ReadLine {
  let at = start;
  return {
    words: words.map(([text, length]) => {
      const [a0, a1] = run === 'up' ? [at - length, at] : [at, at + length];
      at = run === 'up' ? at - length - 12 : at + length + 12;
      const bbox = run === 'right' ? { x0: a0, y0: across[0], x1: a1, y1: across[1] } : { x0: across[0], y0: a0, x1: across[1], y1: a1 };
      return { text, confidence: 95, symbols: [], bbox };
    }),
  };
}

const CARD: [string, number][] = [['Card:', 100], ['5555', 88], ['5555', 88], ['5555', 88], ['4444', 88]];
const EMAIL: [string, number][] = [['Email:', 110], ['j.marsh@example.org', 380]];
const pct = (px: number, of: number) => (px / of) * 100;

describe('lines running down the page', () => {
  it.each([
    // A note turned a quarter clockwise reads from the top down, its first line rightmost.
    ['down', line([1361, 1398], 1170, 'down', CARD), line([1286, 1323], 1170, 'down', EMAIL)],
    // Turned the other way it reads from the bottom up, its first line leftmost.
    ['up', line([1286, 1323], 2200, 'up', CARD), line([1361, 1398], 2200, 'up', EMAIL)],
  ] as const)('read %s, side by side: each value is boxed within its own line', (_, card, email) => {
    const boxes = detect({ ...PAGE, lines: [card, email] });
    expect(boxes.map((b) => b.type).sort()).toEqual(['credit_card', 'email']);
    for (const [type, own, other] of [['credit_card', card, email], ['email', email, card]] as const) {
      const box = boxes.find((b) => b.type === type)!.bbox;
      const span = (l: ReadLine, axis: 'x' | 'y', words = l.words) => {
        const [a, b, of] = axis === 'x' ? (['x0', 'x1', PAGE.width] as const) : (['y0', 'y1', PAGE.height] as const);
        return [pct(Math.min(...words.map((w) => w.bbox[a])), of), pct(Math.max(...words.map((w) => w.bbox[b])), of)];
      };
      // Across the run: over its own line and clear of the line beside it.
      const [ox0, ox1] = span(own, 'x');
      const [nx0, nx1] = span(other, 'x');
      expect(box.x).toBeLessThanOrEqual(ox0);
      expect(box.x + box.w).toBeGreaterThanOrEqual(ox1);
      expect(box.x >= nx1 || box.x + box.w <= nx0, `${type} reaches the next line`).toBe(true);
      // Along the run: over the value's words, not the whole line with its label.
      const [v0, v1] = span(own, 'y', own.words.slice(1));
      expect(box.y).toBeLessThanOrEqual(v0);
      expect(box.y + box.h).toBeGreaterThanOrEqual(v1);
      expect(box.h).toBeLessThan(v1 - v0 + 1);
    }
  });

  it('leaves lines across the page to the page detection as they were', () => {
    const page = { ...PAGE, lines: [line([1000, 1037], 300, 'right', CARD), line([1100, 1137], 300, 'right', EMAIL)] };
    expect(detect(page).map((b) => b.bbox)).toEqual(detectReadPage(readPageTextItems(page), GEOMETRY, 'blackout').map((b) => b.bbox));
  });

  it.each([
    ['one word standing on end: its reading order cannot be told', { words: [{ x: 50, y: 10, w: 1, h: 10, start: 0, end: 4 }] }, null],
    ['words side by side', { words: [{ x: 10, y: 10, w: 5, h: 1, start: 0, end: 4 }, { x: 16, y: 10, w: 5, h: 1, start: 5, end: 9 }] }, null],
    ['words one under another', { words: [{ x: 50, y: 10, w: 1, h: 5, start: 0, end: 4 }, { x: 50, y: 16, w: 1, h: 5, start: 5, end: 9 }] }, 'down'],
  ] as const)('%s', (_, item, run) => {
    const words = item.words;
    const x0 = Math.min(...words.map((w) => w.x));
    const y0 = Math.min(...words.map((w) => w.y));
    const box = { leftPct: x0, topPct: y0, widthPct: Math.max(...words.map((w) => w.x + w.w)) - x0, heightPct: Math.max(...words.map((w) => w.y + w.h)) - y0 };
    expect(runOf({ str: 'abcd efgh', ...box, words })).toBe(run);
  });
});
