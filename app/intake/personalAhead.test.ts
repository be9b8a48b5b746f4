import { afterEach, describe, expect, it, vi } from 'vitest';
import { detectPersonalPages } from '../detect/personalPages';
import { pageOf, testLexicon } from '../detect/personalTestKit';
import { lookAhead } from './personalAhead';
import { type PersonalFinder, findDocumentPersonalData } from './personalFindings';
import { createStore } from './store';
import { type DocumentInfo, type LoadedPdf, type PageModel, createInitialState } from '../model/studioState';

const doc: DocumentInfo = { type: 'pdf', file: new File([], 'letters.pdf'), name: 'letters.pdf', sizeBytes: 0, totalPages: 20, originalSha256: 'a' };

const ROWS = [['Patient: Oliver Brennan'], ['Dear Siobhan,'], ['Date of birth: 14/03/1986'], ['Opening balance 1,204.50']];

const page = (pageNumber: number): PageModel => ({
  pageNumber,
  width: 600,
  height: 800,
  detectedBoxes: [],
  textItems: pageOf(ROWS[pageNumber % ROWS.length]),
  renderPage: () => Promise.reject(new Error('not drawn in this test')),
});

function opened(pages: PageModel[]) {
  const pdf: LoadedPdf = { numPages: pages.length, pages, engine: 'test', close: () => {} };
  return createStore({ ...createInitialState('light'), doc: { ...doc, totalPages: pages.length }, sourcePdf: pdf, pdfPages: pdf.pages, openDocuments: [pdf] });
}

const finder = vi.fn<PersonalFinder>(async (request) => detectPersonalPages(request, testLexicon));

/** The boxes the pass leaves, with and without answers asked for while the pages were read. */
async function passes(pages: PageModel[], readAhead: (ahead: ReturnType<typeof lookAhead>, pages: PageModel[]) => PageModel[]) {
  // Box ids carry the time and a random suffix: fixed, both passes name their boxes alike.
  vi.spyOn(Date, 'now').mockReturnValue(1_700_000_000_000);
  vi.spyOn(Math, 'random').mockReturnValue(0.5);
  const plain = opened(pages);
  await findDocumentPersonalData(plain, plain.getState().doc!, finder);
  const aheadFinder = vi.fn<PersonalFinder>(async (request) => detectPersonalPages(request, testLexicon));
  const ahead = lookAhead(aheadFinder, 'blackout');
  const store = opened(readAhead(ahead, pages));
  finder.mockClear();
  await findDocumentPersonalData(store, store.getState().doc!, finder, ahead);
  return { expected: plain.getState().boxes, boxes: store.getState().boxes, asked: finder.mock.calls, askedAhead: aheadFinder.mock.calls };
}

afterEach(() => {
  vi.restoreAllMocks();
  finder.mockClear();
});

describe('names and addresses looked for during the open', () => {
  it('gives the pass its answers: the same boxes, nothing asked again', async () => {
    const pages = Array.from({ length: 20 }, (_, i) => page(i + 1));
    const { expected, boxes, asked, askedAhead } = await passes(pages, (ahead, all) => {
      // Pages finish out of order when several are read at once.
      for (const p of [...all].reverse()) ahead.add(p);
      ahead.flush();
      return all;
    });
    expect(expected.length).toBeGreaterThan(10);
    expect(boxes).toEqual(expected);
    expect(asked).toEqual([]);
    expect(askedAhead.map(([request]) => request.pages.length)).toEqual([16, 4]);
  });

  const changedSecond = (all: PageModel[]) => all.map((p) => (p.pageNumber === 2 ? { ...p, textItems: [...p.textItems] } : p));
  it.each([
    ['a page whose items changed since it was read', (all: PageModel[]) => all, changedSecond],
    ['a page not handed over', (all: PageModel[]) => all.filter((p) => p.pageNumber !== 2), (all: PageModel[]) => all],
  ])('asks again for the run holding %s, and only for it', async (_name, handed, stored) => {
    const pages = Array.from({ length: 20 }, (_, i) => page(i + 1));
    const { expected, boxes, asked } = await passes(stored(pages), (ahead, all) => {
      handed(pages).forEach((p) => ahead.add(p));
      ahead.flush();
      return all;
    });
    expect(boxes).toEqual(expected);
    expect(asked.map(([request]) => request.pages.map((p) => p.pageNumber))).toEqual([Array.from({ length: 16 }, (_, i) => i + 1)]);
  });

  it('asks again where the answer failed, or the findings were to be drawn in another style', async () => {
    const failing = lookAhead(() => Promise.reject(new Error('worker stopped')), 'blackout');
    const styled = lookAhead(async (request) => detectPersonalPages(request, testLexicon), 'blur');
    const pages = [page(1), page(2)];
    for (const ahead of [failing, styled]) {
      pages.forEach((p) => ahead.add(p));
      ahead.flush();
      expect(await ahead.take(pages, 'blackout')).toBeNull();
    }
  });
});
