import { describe, expect, it } from 'vitest';
import { chooserValue, paletteOrigin } from './palettePlacement';

describe('paletteOrigin', () => {
  it.each([
    ['below and aligned with the button', { left: 100, bottom: 50 }, 1280, { top: 58, left: 100 }],
    ['held off the right edge of a 600 px window', { left: 520, bottom: 50 }, 600, { top: 58, left: 380 }],
    ['held off the left edge', { left: -30, bottom: 10 }, 600, { top: 18, left: 12 }],
    ['at the left edge when the window is narrower than the palette', { left: 100, bottom: 0 }, 200, { top: 8, left: 12 }],
  ])('%s', (_name, button, width, expected) => {
    expect(paletteOrigin(button, width)).toEqual(expected);
  });
});

describe('chooserValue', () => {
  it.each([
    ['#064E3B', '#064e3b'],
    ['#475569', '#475569'],
    ['red', '#000000'],
    ['#12345', '#000000'],
  ])('%s shows as %s', (input, shown) => {
    expect(chooserValue(input)).toBe(shown);
  });
});
