import { describe, expect, it, vi } from 'vitest';
import {
  PDFDocument,
  type PDFFont,
  type PDFPage,
  StandardFonts,
  TextRenderingMode,
  beginText,
  clip,
  endPath,
  endText,
  grayscale,
  moveText,
  popGraphicsState,
  pushGraphicsState,
  rectangle,
  setFillingGrayscaleColor,
  setFontAndSize,
  setTextRenderingMode,
  showText,
} from 'pdf-lib';
import { handleLoadFile, type LoadEnvironment } from './loadFile';
import { createStore } from './store';
import { createInitialState } from '../model/studioState';

const CARD = 'Card 4111 1111 1111 1111';

/** One page per case, each with the same card number drawn in its own way. */
const CASES: readonly { name: string; reaches: boolean; draw: (page: PDFPage, font: PDFFont) => void }[] = [
  { name: 'plain black text', reaches: true, draw: (page, font) => page.drawText(CARD, { x: 72, y: 700, size: 14, font }) },
  { name: 'near-white text', reaches: true, draw: (page, font) => page.drawText(CARD, { x: 72, y: 700, size: 14, font, color: grayscale(0.97) }) },
  { name: 'half-point text', reaches: true, draw: (page, font) => page.drawText(CARD, { x: 72, y: 700, size: 0.5, font }) },
  { name: 'pure white text on white paper', reaches: false, draw: (page, font) => page.drawText(CARD, { x: 72, y: 700, size: 14, font, color: grayscale(1) }) },
  {
    name: 'text in render mode 3',
    reaches: false,
    draw: (page, font) => {
      const name = page.node.newFontDictionary(font.name, font.ref);
      page.pushOperators(beginText(), setFontAndSize(name, 14), setTextRenderingMode(TextRenderingMode.Invisible), moveText(72, 700), showText(font.encodeText(CARD)), endText());
    },
  },
  {
    name: 'text clipped away',
    reaches: false,
    draw: (page, font) => {
      page.pushOperators(pushGraphicsState(), rectangle(0, 0, 10, 10), clip(), endPath());
      page.drawText(CARD, { x: 72, y: 700, size: 14, font });
      page.pushOperators(popGraphicsState());
    },
  },
  {
    name: 'text under an opaque box drawn after it',
    reaches: false,
    draw: (page, font) => {
      page.drawText(CARD, { x: 72, y: 700, size: 14, font });
      page.pushOperators(setFillingGrayscaleColor(0.8));
      page.drawRectangle({ x: 60, y: 690, width: 300, height: 30, color: grayscale(0.8) });
    },
  },
];

const env = (): LoadEnvironment => ({ alert: vi.fn(), sha256: async () => '0'.repeat(64), faceDetector: async () => null, now: () => 1 });

describe('findings on text that never reaches the pixels', () => {
  it('are listed, not boxed; text that reaches them at all stays boxed', { timeout: 120_000 }, async () => {
    const pdf = await PDFDocument.create();
    const font = await pdf.embedFont(StandardFonts.Helvetica);
    for (const c of CASES) c.draw(pdf.addPage([612, 792]), font);
    const file = new File([(await pdf.save()) as Uint8Array<ArrayBuffer>], 'cases.pdf', { type: 'application/pdf' });
    const store = createStore(createInitialState('light'));
    await handleLoadFile(store, file, env());

    const { boxes, doc } = store.getState();
    const pagesOf = (list: readonly { page: number }[]) => [...new Set(list.map((b) => CASES[b.page - 1].name))];
    expect(pagesOf(boxes)).toEqual(CASES.filter((c) => c.reaches).map((c) => c.name));
    expect(pagesOf(doc!.unreachedFindings ?? [])).toEqual(CASES.filter((c) => !c.reaches).map((c) => c.name));
    expect(doc!.unreachedFindings!.every((b) => b.type === 'credit_card')).toBe(true);
  });
});
