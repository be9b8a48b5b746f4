import { describe, expect, it } from 'vitest';
import { estimatedWords, linesClearOfBoxes } from './searchableText';
import { textLayerProblems } from './textLayerCheck';

const SIZE = { width: 612, height: 792 };

describe('estimatedWords', () => {
  it('places the words of a whole-line run by their characters, so a word in a box is caught in the middle of a line', () => {
    // 20 characters over 40 % of the width: 2 % a character.
    const item = { str: 'Card number  hidden', leftPct: 10, topPct: 20, widthPct: 38, heightPct: 2 };
    expect(estimatedWords(item).map((w) => [w.text, w.x, w.w])).toEqual([['Card', 10, 8], ['number', 20, 12], ['hidden', 36, 12]]);
    const box = { page: 1, bbox: { x: 35, y: 19, w: 14, h: 4 } };
    const page = { size: SIZE, text: item.str, words: estimatedWords(item) };
    expect(textLayerProblems([page], [box], { compact: [], digits: [] })).toEqual(['page 1 has 1 word of text inside a burnt box']);
  });
});

describe('linesClearOfBoxes', () => {
  it('drops every word that touches a box and every line left empty, keeping the order of the rest', () => {
    const word = (text: string, x: number, y = 20) => ({ text, x, y, w: 6, h: 2 });
    const lines = [{ words: [word('Card', 10), word('4111', 30), word('paid', 50)] }, { words: [word('1111', 33, 23)] }, { words: [word('Total', 10, 40)] }];
    const boxes = [{ bbox: { x: 28, y: 19, w: 15, h: 7 } }];
    expect(linesClearOfBoxes(lines, boxes, SIZE).map((l) => l.words.map((w) => w.text))).toEqual([['Card', 'paid'], ['Total']]);
  });
});
