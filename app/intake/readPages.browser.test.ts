import { describe, expect, it, vi } from 'vitest';
import { PDFDocument, StandardFonts } from 'pdf-lib';
import type { GreyImage, ReadOptions, ReadPage, TextReader } from '../detect/ocr';
import { type PoolWorker, createReaderPool } from '../detect/readerPool';
import { handleLoadFile, type LoadEnvironment } from './loadFile';
import { createStore, type StudioStore } from './store';
import { resetStudio } from './studioOperations';
import { createInitialState } from '../model/studioState';

/** Page 1 carries typed text; page 2 is a picture of print with no text at all, as a scan is. */
async function typedAndScannedPdf(scans = 1, widening = 0): Promise<File> {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  pdf.addPage([612, 792]).drawText('A typed page with nothing to find', { x: 72, y: 700, size: 14, font });
  const canvas = new OffscreenCanvas(300, 400);
  const ctx = canvas.getContext('2d')!;
  ctx.fillStyle = '#fff';
  ctx.fillRect(0, 0, 300, 400);
  ctx.fillStyle = '#000';
  for (let row = 0; row < 6; row += 1) ctx.fillRect(30, 40 + row * 30, 200, 10);
  const png = await pdf.embedPng(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
  // With `widening`, each scan is wider than the one before, so a reader can tell them apart.
  for (let n = 0; n < scans; n += 1) {
    const width = 612 + n * widening;
    pdf.addPage([width, 792]).drawImage(png, { x: 0, y: 0, width, height: 792 });
  }
  return new File([(await pdf.save()) as Uint8Array<ArrayBuffer>], 'scan.pdf', { type: 'application/pdf' });
}

/** A reader that "reads" one card-number line at 10 % from the left and 20 % from the top of whatever it is given. */
function fakeReader(hold = false) {
  const calls: { width: number; height: number; options: ReadOptions }[] = [];
  const reader: TextReader = {
    read: (image: GreyImage, options: ReadOptions = {}) => {
      calls.push({ width: image.width, height: image.height, options });
      const { width: W, height: H } = image;
      const words = ['Card', '4111', '1111', '1111', '1111'].map((text, k) => ({
        text,
        confidence: 95,
        bbox: { x0: W * (0.1 + k * 0.06), y0: H * 0.2, x1: W * (0.15 + k * 0.06), y1: H * 0.215 },
        symbols: [],
      }));
      const page: ReadPage = { width: W, height: H, lines: [{ words }] };
      if (!hold) return Promise.resolve(page);
      return new Promise((_, reject) =>
        options.signal?.addEventListener('abort', () => reject(new DOMException('Reading was cancelled', 'AbortError'))),
      );
    },
  };
  return { reader, calls };
}

const env = (reader: TextReader): LoadEnvironment => ({
  alert: vi.fn<(message: string) => void>(),
  sha256: async () => '0'.repeat(64),
  faceDetector: async () => null,
  textReader: () => reader,
  now: () => 1,
});

/** Every status line the store shows, until the reading ends. */
function statusLines(store: StudioStore): { lines: string[]; done: Promise<void> } {
  const lines: string[] = [];
  const done = new Promise<void>((resolve) => {
    const stop = store.subscribe(() => {
      const { readingText, doc } = store.getState();
      if (readingText && lines.at(-1) !== readingText) lines.push(readingText);
      if (doc && !readingText && lines.length > 0) {
        stop();
        resolve();
      }
    });
  });
  return { lines, done };
}

describe('reading scanned pages after a load', () => {
  it('reads only the page without text, at 300 dpi, and adds its text and findings to that page', async () => {
    const store = createStore(createInitialState('light'));
    const { reader, calls } = fakeReader();
    const status = statusLines(store);
    const toCheck: number[][] = [];
    store.subscribe(() => {
      const pages = store.getState().pagesToCheck;
      // From the moment the reading counts the pages to check.
      if (toCheck.at(-1) !== pages && (toCheck.length > 0 || pages.length > 0)) toCheck.push(pages as number[]);
    });
    await handleLoadFile(store, await typedAndScannedPdf(), env(reader));
    // The document is open and usable before the reading ends.
    expect(store.getState()).toMatchObject({ isProcessing: false, pagesToRead: [2], pagesToCheck: [1, 2] });
    await status.done;
    // The typed page counts as checked once its ink matches its text, the scan once it is read.
    expect(toCheck.filter((p, i) => i === 0 || p.join() !== toCheck[i - 1].join())).toEqual([[1, 2], [2], []]);

    expect(status.lines).toEqual(['Reading scanned page 2 of 2\u2026']);
    expect(calls).toHaveLength(1);
    expect(calls[0]).toMatchObject({ width: 2550, height: 3300, options: { dpi: 300 } });
    const s = store.getState();
    expect(s.pdfPages[1].textItems.map((i) => i.str)).toEqual(['Card 4111 1111 1111 1111']);
    expect(s.sourcePdf!.pages[1].textItems).toHaveLength(1);
    const card = s.boxes.find((b) => b.type === 'credit_card');
    expect(card).toMatchObject({ page: 2, active: true });
    // The box covers the digits, from the first group (16 %) to the end of the last (39 %); the drawn
    // bar it touches pulls it outwards by no more than about a text height to either side.
    const textHeight = (card!.bbox.h * 3300) / 2550;
    expect(card!.bbox.x).toBeLessThanOrEqual(16 - 0.2);
    expect(card!.bbox.x).toBeGreaterThan(16 - 0.2 - 1.5 * textHeight);
    expect(card!.bbox.x + card!.bbox.w).toBeGreaterThanOrEqual(39 + 0.2);
    expect(card!.bbox.x + card!.bbox.w).toBeLessThan(39 + 0.2 + 1.5 * textHeight);
    expect(s.pagesToRead).toEqual([]);
  });

  it('tells the time left once a page has been read', async () => {
    const store = createStore(createInitialState('light'));
    const status = statusLines(store);
    await handleLoadFile(store, await typedAndScannedPdf(2), env(fakeReader().reader));
    await status.done;
    expect(status.lines[0]).toBe('Reading scanned page 2 of 3\u2026');
    // How long depends on the machine; that it is said does not.
    expect(status.lines[1]).toMatch(/^Reading scanned page 3 of 3\u2026 (a few seconds|about \d+ s|about \d+ min) left$/);
    expect(status.lines).toHaveLength(2);
  });

  it('a reset while a page is being read cancels the reading and leaves no status behind', async () => {
    const store = createStore(createInitialState('light'));
    const { reader, calls } = fakeReader(true);
    await handleLoadFile(store, await typedAndScannedPdf(), env(reader));
    await vi.waitFor(() => expect(calls).toHaveLength(1), { timeout: 30_000 });
    expect(store.getState().readingText).toBe('Reading scanned page 2 of 2\u2026');
    store.setState(resetStudio);
    await vi.waitFor(() => expect(calls[0].options.signal?.aborted).toBe(true), { timeout: 5_000 });
    expect(store.getState()).toMatchObject({ doc: null, readingText: '', pagesToRead: [], boxes: [] });
  });

  it('reads scanned pages through a pool, the first alone and then as many at once as it has workers, and the findings come out in page order whichever page ends first', async () => {
    const store = createStore(createInitialState('light'));
    const held: { width: number; finish: () => void }[] = [];
    const ended: number[] = [];
    let running = 0;
    let mostAtOnce = 0;
    let workers = 0;
    const { reader: card } = fakeReader();
    const start = (): PoolWorker => {
      const id = ++workers;
      return {
        read: (image, options) =>
          new Promise<ReadPage>((resolve, reject) => {
            running += 1;
            mostAtOnce = Math.max(mostAtOnce, running);
            options?.signal?.addEventListener('abort', () => reject(new DOMException('Reading was cancelled', 'AbortError')));
            held.push({ width: image.width, finish: () => void card.read(image).then((page) => ((running -= 1), resolve(page))) });
          }),
        end: () => ended.push(id),
      };
    };
    const pool = createReaderPool(2, start);
    const status = statusLines(store);
    // Page n's scan is read at 300 dpi, 2550 + 100 (n - 2) pixels wide.
    const pageOf = (width: number) => 2 + Math.round((width - 2550) / 100);
    const arrived: number[] = [];
    store.subscribe(() => {
      for (const box of store.getState().boxes) if (box.type === 'credit_card' && !arrived.includes(box.page)) arrived.push(box.page);
    });
    await handleLoadFile(store, await typedAndScannedPdf(4, 24), env(pool));
    const take = (page: number) => held.splice(held.findIndex((h) => pageOf(h.width) === page), 1)[0]!;
    const reading = () => held.map((h) => pageOf(h.width)).sort();
    // The first page is read alone, so that its findings show soonest.
    await vi.waitFor(() => expect(reading()).toEqual([2]), { timeout: 30_000 });
    take(2).finish();
    // Then two at once; of the pair, the later page is let finish first.
    await vi.waitFor(() => expect(reading()).toEqual([3, 4]), { timeout: 30_000 });
    const third = take(3);
    take(4).finish();
    await vi.waitFor(() => expect(arrived).toContain(4), { timeout: 30_000 });
    third.finish();
    await vi.waitFor(() => expect(reading()).toEqual([5]), { timeout: 30_000 });
    take(5).finish();
    await status.done;
    expect(mostAtOnce).toBe(2);
    expect(workers).toBe(2);
    expect(arrived).toEqual([2, 4, 3, 5]);
    const cards = store.getState().boxes.filter((b) => b.type === 'credit_card');
    expect(cards.map((b) => b.page)).toEqual([2, 3, 4, 5]);
    expect(store.getState().pdfPages.slice(1).map((p) => p.textItems.map((i) => i.str))).toEqual(
      Array.from({ length: 4 }, () => ['Card 4111 1111 1111 1111']),
    );
    expect(status.lines[0]).toBe('Reading scanned page 2 of 5\u2026');
    expect(store.getState().pagesToRead).toEqual([]);

    // A reset while two pages are being read ends both workers.
    const again = createStore(createInitialState('light'));
    await handleLoadFile(again, await typedAndScannedPdf(3, 24), env(pool));
    await vi.waitFor(() => expect(reading()).toEqual([2]), { timeout: 30_000 });
    take(2).finish();
    await vi.waitFor(() => expect(reading()).toEqual([3, 4]), { timeout: 30_000 });
    again.setState(resetStudio);
    await vi.waitFor(() => expect(ended).toHaveLength(2), { timeout: 5_000 });
    expect(again.getState()).toMatchObject({ doc: null, readingText: '', pagesToRead: [], boxes: [] });
  });
});
