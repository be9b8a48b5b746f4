import { describe, expect, it } from 'vitest';
import type { GreyImage, ReadOptions, ReadPage, ReadWord, TextReader } from '../detect/ocr';
import { readPrepared, readRegions, rereadNumbers } from './pageReading';

const word = (text: string, x0: number, confidence = 95): ReadWord => ({ text, confidence, bbox: { x0, y0: 100, x1: x0 + 80, y1: 130 }, symbols: [] });
const paper = (width = 1000, height = 400): GreyImage => ({ width, height, pixels: new Uint8Array(width * height).fill(240) });

/** A reader that gives the queued pages in turn, noting what it was asked. */
function scripted(pages: readonly ((image: GreyImage) => ReadPage)[]) {
  const calls: { width: number; height: number; options: ReadOptions }[] = [];
  const reader: TextReader = {
    read: async (image, options = {}) => {
      calls.push({ width: image.width, height: image.height, options });
      return pages[calls.length - 1](image);
    },
  };
  return { reader, calls };
}

const line = (texts: readonly [string, number][], width = 1000, height = 400): ReadPage => ({
  width,
  height,
  lines: [{ words: texts.map(([t, c], k) => word(t, 100 + k * 90, c)) }],
});
const signal = new AbortController().signal;
const texts = (page: ReadPage) => page.lines.flatMap((l) => l.words.map((w) => w.text));

describe('rereadNumbers', () => {
  const first = line([['Card', 95], ['4929', 90], ['1234', 60], ['5678', 91], ['9O1S', 40]]);

  const digitsOnly = { dpi: 300, signal, characters: '0123456789', singleLine: true };
  const anyCharacters = { dpi: 300, signal, singleLine: true };

  it.each([
    ['a digits-only reading that validates replaces the unsure number', [['4929', '1234', '5678', '9015']], ['Card', '4929', '1234', '5678', '9015'], [digitsOnly]],
    [
      'one that does not validate is followed by a reading of any characters, kept when it validates',
      [['4929', '1234', '5678', '9016'], ['4929', '1234', '5678', '9015']],
      ['Card', '4929', '1234', '5678', '9015'],
      [digitsOnly, anyCharacters],
    ],
    ['when neither validates the first stays', [['4929', '1234', '5678', '9016'], ['4929', '1234', '5678', '9O1S']], ['Card', '4929', '1234', '5678', '9O1S'], [digitsOnly, anyCharacters]],
  ])('%s', async (_, readings, expected, options) => {
    const { reader, calls } = scripted(readings.map((again) => (image: GreyImage) => ({ width: image.width, height: image.height, lines: [{ words: again.map((t, k) => word(t, 15 + k * 90)) }] })));
    const out = await rereadNumbers(reader, paper(), first, 300, signal);
    expect(texts(out)).toEqual(expected);
    // The number's own line: the run 190..540 × 100..130 widened by half its height.
    expect(calls).toEqual(options.map((o) => ({ width: 380, height: 60, options: o })));
    // The words of the second reading are placed where they were read on the page.
    if (expected[4] === '9015') expect(out.lines[0].words[1].bbox.x0).toBe(175 + 15);
  });

  it('an SSN whose hyphen a digits-only reading takes for a digit is kept as read with its hyphens', async () => {
    const ssn = line([['SSN:', 95], ['219-O89-9999', 0]]);
    const { reader } = scripted([
      (image) => ({ width: image.width, height: image.height, lines: [{ words: [word('2190899999', 10)] }] }),
      (image) => ({ width: image.width, height: image.height, lines: [{ words: [word('219-09-9999', 10)] }] }),
    ]);
    expect(texts(await rereadNumbers(reader, paper(), ssn, 300, signal))).toEqual(['SSN:', '219-09-9999']);
  });

  it('does not read again what was read with confidence', async () => {
    const { reader, calls } = scripted([]);
    const confident = line([['Card', 95], ['4929', 90], ['1234', 92]]);
    await expect(rereadNumbers(reader, paper(), confident, 300, signal)).resolves.toBe(confident);
    expect(calls).toEqual([]);
  });
});

describe('readPrepared', () => {
  it('a reading cancelled while the image is prepared stops there, before the reader is asked', async () => {
    const { reader, calls } = scripted([]);
    const controller = new AbortController();
    const reading = readPrepared(reader, paper(), 300, controller.signal);
    controller.abort();
    await expect(reading).rejects.toMatchObject({ name: 'AbortError' });
    expect(calls).toEqual([]);
  });
});

describe('readRegions', () => {
  it('reads each region cut out with a little paper round it, and places its words on the page', async () => {
    const { reader, calls } = scripted([
      (image) => ({ width: image.width, height: image.height, lines: [{ words: [word('4111', 10)] }] }),
      (image) => ({ width: image.width, height: image.height, lines: [] }),
    ]);
    const out = await readRegions(reader, paper(2000, 2000), [{ x0: 600, y0: 900, x1: 1200, y1: 1100 }, { x0: 0, y0: 0, x1: 100, y1: 50 }], 300, signal);
    // Padded by 0.08 inch (24 pixels at 300 dpi), clamped at the page's edge.
    expect(calls.map((c) => [c.width, c.height])).toEqual([[648, 248], [124, 74]]);
    expect(out).toMatchObject({ width: 2000, height: 2000 });
    expect(out.lines[0].words[0].bbox).toEqual({ x0: 576 + 10, y0: 876 + 100, x1: 576 + 90, y1: 876 + 130 });
  });
});
