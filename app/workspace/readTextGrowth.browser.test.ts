/**
 * Find-and-redact over text read from a page's pixels: the reader's word box hugs the letters and
 * leaves their ends outside, so the box grows to the ink; over the page's own text it stays.
 */
import { describe, expect, it } from 'vitest';
import { PDFDocument, StandardFonts } from 'pdf-lib';
import type { ReadTextItem } from '../detect/ocr';
import { readPixels } from '../export/testing/rasterFixtures';
import { openFallbackPdf } from '../intake/fallbackPdf';
import { createStore } from '../intake/store';
import { createInitialState } from '../model/studioState';
import type { PctBox } from '../model/textTypes';
import { growBoxesOnReadText } from './readTextGrowth';
import { redactAllMatches, searchTextAsRead } from './searchOperations';

const WORD = 'Kowalczyk';

async function twoPages(): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(StandardFonts.Helvetica);
  for (let i = 0; i < 2; i += 1) doc.addPage([600, 300]).drawText(WORD, { x: 60, y: 120, size: 48, font });
  return doc.save();
}

/** Where the page's ink lies, in percent of the page, from a drawing at twice its size. */
function inkExtent(raster: HTMLCanvasElement | OffscreenCanvas): PctBox {
  const px = readPixels(raster);
  let [x0, y0, x1, y1] = [Infinity, Infinity, -Infinity, -Infinity];
  for (let y = 0; y < raster.height; y += 1) {
    for (let x = 0; x < raster.width; x += 1) {
      if (px[(y * raster.width + x) * 4] > 128) continue;
      [x0, y0, x1, y1] = [Math.min(x0, x), Math.min(y0, y), Math.max(x1, x + 1), Math.max(y1, y + 1)];
    }
  }
  return { x: (x0 / raster.width) * 100, y: (y0 / raster.height) * 100, w: ((x1 - x0) / raster.width) * 100, h: ((y1 - y0) / raster.height) * 100 };
}

/**
 * A reading of the word whose box cuts into its first and last letters and leaves a fifth of its
 * height out above and below, as a reader's box of blurred print may.
 */
function tightReading(ink: PctBox): ReadTextItem {
  const box = { x: ink.x + ink.w * 0.06, y: ink.y + ink.h * 0.2, w: ink.w * 0.88, h: ink.h * 0.6 };
  return {
    str: WORD,
    leftPct: box.x,
    topPct: box.y,
    widthPct: box.w,
    heightPct: box.h,
    words: [{ start: 0, end: WORD.length, ...box }],
    confidences: new Array<number>(WORD.length).fill(95),
  };
}

const covers = (outer: PctBox, inner: PctBox) =>
  outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w && outer.y + outer.h >= inner.y + inner.h;

describe('search boxes on read text', () => {
  it('grow to the whole ink of the word, and only where the text was read', async () => {
    const pdf = await openFallbackPdf(await twoPages(), 'blackout');
    const raster = await pdf.pages[0].renderPage(2);
    const ink = inkExtent(raster);
    // Page 1 stands for a scan: its only text is the reading. Page 2 keeps its own text layer.
    const pages = [{ ...pdf.pages[0], textItems: [tightReading(ink)] }, pdf.pages[1]];
    const source = { ...pdf, pages };
    const store = createStore({ ...createInitialState('light'), sourcePdf: source, pdfPages: pages, openDocuments: [source] });

    const matches = searchTextAsRead(store.getState(), WORD);
    expect(matches.map((m) => m.page)).toEqual([1, 2]);
    expect(covers(matches[0].bbox, ink)).toBe(false);
    redactAllMatches(store, matches, WORD);
    const layerBox = store.getState().boxes[1].bbox;

    await growBoxesOnReadText(store, store.getState().boxes.map((b) => b.id));
    const [read, layer] = store.getState().boxes;
    expect(covers(read.bbox, ink), JSON.stringify({ box: read.bbox, ink })).toBe(true);
    // Grown to the ink and its margin, not to the page.
    expect(read.bbox.w).toBeLessThan(ink.w * 1.3);
    expect(layer.bbox).toBe(layerBox);
    pdf.close();
  });
});
