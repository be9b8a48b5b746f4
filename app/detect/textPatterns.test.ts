import { describe, expect, it } from 'vitest';
import * as patterns from './textPatterns';

/** The whitespace set that detection trims and that \s matches. */
const WHITESPACE = new Set([
  0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x20, 0xa0, 0x1680,
  0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200a,
  0x2028, 0x2029, 0x202f, 0x205f, 0x3000, 0xfeff,
]);

describe('the matching semantics the detectors rely on', () => {
  it('\\s and trim() agree with the whitespace set over every UTF-16 code unit', () => {
    const sMismatches: number[] = [];
    const trimMismatches: number[] = [];
    for (let unit = 0; unit <= 0xffff; unit += 1) {
      const ch = String.fromCharCode(unit);
      const expected = WHITESPACE.has(unit);
      if (/\s/.test(ch) !== expected) sMismatches.push(unit);
      if ((ch.trim() === '') !== expected) trimMismatches.push(unit);
    }
    expect(sMismatches).toEqual([]);
    expect(trimMismatches).toEqual([]);
  });

  it('\\d and \\b are ASCII-only', () => {
    expect(/\d/.test('\u0663')).toBe(false); // Arabic-Indic three
    expect(/\d/.test('\uff13')).toBe(false); // full-width three
    expect(/\bx/.test('\u00e9x')).toBe(true); // é is no word character, so a boundary lies before x
  });

  it('every pattern is a plain first-match RegExp: no g, y or u flag', () => {
    const all = Object.values(patterns);
    expect(all).toHaveLength(10);
    for (const re of all) {
      expect(re).toBeInstanceOf(RegExp);
      expect(re.flags.replace('i', '')).toBe('');
    }
  });

  it('the i flag, without u, folds no non-ASCII letter onto ASCII', () => {
    expect(/S/i.test('\u017f')).toBe(false);
    expect(/K/i.test('\u212a')).toBe(false);
    expect(/S/iu.test('\u017f')).toBe(true);
  });
});
