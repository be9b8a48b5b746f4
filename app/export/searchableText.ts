/**
 * The searchable sanitized PDF: each page image of the image-only output is read back from its
 * bytes, read with the studio's text reader, and its words written as an invisible text layer.
 * The file is then opened as a reader would open it and its text checked against what was burnt.
 */
import { PDFDocument } from 'pdf-lib';
import type { TextReader } from '../detect/ocr';
import type { LoadedPdf } from '../model/studioState';
import type { RedactionBox } from '../model/redactionBox';
import { type BurntValues, type CheckedPage, type PlacedWord, burntValueForms, leakedValue, textLayerProblems, wordTouchesBox } from './textLayerCheck';
import type { TextItem } from '../model/textTypes';
import { type LayerLine, addTextLayer, layerFont, layerLines, lineText } from './textLayerWriter';
import { type WrittenPdf, openWrittenPdf } from './writtenPages';
import { tagPages } from './taggedPages';
import { timeStep } from '../intake/stepTimes';
import { READING_WIDTH, blankBoxes, inkBounds, narrowed, widenedReading } from './searchableImage';
import { cropGrey, placeReading } from '../detect/imagePrep';

export const searchableProgressText = (page: number, count: number) => `Making page ${page} of ${count} searchable`;
export const TEXT_LAYER_METHOD = 'OCR of the burnt page images written in this file (Tesseract, English); never the original text';

export interface SearchableOptions {
  /** The readers to share a document of so many pages among; one page at a time each. */
  readonly readers: (pages: number) => readonly TextReader[];
  readonly signal?: AbortSignal;
  readonly progress?: (page: number, count: number) => void;
  /** The document title; with one, the pages are tagged for screen readers. */
  readonly title?: string;
}

export interface SearchablePdf {
  readonly bytes: Uint8Array;
  /** Words written, over all pages. */
  readonly words: number;
  /** Each page's layer text, lines joined by line breaks; empty for a page with none. */
  readonly pageTexts: readonly string[];
}

/** The read lines without any word that touches a box burnt on the page. */
export function linesClearOfBoxes(lines: readonly LayerLine[], boxes: readonly Pick<RedactionBox, 'bbox'>[], size: { width: number; height: number }): LayerLine[] {
  return lines
    .map((line) => ({ words: line.words.filter((word) => !boxes.some((box) => wordTouchesBox(word, box.bbox, size))) }))
    .filter((line) => line.words.length > 0);
}

/** One page's read lines, clear of its burnt boxes. */
async function readPage(
  written: WrittenPdf,
  index: number,
  burnt: readonly RedactionBox[],
  reader: TextReader,
  signal: AbortSignal | undefined,
): Promise<LayerLine[]> {
  const page = await timeStep('searchable: decode page', () => written.page(index));
  const onPage = burnt.filter((box) => box.page === index + 1 && box.active);
  const dpi = (page.image.width / page.width) * 72;
  const clear = blankBoxes(page.image, onPage);
  const ink = inkBounds(clear);
  // A page with nothing on it but what was burnt has nothing to read.
  if (!ink) return [];
  const part = cropGrey(clear, ink);
  // The dpi is the glyphs' height, which narrowing keeps.
  const read = await timeStep('searchable: read page', () => reader.read(narrowed(part, READING_WIDTH), { dpi, signal }));
  const placed = placeReading(widenedReading(read, part.width), page.image, { x: ink.x0, y: ink.y0 });
  return linesClearOfBoxes(layerLines(placed), onPage, page);
}

/** Pages handed to each reader ahead of the one it reads, so it goes straight on to the next. */
const PAGES_QUEUED_PER_READER = 1;

/**
 * Writes the searchable file from the image-only one; the burnt boxes keep their words out of the
 * layer even where the reader finds marks in them. Pages go to the readers in turn, each reader
 * holding the page it reads and the next one, already decoded and prepared, in its queue; pages
 * are written in order. The result is not yet checked.
 */
export async function writeSearchablePdf(imageOnly: Uint8Array, burnt: readonly RedactionBox[], options: SearchableOptions): Promise<SearchablePdf> {
  const { signal, progress } = options;
  const written = await openWrittenPdf(imageOnly);
  const readers = options.readers(written.count);
  if (readers.length === 0) throw new Error('no text reader');
  const doc: PDFDocument = written.doc;
  const font = await layerFont(doc);
  const pageTexts: string[] = [];
  let words = 0;
  let leftOut = 0;
  const reads: Promise<LayerLine[]>[] = [];
  const start = (index: number) => {
    if (index >= written.count) return;
    const reading = readPage(written, index, burnt, readers[index % readers.length], signal);
    // Awaited in order below; a later page's failure must not go unheard meanwhile.
    reading.catch(() => undefined);
    reads[index] = reading;
  };
  const ahead = readers.length * (1 + PAGES_QUEUED_PER_READER);
  for (let index = 0; index < ahead; index++) start(index);
  for (let index = 0; index < written.count; index++) {
    signal?.throwIfAborted();
    progress?.(index + 1, written.count);
    const lines = await reads[index];
    start(index + ahead);
    leftOut += addTextLayer(doc, doc.getPage(index), font, lines);
    words += lines.reduce((n, line) => n + line.words.length, 0);
    pageTexts.push(lines.map(lineText).join('\n'));
  }
  // The pages' alternative texts keep these characters; only the invisible layer lacks them.
  if (leftOut > 0) console.warn('Searchable text: characters the layer font cannot hold were left out of the layer', leftOut);
  signal?.throwIfAborted();
  if (options.title !== undefined) tagPages(doc, pageTexts, options.title);
  return { bytes: await timeStep('searchable: save', () => doc.save()), words, pageTexts };
}

/**
 * The words of a run that has no word boxes, each placed by its share of the run's characters: a
 * reader may join a whole line into one run, and a word in a box must not hide behind the line's middle.
 */
export function estimatedWords(item: TextItem): PlacedWord[] {
  const n = item.str.length;
  if (n === 0) return [];
  return [...item.str.matchAll(/\S+/g)].map((m) => ({
    text: m[0],
    x: item.leftPct + (item.widthPct * (m.index ?? 0)) / n,
    y: item.topPct,
    w: (item.widthPct * m[0].length) / n,
    h: item.heightPct,
  }));
}

/** A reader's view of every page: the text it extracts and where each run of it sits. */
export function extractedPages(pdf: LoadedPdf): CheckedPage[] {
  return pdf.pages.map((page) => ({
    size: { width: page.width, height: page.height },
    text: page.textItems.map((item) => item.str).join(' '),
    words: page.textItems.flatMap((item) =>
      item.words && item.words.length > 0
        ? item.words.map((w) => ({ text: item.str.slice(w.start, w.end), x: w.x, y: w.y, w: w.w, h: w.h }))
        : estimatedWords(item),
    ),
  }));
}

/**
 * Fails when the opened file's text holds a burnt value or a word inside a burnt box, or when the
 * pages' alternative texts (written from the same read lines) hold a burnt value.
 */
export function checkSearchablePdf(opened: LoadedPdf, burnt: readonly RedactionBox[], values: BurntValues, altTexts: readonly string[] = []): void {
  const problems = textLayerProblems(extractedPages(opened), burnt.filter((box) => box.active), values);
  altTexts.forEach((text, i) => {
    if (leakedValue(text, values)) problems.push(`the alternative text of page ${i + 1} holds a burnt value`);
  });
  if (problems.length > 0) throw new Error(`Searchable text check failed: ${problems.join('; ')}`);
}

export { burntValueForms };
