import { describe, expect, it } from 'vitest';
import type { TextItem } from '../model/textTypes';
import { detectPageBoxes } from './detectPageBoxes';
import { coveredText, fixedIds, wordsOf } from './detectTestKit';

function item(str: string, leftPct: number, topPct: number, withWords = false): TextItem {
  return { str, leftPct, topPct, widthPct: 30, heightPct: 2, ...(withWords ? { words: wordsOf(str) } : {}) };
}

describe('detectPageBoxes', () => {
  it('widens each item, numbers items counting the skipped ones and copies the style', () => {
    const items = [item('   ', 0, 0), item('', 0, 5), item('Total due', 10, 10), item('jo@example.org', 10, 20)];
    const [box] = detectPageBoxes(items, 4, 'whiteout', fixedIds(99));
    expect(box.id).toBe('email-4-3-99-0000');
    expect(box.page).toBe(4);
    expect(box.style).toBe('whiteout');
    expect(box.bbox.x).toBeCloseTo(9.8, 12);
    expect(box.bbox.y).toBeCloseTo(19.8, 12);
    expect(box.bbox.w).toBeCloseTo(30.4, 12);
    expect(box.bbox.h).toBeCloseTo(2.4, 12);
  });

  it('narrows a finding to its words only when the item has no surrounding whitespace', () => {
    const exact = 'SSN: 123-45-6789';
    const [narrow] = detectPageBoxes([item(exact, 0, 0, true)], 1, 'blackout');
    expect(coveredText(exact, narrow.bbox)).toBe('123-45-6789');

    // Word offsets count from the untrimmed text, so they cannot be trusted once trimming moved it.
    const padded: TextItem = { ...item(`  ${exact}`, 0, 0), words: wordsOf(`  ${exact}`) };
    const [whole] = detectPageBoxes([padded], 1, 'blackout');
    expect(whole.valuePreview).toBe('SSN: ***-**-6789');
    expect(whole.bbox).toEqual({ x: 0, y: 0, w: 30.4, h: 2.4 });

    const [noWords] = detectPageBoxes([{ ...item(exact, 0, 0), words: [] }], 1, 'blackout');
    expect(noWords.bbox).toEqual({ x: 0, y: 0, w: 30.4, h: 2.4 });
  });

  it('merges overlapping candidates and keeps the order of first appearance', () => {
    const items = [
      item('Mobile: 07700 900123', 50, 40),
      item('SSN 123-45-6789', 10, 10),
      item('jo@example.org', 20, 10),
      item('nothing here', 10, 60),
    ];
    const boxes = detectPageBoxes(items, 1, 'blackout', fixedIds(5));
    expect(boxes.map((b) => [b.id, b.refCode])).toEqual([
      ['phone-1-0-5-0000', 'PHONE'],
      ['ssn-1-1-5-0000', 'SSN'],
    ]);
    expect(boxes[1].bbox.x).toBeCloseTo(9.8, 12);
    expect(boxes[1].bbox.w).toBeCloseTo(40.4, 12);
  });

  it('gives one candidate per item at most', () => {
    const boxes = detectPageBoxes([item('SSN 123-45-6789 jo@example.org 07700 900123', 0, 0)], 1, 'blackout');
    expect(boxes.map((b) => b.type)).toEqual(['ssn']);
  });
});
