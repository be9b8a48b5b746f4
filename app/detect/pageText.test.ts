import { beforeAll, describe, expect, it } from 'vitest';
import { beginText, degrees, endText, PDFDocument, type PDFFont, setFontAndSize, setTextMatrix, showText, StandardFonts } from 'pdf-lib';
import { getDocument } from 'pdfjs-dist/legacy/build/pdf.mjs';
import type { TextItem } from '../model/textTypes';
import { extractPageText, type PdfTextRun } from './pageText';
import { detectPageBoxes } from './detectPageBoxes';

const UPRIGHT = { width: 612, height: 792, transform: [1, 0, 0, -1, 0, 792] };
const run = (str: string, transform: number[] | undefined, width?: number | null, height?: number): PdfTextRun =>
  ({ str, transform, width, height }) as PdfTextRun;

describe('extractPageText with runs laid out by hand', () => {
  it('lays an upright run out from its display origin, 0.92 font heights up and 0.25 down', () => {
    const { width, height, items } = extractPageText(UPRIGHT, { items: [run('Name', [10, 0, 0, 10, 61.2, 712.8], 122.4, 10)] });
    expect([width, height]).toEqual([612, 792]);
    expect(items).toEqual([
      { str: 'Name', leftPct: 10, topPct: ((792 - 712.8 - 10 * 0.92) / 792) * 100, widthPct: 20, heightPct: ((10 * (0.92 + 0.25)) / 792) * 100 },
    ]);
    expect(items[0].topPct).toBeCloseTo(8.838, 3);
    expect(items[0].heightPct).toBeCloseTo(1.477, 3);
  });

  it.each<[string, PdfTextRun, Partial<TextItem>]>([
    ['trims the run', run(' 1234 ', [10, 0, 0, 10, 0, 792]), { str: '1234' }],
    ['takes 11 points without scale or height', run('abcd', [0, 0, 0, 0, 0, 792], 50, 0), { heightPct: ((11 * 1.17) / 792) * 100 }],
    ['takes the horizontal scale when the vertical one is 0', run('abcd', [8, 0, 0, 0, 0, 792], 50, 3), { heightPct: ((8 * 1.17) / 792) * 100 }],
    ['takes the run height when both scales are 0', run('abcd', [0, 0, 0, 0, 0, 792], 50, 6), { heightPct: ((6 * 1.17) / 792) * 100 }],
    ['takes 11 points for a negative run height', run('abcd', [0, 0, 0, 0, 0, 792], 50, -6), { heightPct: ((11 * 1.17) / 792) * 100 }],
    ['takes 11 points when the scales are not numbers', run('abcd', [NaN, 0, 0, NaN, 0, 792], 50, NaN), { heightPct: ((11 * 1.17) / 792) * 100 }],
    ['reads an advance that is not a number as none', run('abc', [10, 0, 0, 10, 0, 792], NaN), { widthPct: (20 / 612) * 100 }],
    ['gives 3 characters at height 10 without advance a width of 20', run('abc', [10, 0, 0, 10, 0, 792], 0), { widthPct: (20 / 612) * 100 }],
    ['reads a missing advance as none', run('abcdefgh', [10, 0, 0, 10, 0, 792], null), { widthPct: ((8 * 10 * 0.55) / 612) * 100 }],
  ])('%s', (_name, textRun, expected) => {
    const [item] = extractPageText(UPRIGHT, { items: [textRun] }).items;
    expect(item).toMatchObject(expected);
  });

  it('keeps the upright layout for text turned upside down on a page shown upside down', () => {
    // /Rotate 180 with a crop offset: page (x, y) lands at (612 - x + 10, y - 20).
    const viewport = { width: 612, height: 792, transform: [-1, 0, 0, 1, 622, -20] };
    const [item] = extractPageText(viewport, { items: [run('Name', [-10, 0, 0, -10, 500, 300], 40)] }).items;
    expect(item).toEqual({
      str: 'Name',
      leftPct: (122 / 612) * 100,
      topPct: ((280 - 10 * 0.92) / 792) * 100,
      widthPct: (40 / 612) * 100,
      heightPct: ((10 * (0.92 + 0.25)) / 792) * 100,
    });
  });

  it('bounds a mirrored run on its own side of the origin', () => {
    // Drawn right to left: the advance runs toward smaller x on screen.
    const [item] = extractPageText(UPRIGHT, { items: [run('Name', [-10, 0, 0, 10, 300, 392], 40)] }).items;
    expect(item.leftPct * 6.12).toBeCloseTo(260, 9);
    expect(item.widthPct * 6.12).toBeCloseTo(40, 9);
    expect(item.topPct * 7.92).toBeCloseTo(400 - 9.2, 9);
  });

  it('bounds a run mirrored top to bottom below its baseline', () => {
    // The glyphs hang down from the baseline at display y 400.
    const [item] = extractPageText(UPRIGHT, { items: [run('Name', [10, 0, 0, -10, 300, 392], 40)] }).items;
    expect(item.leftPct * 6.12).toBeCloseTo(300, 9);
    expect(item.widthPct * 6.12).toBeCloseTo(40, 9);
    expect(item.topPct * 7.92).toBeCloseTo(400 - 2.5, 9);
    expect(item.heightPct * 7.92).toBeCloseTo(11.7, 9);
  });

  it('skips runs of whitespace, runs without matrix and marked-content markers', () => {
    const items = extractPageText(UPRIGHT, {
      items: [
        run('   ', [10, 0, 0, 10, 0, 0]),
        run('\u3000\ufeff', [10, 0, 0, 10, 0, 0]),
        run('orphan', undefined),
        { type: 'beginMarkedContent' } as PdfTextRun,
        run('kept', [10, 0, 0, 10, 0, 0]),
      ],
    }).items;
    expect(items.map((i) => i.str)).toEqual(['kept']);
  });
});

// ---- Runs read by pdf.js from PDFs drawn here -------------------------------------------------------

interface Drawn {
  readonly text: string;
  readonly x: number;
  readonly y: number;
  readonly size: number;
  readonly angle: number;
}

/** Page (x, y) to display points, written out per /Rotate for a 612 x 792 page. */
const DISPLAY: Record<number, (x: number, y: number) => [number, number]> = {
  0: (x, y) => [x, 792 - y],
  90: (x, y) => [y, x],
  270: (x, y) => [792 - y, 612 - x],
};

/** Corners of the run's rectangle from `below` to `above` font heights around the baseline, on screen. */
function runCorners(d: Drawn, width: number, rotate: number, below: number, above: number): [number, number][] {
  const rad = (d.angle * Math.PI) / 180;
  const along = [Math.cos(rad), Math.sin(rad)];
  const up = [-Math.sin(rad), Math.cos(rad)];
  const corners: [number, number][] = [];
  for (const s of [0, width]) {
    for (const t of [-below * d.size, above * d.size]) {
      corners.push(DISPLAY[rotate](d.x + s * along[0] + t * up[0], d.y + s * along[1] + t * up[1]));
    }
  }
  return corners;
}

function inPoints(item: { leftPct: number; topPct: number; widthPct: number; heightPct: number }, W: number, H: number) {
  return {
    left: (item.leftPct * W) / 100,
    top: (item.topPct * H) / 100,
    right: ((item.leftPct + item.widthPct) * W) / 100,
    bottom: ((item.topPct + item.heightPct) * H) / 100,
  };
}

function expectCovers(box: ReturnType<typeof inPoints>, corners: [number, number][]): void {
  for (const [x, y] of corners) {
    expect(x).toBeGreaterThanOrEqual(box.left - 1e-6);
    expect(x).toBeLessThanOrEqual(box.right + 1e-6);
    expect(y).toBeGreaterThanOrEqual(box.top - 1e-6);
    expect(y).toBeLessThanOrEqual(box.bottom + 1e-6);
  }
}

interface ReadPage {
  readonly rotate: number;
  readonly drawn: Drawn[];
  readonly widths: number[];
  /** Advance widths as pdf.js reports them, by text. */
  readonly advances: Map<string, number>;
  readonly W: number;
  readonly H: number;
  readonly items: TextItem[];
}

const IBAN = 'GB29 NWBK 6016 1331 9268 19';
const EMAIL = 'jo@example.org';
const pages: ReadPage[] = [];

async function buildAndRead(): Promise<void> {
  const doc = await PDFDocument.create();
  const font: PDFFont = await doc.embedFont(StandardFonts.Helvetica);
  const layouts: { rotate: number; drawn: Drawn[] }[] = [
    {
      rotate: 0,
      drawn: [
        { text: 'Hello 1234', x: 61.2, y: 712.8, size: 10, angle: 0 },
        { text: IBAN, x: 200, y: 300, size: 14, angle: 30 },
      ],
    },
    { rotate: 90, drawn: [{ text: IBAN, x: 72, y: 700, size: 12, angle: 0 }, { text: EMAIL, x: 72, y: 680, size: 12, angle: 0 }] },
    { rotate: 270, drawn: [{ text: IBAN, x: 72, y: 700, size: 12, angle: 0 }, { text: EMAIL, x: 72, y: 680, size: 12, angle: 0 }] },
  ];
  for (const layout of layouts) {
    const page = doc.addPage([612, 792]);
    page.setRotation(degrees(layout.rotate));
    for (const d of layout.drawn) page.drawText(d.text, { x: d.x, y: d.y, size: d.size, font, rotate: degrees(d.angle) });
  }
  // A run whose text matrix has no scale at all.
  const zero = doc.addPage([612, 792]);
  const fontName = zero.node.newFontDictionary('F0', font.ref);
  zero.pushOperators(beginText(), setFontAndSize(fontName, 12), setTextMatrix(0, 0, 0, 0, 100, 400), showText(font.encodeText('07700 900123')), endText());

  const pdf = await getDocument({ data: await doc.save(), verbosity: 0, isEvalSupported: false, disableFontFace: true }).promise;
  try {
    for (let n = 1; n <= pdf.numPages; n += 1) {
      const page = await pdf.getPage(n);
      const viewport = page.getViewport({ scale: 1 });
      const content = await page.getTextContent();
      const { width, height, items } = extractPageText(viewport, content);
      const advances = new Map<string, number>();
      for (const r of content.items) if ('str' in r) advances.set(r.str, r.width);
      const layout = layouts[n - 1] ?? { rotate: 0, drawn: [] };
      pages.push({
        rotate: layout.rotate,
        drawn: layout.drawn,
        widths: layout.drawn.map((d) => font.widthOfTextAtSize(d.text, d.size)),
        advances,
        W: width,
        H: height,
        items,
      });
    }
  } finally {
    await pdf.destroy();
  }
}

describe('extractPageText over pdf.js text content', () => {
  beforeAll(buildAndRead, 30_000);

  it('keeps the upright layout exactly on an unrotated page', () => {
    const [page] = pages;
    const hello = page.items.find((i) => i.str === 'Hello 1234');
    expect(hello).toEqual({
      str: 'Hello 1234',
      leftPct: (61.2 / 612) * 100,
      topPct: ((792 - 712.8 - 10 * 0.92) / 792) * 100,
      widthPct: (page.advances.get('Hello 1234')! / 612) * 100,
      heightPct: ((10 * (0.92 + 0.25)) / 792) * 100,
      // The engine's name for the run's font, so that the fonts of a page's text can be told apart.
      font: expect.any(String),
    });
  });

  it('covers a run drawn at 30 degrees with the bounds of its rectangle', () => {
    const [page] = pages;
    const tilted = page.items.find((i) => i.str === IBAN)!;
    const box = inPoints(tilted, page.W, page.H);
    const [d] = page.drawn.slice(1);
    expectCovers(box, runCorners(d, page.widths[1], 0, 0.2, 0.7));
    const exact = runCorners(d, page.advances.get(IBAN)!, 0, 0.25, 0.92);
    expect(box.left).toBeCloseTo(Math.min(...exact.map((c) => c[0])), 6);
    expect(box.right).toBeCloseTo(Math.max(...exact.map((c) => c[0])), 6);
    expect(box.top).toBeCloseTo(Math.min(...exact.map((c) => c[1])), 6);
    expect(box.bottom).toBeCloseTo(Math.max(...exact.map((c) => c[1])), 6);
  });

  it.each([90, 270])('covers each run on a /Rotate %i page, so findings keep their own boxes', (rotate) => {
    const page = pages.find((p) => p.rotate === rotate)!;
    expect([page.W, page.H]).toEqual([792, 612]);
    page.drawn.forEach((d, k) => {
      const item = page.items.find((i) => i.str === d.text)!;
      const box = inPoints(item, page.W, page.H);
      expectCovers(box, runCorners(d, page.widths[k], rotate, 0.2, 0.7));
      // The box runs along the text, which is vertical on screen here.
      expect(box.bottom - box.top).toBeCloseTo(page.advances.get(d.text)!, 6);
      expect(box.right - box.left).toBeCloseTo(d.size * 1.17, 6);
    });

    const boxes = detectPageBoxes(page.items, 2, 'blackout');
    expect(boxes.map((b) => b.refCode)).toEqual(['IBAN', 'EMAIL']);
    boxes.forEach((b, k) => {
      const box = inPoints({ leftPct: b.bbox.x, topPct: b.bbox.y, widthPct: b.bbox.w, heightPct: b.bbox.h }, page.W, page.H);
      expectCovers(box, runCorners(page.drawn[k], page.widths[k], rotate, 0.2, 0.7));
    });
  });

  it('lays a run without scale out upright at 11 points', () => {
    const page = pages[3];
    expect(page.items).toEqual([
      {
        str: '07700 900123',
        leftPct: (100 / 612) * 100,
        topPct: ((792 - 400 - 11 * 0.92) / 792) * 100,
        widthPct: ((12 * 11 * 0.55) / 612) * 100,
        heightPct: ((11 * (0.92 + 0.25)) / 792) * 100,
        font: expect.any(String),
      },
    ]);
  });
});
