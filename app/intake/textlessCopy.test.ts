import { describe, expect, it } from 'vitest';
import { withoutPaintedText } from './textlessCopy';

describe('withoutPaintedText', () => {
  it.each([
    ['a plain text object', 'BT /F1 12 Tf (Hi) Tj ET', 'BT 3 Tr  /F1 12 Tf (Hi) Tj ET'],
    ['a mode set inside', 'BT 0 Tr (a) Tj 2 Tr (b) Tj ET', 'BT 3 Tr   3 Tr (a) Tj  3 Tr (b) Tj ET'],
    ['a mode set before the object', 'q 1 Tr\nBT (a) Tj ET Q', 'q  3 Tr\nBT 3 Tr  (a) Tj ET Q'],
    ['operators after delimiters', '[(a)]TJ ET\nBT/F1 1 Tf', '[(a)]TJ ET\nBT 3 Tr /F1 1 Tf'],
  ])('switches off %s', (_name, content, expected) => {
    expect(withoutPaintedText(content)).toBe(expected);
  });

  it.each([
    ['paths only', '0 0 m 10 10 l S'],
    ['names that merely spell the operator', '/BTX gs /ABT Do /BT gs'],
  ])('leaves %s alone', (_name, content) => {
    expect(withoutPaintedText(content)).toBeNull();
  });
});
