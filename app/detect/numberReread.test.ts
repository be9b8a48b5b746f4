import { describe, expect, it } from 'vitest';
import { keepValidReading, unsureNumberRuns } from './numberReread';
import type { ReadPage, ReadWord } from './ocr';

/** Words laid out ten pixels per character; those marked with a leading "?" were read with low confidence. */
function wordsOf(text: string): ReadWord[] {
  let x = 0;
  return text.split(' ').map((raw) => {
    const unsure = raw.startsWith('?');
    const word = unsure ? raw.slice(1) : raw;
    const bbox = { x0: x, y0: 0, x1: x + word.length * 10, y1: 20 };
    x = bbox.x1 + 10;
    return { text: word, confidence: unsure ? 40 : 95, bbox, symbols: [] };
  });
}

const pageOf = (line: string): ReadPage => ({ width: 2000, height: 100, lines: [{ words: wordsOf(line) }] });
const textOf = (page: ReadPage) => page.lines[0].words.map((w) => w.text).join(' ');

describe('keepValidReading', () => {
  it.each([
    // first reading ("?" marks the unsure word), the digits-only reading of its number, the line kept
    ['Card 4929 1234 5678 ?9O15', '4929 1234 5678 9015', 'Card 4929 1234 5678 9015'],
    ['Card 4929 1234 5678 ?9O15', '4929 1234 5678 9016', null],
    ['IBAN GB82 WEST 1234 5698 ?7b54 32', '1234 5698 7654 32', 'IBAN GB82 WEST 1234 5698 7654 32'],
    ['IBAN GB82 WEST 1234 5698 ?7b54 32', '1234 5698 7654 33', null],
    ['Routing number: ?02100O021', '021000021', 'Routing number: 021000021'],
    ['Routing number: ?02100O021', '021000022', null],
    // Nine bare digits that happen to pass the routing check prove nothing without their label.
    ['Ref: ?02100O021', '021000021', null],
    ['NHS number: 943 476 ?5B19', '943 476 5919', 'NHS number: 943 476 5919'],
    ['NHS number: 943 476 ?5B19', '943 476 5918', null],
    ['SSN: ?219-O9-9999', '219 09 9999', 'SSN: 219 09 9999'],
    ['SSN: ?219-O9-9999', '666 09 9999', null],
    ['Sort code: ?2O-00-00', '20 00 00', 'Sort code: 20 00 00'],
    ['Sort code: ?2O-00-00', '20 00 0', null],
    ['Account number: ?3l456789', '31456789', 'Account number: 31456789'],
    ['Account number: ?3l456789', '314', null],
    // A number with no check to pass keeps its first reading.
    ['Mobile: 07700 ?9OO461', '07700 900461', null],
    // A first reading that already validates is never replaced.
    ['Sort code: ?20-00-00', '20 00 01', null],
  ])('%s, read again as %s', (first, again, kept) => {
    const page = pageOf(first);
    const [run] = unsureNumberRuns(page);
    expect(run).toBeDefined();
    const result = keepValidReading(page, run, wordsOf(again));
    if (kept === null) expect(result).toBe(page);
    else expect(textOf(result)).toBe(kept);
  });

  it('keeps the first reading when the second gives nothing', () => {
    const page = pageOf('Card 4929 1234 5678 ?9O15');
    expect(keepValidReading(page, unsureNumberRuns(page)[0], [])).toBe(page);
  });
});
