import { describe, expect, it } from 'vitest';
import type { RedactionBox } from '../model/redactionBox';
import type { TextItem, WordBox } from '../model/textTypes';
import { addSearchBoxes, type SearchMatch, searchText } from './search';
import { coveredText, wordsOf } from './detectTestKit';

function item(str: string, leftPct = 10, topPct = 10, words?: readonly WordBox[]): TextItem {
  return { str, leftPct, topPct, widthPct: 30, heightPct: 2, ...(words ? { words } : {}) };
}

const page = (pageNumber: number, ...textItems: TextItem[]) => ({ pageNumber, textItems });
const padded = (left: number, top: number) => ({ x: left - 0.2, y: top - 0.2, w: 30.4, h: 2.4 });

describe('searchText', () => {
  it.each(['', 'a', '  a  ', '\u3000\u00a0'])('searches nothing for %j', (phrase) => {
    expect(searchText([page(1, item('a a a'))], phrase)).toEqual([]);
  });

  it('trims the phrase and ignores letter case, but not accents or spacing', () => {
    const pages = [page(1, item('IBAN', 10, 10), item('iban', 10, 20)), page(2, item('Iban:', 10, 30), item('Ibán', 10, 40))];
    expect(searchText(pages, '  IBAN ')).toEqual([
      { page: 1, bbox: padded(10, 10) },
      { page: 1, bbox: padded(10, 20) },
      { page: 2, bbox: padded(10, 30) },
    ]);
    expect(searchText([page(1, item('pay  slip'))], 'pay slip')).toEqual([]);
  });

  it('gives one match per item without word boxes, however often the phrase occurs', () => {
    expect(searchText([page(3, item('aaaa'))], 'aa')).toEqual([{ page: 3, bbox: padded(10, 10) }]);
  });

  it('counts occurrences without overlap and gives one match per distinct covered area', () => {
    const charWords = [...'aaaa'].map((_, k) => ({ start: k, end: k + 1, x: 10 * k, y: 50, w: 5, h: 2 }));
    const matches = searchText([page(1, item('aaaa', 0, 50, charWords))], 'aa');
    // Occurrences at 0 and 2, not at 1.
    expect(matches.map((m) => [m.bbox.x, m.bbox.w])).toEqual([
      [0, 15.4],
      [19.8, 15.4],
    ]);

    const text = 'pay pay';
    const two = searchText([page(1, item(text, 0, 0, wordsOf(text)))], 'PAY');
    expect(two.map((m) => coveredText(text, m.bbox))).toEqual(['pay', 'pay']);

    // Two occurrences inside one word share its box and give one match.
    const one = searchText([page(1, item('abab', 0, 0, wordsOf('abab')))], 'ab');
    expect(one).toHaveLength(1);
  });

  it('uses the item box when the item has surrounding whitespace or the locator finds nothing', () => {
    const text = ' pay pay';
    const matches = searchText([page(1, item(text, 10, 10, wordsOf(text)))], 'pay');
    expect(matches).toEqual([{ page: 1, bbox: padded(10, 10) }]);
    const gap = searchText([page(1, item('pay pay', 10, 10, [{ start: 0, end: 3, x: 0, y: 0, w: 3, h: 2 }]))], 'pay');
    expect(gap.map((m) => m.bbox.x)).toEqual([0, 9.8]);
  });

  it('never matches across two items', () => {
    expect(searchText([page(1, item('Sort'), item('Code'))], 'sort code')).toEqual([]);
  });

  it('keeps word offsets right after letters whose lower case is longer', () => {
    const text = '\u0130\u0130\u0130 ab cd';
    const matches = searchText([page(1, item(text, 0, 0, wordsOf(text)))], 'AB');
    expect(matches.map((m) => coveredText(text, m.bbox))).toEqual(['ab']);
    expect(searchText([page(1, item(text, 0, 0, wordsOf(text)))], 'i\u0307i').map((m) => coveredText(text, m.bbox))).toEqual([
      '\u0130\u0130\u0130',
    ]);
  });
});

function searchBox(n: number, x: number): RedactionBox {
  return {
    id: `search-1-${n}`,
    refCode: `FR-0${n}`,
    category: 'custom',
    type: 'search',
    label: 'Find: "x"',
    valuePreview: 'x',
    bbox: { x, y: 0, w: 1, h: 1 },
    active: true,
    page: 1,
    style: 'blackout',
  };
}

describe('addSearchBoxes', () => {
  const match = (page: number, x: number, y = 10, w = 20, h = 2): SearchMatch => ({ page, bbox: { x, y, w, h } });

  it('builds find-and-redact boxes with the term as typed, always in black', () => {
    const { boxes, added } = addSearchBoxes([], [match(2, 5), match(1, 40)], '  IBAN ', () => 1_700_000_000_555);
    expect(added).toBe(2);
    expect(boxes).toEqual([
      {
        id: 'search-1700000000555-0',
        refCode: 'FR-01',
        category: 'custom',
        type: 'search',
        label: 'Find: "IBAN"',
        valuePreview: 'IBAN',
        bbox: { x: 5, y: 10, w: 20, h: 2 },
        active: true,
        page: 2,
        style: 'blackout',
      },
      expect.objectContaining({ id: 'search-1700000000555-1', refCode: 'FR-02', page: 1 }),
    ]);
  });

  it('skips matches within 0.1 of any existing box on the same page, and adds nothing twice', () => {
    const existing: RedactionBox = { ...searchBox(1, 0), type: 'email', active: false, bbox: { x: 30, y: 10, w: 20, h: 2 } };
    const matches = [match(1, 30.09, 10.09, 19.91, 2.09), match(1, 30, 10, 20, 2.1), match(2, 30), match(1, 60)];
    const first = addSearchBoxes([existing], matches, 'x', () => 7);
    expect(first.added).toBe(3);
    expect(first.boxes.slice(1).map((b) => [b.page, b.bbox.x, b.bbox.h])).toEqual([
      [1, 30, 2.1],
      [2, 30, 2],
      [1, 60, 2],
    ]);

    const again = addSearchBoxes(first.boxes, matches, 'x', () => 8);
    expect(again.added).toBe(0);
    expect(again.boxes).toBe(first.boxes);
  });

  it('does not compare the matches of one call with each other', () => {
    expect(addSearchBoxes([], [match(1, 5), match(1, 5)], 'x').added).toBe(2);
  });

  it('numbers from the count of search boxes present, so numbers repeat after removals', () => {
    const three = [searchBox(1, 0), searchBox(2, 10), searchBox(3, 20)];
    const next = addSearchBoxes(three, [match(1, 50)], 'x').boxes;
    expect(next.at(-1)?.refCode).toBe('FR-04');
    const withoutSecond = three.filter((b) => b.refCode !== 'FR-02');
    expect(addSearchBoxes(withoutSecond, [match(1, 50)], 'x').boxes.map((b) => b.refCode)).toEqual(['FR-01', 'FR-03', 'FR-03']);
  });

  it('writes numbers past 99 in full', () => {
    const many = Array.from({ length: 99 }, (_, i) => ({ ...searchBox(1, i), refCode: `FR-${i}` }));
    expect(addSearchBoxes(many, [match(2, 0)], 'x').boxes.at(-1)?.refCode).toBe('FR-100');
  });
});
