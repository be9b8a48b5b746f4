import { describe, expect, it } from 'vitest';
import type { TextFont } from '../model/studioState';
import type { TextItem } from '../model/textTypes';
import { doubtedFonts, fontSampleItems, fontVerdict } from './fontDoubt';

const item = (str: string, font?: string): TextItem => ({ str, leftPct: 10, topPct: 10, widthPct: 30, heightPct: 2, ...(font ? { font } : {}) });

describe('which fonts of a layer are doubted', () => {
  const fonts = new Map<string, TextFont>([
    ['f1', { name: 'DejaVuSerif', drawnFromFile: true }],
    // Two subsets of one font on different pages (or dictionaries) count as one font.
    ['f2', { name: 'DejaVuSerif', drawnFromFile: true }],
    ['f3', { name: 'Helvetica', drawnFromFile: false }],
    ['f4', { name: 'Type3Logo', drawnFromFile: true }],
  ]);

  it.each([
    ['an embedded font, whatever its dictionary', [item('Card 1', 'f1'), item('Card 2', 'f2')], { DejaVuSerif: ['Card 1', 'Card 2'] }],
    ['a font the system draws from its characters', [item('Card number', 'f3')], {}],
    ['a font the engine did not hand over, or no font at all', [item('Card', 'f9'), item('Card')], {}],
    ['each doubted font apart, the others left out', [item('a', 'f1'), item('b', 'f3'), item('c', 'f4')], { DejaVuSerif: ['a'], Type3Logo: ['c'] }],
  ])('%s', (_, items, expected) => {
    const byFont = doubtedFonts(items, fonts);
    expect(Object.fromEntries([...byFont].map(([font, list]) => [font, list.map((i) => i.str)]))).toEqual(expected);
  });
});

describe('sampling one font', () => {
  it('takes the lines that meet most of its characters, not merely the longest', () => {
    const items = [
      item('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'),
      item('Harrow and Fenwick'),
      item('vkyvd xrrv rkmk ffkr'),
      item('short'),
    ];
    expect(fontSampleItems(items).map((i) => i.str)).toEqual(['Harrow and Fenwick', 'vkyvd xrrv rkmk ffkr']);
  });

  it('skips lines too short to compare and stops when no line adds a character', () => {
    expect(fontSampleItems([item('ab 12'), item('Completion date'), item('Completion date')])).toEqual([item('Completion date')]);
    expect(fontSampleItems([])).toEqual([]);
  });
});

describe('the verdict on one font', () => {
  it.each([
    ['every line read says what the layer says, with a slip', [{ layer: 'Card used for the search fees', read: 'Card used for the searcn fees' }], true],
    ['digits mapped to letters on one line are enough, though another line agrees', [
      { layer: 'Completion date Friday', read: 'Completion date Friday' },
      { layer: 'hvxh xrrv rkmk ffkr', read: '5425 2334 3010 9903' },
    ], false],
    ['letters swapped throughout', [{ layer: 'Helluw & Fanwimk Turimisult', read: 'Harrow & Fenwick Solicitors' }], false],
    ['a line read only in part says nothing', [{ layer: 'Completion statement for the sale', read: 'Comp' }], null],
    ['nothing read', [{ layer: 'Completion statement', read: '' }], null],
    ['no lines', [], null],
  ])('%s', (_, samples, verdict) => {
    expect(fontVerdict(samples)).toBe(verdict);
  });
});
