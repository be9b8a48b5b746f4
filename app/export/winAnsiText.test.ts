import { describe, expect, it } from 'vitest';
import { winAnsiForm } from './winAnsiText';

// The WinAnsi repertoire: Latin-1 from the space up, and the typographic characters in 0x80 to 0x9F.
const WIN_ANSI_EXTRAS = new Set([...'€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ']);
const holds = (c: string) => {
  const code = c.codePointAt(0) ?? -1;
  return (code >= 0x20 && code <= 0x7e) || (code >= 0xa0 && code <= 0xff) || WIN_ANSI_EXTRAS.has(c);
};

describe('winAnsiForm', () => {
  it.each([
    ['kept as it is', '“£12.50” – café', '“£12.50” – café', 0],
    ['ligatures', '\uFB01nal \uFB02at o\uFB03ce', 'final flat office', 0],
    ['a decomposed accent is composed', 'cafe\u0301 nai\u0308ve', 'café naïve', 0],
    ['minus sign and hyphens', '\u22125.00 20\u201100\u201000 2\u20123', '-5.00 20-00-00 2-3', 0],
    ['primes, reversed quotes, modifier apostrophe', '5\u2032 6\u2033 \u201Bx\u2019 \u201Fy\u201D don\u02BCt', "5' 6\" ‘x’ “y” don’t", 0],
    ['thin and narrow spaces become spaces; zero-width ones vanish', '12\u2009500\u202F€ a\u200Bb', '12 500 € ab', 0],
    ['full-width forms', '\uFF21\uFF22\uFF23\uFF11', 'ABC1', 0],
    ['fraction slash and Greek mu', '1\u20442 5\u03BCm', '1/2 5µm', 0],
    ['what has no form is left out and counted', 'Ω≤x łódź', 'x ód', 4],
  ])('%s', (_case, text, form, leftOut) => {
    expect(winAnsiForm(text, holds)).toEqual({ text: form, leftOut });
  });
});
