/**
 * Writes words read from a sanitized page's own image as invisible text over it: render mode 3,
 * Helvetica in WinAnsi encoding (a standard font every reader maps to Unicode), each line one
 * TJ scaled to the width its words have on the image, each word starting where it does there,
 * lines in the order they were read.
 */
import { PDFArray, PDFDocument, PDFName, type PDFFont, type PDFPage, StandardFonts } from 'pdf-lib';
import type { ReadPage } from '../detect/ocr';
import type { PlacedWord } from './textLayerCheck';
import { winAnsiForm } from './winAnsiText';

/** The marked-content tag around the studio's own text: the inspector tells the layer from a source's hidden text by it. */
export const TEXT_LAYER_TAG = 'MurkelSearchText';
export const TEXT_LAYER_FONT = 'MurkelF1';

/** One line of the layer: its words in order, in percent of the page. */
export interface LayerLine {
  readonly words: readonly PlacedWord[];
}

/** Read lines as placed words in percent of the page, empty words left out. */
export function layerLines(read: ReadPage): LayerLine[] {
  const { width, height } = read;
  if (!(width > 0) || !(height > 0)) return [];
  return read.lines
    .map((line) => ({
      words: line.words
        .filter((word) => word.text.trim().length > 0)
        .map((word) => ({
          text: word.text.trim(),
          x: (word.bbox.x0 / width) * 100,
          y: (word.bbox.y0 / height) * 100,
          w: ((word.bbox.x1 - word.bbox.x0) / width) * 100,
          h: ((word.bbox.y1 - word.bbox.y0) / height) * 100,
        })),
    }))
    .filter((line) => line.words.length > 0);
}

/** The line's text as a reader extracts it: words joined by single spaces. */
export function lineText(line: LayerLine): string {
  return line.words.map((word) => word.text).join(' ');
}

const fontCharacters = new WeakMap<PDFFont, (char: string) => boolean>();

/** Whether the font can encode a character; anything it cannot would make it refuse the whole word. */
function holdsOf(font: PDFFont): (char: string) => boolean {
  let holds = fontCharacters.get(font);
  if (!holds) {
    const set = new Set(font.getCharacterSet());
    holds = (char: string) => set.has(char.codePointAt(0) ?? -1);
    fontCharacters.set(font, holds);
  }
  return holds;
}

/** Helvetica's cap height, x-height and descent, as shares of the font size. */
const CAP_HEIGHT = 0.72;
const X_HEIGHT = 0.53;
const DESCENT = 0.21;
const LEAST_SIZE = 1;

/**
 * The font size and baseline that put the line's glyphs where its box is: the box runs from the
 * tallest glyph's top to the lowest glyph's foot, and which glyphs the line has tells how much of
 * the size that is.
 */
export function lineMetrics(text: string, topPt: number, bottomPt: number): { size: number; baselineDrop: number } {
  const above = /[A-Zbdfhklt0-9]/.test(text) ? CAP_HEIGHT : X_HEIGHT;
  const below = /[gjpqy]/.test(text) ? DESCENT : 0;
  const size = Math.max(LEAST_SIZE, (bottomPt - topPt) / (above + below));
  return { size, baselineDrop: below * size };
}

/** A number as content text, to a hundredth: finer than any reader places text, and half the bytes. */
function num(value: number, digits = 2): string {
  const rounded = Number(value.toFixed(digits));
  return Object.is(rounded, -0) ? '0' : String(rounded);
}

/** Encoded bytes as a literal string; the few bytes a literal cannot hold as they are are escaped. */
export function literalString(bytes: Uint8Array): string {
  let out = '(';
  for (const b of bytes) {
    if (b === 0x28 || b === 0x29 || b === 0x5c) out += `\\${String.fromCharCode(b)}`;
    else if (b < 0x20 || b > 0x7e) out += `\\${b.toString(8).padStart(3, '0')}`;
    else out += String.fromCharCode(b);
  }
  return `${out})`;
}

/**
 * One line as one TJ: the line's words scaled together to the width they have on the image, each
 * word moved to where it starts, and a space after every word but the last so copied text keeps
 * its word breaks in any reader.
 */
function lineContent(font: PDFFont, line: LayerLine, pageWidth: number, pageHeight: number): { content: string; leftOut: number } {
  const forms = line.words.map((word) => ({ word, form: winAnsiForm(word.text, holdsOf(font)) }));
  const leftOut = forms.reduce((n, w) => n + w.form.leftOut, 0);
  const words = forms.map(({ word, form }) => ({ word, text: form.text.trim() })).filter((w) => w.text.length > 0);
  if (words.length === 0) return { content: '', leftOut };
  const top = (Math.min(...words.map((w) => w.word.y)) / 100) * pageHeight;
  const bottom = (Math.max(...words.map((w) => w.word.y + w.word.h)) / 100) * pageHeight;
  const { size, baselineDrop } = lineMetrics(words.map((w) => w.text).join(' '), top, bottom);
  const baseline = pageHeight - bottom + baselineDrop;
  const x = (word: PlacedWord) => (word.x / 100) * pageWidth;
  const natural = words.reduce((sum, w) => sum + font.widthOfTextAtSize(w.text, size), 0);
  const wanted = words.reduce((sum, w) => sum + (w.word.w / 100) * pageWidth, 0);
  const scale = natural > 0 ? Math.min(10, Math.max(0.1, wanted / natural)) : 1;
  const parts: string[] = [];
  let cursor = x(words[0].word);
  words.forEach((w, i) => {
    const gap = x(w.word) - cursor;
    // Text-space thousandths of the font size, scaled as the glyphs are; negative moves right.
    const shift = Math.round((-gap / (size * scale)) * 1000);
    if (i > 0 && shift !== 0) parts.push(String(shift));
    cursor += (-shift / 1000) * size * scale;
    const shown = i < words.length - 1 ? `${w.text} ` : w.text;
    parts.push(literalString(font.encodeText(shown).asBytes()));
    cursor += font.widthOfTextAtSize(shown, size) * scale;
  });
  return { content: `/${TEXT_LAYER_FONT} ${num(size)} Tf ${num(scale * 100, 1)} Tz 1 0 0 1 ${num(x(words[0].word))} ${num(baseline)} Tm [${parts.join(' ')}] TJ`, leftOut };
}

/**
 * Adds the lines to the page as one invisible text block after its image, inside the studio's tag;
 * gives the number of read characters the font has no form for, which are left out.
 */
export function addTextLayer(doc: PDFDocument, page: PDFPage, font: PDFFont, lines: readonly LayerLine[]): number {
  if (lines.length === 0) return 0;
  const { width, height } = page.getSize();
  const written = lines.map((line) => lineContent(font, line, width, height));
  // An artifact to screen readers, which read the page figure's alternative text instead.
  const body = written.map((line) => line.content).filter((text) => text.length > 0);
  const content = ['/Artifact BMC', `/${TEXT_LAYER_TAG} BMC`, 'BT', '3 Tr', ...body, 'ET', 'EMC', 'EMC'].join('\n');
  const context = doc.context;
  const layer = context.register(context.flateStream(content));
  const contents = page.node.get(PDFName.of('Contents'));
  if (contents instanceof PDFArray) contents.push(layer);
  else page.node.set(PDFName.of('Contents'), contents ? context.obj([contents, layer]) : layer);
  const resources = page.node.Resources() ?? context.obj({});
  resources.set(PDFName.of('Font'), context.obj({ [TEXT_LAYER_FONT]: font.ref }));
  page.node.set(PDFName.of('Resources'), resources);
  return written.reduce((n, line) => n + line.leftOut, 0);
}

/** The layer's font, embedded once per document. */
export function layerFont(doc: PDFDocument): Promise<PDFFont> {
  return doc.embedFont(StandardFonts.Helvetica);
}
