import { describe, expect, it } from 'vitest';
import type { RedactionBox } from '../model/redactionBox';
import { boxedValues, burntValueForms, leakedValue, textLayerProblems, wordTouchesBox } from './textLayerCheck';

const LETTER = { width: 612, height: 792 };

function box(bbox: RedactionBox['bbox'], page = 1, extra: Partial<RedactionBox> = {}): RedactionBox {
  return { id: 'b', refCode: 'b', category: 'custom', type: 'custom', label: 'Zone', valuePreview: 'Zone', bbox, active: true, page, style: 'blackout', ...extra };
}

describe('leakedValue', () => {
  const values = burntValueForms(['4111 1111 1111 1111', 'GB29 NWBK 6016 1331 9268 19', 'Jane.Doe@example.com', '12']);
  it.each([
    ['the value as printed', 'Card 4111 1111 1111 1111 paid', '41111111111111111'.slice(0, 16)],
    ['its digits run together', 'ref 4111111111111111', '4111111111111111'],
    ['its digits under other separators', 'ref 4111-1111.1111/1111', '4111111111111111'],
    ['letters in another case and spacing', 'iban gb29nwbk60161331926819', 'gb29nwbk60161331926819'],
    ['an e-mail address', 'write to JANE.DOE@EXAMPLE.COM', 'jane.doe@example.com'],
    ['nothing burnt', 'Closing balance 2,481.97 on 12 May', null],
    ['part of a value only', 'card ending 1111', null],
  ])('%s', (_name, text, expected) => {
    expect(leakedValue(text, values)).toBe(expected);
  });

  it('leaves out forms too short to tell from ordinary text', () => {
    expect(burntValueForms(['12', 'Ann', 'SSN 12-3'])).toEqual({ compact: ['ssn12-3'], digits: [] });
  });
});

describe('textLayerProblems', () => {
  const word = (text: string, x: number, y: number) => ({ text, x, y, w: 6, h: 2 });
  it.each([
    ['a word clear of every box', [word('Balance', 10, 10)], [box({ x: 50, y: 10, w: 20, h: 3 })], []],
    ['a word inside a box', [word('Secret', 52, 10.5)], [box({ x: 50, y: 10, w: 20, h: 3 })], ['page 1 has 1 word of text inside a burnt box']],
    ['a box on another page', [word('Secret', 52, 10.5)], [box({ x: 50, y: 10, w: 20, h: 3 }, 2)], []],
    // Turned a quarter about its centre (60, 11.5), the box spans y 1.5 to 21.5 in page points.
    ['a word inside a turned box, outside it unturned', [word('Below', 57, 16)], [box({ x: 50, y: 10, w: 20, h: 3, rotation: 90 })], ['page 1 has 1 word of text inside a burnt box']],
    ['a word beside a turned box, inside it unturned', [word('Beside', 64, 10.5)], [box({ x: 50, y: 10, w: 20, h: 3, rotation: 90 })], []],
  ])('%s', (_name, words, boxes, expected) => {
    expect(textLayerProblems([{ size: LETTER, words, text: words.map((w) => w.text).join(' ') }], boxes, { compact: [], digits: [] })).toEqual(expected);
  });

  it('names the page whose text holds a value without repeating the value', () => {
    const problems = textLayerProblems(
      [{ size: LETTER, words: [], text: 'nothing' }, { size: LETTER, words: [], text: 'Card 4111111111111111' }],
      [],
      burntValueForms(['4111 1111 1111 1111']),
    );
    expect(problems).toEqual(['page 2 holds a burnt value in its text']);
  });

  it('takes a word that only grazes a box as touching it, though its centre is outside', () => {
    const b = box({ x: 50, y: 10, w: 20, h: 3 }).bbox;
    expect(wordTouchesBox({ text: 'Edge', x: 45, y: 10, w: 6, h: 2 }, b, LETTER)).toBe(true);
    expect(wordTouchesBox({ text: 'Far', x: 30, y: 10, w: 6, h: 2 }, b, LETTER)).toBe(false);
  });
});

describe('boxedValues', () => {
  const page = (textItems: Parameters<typeof boxedValues>[1][number]['textItems']) => [{ pageNumber: 1, ...LETTER, textItems }];

  it('takes the characters under a drawn box from an item without word boxes by their place', () => {
    // 20 characters over 40 % of the width: each character 2 % wide; the box covers characters 8 to 19.
    const items = [{ str: 'Account 12345678 ok', leftPct: 10, topPct: 20, widthPct: 38, heightPct: 2 }];
    expect(boxedValues([box({ x: 26, y: 19.5, w: 16, h: 3 })], page(items))).toEqual(['12345678']);
  });

  it('takes the words whose middle is under a box from an item with word boxes, each piece of a split value too, and search terms', () => {
    const items = [
      { str: 'Sort 12-34-56', leftPct: 10, topPct: 20, widthPct: 20, heightPct: 2, words: [{ start: 0, end: 4, x: 10, y: 20, w: 6, h: 2 }, { start: 5, end: 13, x: 18, y: 20, w: 12, h: 2 }] },
      { str: '7890', leftPct: 10, topPct: 23, widthPct: 8, heightPct: 2 },
    ];
    const boxes = [box({ x: 17.5, y: 19, w: 13, h: 7 }), box({ x: 80, y: 80, w: 5, h: 5 }, 1, { type: 'search', valuePreview: 'Harrow' })];
    expect(boxedValues(boxes, page(items))).toEqual(['12-34-56', 'Harrow']);
    expect(boxedValues([box({ x: 9, y: 19, w: 22, h: 7 })], page(items))).toEqual(['Sort 12-34-56 7890', 'Sort 12-34-56', '7890']);
    // A box that only grazes the label takes the value alone: the label stays in the layer and must not fail it.
    expect(boxedValues([box({ x: 15.5, y: 19, w: 15, h: 4 })], page(items))).toEqual(['12-34-56']);
  });
});
