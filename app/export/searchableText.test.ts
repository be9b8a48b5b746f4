import { describe, expect, it } from 'vitest';
import { blankBoxes, estimatedWords, linesClearOfBoxes } from './searchableText';
import { textLayerProblems } from './textLayerCheck';
import type { GreyImage } from '../detect/ocr';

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

describe('blankBoxes', () => {
  it('whitens the bounds of each box with a pixel of margin, a turned one by its turned bounds, and leaves the source as it was', () => {
    const image: GreyImage = { width: 10, height: 10, pixels: new Uint8Array(100) };
    const out = blankBoxes(image, [{ bbox: { x: 40, y: 40, w: 20, h: 20 } }]);
    const white = (img: GreyImage) => [...img.pixels].flatMap((v, i) => (v === 255 ? [i] : []));
    expect(white(out)).toEqual([33, 34, 35, 36, 43, 44, 45, 46, 53, 54, 55, 56, 63, 64, 65, 66]);
    expect(white(image)).toEqual([]);
    // A box 4 pixels by 1, turned a quarter, stands 1 wide and 4 tall about the same centre.
    const turned = blankBoxes(image, [{ bbox: { x: 30, y: 45, w: 40, h: 10, rotation: 90 } }]);
    const columns = new Set(white(turned).map((i) => i % 10));
    const rows = new Set(white(turned).map((i) => Math.floor(i / 10)));
    expect([...columns].sort()).toEqual([3, 4, 5, 6]);
    expect([...rows].sort()).toEqual([2, 3, 4, 5, 6, 7]);
  });
});
