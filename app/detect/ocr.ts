/**
 * Reading text from pixels: the shape every text reader gives (words with pixel boxes and
 * confidences, grouped in lines), and the step that turns a read page into ordinary text items.
 */
import type { TextItem, WordBox } from '../model/textTypes';

/** A pixel rectangle: left, top, right and bottom edges, right and bottom excluded. */
export interface PixelBox {
  readonly x0: number;
  readonly y0: number;
  readonly x1: number;
  readonly y1: number;
}

/** One character as read, with the reader's confidence in it (0 to 100). */
export interface ReadSymbol {
  readonly text: string;
  readonly confidence: number;
}

export interface ReadWord {
  readonly text: string;
  /** 0 to 100. */
  readonly confidence: number;
  readonly bbox: PixelBox;
  /** The word's characters in order; may be empty when the reader gives none. */
  readonly symbols: readonly ReadSymbol[];
}

export interface ReadLine {
  readonly words: readonly ReadWord[];
}

/** A read image: its size in pixels and its lines in reading order. */
export interface ReadPage {
  readonly width: number;
  readonly height: number;
  readonly lines: readonly ReadLine[];
}

/** What a reader is handed: greyscale pixels, one byte per pixel, row by row. */
export interface GreyImage {
  readonly width: number;
  readonly height: number;
  readonly pixels: Uint8Array;
}

export interface ReadOptions {
  /** Dots per inch of the image, when known (a rendered page); helps the reader size its glyphs. */
  readonly dpi?: number;
  /** Only these characters may be read (a second, digits-only reading of a number); any when absent. */
  readonly characters?: string;
  /** The image holds a single line of text. */
  readonly singleLine?: boolean;
  /** Aborting rejects with a DOMException named "AbortError". */
  readonly signal?: AbortSignal;
}

/** A text reader: image in, words out. */
export interface TextReader {
  read(image: GreyImage, options?: ReadOptions): Promise<ReadPage>;
}

/** A text item made from a read line: its words carry boxes, and each character the reader's confidence. */
export interface ReadTextItem extends TextItem {
  readonly words: readonly WordBox[];
  /** One value per UTF-16 code unit of `str`, 0 to 100; the spaces put between words count as 100. */
  readonly confidences: readonly number[];
}

export function isReadTextItem(item: TextItem): item is ReadTextItem {
  return Array.isArray((item as Partial<ReadTextItem>).confidences);
}

/** Per-character confidences of a word: its symbols' where they line up with its text, else its own. */
function wordConfidences(word: ReadWord): number[] {
  const symbolText = word.symbols.map((s) => s.text).join('');
  if (word.symbols.length > 0 && symbolText === word.text) {
    return word.symbols.flatMap((s) => Array.from({ length: s.text.length }, () => s.confidence));
  }
  return Array.from({ length: word.text.length }, () => word.confidence);
}

/**
 * Each read line becomes one text item: its words joined by single spaces, each word keeping its
 * box, the item's box the union of its words. Empty words are left out, so offsets stay exact.
 */
export function readPageTextItems(page: ReadPage): ReadTextItem[] {
  const { width, height } = page;
  if (!(width > 0) || !(height > 0)) return [];
  const pctX = (px: number) => (px / width) * 100;
  const pctY = (px: number) => (px / height) * 100;
  const items: ReadTextItem[] = [];
  for (const line of page.lines) {
    const words = line.words.filter((w) => w.text.trim().length > 0 && w.text === w.text.trim());
    if (words.length === 0) continue;
    let str = '';
    const boxes: WordBox[] = [];
    const confidences: number[] = [];
    let x0 = Infinity;
    let y0 = Infinity;
    let x1 = -Infinity;
    let y1 = -Infinity;
    for (const word of words) {
      if (str.length > 0) {
        str += ' ';
        confidences.push(100);
      }
      const start = str.length;
      str += word.text;
      confidences.push(...wordConfidences(word));
      const b = word.bbox;
      boxes.push({ start, end: str.length, x: pctX(b.x0), y: pctY(b.y0), w: pctX(b.x1 - b.x0), h: pctY(b.y1 - b.y0) });
      x0 = Math.min(x0, b.x0);
      y0 = Math.min(y0, b.y0);
      x1 = Math.max(x1, b.x1);
      y1 = Math.max(y1, b.y1);
    }
    items.push({
      str,
      leftPct: pctX(x0),
      topPct: pctY(y0),
      widthPct: pctX(x1 - x0),
      heightPct: pctY(y1 - y0),
      words: boxes,
      confidences,
    });
  }
  return items;
}

/** Words of at least this confidence count as well read. */
export const GOOD_WORD_CONFIDENCE = 70;

/** Words of at least three letters or digits read with good confidence: the mark of a photographed document. */
export function wellReadWordCount(page: ReadPage): number {
  let count = 0;
  for (const line of page.lines) {
    for (const word of line.words) {
      const alnum = word.text.replace(/[^A-Za-z0-9]/g, '').length;
      if (alnum >= 3 && word.confidence >= GOOD_WORD_CONFIDENCE) count += 1;
    }
  }
  return count;
}
