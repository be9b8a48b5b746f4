import { describe, expect, it } from 'vitest';
import type { TextItem } from '../model/textTypes';
import { searchAsRead, type ReadablePage } from './readerSearch';
import { foldPhrase } from './readerText';
import { searchText } from './search';

/** A run at (left, top) with one word box per run of non-blanks, one percentage point per character. */
function run(str: string, top: number, left = 0): TextItem {
  const words = [...str.matchAll(/\S+/g)].map((m) => ({ start: m.index, end: m.index + m[0].length, x: left + m.index, y: top, w: m[0].length, h: 2 }));
  return { str, leftPct: left, topPct: top, widthPct: str.length, heightPct: 2, words };
}

const page = (pageNumber: number, ...textItems: TextItem[]): ReadablePage => ({ pageNumber, width: 100, height: 100, textItems });

/** The text each match covers, read back from the runs' character grid. */
function covered(p: ReadablePage, phrase: string, wholeWord = false): string[] {
  return searchAsRead([p], phrase, { wholeWord }).map((m) => {
    const x = m.bbox.x + 0.2;
    const item = p.textItems.find((i) => Math.abs(i.topPct - (m.bbox.y + 0.2)) < 0.01 && x >= i.leftPct - 0.01 && x < i.leftPct + i.widthPct)!;
    return item.str.slice(Math.round(m.bbox.x + 0.2 - item.leftPct), Math.round(m.bbox.x + m.bbox.w - 0.2 - item.leftPct));
  });
}

describe('searchAsRead', () => {
  it.each([
    ['a ligature glyph', 'Mr Whit\ufb01eld signed', 'Whitfield'],
    ['a soft hyphen inside the word', 'Mr Whit\u00adfield signed', 'whitfield'],
    ['compatibility (full-width) letters', 'Mr \uff37\uff48\uff49\uff54\uff46\uff49\uff45\uff4c\uff44 signed', 'WHITFIELD'],
    ['a curly apostrophe', 'Ms O\u2019Brien signed', "o'brien"],
    ['a non-breaking hyphen', 'ref AB\u201112', 'ab-12'],
    ['blanks of other widths', 'Jane\u00a0\u2009Doe', 'jane doe'],
  ])('finds a phrase written with %s', (_kind, text, phrase) => {
    const matches = searchAsRead([page(1, run(text, 10))], phrase);
    expect(matches).toHaveLength(1);
    // The plain search misses these: that is what this search adds.
    if (!/^[\x20-\x7e]*$/.test(text)) expect(searchText([page(1, run(text, 10))], phrase)).toEqual([]);
  });

  it('finds a word hyphenated at a line end and boxes both halves as one occurrence', () => {
    const p = page(1, run('signed by Sarah Whit-', 10), run('field on Monday', 13));
    const matches = searchAsRead([p], 'Whitfield');
    expect(covered(p, 'Whitfield')).toEqual(['Whit-', 'field']);
    expect(new Set(matches.map((m) => m.occurrence)).size).toBe(1);
    // A phrase that keeps the hyphen is found too, and one running over a plain line end.
    expect(searchAsRead([p], 'whit-field')).toHaveLength(2);
    expect(covered(page(1, run('to Jane', 10), run('Doe of', 13)), 'jane doe')).toEqual(['Jane', 'Doe']);
  });

  it('runs from one text run into the next on a line', () => {
    const p = page(1, run('Jane', 10, 10), run('Whitfield', 10, 15));
    expect(covered(p, 'jane whitfield')).toEqual(['Jane', 'Whitfield']);
  });

  it('with whole words, passes over the phrase inside a longer word', () => {
    const p = page(1, run('Whitfield field fields', 10));
    expect(covered(p, 'field')).toEqual(['Whitfield', 'field', 'fields']);
    expect(covered(p, 'field', true)).toEqual(['field']);
    expect(covered(page(1, run('(field)', 10)), 'field', true)).toEqual(['(field)']);
  });

  it('finds all the plain search finds', () => {
    // A run without a height makes no line, but the plain search still reads it.
    const flat: TextItem = { str: 'Whitfield', leftPct: 10, topPct: 40, widthPct: 20, heightPct: 0 };
    const pages = [page(1, run('Whitfield', 10), flat), page(2, run('WHITFIELD and whitfield', 10))];
    const plain = searchText(pages, 'whitfield');
    const read = searchAsRead(pages, 'whitfield');
    expect(read.map(({ page: p, bbox }) => ({ page: p, bbox }))).toEqual(expect.arrayContaining(plain));
    const occurrences = (n: number) => new Set(read.filter((m) => m.page === n).map((m) => m.occurrence)).size;
    expect([occurrences(1), occurrences(2)]).toEqual([2, 2]);
  });

  it.each(['', 'a', ' \u00ad a '])('searches nothing for %j', (phrase) => {
    expect(searchAsRead([page(1, run('a a a', 10))], phrase)).toEqual([]);
  });

  it('folds a typed phrase as page text', () => {
    expect(foldPhrase('  Whit\ufb01eld \u2013  O\u2019Brien ')).toBe("whitfield - o'brien");
  });
});
