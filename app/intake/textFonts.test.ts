import { describe, expect, it } from 'vitest';
import type { TextItem } from '../model/textTypes';
import { fontsOfText, textFontOf } from './textFonts';

describe('fonts as the engine tells of them', () => {
  it.each([
    ['an embedded subset, its tag dropped', { name: 'BAAAAA+DejaVuSerif', missingFile: false }, { name: 'DejaVuSerif', drawnFromFile: true }],
    ['a standard font drawn by a face of the system', { name: 'Helvetica', missingFile: true }, { name: 'Helvetica', drawnFromFile: false }],
    ['Type 3 procedures', { name: 'Logo', isType3Font: true, missingFile: false }, { name: 'Logo', drawnFromFile: true }],
    ['no name, no word on its file', {}, { name: 'g_d0_f1', drawnFromFile: false }],
  ])('%s', (_, font, expected) => {
    expect(textFontOf(font, 'g_d0_f1')).toEqual(expected);
  });

  it('knows only the fonts the engine has handed over, and survives one it cannot', () => {
    const at = (font: string): TextItem => ({ str: 'x', leftPct: 0, topPct: 0, widthPct: 1, heightPct: 1, font });
    const store = {
      has: (name: string) => name !== 'later',
      get: (name: string) => {
        if (name === 'broken') throw new Error('not resolved');
        return { name: `ABCDEF+${name}`, missingFile: false };
      },
    };
    const fonts = fontsOfText([at('a'), at('a'), at('later'), at('broken'), { ...at('b'), font: undefined }], store);
    expect([...fonts]).toEqual([['a', { name: 'a', drawnFromFile: true }]]);
  });
});
