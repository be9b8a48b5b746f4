import { afterEach, describe, expect, it, vi } from 'vitest';
import { PDFDocument, StandardFonts, degrees } from 'pdf-lib';
import { runTool } from '../export/testing/browserCommands';
import { LOCKED_PDF_ALERT, handleLoadFile, type LoadEnvironment } from './loadFile';
import { openPdf } from './openPdf';
import { searchText } from '../workspace/searchOperations';
import { createStore } from './store';
import { createInitialState } from '../model/studioState';

async function makePdf(pages: { lines: string[]; rotate?: number }[]): Promise<Uint8Array> {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  for (const { lines, rotate } of pages) {
    const page = pdf.addPage([612, 792]);
    if (rotate) page.setRotation(degrees(rotate));
    lines.forEach((line, i) => page.drawText(line, { x: 72, y: 700 - i * 30, size: 14, font }));
  }
  return pdf.save();
}

const asFile = (bytes: Uint8Array, name: string, type = 'application/pdf') =>
  new File([bytes as Uint8Array<ArrayBuffer>], name, { type });

const env = (): LoadEnvironment => ({
  alert: vi.fn<(message: string) => void>(),
  sha256: async () => '0'.repeat(64),
  faceDetector: async () => null,
  now: () => 1,
});

afterEach(() => vi.restoreAllMocks());

describe('PDFs through the in-process engine', () => {
  it('opens a multi-page PDF with text items and the findings on the right pages', async () => {
    const bytes = await makePdf([
      { lines: ['Statement for March', 'Card: 4111 1111 1111 1111'] },
      { lines: ['Nothing sensitive on this page'] },
      { lines: ['Write to jane.doe@example.com for help'] },
    ]);
    const store = createStore(createInitialState('light'));
    await handleLoadFile(store, asFile(bytes, 'statement.pdf'), env());
    const s = store.getState();
    expect(s.doc).toMatchObject({ type: 'pdf', name: 'statement.pdf', totalPages: 3 });
    expect(s.sourcePdf?.engine).toBe('pdfjs');
    expect(s.pdfPages.map((p) => p.textItems.length)).toEqual([2, 1, 1]);
    expect(s.pdfPages[0].textItems[1].str).toBe('Card: 4111 1111 1111 1111');
    expect(s.boxes.map((b) => [b.page, b.type])).toEqual([
      [1, 'credit_card'],
      [3, 'email'],
    ]);
    // The card number sits on the second line, whose baseline is 15.4 % down the page.
    const card = s.boxes[0].bbox;
    expect(card.y).toBeGreaterThan(12);
    expect(card.y).toBeLessThan(15.4);
    expect(card.y + card.h).toBeGreaterThan(15.4);
    expect(card.y + card.h).toBeLessThan(17);

    const raster = await s.pdfPages[0].renderPage();
    expect([raster.width, raster.height]).toEqual([1224, 1584]);
    const pixels = (raster as HTMLCanvasElement).getContext('2d')!.getImageData(0, 0, raster.width, raster.height).data;
    let dark = 0;
    for (let i = 0; i < pixels.length; i += 4) if (pixels[i] < 100) dark += 1;
    expect(dark).toBeGreaterThan(500);

    const outside = performance
      .getEntriesByType('resource')
      .map((entry) => entry.name)
      .filter((url) => !url.startsWith(location.origin) && !url.startsWith('blob:') && !url.startsWith('data:'));
    expect(outside).toEqual([]);

    s.sourcePdf!.close();
    s.sourcePdf!.close();
    await expect(s.pdfPages[0].renderPage()).rejects.toThrow();
  });

  it('places words at once on pages with findings, and after the open on the others, for find and redact', async () => {
    const bytes = await makePdf([
      { lines: ['Card: 4111 1111 1111 1111'] },
      { lines: ['Please ask Jane Doe about the lease'] },
    ]);
    const store = createStore(createInitialState('light'));
    await handleLoadFile(store, asFile(bytes, 'lease.pdf'), env());
    const opened = store.getState().sourcePdf!.pages;
    expect(opened[0].textItems[0].words).toHaveLength(5);
    expect(opened[0].readWords).toBeUndefined();
    expect(opened[1].textItems[0].words).toBeUndefined();

    // The words of the page without findings arrive by themselves; searching then boxes only the name.
    await vi.waitFor(() => expect(store.getState().sourcePdf!.pages[1].readWords).toBeUndefined(), { timeout: 10_000 });
    const page = store.getState().sourcePdf!.pages[1];
    expect(page.textItems[0].words?.length).toBe(7);
    expect(store.getState().pdfPages[1]).toBe(page);
    const [match] = searchText(store.getState(), 'Jane Doe');
    const line = page.textItems[0];
    expect(match.bbox.w).toBeLessThan(line.widthPct * 0.4);
  });

  it('gives a page with /Rotate 90 its displayed size', async () => {
    const pdf = await openPdf(asFile(await makePdf([{ lines: ['Turned page'], rotate: 90 }]), 'r.pdf'), 'blackout');
    expect([pdf.pages[0].width, pdf.pages[0].height]).toEqual([792, 612]);
    const raster = await pdf.pages[0].renderPage(1);
    expect([raster.width, raster.height]).toEqual([792, 612]);
    pdf.close();
  });

  it('reports a password-protected PDF as PDF_LOCKED and shows the alert', async () => {
    const plain = await makePdf([{ lines: ['Secret 4111 1111 1111 1111'] }]);
    const run = await runTool('qpdf', ['--encrypt', 'user-pw', 'owner-pw', '256', '--', '{in}', '{out}/locked.pdf'], plain, 'plain.pdf');
    expect(run.code).toBe(0);
    const locked = Uint8Array.from(atob(run.files['locked.pdf']), (c) => c.charCodeAt(0));
    await expect(openPdf(asFile(locked, 'locked.pdf'), 'blackout')).rejects.toThrow(/^PDF_LOCKED$/);

    const e = env();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const store = createStore(createInitialState('light'));
    await handleLoadFile(store, asFile(locked, 'locked.pdf'), e);
    expect(e.alert).toHaveBeenCalledWith(LOCKED_PDF_ALERT);
    expect(store.getState()).toMatchObject({ doc: null, isProcessing: false, openDocuments: [] });
  });

  it.each([
    ['an empty file', new Uint8Array(), 'broken.pdf is empty: there is nothing in it to open.'],
    ['a truncated PDF', new TextEncoder().encode('%PDF-1.7\n1 0 obj\n<< /Type /Catalog'), 'broken.pdf is damaged and cannot be opened.'],
  ])('%s fails the load, keeps the landing state and says why', async (_name, bytes, text) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const e = env();
    const store = createStore(createInitialState('light'));
    await handleLoadFile(store, asFile(bytes, 'broken.pdf'), e);
    expect(store.getState().loadFailure).toBe(text);
    expect(e.alert).not.toHaveBeenCalled();
    expect(store.getState()).toMatchObject({ doc: null, sourcePdf: null, openDocuments: [], boxes: [], isProcessing: false, progressText: '' });
  });
});
