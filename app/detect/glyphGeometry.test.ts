import { describe, expect, it } from 'vitest';
import { type GlyphFont, type OperatorListLike, TEXT_OPS as OP, placeGlyphs } from './glyphGeometry';

const font: GlyphFont = { fontMatrix: [0.001, 0, 0, 0.001, 0, 0], ascent: 0.8, descent: -0.2 };
const glyph = (unicode: string, width = 500) => ({ unicode, width, isSpace: unicode === ' ' });
// Display space of a 600-high page at scale 1: y flips.
const VIEWPORT = [1, 0, 0, -1, 0, 600];

function ops(list: [number, unknown[]][]): OperatorListLike {
  return { fnArray: list.map(([fn]) => fn), argsArray: list.map(([, args]) => args) };
}

const lefts = (text: string, list: [number, unknown[]][]) =>
  placeGlyphs(ops(list), () => font, VIEWPORT)
    .filter((g) => text.includes(g.text))
    .map((g) => +g.left.toFixed(3));

describe('placeGlyphs', () => {
  it.each<[string, [number, unknown[]][], number[]]>([
    [
      'advances by the glyph widths at the font size',
      [[OP.setFont, ['F1', 10]], [OP.setTextMatrix, [1, 0, 0, 1, 100, 500]], [OP.showText, [[glyph('a'), glyph('b')]]]],
      [100, 105],
    ],
    [
      'kerning numbers move the next glyph back',
      [[OP.setFont, ['F1', 10]], [OP.setTextMatrix, [1, 0, 0, 1, 100, 500]], [OP.showText, [[glyph('a'), 200, glyph('b')]]]],
      [100, 103],
    ],
    [
      'character and word spacing, and the horizontal scale',
      [
        [OP.setFont, ['F1', 10]],
        [OP.setCharSpacing, [1]],
        [OP.setWordSpacing, [4]],
        [OP.setHScale, [50]],
        [OP.setTextMatrix, [1, 0, 0, 1, 100, 500]],
        [OP.showText, [[glyph('a'), glyph(' '), glyph('b')]]],
      ],
      // a: 5 + 1 = 6 → 3 at half scale; space: 5 + 1 + 4 = 10 → 5.
      [100, 108],
    ],
    [
      'a form matrix and a saved state',
      [
        [OP.save, []],
        [OP.paintFormXObjectBegin, [[2, 0, 0, 2, 10, 0], null]],
        [OP.setFont, ['F1', 10]],
        [OP.setTextMatrix, [1, 0, 0, 1, 50, 100]],
        [OP.showText, [[glyph('a')]]],
        [OP.paintFormXObjectEnd, []],
        [OP.restore, []],
        [OP.setFont, ['F1', 10]],
        [OP.setTextMatrix, [1, 0, 0, 1, 50, 100]],
        [OP.showText, [[glyph('b')]]],
      ],
      [110, 50],
    ],
    [
      'lines moved by the leading',
      [
        [OP.setFont, ['F1', 10]],
        [OP.setTextMatrix, [1, 0, 0, 1, 100, 500]],
        [OP.setLeadingMoveText, [20, -12]],
        [OP.showText, [[glyph('a')]]],
        [OP.nextLine, []],
        [OP.showText, [[glyph('b')]]],
      ],
      [120, 120],
    ],
  ])('%s', (_name, list, expected) => {
    expect(lefts('ab', list)).toEqual(expected);
  });

  it('spans the font height around the baseline, flipped onto the display', () => {
    const [g] = placeGlyphs(
      ops([[OP.setFont, ['F1', 10]], [OP.setTextMatrix, [1, 0, 0, 1, 100, 500]], [OP.showText, [[glyph('a')]]]]),
      () => font,
      VIEWPORT,
    );
    // Ascent raised to the run boxes' 0.92, descent to their 0.25.
    expect([g.left, g.right, g.top, g.bottom].map((v) => +v.toFixed(3))).toEqual([100, 105, 90.8, 102.5]);
  });

  it('takes the run extents for a font whose metrics are not numbers, as Type 3 fonts report them', () => {
    const [g] = placeGlyphs(
      ops([[OP.setFont, ['T3', 10]], [OP.setTextMatrix, [1, 0, 0, 1, 100, 500]], [OP.showText, [[glyph('7', 560)]]]]),
      () => ({ fontMatrix: [0.001, 0, 0, 0.001, 0, 0], isType3Font: true, ascent: NaN, descent: NaN }),
      VIEWPORT,
    );
    expect([g.left, g.right, g.top, g.bottom].map((v) => +v.toFixed(3))).toEqual([100, 105.6, 90.8, 102.5]);
  });

  it('tags glyphs of an annotation appearance, drawn in the annotation space', () => {
    const placed = placeGlyphs(
      ops([
        [OP.beginAnnotation, ['7R', [0, 0, 50, 20], [1, 0, 0, 1, 300, 200], [1, 0, 0, 1, 0, 0], false]],
        [OP.setFont, ['F1', 10]],
        [OP.setTextMatrix, [1, 0, 0, 1, 2, 5]],
        [OP.showText, [[glyph('z')]]],
        [OP.endAnnotation, []],
      ]),
      () => font,
      VIEWPORT,
    );
    expect(placed).toEqual([expect.objectContaining({ text: 'z', left: 302, annotation: '7R' })]);
  });

  it.each<[string, GlyphFont, Record<string, unknown>, boolean]>([
    ['a system face drawing the character its text says', { ...font, missingFile: true }, { fontChar: 'z' }, false],
    ['a system face drawing a ligature its text spells out', { ...font, missingFile: true }, { unicode: 'fi', fontChar: '\ufb01' }, false],
    ['a system face drawing another character than its text', { ...font, missingFile: true }, { fontChar: '4' }, true],
    ['a font of the file’s own, whose text map may say anything', font, { fontChar: '\ue001' }, true],
    ['a Type 3 font', { ...font, missingFile: true, isType3Font: true }, { fontChar: 'z' }, true],
  ])('marks an annotation glyph whose text may not be what it draws: %s', (_name, face, fields, unsure) => {
    const annotationOps = (extra: Record<string, unknown>, annotated: boolean) =>
      ops([
        ...(annotated ? [[OP.beginAnnotation, ['7R', [0, 0, 50, 20], [1, 0, 0, 1, 0, 0], [1, 0, 0, 1, 0, 0], false]] as [number, unknown[]]] : []),
        [OP.setFont, ['F1', 10]],
        [OP.setTextMatrix, [1, 0, 0, 1, 2, 5]],
        [OP.showText, [[{ ...glyph('z'), ...extra }]]],
        ...(annotated ? [[OP.endAnnotation, []] as [number, unknown[]]] : []),
      ]);
    expect(placeGlyphs(annotationOps(fields, true), () => face, VIEWPORT)[0].textUnsure === true).toBe(unsure);
    // The page's own text is checked by its ink, never by this mark.
    expect(placeGlyphs(annotationOps(fields, false), () => face, VIEWPORT)[0].textUnsure).toBeUndefined();
  });

  it('gives no position for glyphs of a font it cannot follow', () => {
    const [g] = placeGlyphs(
      ops([[OP.setFont, ['V', 10]], [OP.showText, [[glyph('a')]]]]),
      () => ({ ...font, vertical: true }),
      VIEWPORT,
    );
    expect(Number.isNaN(g.left)).toBe(true);
  });
});
