import { describe, expect, it } from 'vitest';
import type { ReadTextItem } from '../detect/ocr';
import { newReadLines } from './readPages';

/** A read line of words at the given left edges, each 10 % wide, 2 % high, at the given top. */
function line(top: number, ...lefts: number[]): ReadTextItem {
  const words = lefts.map((x, k) => ({ start: k * 2, end: k * 2 + 1, x, y: top, w: 10, h: 2 }));
  return { str: lefts.map(() => 'w').join(' '), leftPct: lefts[0], topPct: top, widthPct: 10 * lefts.length, heightPct: 2, words, confidences: [] };
}

const typed = (left: number, top: number, width: number) => ({ str: 'typed', leftPct: left, topPct: top, widthPct: width, heightPct: 2 });

describe('newReadLines', () => {
  it.each([
    ['a page without text keeps every read line', [], [line(10, 0, 20), line(20, 0)], 2],
    ['a line the text layer already holds is dropped', [typed(0, 10, 40)], [line(10, 0, 20)], 0],
    // The thin text layer has the label but not the value beside it: the line is kept whole, label included.
    ['a line with a word the text layer misses is kept', [typed(0, 10, 12)], [line(10, 0, 20)], 1],
    ['blank typed runs cover nothing', [{ ...typed(0, 10, 40), str: '  ' }], [line(10, 0, 20)], 1],
  ] as const)('%s', (_, own, read, kept) => {
    expect(newReadLines(read, own)).toHaveLength(kept);
  });
});
