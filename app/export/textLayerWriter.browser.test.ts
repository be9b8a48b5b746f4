import { PDFDocument } from 'pdf-lib';
import { describe, expect, it } from 'vitest';
import * as pdfjs from 'pdfjs-dist';
import workerUrl from 'pdfjs-dist/build/pdf.worker.min.mjs?url';
import { addTextLayer, layerFont } from './textLayerWriter';
import { runTool } from './testing/browserCommands';

pdfjs.GlobalWorkerOptions.workerSrc = workerUrl;

/** A line of words set as print would be: about 1.2 % of the width a character, a small gap between words. */
function line(texts: readonly string[], y: number) {
  let x = 10;
  return {
    words: texts.map((text) => {
      const w = text.length * 1.2;
      const placed = { text, x, y, w, h: 1.8 };
      x += w + 1;
      return placed;
    }),
  };
}

describe('addTextLayer', () => {
  it('writes text that pdftotext and pdf.js extract with the same Unicode, escapes included; typographic forms the font lacks as the ones it has; the rest left out and counted', async () => {
    const doc = await PDFDocument.create();
    const page = doc.addPage([612, 792]);
    const leftOut = addTextLayer(doc, page, await layerFont(doc), [
      line(['(note)', 'back\\slash', '£12.50'], 10),
      line(['café', '€5', 'naïve', '“quoted”', 'Ω'], 14),
      line(['\uFB01nal', 'cafe\u0301', 'don\u02BCt', '\u201Bx\u2019', '\u22125.00'], 18),
      line(['6\u2032', 'at', '1\u20442', 'or', '12\u2009500', 'to', '20\u201100\u201000'], 22),
    ]);
    const bytes = await doc.save();
    expect(leftOut).toBe(1);
    const lines = ['(note) back\\slash £12.50', 'café €5 naïve “quoted”', 'final café don’t ‘x’ -5.00', "6' at 1/2 or 12 500 to 20-00-00"];

    const text = (await runTool('pdftotext', ['-enc', 'UTF-8', '{in}', '-'], bytes)).stdout;
    expect(text.split('\n').filter((l) => l.trim()).map((l) => l.replace(/\s+/g, ' ').trim())).toEqual(lines);

    const pdf = await pdfjs.getDocument({ data: bytes.slice(), verbosity: 0 }).promise;
    const content = await (await pdf.getPage(1)).getTextContent();
    const joined = content.items.map((item) => ('str' in item ? item.str + (item.hasEOL ? '\n' : '') : '')).join('');
    expect(joined.split('\n').map((l) => l.replace(/\s+/g, ' ').trim()).filter(Boolean)).toEqual(lines);
    await pdf.destroy();
  });
});
