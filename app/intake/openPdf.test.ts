import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { TextItem } from '../model/textTypes';

const bridge = vi.hoisted(() => ({
  invokeNative: vi.fn(),
  nativeAvailability: vi.fn(),
  toBase64: vi.fn(async () => 'JVBERi0='),
}));
const fallback = vi.hoisted(() => ({ openFallbackPdf: vi.fn(), openPdfjsDocument: vi.fn(), readPdfjsPageText: vi.fn() }));
const detect = vi.hoisted(() => ({ detectPage: vi.fn() }));

vi.mock('../bridge', async () => ({ ...bridge, errorText: (await import('../bridge/errorText')).errorText }));
vi.mock('./fallbackPdf', () => fallback);
vi.mock('../detect', () => detect);
vi.mock('./rasters', () => ({ rasterFromPngBase64: async (data: string) => ({ decodedFrom: data }) }));

import { openPdf, fitRenderScale } from './openPdf';
import { RenderCache, renderCacheKey } from './renderCache';

const file = new File([new Uint8Array([0x25, 0x50, 0x44, 0x46])], 'a.pdf', { type: 'application/pdf' });
const item = (str: string): TextItem => ({ str, leftPct: 1, topPct: 1, widthPct: 10, heightPct: 2 });

function answer(handlers: Record<string, (args: Record<string, unknown>) => unknown>) {
  bridge.invokeNative.mockImplementation(async (name: string, args: Record<string, unknown>) => {
    const handler = handlers[name];
    if (!handler) throw new Error(`unexpected ${name}`);
    return handler(args);
  });
}

beforeEach(() => {
  vi.clearAllMocks();
  bridge.nativeAvailability.mockResolvedValue({ available: true, platform: 'test' });
  detect.detectPage.mockImplementation((items: TextItem[], page: { pageNumber: number }) =>
    items.map((it) => ({ id: `${page.pageNumber}:${it.str}` })),
  );
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

describe('fitRenderScale', () => {
  it.each([
    [612, 792, undefined, 2],
    [612, 792, 0, 2],
    [612, 792, -1, 2],
    [612, 792, 5, 5],
    [3000, 3000, 2, 4000 / 3000],
    [10000, 500, 2, 0.4096],
    [100, 100, 50, 40], // the area cap binds before the side cap (40.96)
  ])('%d x %d at %s renders at %s', (w, h, requested, expected) => {
    expect(fitRenderScale(w, h, requested)).toBeCloseTo(expected, 10);
  });

  it('keeps the area under 16 million pixels', () => {
    const s = fitRenderScale(4000, 3900, 4);
    expect(4000 * s * 3900 * s).toBeLessThanOrEqual(16_000_000 + 1e-6);
  });
});

describe('RenderCache', () => {
  it('drops the earliest insertion at the seventh entry, even if it was just read', () => {
    const cache = new RenderCache();
    for (let i = 0; i < 6; i += 1) cache.set(renderCacheKey(i, 2), `p${i}`);
    expect(cache.get(renderCacheKey(0, 2))).toBe('p0');
    cache.set(renderCacheKey(6, 2), 'p6');
    expect(cache.get(renderCacheKey(0, 2))).toBeUndefined();
    expect(cache.keys()).toEqual([1, 2, 3, 4, 5, 6].map((i) => renderCacheKey(i, 2)));
  });

  it('rounds the scale to three decimals in the key', () => {
    expect(renderCacheKey(3, 2.0004)).toBe(renderCacheKey(3, 2));
    expect(renderCacheKey(3, 2.0006)).not.toBe(renderCacheKey(3, 2));
  });
});

describe('openPdf with the native engine', () => {
  const twoPages = {
    docId: 'doc-7',
    numPages: 2,
    pages: [
      { width: 612, height: 792, items: [item('4111 1111 1111 1111')] },
      { width: 792, height: 612 },
    ],
  };

  it('builds pages from the native result and detects their text', async () => {
    answer({ pdf_open: () => twoPages });
    const pdf = await openPdf(file, 'mosaic');
    expect(bridge.invokeNative).toHaveBeenCalledWith('pdf_open', { base64Data: 'JVBERi0=' });
    expect(pdf.engine).toBe('native');
    expect(pdf.numPages).toBe(2);
    expect(pdf.pages.map((p) => [p.pageNumber, p.width, p.height, p.textItems.length])).toEqual([
      [1, 612, 792, 1],
      [2, 792, 612, 0],
    ]);
    expect(pdf.pages[0].detectedBoxes).toEqual([{ id: '1:4111 1111 1111 1111' }]);
    expect(detect.detectPage).toHaveBeenCalledWith([], { pageNumber: 2, width: expect.any(Number), height: expect.any(Number) }, 'mosaic');
    expect(fallback.openFallbackPdf).not.toHaveBeenCalled();
  });

  it('renders through the cache: one fetch per page and capped scale', async () => {
    const renders: unknown[] = [];
    answer({
      pdf_open: () => twoPages,
      pdf_render_page: (args) => {
        renders.push(args);
        return { data: `png-${args.pageIndex}-${args.scale}` };
      },
    });
    const pdf = await openPdf(file, 'blackout');
    await pdf.pages[0].renderPage();
    await pdf.pages[0].renderPage(2.0004);
    expect(await pdf.pages[1].renderPage(0)).toEqual({ decodedFrom: 'png-1-2' });
    expect(renders).toEqual([
      { docId: 'doc-7', pageIndex: 0, scale: 2 },
      { docId: 'doc-7', pageIndex: 1, scale: 2 },
    ]);
  });

  it('closes once: one pdf_close, and a closed document refuses to render', async () => {
    answer({ pdf_open: () => twoPages, pdf_close: () => Promise.reject(new Error('ignored')) });
    const pdf = await openPdf(file, 'blackout');
    pdf.close();
    pdf.close();
    const closes = bridge.invokeNative.mock.calls.filter(([name]) => name === 'pdf_close');
    expect(closes).toEqual([['pdf_close', { docId: 'doc-7' }]]);
    await expect(pdf.pages[0].renderPage()).rejects.toThrow('PDF document is closed');
  });

  it('does not cache a render without data, and releases a document whose reply is unusable', async () => {
    let calls = 0;
    answer({
      pdf_open: () => twoPages,
      pdf_render_page: () => (calls++ === 0 ? {} : { data: 'png' }),
    });
    const pdf = await openPdf(file, 'blackout');
    await expect(pdf.pages[0].renderPage()).rejects.toThrow('Could not decode rendered PDF page');
    expect(await pdf.pages[0].renderPage()).toEqual({ decodedFrom: 'png' });

    answer({ pdf_open: () => ({ docId: 'half', numPages: 1, pages: [{ width: 'wide' }] }), pdf_close: () => undefined });
    fallback.openFallbackPdf.mockResolvedValue({ engine: 'pdfjs' });
    await openPdf(file, 'blackout');
    expect(bridge.invokeNative).toHaveBeenCalledWith('pdf_close', { docId: 'half' });
  });

  it('reports PDF_LOCKED without trying the fallback engine', async () => {
    answer({ pdf_open: () => Promise.reject(new Error('pdf_open: PDF_LOCKED (needs a password)')) });
    await expect(openPdf(file, 'blackout')).rejects.toThrow(/^PDF_LOCKED$/);
    expect(fallback.openFallbackPdf).not.toHaveBeenCalled();
  });

  it.each([
    ['a failure', () => Promise.reject('engine crashed')],
    ['a reply without pages', () => ({ docId: 1 })],
  ])('falls back to pdf.js after %s, with a warning', async (_name, reply) => {
    answer({ pdf_open: reply });
    const fromFallback = { engine: 'pdfjs' };
    fallback.openFallbackPdf.mockResolvedValue(fromFallback);
    expect(await openPdf(file, 'blur')).toBe(fromFallback);
    expect(console.warn).toHaveBeenCalledWith('Native PDF engine failed, falling back to pdf.js:', expect.any(String));
  });

  it('uses pdf.js alone when the bridge is not available, logging nothing', async () => {
    bridge.nativeAvailability.mockResolvedValue(null);
    fallback.openFallbackPdf.mockResolvedValue({ engine: 'pdfjs' });
    await openPdf(file, 'blackout');
    expect(bridge.invokeNative).not.toHaveBeenCalled();
    expect(console.warn).not.toHaveBeenCalled();
  });
});

describe('text check when the native engine has no text', () => {
  function fallbackDoc(shapes: [number, number][]) {
    const destroy = vi.fn(async () => undefined);
    fallback.openPdfjsDocument.mockResolvedValue({
      numPages: shapes.length,
      getPage: async (n: number) => ({ n }),
      destroy,
    });
    fallback.readPdfjsPageText.mockImplementation(async (page: { n: number }) => ({
      width: shapes[page.n - 1][0],
      height: shapes[page.n - 1][1],
      items: [item(`text of ${page.n}`)],
    }));
    return destroy;
  }

  it('takes pages whose shapes agree within 2 %, exactly 2 % included, and none beyond', async () => {
    const destroy = fallbackDoc([
      [612, 792],
      [612 * 1.02, 792],
      [612 * 1.021, 792],
    ]);
    answer({
      pdf_open: () => ({
        docId: 1,
        numPages: 4,
        textSupported: false,
        pages: [612, 612, 612, 612].map((w) => ({ width: w, height: 792, items: [item('ignored')] })),
      }),
    });
    const pdf = await openPdf(file, 'blackout');
    expect(pdf.pages.map((p) => p.textItems.map((t) => t.str))).toEqual([['text of 1'], ['text of 2'], [], []]);
    expect(console.warn).toHaveBeenCalledWith('Page 3: engines disagree on page shape, skipping detection');
    expect(pdf.pages[3].detectedBoxes).toEqual([]);
    expect(destroy).toHaveBeenCalledTimes(1);
  });

  it('opens without text when pdf.js cannot read the file', async () => {
    fallback.openPdfjsDocument.mockRejectedValue(new Error('bad xref'));
    answer({ pdf_open: () => ({ docId: 1, numPages: 1, textSupported: false, pages: [{ width: 10, height: 10 }] }) });
    const pdf = await openPdf(file, 'blackout');
    expect(pdf.pages[0].textItems).toEqual([]);
    expect(console.warn).toHaveBeenCalledWith('pdf.js text extraction failed, no auto-detection:', expect.any(Error));
  });

  it('a page of zero height never agrees', async () => {
    fallbackDoc([[612, 0]]);
    answer({ pdf_open: () => ({ docId: 1, numPages: 1, textSupported: false, pages: [{ width: 612, height: 792 }] }) });
    expect((await openPdf(file, 'blackout')).pages[0].textItems).toEqual([]);
  });
});
