import { describe, expect, it } from 'vitest';
import type { TextItem } from '../model/textTypes';
import { layerVerdict, oddCharacters, readingDisagrees, sampleItems, textAgreement } from './layerAgreement';

const item = (str: string): TextItem => ({ str, leftPct: 10, topPct: 10, widthPct: 30, heightPct: 2 });

describe('text layer against its ink', () => {
  it.each([
    ['the same words, read with a slip', 'Card number: 4929 1234 5678 9015', 'Card numbcr: 4929 1234 5678 9015', true],
    ['a layer whose fonts map digits to letters', 'Card number: JILJ ABCD EFGH JOAE', 'Card number: 4929 1234 5678 9015', false],
    ['a lying OCR layer', 'Lorem ipsum dolor sit amet consectetur', 'Email: r.holloway@example.net', false],
  ])('%s', (_, layer, read, agrees) => {
    expect(textAgreement(layer, read) >= 0.5).toBe(agrees);
    expect(layerVerdict([{ layer, read }])).toBe(agrees);
  });

  it('cannot tell when nothing could be read, and trusts a layer one of whose lines agrees', () => {
    expect(layerVerdict([{ layer: 'Statement period: 1 March', read: '' }])).toBeNull();
    expect(layerVerdict([
      { layer: 'Lorem ipsum dolor sit amet', read: 'Northbank Current Account' },
      { layer: 'Statement period: 1 March', read: 'Statement period: 1 March' },
    ])).toBe(true);
  });

  it('tells from a reading of the whole page whether the layer lines under it say the same', () => {
    const at = (str: string, topPct: number, leftPct = 10): TextItem => ({ str, leftPct, topPct, widthPct: 40, heightPct: 2 });
    const layer = [at('Lorem ipsum dolor sit amet', 10), at('consectetur adipiscing elit', 20)];
    const read = [at('Card number: 4929 1234 5678 9015', 10.3, 12), at('Email: r.holloway@example.net', 20.2, 11)];
    expect(readingDisagrees(layer, read)).toBe(true);
    expect(readingDisagrees([at('Card number: 4929 1234 5678 9015', 10)], read)).toBe(false);
    // Nothing read over the layer's lines: nothing to say against it.
    expect(readingDisagrees(layer, [at('Card number: 4929 1234 5678 9015', 60)])).toBe(false);
  });

  it('samples the longest lines of the layer', () => {
    const items = [item('short'), item('a much longer line of text'), item('medium line here'), item('')];
    expect(sampleItems(items, 2).map((i) => i.str)).toEqual(['a much longer line of text', 'medium line here']);
  });

  it('doubts a layer with private-use or replacement characters', () => {
    expect(oddCharacters([item('\ue001\ue002\ue003 number'), item('more text')])).toBe(true);
    expect(oddCharacters([item('Card number: 4929 1234 5678 9015')])).toBe(false);
  });
});
