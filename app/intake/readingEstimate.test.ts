import { describe, expect, it } from 'vitest';
import { timeLeftText, withTimeLeft } from './readingEstimate';

describe('the time left for reading', () => {
  it.each<[string, number[], number, string]>([
    ['nothing before the first page is read', [], 5, ''],
    ['nothing once no page is left', [60_000], 0, ''],
    ['seconds, rounded to five', [12_000, 14_000], 3, 'about 40 s left'],
    ['minutes past a minute and a half', [60_000, 58_000], 11, 'about 11 min left'],
    ['a few seconds for quick pages', [900], 4, 'a few seconds left'],
  ])('%s', (_name, times, left, expected) => {
    expect(timeLeftText(times, left)).toBe(expected);
  });

  it('joins the status line', () => {
    expect(withTimeLeft('Reading scanned page 3 of 12…', [60_000], 10)).toBe('Reading scanned page 3 of 12… about 10 min left');
    expect(withTimeLeft('Reading scanned page 1 of 12…', [], 12)).toBe('Reading scanned page 1 of 12…');
  });
});
