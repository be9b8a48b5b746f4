import { describe, expect, it } from 'vitest';
import { type ReadWord, readPageTextItems, wellReadWordCount } from './ocr';

const word = (text: string, x0: number, y0: number, x1: number, y1: number, confidence = 90, symbols?: number[]): ReadWord => ({
  text,
  confidence,
  bbox: { x0, y0, x1, y1 },
  symbols: symbols ? [...text].map((ch, k) => ({ text: ch, confidence: symbols[k] })) : [],
});

describe('readPageTextItems', () => {
  it('joins a line\'s words with single spaces, keeping each word\'s box in percent of the image', () => {
    const [item] = readPageTextItems({
      width: 1000,
      height: 2000,
      lines: [{ words: [word('IBAN', 100, 200, 180, 240), word('GB29', 200, 198, 300, 242, 60, [90, 90, 30, 90])] }],
    });
    expect(item.str).toBe('IBAN GB29');
    expect(item.words).toEqual([
      { start: 0, end: 4, x: 10, y: 10, w: 8, h: 2 },
      { start: 5, end: 9, x: 20, y: 9.9, w: 10, h: expect.closeTo(2.2, 9) },
    ]);
    expect(item).toMatchObject({ leftPct: 10, topPct: 9.9, widthPct: 20, heightPct: expect.closeTo(2.2, 9) });
    // Symbols where they line up with the word; the word's own confidence where they do not.
    expect(item.confidences).toEqual([90, 90, 90, 90, 100, 90, 90, 30, 90]);
  });

  it('leaves out empty words and lines, so offsets stay exact', () => {
    const items = readPageTextItems({
      width: 100,
      height: 100,
      lines: [{ words: [word(' ', 0, 0, 1, 1)] }, { words: [word('a', 0, 0, 1, 1), word('', 2, 0, 3, 1), word('b', 4, 0, 5, 1)] }],
    });
    expect(items.map((i) => [i.str, i.words.map((w) => [w.start, w.end])])).toEqual([['a b', [[0, 1], [2, 3]]]]);
  });

  it('counts well-read words of three letters or digits', () => {
    const page = { width: 10, height: 10, lines: [{ words: [word('Card', 0, 0, 1, 1, 91), word('of', 0, 0, 1, 1, 95), word('~~~', 0, 0, 1, 1, 95), word('4111', 0, 0, 1, 1, 50)] }] };
    expect(wellReadWordCount(page)).toBe(1);
  });
});
