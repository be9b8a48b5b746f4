import { describe, expect, it } from 'vitest';
import { annotationEntries } from './annotationText';
import { type AnnotationEntry, glyphLines, nearlySame, paintingAnnotations, readAppearances, unheldReadLines } from './appearanceText';
import type { PlacedGlyph } from './glyphGeometry';
import type { ReadTextItem } from './ocr';

/** Glyphs of `text` on one line from x at baseline box top..top+10, 6 points a character; spaces are space glyphs. */
const glyphsOf = (text: string, annotation: string, x = 100, top = 100): PlacedGlyph[] =>
  [...text].map((ch, k) => ({ text: ch, left: x + k * 6, right: x + k * 6 + 5, top, bottom: top + 10, annotation }));

const entry = (id: string, str: string): AnnotationEntry => ({ id, subtype: 'Text field', str, readsAsText: str.length > 0, box: { x: 10, y: 10, w: 40, h: 4 } });

describe('readAppearances', () => {
  it.each([
    ['glyphs that spell what it holds', 'N/A', glyphsOf('N/A', 'a'), true, { items: 0, toRead: 0, drawn: 0 }],
    ['glyphs that spell it with other spacing', '4111 1111', glyphsOf('41111111', 'a'), true, { items: 0, toRead: 0, drawn: 0 }],
    ['glyphs that spell a card over a value of N/A', 'N/A', glyphsOf('4111 1111 1111 1111', 'a'), true, { items: 1, toRead: 1, drawn: 1 }],
    ['glyphs where it holds nothing', '', glyphsOf('jane@example.com', 'a'), true, { items: 1, toRead: 1, drawn: 1 }],
    ['painting without any glyph', 'Reviewed', [], true, { items: 0, toRead: 1, drawn: 0 }],
    ['a glyph whose text cannot be had', 'N/A', [...glyphsOf('N/', 'a'), { ...glyphsOf('A', 'a', 112)[0], text: '' }], true, { items: 1, toRead: 1, drawn: 0 }],
    ['a glyph that cannot be placed', 'N/A', [...glyphsOf('N/', 'a'), { ...glyphsOf('A', 'a', 112)[0], left: NaN }], true, { items: 1, toRead: 1, drawn: 0 }],
    ['nothing painted', 'N/A', [], false, { items: 0, toRead: 0, drawn: 0 }],
    ['glyphs that spell what it holds in a face whose text may not be what it draws', 'N/A', glyphsOf('N/A', 'a').map((g) => ({ ...g, textUnsure: true as const })), true, { items: 0, toRead: 1, drawn: 0 }],
    ['only another annotation’s glyphs', 'N/A', glyphsOf('4111 1111 1111 1111', 'b'), true, { items: 0, toRead: 1, drawn: 0 }],
  ])('%s', (_name, holds, glyphs, paints, expected) => {
    const reading = readAppearances([entry('a', holds)], glyphs, new Set(paints ? ['a'] : []), 1, 595, 842);
    expect({ items: reading.items.length, toRead: reading.toRead.length, drawn: reading.drawn.length }).toEqual(expected);
  });

  it('gives the drawn text its glyphs’ boxes and lists it with what the annotation holds', () => {
    const reading = readAppearances([entry('a', 'N/A')], glyphsOf('4111 1111', 'a', 100, 200), new Set(['a']), 2, 600, 800);
    expect(reading.items).toEqual([
      {
        str: '4111 1111',
        leftPct: (100 / 600) * 100,
        topPct: 25,
        widthPct: (53 / 600) * 100,
        heightPct: (10 / 800) * 100,
        words: [
          { start: 0, end: 4, x: (100 / 600) * 100, y: 25, w: (23 / 600) * 100, h: (10 / 800) * 100 },
          { start: 5, end: 9, x: (130 / 600) * 100, y: 25, w: (23 / 600) * 100, h: (10 / 800) * 100 },
        ],
      },
    ]);
    expect(reading.drawn).toEqual([{ page: 2, subtype: 'Text field', holds: 'N/A', draws: '4111 1111' }]);
    expect(reading.toRead).toEqual([{ box: entry('a', '').box, subtype: 'Text field', holds: 'N/A' }]);
  });

  it('leaves a check mark out of the listing but still reads it', () => {
    const reading = readAppearances([entry('a', '')], glyphsOf('✔', 'a'), new Set(['a']), 1, 595, 842);
    expect(reading.drawn).toEqual([]);
    expect(reading.toRead).toHaveLength(1);
  });
});

describe('glyphLines', () => {
  it.each([
    ['a gap of a third of the line height parts words', [...glyphsOf('ab', 'a', 100), ...glyphsOf('cd', 'a', 115)], ['ab cd']],
    ['a glyph below the line starts another', [...glyphsOf('ab', 'a', 100, 100), ...glyphsOf('cd', 'a', 112, 120)], ['ab', 'cd']],
    ['a step back along the line starts another', [...glyphsOf('abcd', 'a', 100), ...glyphsOf('ef', 'a', 60)], ['abcd', 'ef']],
    ['glyphs that cannot be placed are left out', [...glyphsOf('ab', 'a'), { ...glyphsOf('c', 'a', 112)[0], top: NaN }], ['ab']],
  ])('%s', (_name, glyphs, lines) => {
    expect(glyphLines(glyphs, 595, 842).map((l) => l.str)).toEqual(lines);
  });
});

describe('paintingAnnotations', () => {
  it('names the annotations that paint between their begin and end', () => {
    const ops = { fnArray: [80, 10, 11, 81, 80, 22, 81, 22], argsArray: [['quiet'], [], [], [], ['paints'], [], [], []] };
    expect([...paintingAnnotations(ops, new Set([22]), 80, 81)]).toEqual(['paints']);
  });
});

describe('annotationEntries', () => {
  const viewport = [1, 0, 0, -1, 0, 842];
  it.each([
    ['a link without an appearance', { subtype: 'Link', rect: [0, 0, 10, 10], hasAppearance: false }, []],
    ['a square with an appearance', { subtype: 'Square', rect: [0, 0, 10, 10], hasAppearance: true }, ['Square']],
    ['a push button', { subtype: 'Widget', fieldType: 'Btn', rect: [0, 0, 10, 10], hasAppearance: true }, ['Button']],
    ['a hidden stamp', { subtype: 'Stamp', rect: [0, 0, 10, 10], annotationFlags: 2, hasAppearance: true }, []],
  ])('%s', (_name, annotation, kinds) => {
    expect(annotationEntries([annotation], viewport, 595, 842).map((e) => e.subtype)).toEqual(kinds);
  });

  it.each([
    ['a text field’s value', { subtype: 'Widget', fieldType: 'Tx', fieldValue: 'N/A' }, true],
    ['a FreeText’s contents', { subtype: 'FreeText', contents: 'Reviewed' }, true],
    ['a sticky note’s contents', { subtype: 'Text', contents: 'Call me' }, true],
    ['a Square’s contents, shown by no drawing', { subtype: 'Square', contents: 'See note' }, false],
    ['a push button, which holds no text', { subtype: 'Widget', fieldType: 'Btn' }, false],
  ])('tells whether %s is read as text of the page', (_name, annotation, reads) => {
    const [e] = annotationEntries([{ ...annotation, rect: [0, 0, 10, 10] }], viewport, 595, 842);
    expect(e.readsAsText).toBe(reads);
  });
});

describe('unheldReadLines', () => {
  const line = (str: string, x: number, y: number): ReadTextItem => ({ str, leftPct: x, topPct: y, widthPct: 30, heightPct: 2, words: [], confidences: [] });
  const region = { box: { x: 10, y: 10, w: 40, h: 4 }, subtype: 'Text field', holds: 'N/A' };
  const own = (str: string) => ({ str, leftPct: 10, topPct: 10, widthPct: 40, heightPct: 4 });
  it.each([
    ['a card read over an item that says N/A', line('4111 1111 1111 1111', 12, 11), [own('N/A')], true],
    ['a line an item there already spells', line('4111 1111', 12, 11), [own('4111 1111 1111 1111')], false],
    ['a line outside every region', line('4111 1111 1111 1111', 60, 60), [], false],
  ])('%s', (_name, read, items, kept) => {
    expect(unheldReadLines([read], [region], items)).toEqual(kept ? [read] : []);
  });
});

describe('nearlySame', () => {
  it.each([
    ['MargaretOkafor', 'MargaretOkafor', true],
    ['Margaret0kafor', 'MargaretOkafor', true],
    ['4111111111111111', 'N/A', false],
    ['Approved', 'Reviewed', false],
    ['', 'N/A', false],
  ])('%s against %s: %s', (read, text, same) => {
    expect(nearlySame(read, text)).toBe(same);
  });
});
