import { describe, expect, it } from 'vitest';
import { coveredText, fixedIds, wordsOf } from './detectTestKit';
import type { ReadTextItem } from './ocr';
import { detectPage } from './pagePass';
import { detectReadPage, digitCorrected } from './uncertainReads';

/** A read line laid out one percentage point per character; `unsure` lists offsets read with confidence 40. */
function readItem(str: string, unsure: readonly number[] = [], row = 0): ReadTextItem {
  return {
    str,
    leftPct: 0,
    topPct: 10 + row * 5,
    widthPct: str.length,
    heightPct: 2,
    words: wordsOf(str).map((w) => ({ ...w, y: w.y + row * 5 })),
    confidences: [...str].map((_, k) => (unsure.includes(k) ? 40 : 95)),
  };
}

const ids = fixedIds(1_700_000_000_000, [0.1, 0.2, 0.3, 0.4]);

describe('digitCorrected', () => {
  it.each([
    ['Card 4111 1l11 1111 1111', 'Card 4111 1111 1111 1111'],
    ['IBAN GB29 NWBK 6O16 1331 9268 19', 'IBAN GB29 NWBK 6016 1331 9268 19'],
    ['SSN 2l9-09-9999', 'SSN 219-09-9999'],
    // Words and codes with as many letters as digits stay as read.
    ['Room B2, Boston', 'Room B2, Boston'],
    ['GB29 NWBK', 'GB29 NWBK'],
  ])('%s', (read, expected) => {
    expect(digitCorrected(read).text).toBe(expected);
  });
});

describe('detectReadPage', () => {
  it.each([
    // line, unsure offsets, type, the text the box must cover
    ['Card 4111 1l11 1111 1111', [], 'credit_card', '4111 1l11 1111 1111'],
    ['Card 4111 1111 1111 1121', [22], 'credit_card', '4111 1111 1111 1121'],
    ['IBAN GB29 NWBK 6O16 1331 9268 19', [], 'bank_account', 'GB29 NWBK 6O16 1331 9268 19'],
    ['IBAN GB29 NWBK 6016 1331 9268 18', [31], 'bank_account', 'GB29 NWBK 6016 1331 9268 18'],
    ['Email jane.examp1e@examp1e.org', [], 'email', 'jane.examp1e@examp1e.org'],
  ] as const)('%s is boxed%s', (line, unsure, type, value) => {
    const boxes = detectReadPage([readItem(line, unsure)], { pageNumber: 2, width: 612, height: 792 }, 'blackout', ids);
    expect(boxes).toHaveLength(1);
    expect(boxes[0]).toMatchObject({ type, page: 2, active: true });
    expect(coveredText(line, boxes[0].bbox)).toBe(value);
  });

  it('flags only the findings that hinge on a doubtful character', () => {
    const boxes = detectReadPage(
      [readItem('Card 4111 1111 1111 1111'), readItem('Card 4111 1111 1111 1121', [22], 1)],
      { pageNumber: 1, width: 612, height: 792 },
      'blackout',
      ids,
    );
    expect(boxes.map((b) => b.uncertain ?? false)).toEqual([false, true]);
  });

  it.each([
    // A checksum failure that the reader was sure of is a different number, not a misread.
    ['Card 4111 1111 1111 1121', []],
    // Sixteen digits that start like no card (an order number) stay unboxed even when unsure.
    ['Order 9111 1111 1111 1121', [23]],
    ['Invoice 2024-0117 total 1,250.00', [9]],
  ] as const)('%s gives no box', (line, unsure) => {
    expect(detectReadPage([readItem(line, unsure)], { pageNumber: 1, width: 612, height: 792 }, 'blackout', ids)).toEqual([]);
  });

  it('gives the page\'s own findings unchanged on items that were not read from pixels', () => {
    const typed = { str: 'Card 4111 1121 1111 1111', leftPct: 0, topPct: 10, widthPct: 24, heightPct: 2, words: wordsOf('Card 4111 1121 1111 1111') };
    const geometry = { pageNumber: 1, width: 612, height: 792 };
    expect(detectReadPage([typed], geometry, 'blackout', fixedIds(5))).toEqual(detectPage([typed], geometry, 'blackout', fixedIds(5)));
  });
});
