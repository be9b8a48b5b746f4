/**
 * Annotations are checked by what their appearances draw, not by what their values and contents
 * say: every case is boxed where it is drawn and gone from the burnt page, read back by tesseract.
 */
import { beforeAll, describe, expect, it } from 'vitest';
import { PDFName, type PDFDocument, type PDFPage } from 'pdf-lib';
import { burnRedactions } from '../export/burnRedactions';
import { base64ToBytes, runTool } from '../export/testing/browserCommands';
import { handleLoadFile, type LoadEnvironment } from '../intake/loadFile';
import { whenReadingEnds } from '../intake/readingOperations';
import { createStore, type StudioStore } from '../intake/store';
import { createInitialState } from '../model/studioState';
import { createTesseractReader } from './tesseractReader';
import { APPEARANCE_CASES, APPEARANCE_PAGE_TITLE, type AppearanceCase, makeAppearancePdf } from './testing/appearancePdf';

/** A Circle that says nothing and paints a picture of a card number: no glyph gives its text. */
const PICTURED: AppearanceCase = { name: 'a Circle painting a picture of a card number', says: '', draws: '4242 4242 4242 4242', rect: [200, 300, 470, 324] };

async function addPicturedCircle(doc: PDFDocument, page: PDFPage): Promise<void> {
  const canvas = new OffscreenCanvas(1080, 96);
  const ctx = canvas.getContext('2d')!;
  ctx.fillStyle = '#fff';
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  ctx.fillStyle = '#000';
  ctx.font = '52px sans-serif';
  ctx.fillText(PICTURED.draws, 24, 66);
  const png = await doc.embedPng(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
  const [x0, y0, x1, y1] = PICTURED.rect;
  const w = x1 - x0;
  const h = y1 - y0;
  const ap = doc.context.register(
    doc.context.stream(`q ${w} 0 0 ${h} 0 0 cm /Im Do Q`, { Type: 'XObject', Subtype: 'Form', BBox: [0, 0, w, h], Resources: { XObject: { Im: png.ref } } }),
  );
  const circle = doc.context.register(doc.context.obj({ Type: 'Annot', Subtype: 'Circle', Rect: [...PICTURED.rect], F: 4, AP: { N: ap } }));
  page.node.set(PDFName.of('Annots'), doc.context.obj([...(page.node.Annots()?.asArray() ?? []), circle]));
}

/**
 * A text field whose value is "N/A" and whose appearance draws a card number in Helvetica, with a
 * text map that makes the drawn digits read "N/A": its glyphs spell its value, its pixels a card.
 */
const MISMAPPED: AppearanceCase = { name: 'a text field whose font maps a drawn card to N/A', says: 'N/A', draws: '4000 0566 5566 5556', rect: [200, 345, 470, 369] };

async function addMismappedField(doc: PDFDocument, page: PDFPage): Promise<void> {
  const ctx = doc.context;
  const map = `/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Lie def
1 begincodespacerange <00> <FF> endcodespacerange
5 beginbfchar <34> <004E002F0041> <30> <0020> <35> <0020> <36> <0020> <20> <0020> endbfchar
endcmap CMapName currentdict /CMap defineresource pop end end`;
  const font = ctx.register(
    ctx.obj({ Type: 'Font', Subtype: 'Type1', BaseFont: 'Helvetica', Encoding: 'WinAnsiEncoding', ToUnicode: ctx.register(ctx.stream(map)) }),
  );
  const [x0, y0, x1, y1] = MISMAPPED.rect;
  const ap = ctx.register(
    ctx.stream(`BT /Lie 12 Tf 0 g 6 7 Td (${MISMAPPED.draws}) Tj ET`, { Type: 'XObject', Subtype: 'Form', BBox: [0, 0, x1 - x0, y1 - y0], Resources: { Font: { Lie: font } } }),
  );
  const field = doc.getForm().createTextField('reference');
  field.setText(MISMAPPED.says);
  field.addToPage(page, { x: x0, y: y0, width: x1 - x0, height: y1 - y0 });
  field.acroField.getWidgets()[0].dict.set(PDFName.of('AP'), ctx.obj({ N: ap }));
}

const CASES = [...APPEARANCE_CASES, PICTURED, MISMAPPED];

async function ocrFirstPage(pdf: Uint8Array): Promise<string> {
  const png = await runTool('pdftoppm', ['-r', '200', '-f', '1', '-l', '1', '-png', '{in}', '{out}/page'], pdf, 'in.pdf');
  const [name] = Object.keys(png.files);
  const read = await runTool('tesseract', ['{in}', 'stdout'], base64ToBytes(png.files[name]), 'page.png');
  return read.stdout.replace(/\s+/g, '');
}

/** Where the case's text is drawn, in percent of the page from the top left (its rectangle's left part). */
const drawnAt = (c: AppearanceCase) => ({ x: (c.rect[0] / 595) * 100, y: ((842 - c.rect[3]) / 842) * 100, w: (150 / 595) * 100, h: (24 / 842) * 100 });

const overlaps = (a: { x: number; y: number; w: number; h: number }, b: typeof a) =>
  Math.min(a.x + a.w, b.x + b.w) > Math.max(a.x, b.x) && Math.min(a.y + a.h, b.y + b.h) > Math.max(a.y, b.y);

describe('what annotations draw', () => {
  let store: StudioStore;
  let source: Uint8Array;

  beforeAll(async () => {
    source = await makeAppearancePdf(async (doc, page) => {
      await addPicturedCircle(doc, page);
      await addMismappedField(doc, page);
    });
    store = createStore(createInitialState('light'));
    const reader = createTesseractReader();
    const env = { alert: () => undefined, sha256: async () => 'f'.repeat(64), faceDetector: async () => null, textReader: () => reader, now: () => 1 };
    await handleLoadFile(store, new File([source as Uint8Array<ArrayBuffer>], 'appearances.pdf', { type: 'application/pdf' }), env as unknown as LoadEnvironment);
    expect(await whenReadingEnds(store)).toBe(true);
  }, 180_000);

  it('is drawn on the source page, where OCR reads it', async () => {
    const before = await ocrFirstPage(source);
    // The last eight characters: a misread digit further on must not make the fixture look unreadable.
    for (const c of CASES) expect(before).toContain(c.draws.replace(/\s+/g, '').slice(-8));
  }, 60_000);

  it.each(CASES)('boxes $name where it is drawn', (c) => {
    const boxes = store.getState().boxes.filter((b) => b.page === 1 && overlaps(b.bbox, drawnAt(c)));
    expect(boxes.length).toBeGreaterThan(0);
    // Boxed on the drawn glyphs, not over the whole page or a neighbour's rectangle.
    for (const b of boxes) expect(b.bbox.y).toBeGreaterThan(drawnAt(c).y - 2);
  });

  it('lists each annotation by what it draws', () => {
    const drawn = store.getState().sourcePdf!.pages[0].drawnAppearances ?? [];
    for (const c of CASES) {
      expect(drawn.some((d) => d.draws.replace(/\s+/g, '').includes(c.draws.replace(/\s+/g, '').slice(0, 12)))).toBe(true);
    }
  });

  it('leaves none of it on the burnt page', async () => {
    await burnRedactions(store);
    const after = await ocrFirstPage(new Uint8Array(await store.getState().burnedBlob!.arrayBuffer()));
    for (const c of CASES) {
      expect(after).not.toContain(c.draws.replace(/\s+/g, ''));
      expect(after).not.toContain(c.draws.replace(/\s+/g, '').slice(-8));
    }
    expect(after).toContain(APPEARANCE_PAGE_TITLE.replace(/\s+/g, ''));
  }, 120_000);
});
