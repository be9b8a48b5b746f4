import { describe, expect, it } from 'vitest';
import type { GreyImage, PixelBox, ReadPage, ReadWord, TextReader } from '../detect/ocr';
import { type Quarters, lineDirection, quarterTurn } from '../detect/pageTurns';
import { readTurnedBlocks, readUpright, unreadTallBlocks } from './uprightReading';

type Rect = readonly [number, number, number, number];

/** Rows of word-shaped ink, `lines` of them 30 px apart, on a patch of the given size. */
function wordRects(width: number, lines: number, top: number, left: number): Rect[] {
  const rects: Rect[] = [];
  for (let l = 0; l < lines; l += 1) {
    for (let x = left, w = 0; x < width - 40; x += w + 12) {
      w = 20 + ((l * 7 + x) % 37);
      rects.push([x, top + l * 30, Math.min(width - 30, x + w), top + l * 30 + 14]);
    }
  }
  return rects;
}

function draw(width: number, height: number, rects: readonly Rect[]): GreyImage {
  const pixels = new Uint8Array(width * height).fill(235);
  for (const [x0, y0, x1, y1] of rects) for (let y = y0; y < y1; y += 1) pixels.fill(40, y * width + x0, y * width + x1);
  return { width, height, pixels };
}

/** A page of upright lines at the top and, pasted lower down, a block of three lines turned a quarter. */
const BLOCK_AT = { x: 120, y: 420 };
function pageWithTurnedBlock(): { page: GreyImage; upright: Rect[]; block: PixelBox } {
  const upright = wordRects(560, 8, 40, 40);
  const page = draw(600, 800, upright);
  const patch = quarterTurn(draw(300, 100, wordRects(300, 3, 15, 20)), 1);
  for (let y = 0; y < patch.height; y += 1) {
    page.pixels.set(patch.pixels.subarray(y * patch.width, (y + 1) * patch.width), (BLOCK_AT.y + y) * page.width + BLOCK_AT.x);
  }
  return { page, upright, block: { x0: BLOCK_AT.x, y0: BLOCK_AT.y, x1: BLOCK_AT.x + patch.width, y1: BLOCK_AT.y + patch.height } };
}

const word = (text: string, confidence: number, [x0, y0, x1, y1]: Rect): ReadWord => ({ text, confidence, bbox: { x0, y0, x1, y1 }, symbols: [] });
const reading = (page: GreyImage, words: ReadWord[]): ReadPage => ({ width: page.width, height: page.height, lines: words.map((w) => ({ words: [w] })) });
const overlaps = (a: PixelBox, b: PixelBox) => a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;

describe('blocks turned on an upright page', () => {
  const { page, upright, block } = pageWithTurnedBlock();
  const lines = upright.map((r) => word('Statement', 95, r));
  // What a reader makes of print read the wrong way: doubtful words, and single letters read with confidence.
  const junk = [word('aoR', 24, [block.x0, block.y0, block.x1, block.y0 + 40]), word('o', 90, [block.x0, block.y0 + 60, block.x0 + 20, block.y0 + 80])];

  it.each([
    ['unread', lines, 1],
    ['read as doubtful words and single letters', [...lines, ...junk], 1],
    ['read well', [...lines, word('Statement', 95, [block.x0, block.y0, block.x1, block.y1])], 0],
  ])('a block %s: found as one block round its ink, or not at all', (_, words, count) => {
    const found = unreadTallBlocks(page, reading(page, words), 72);
    expect(found).toHaveLength(count);
    for (const b of found) {
      expect(b.x0).toBeLessThanOrEqual(block.x0 + 20);
      expect(b.x1).toBeGreaterThanOrEqual(block.x1 - 20);
      expect(b.y0).toBeLessThanOrEqual(block.y0 + 30);
      expect(b.y1).toBeGreaterThanOrEqual(block.y1 - 30);
      expect(upright.some((r) => overlaps(b, { x0: r[0], y0: r[1], x1: r[2], y1: r[3] }))).toBe(false);
    }
  });

  it('a page all read whose paper falls into shade across it (a photographed sheet) has no unread block', () => {
    // The paper's light falls from 235 on the left to 110 on the right, print with it.
    const shaded = { ...page, pixels: page.pixels.map((v, i) => Math.round(v * (1 - (0.53 * (i % page.width)) / page.width))) };
    const blockWords = [word('Statement', 95, [block.x0, block.y0, block.x1, block.y1])];
    expect(unreadTallBlocks(shaded, reading(shaded, [...lines, ...blockWords]), 72)).toEqual([]);
    // The turned block, left unread, is still found in the shade.
    expect(unreadTallBlocks(shaded, reading(shaded, lines), 72)).toHaveLength(1);
  });

  it('reads the block turned upright and puts its words on the block, in place of what was made of it', async () => {
    // A reader that reads only lines running across, and gives one word over all the ink it sees.
    const reader: TextReader = {
      read: async (image) => {
        if (lineDirection(image) !== 'across') return { width: image.width, height: image.height, lines: [{ words: [word('x', 10, [0, 0, 4, 4])] }] };
        let [x0, y0, x1, y1] = [image.width, image.height, 0, 0];
        for (let y = 0; y < image.height; y += 1) {
          for (let x = 0; x < image.width; x += 1) {
            if (image.pixels[y * image.width + x] >= 128) continue;
            [x0, y0, x1, y1] = [Math.min(x0, x), Math.min(y0, y), Math.max(x1, x + 1), Math.max(y1, y + 1)];
          }
        }
        return { width: image.width, height: image.height, lines: [{ words: [word('Readable', 95, [x0, y0, x1, y1])] }] };
      },
    };
    const read = await readTurnedBlocks(reader, page, reading(page, [...lines, ...junk]), 72, new AbortController().signal);
    const words = read.lines.flatMap((l) => l.words);
    expect(words.filter((w) => w.text === 'Statement')).toHaveLength(lines.length);
    expect(words.some((w) => w.text === 'aoR' || w.text === 'o')).toBe(false);
    const [readable] = words.filter((w) => w.text === 'Readable');
    expect(readable).toBeDefined();
    // The word lies on the block's ink as pasted.
    let [x0, y0, x1, y1] = [Infinity, Infinity, 0, 0];
    for (let y = block.y0; y < block.y1; y += 1) {
      for (let x = block.x0; x < block.x1; x += 1) {
        if (page.pixels[y * page.width + x] >= 128) continue;
        [x0, y0, x1, y1] = [Math.min(x0, x), Math.min(y0, y), Math.max(x1, x + 1), Math.max(y1, y + 1)];
      }
    }
    for (const [got, want] of [[readable.bbox.x0, x0], [readable.bbox.y0, y0], [readable.bbox.x1, x1], [readable.bbox.y1, y1]]) {
      expect(Math.abs(got - want)).toBeLessThanOrEqual(2);
    }
  });
});

/** The bounding box of the image's ink, and where its weight lies across. */
function inkBounds(image: GreyImage): PixelBox & { readonly centreX: number } {
  let [x0, y0, x1, y1] = [image.width, image.height, 0, 0];
  let sumX = 0;
  let n = 0;
  for (let y = 0; y < image.height; y += 1) {
    for (let x = 0; x < image.width; x += 1) {
      if (image.pixels[y * image.width + x] >= 128) continue;
      [x0, y0, x1, y1] = [Math.min(x0, x), Math.min(y0, y), Math.max(x1, x + 1), Math.max(y1, y + 1)];
      sumX += x;
      n += 1;
    }
  }
  return { x0, y0, x1, y1, centreX: n ? sumX / n : 0 };
}

describe('reading a page whichever way it is turned', () => {
  // Lines of words, and a heavy letterhead at the top left that tells upright from upside down.
  const upright = draw(500, 650, [...wordRects(500, 16, 120, 30), [30, 30, 200, 90]]);

  /**
   * A reader that reads only print upright: lines across with their weight on the left. It gives
   * well-read words over all the ink it sees; anything else it reads as doubtful scraps.
   */
  const reads: string[] = [];
  const reader: TextReader = {
    read: async (image) => {
      const bounds = inkBounds(image);
      const isUpright = lineDirection(image) === 'across' && bounds.centreX < image.width / 2;
      reads.push(`${image.width}x${image.height}${isUpright ? ' upright' : ''}`);
      const words = isUpright
        ? Array.from({ length: 8 }, () => word('Statement', 95, [bounds.x0, bounds.y0, bounds.x1, bounds.y1]))
        : Array.from({ length: 8 }, (_, k) => word('xqz', 20, [k * 4, 0, k * 4 + 3, 3]));
      return { width: image.width, height: image.height, lines: words.map((w) => ({ words: [w] })) };
    },
  };

  it.each([0, 1, 2, 3] as const)('turned %i quarters: read upright, its words placed back on the turned page', async (q: Quarters) => {
    reads.length = 0;
    const page = quarterTurn(upright, q);
    const read = await readUpright(reader, page, 72, new AbortController().signal);
    const words = read.lines.flatMap((l) => l.words);
    expect(words.length).toBeGreaterThan(0);
    expect(words.every((w) => w.text === 'Statement'), reads.join(', ')).toBe(true);
    const want = inkBounds(page);
    for (const [got, expected] of [[words[0].bbox.x0, want.x0], [words[0].bbox.y0, want.y0], [words[0].bbox.x1, want.x1], [words[0].bbox.y1, want.y1]]) {
      expect(Math.abs(got - expected)).toBeLessThanOrEqual(2);
    }
    // An upright page is read once; a turned one is tried on samples, then read once in full.
    expect(reads.filter((r) => r === '500x650 upright')).toHaveLength(1);
    if (q === 0) expect(reads).toHaveLength(1);
  });
});
