/**
 * Writes words read from a sanitized page's own image as invisible text over it: render mode 3,
 * Helvetica in WinAnsi encoding (a standard font every reader maps to Unicode), each word scaled
 * to the width it has on the image, lines in the order they were read.
 */
import {
  PDFArray,
  PDFDocument,
  PDFName,
  type PDFFont,
  type PDFOperator,
  type PDFPage,
  StandardFonts,
  TextRenderingMode,
  beginMarkedContent,
  beginText,
  endMarkedContent,
  endText,
  setCharacterSqueeze,
  setFontAndSize,
  setTextMatrix,
  setTextRenderingMode,
  showText,
} from 'pdf-lib';
import type { ReadPage } from '../detect/ocr';
import type { PlacedWord } from './textLayerCheck';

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

/** The characters the font can encode; anything else would make the font refuse the whole word. */
function encodable(font: PDFFont, text: string): string {
  const set = new Set(font.getCharacterSet());
  return [...text].filter((c) => set.has(c.codePointAt(0) ?? -1)).join('');
}

/** Share of the font size that lies below the baseline for a line with descenders (Helvetica's descent). */
const DESCENT = 0.207;
const LEAST_SIZE = 1;

function lineOperators(font: PDFFont, line: LayerLine, pageWidth: number, pageHeight: number): PDFOperator[] {
  const ops: PDFOperator[] = [];
  const top = Math.min(...line.words.map((w) => w.y));
  const bottom = Math.max(...line.words.map((w) => w.y + w.h));
  const heightPt = ((bottom - top) / 100) * pageHeight;
  const size = Math.max(LEAST_SIZE, heightPt / (1 + DESCENT));
  const baseline = pageHeight - (bottom / 100) * pageHeight + size * DESCENT;
  ops.push(setFontAndSize(TEXT_LAYER_FONT, size));
  line.words.forEach((word, i) => {
    const text = encodable(font, word.text);
    if (!text) return;
    const natural = font.widthOfTextAtSize(text, size);
    const wanted = (word.w / 100) * pageWidth;
    const squeeze = natural > 0 ? Math.min(1000, Math.max(10, (100 * wanted) / natural)) : 100;
    // A space after every word but the line's last: copied text keeps its word breaks in any reader.
    const shown = i < line.words.length - 1 ? `${text} ` : text;
    ops.push(setCharacterSqueeze(squeeze), setTextMatrix(1, 0, 0, 1, (word.x / 100) * pageWidth, baseline), showText(font.encodeText(shown)));
  });
  return ops;
}

/** Adds the lines to the page as one invisible text block after its image, inside the studio's tag. */
export function addTextLayer(doc: PDFDocument, page: PDFPage, font: PDFFont, lines: readonly LayerLine[]): void {
  if (lines.length === 0) return;
  const { width, height } = page.getSize();
  // An artifact to screen readers, which read the page figure's alternative text instead.
  const ops: PDFOperator[] = [beginMarkedContent('Artifact'), beginMarkedContent(TEXT_LAYER_TAG), beginText(), setTextRenderingMode(TextRenderingMode.Invisible)];
  for (const line of lines) ops.push(...lineOperators(font, line, width, height));
  ops.push(endText(), endMarkedContent(), endMarkedContent());
  const context = doc.context;
  const layer = context.register(context.flateStream(ops.map((op) => op.toString()).join('\n')));
  const contents = page.node.get(PDFName.of('Contents'));
  if (contents instanceof PDFArray) contents.push(layer);
  else page.node.set(PDFName.of('Contents'), contents ? context.obj([contents, layer]) : layer);
  const resources = page.node.Resources() ?? context.obj({});
  resources.set(PDFName.of('Font'), context.obj({ [TEXT_LAYER_FONT]: font.ref }));
  page.node.set(PDFName.of('Resources'), resources);
}

/** The layer's font, embedded once per document. */
export function layerFont(doc: PDFDocument): Promise<PDFFont> {
  return doc.embedFont(StandardFonts.Helvetica);
}
