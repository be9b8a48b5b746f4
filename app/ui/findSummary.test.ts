import { describe, expect, it } from 'vitest';
import { addedText, firstMatchPage, isSearchable, matchCountText } from './findSummary';

const m = (page: number) => ({ page, bbox: { x: 0, y: 0, w: 1, h: 1 } });

describe('find panel texts', () => {
  it.each([
    [[], 'No matches'],
    [[m(1)], '1 match on 1 page'],
    [[m(1), m(1)], '2 matches on 1 page'],
    [[m(2), m(1), m(2)], '3 matches on 2 pages'],
  ])('%o reads %s', (matches, text) => {
    expect(matchCountText(matches)).toBe(text);
  });

  it('words the result and finds the lowest page', () => {
    expect(addedText(0)).toBe('Already redacted.');
    expect(addedText(2)).toBe('Added 2. Review the boxes, then Burn.');
    expect(firstMatchPage([m(3), m(2), m(5)])).toBe(2);
    expect(firstMatchPage([])).toBeNull();
  });

  it.each([
    ['a', false],
    ['  a  ', false],
    ['ab', true],
    [' iban ', true],
  ])('%j searchable: %s', (term, expected) => {
    expect(isSearchable(term)).toBe(expected);
  });
});
