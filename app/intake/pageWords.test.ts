import { describe, expect, it, vi } from 'vitest';
import type { TextItem } from '../model/textTypes';
import { WORDS_HANDOVER_MS, addPageWords, readPageWords } from './pageWords';
import { createStore } from './store';
import { createInitialState, type DocumentInfo, type LoadedPdf, type PageModel, type StudioState } from '../model/studioState';

const item = (str: string): TextItem => ({ str, leftPct: 10, topPct: 10, widthPct: 50, heightPct: 2 });
const doc = { type: 'pdf', name: 'lease.pdf' } as DocumentInfo;

function opened(): { state: StudioState; own: TextItem[]; read: TextItem } {
  const own = [item('Please ask Jane Doe'), item('about the lease')];
  const read = item('scanned stamp');
  const page: PageModel = {
    pageNumber: 2,
    width: 612,
    height: 792,
    detectedBoxes: [],
    // Text read from the page's pixels joined after the open.
    textItems: [...own, read],
    renderPage: () => Promise.reject(new Error('not drawn here')),
    readWords: async () => [],
  };
  const first: PageModel = { ...page, pageNumber: 1, textItems: [], readWords: undefined };
  const pdf: LoadedPdf = { numPages: 2, pages: [first, page], engine: 'pdfjs', close: () => undefined };
  return { state: { ...createInitialState('light'), doc, sourcePdf: pdf, openDocuments: [pdf], pdfPages: pdf.pages }, own, read };
}

describe('addPageWords', () => {
  it("swaps the page's own items for worded ones, keeps read text, and follows the source everywhere", () => {
    const { state, own, read } = opened();
    const worded = own.map((i) => ({ ...i, words: [{ start: 0, end: 6, x: 10, y: 10, w: 5, h: 2 }] }));
    const next = addPageWords(state, doc, 2, own, worded);
    const page = next.sourcePdf!.pages[1];
    expect(page.textItems).toEqual([...worded, read]);
    expect(page.readWords).toBeUndefined();
    expect(next.pdfPages).toBe(next.sourcePdf!.pages);
    expect(next.openDocuments).toEqual([next.sourcePdf]);
    expect(next.sourcePdf!.pages[0]).toBe(state.sourcePdf!.pages[0]);
  });

  it.each([
    ['another document is open', (s: StudioState) => ({ ...s, doc: { ...doc } })],
    ['the words were added already', (s: StudioState) => addPageWords(s, doc, 2, [], [])],
    ['the burnt output is shown', (s: StudioState) => ({ ...s, sourcePdf: null })],
  ])('changes nothing when %s', (_, before) => {
    const { state, own } = opened();
    const start = before(state);
    expect(addPageWords(start, doc, 2, own, own)).toBe(start);
  });
});

/** A document of `count` pages that each read their words on request; reading a page takes `step` ms of the clock. */
function wordedDocument(count: number, clock: { t: number }, step: number, onRead: (page: number) => void = () => undefined) {
  const pages: PageModel[] = Array.from({ length: count }, (_, i) => {
    const own = [item(`page ${i + 1}`)];
    return {
      pageNumber: i + 1,
      width: 612,
      height: 792,
      detectedBoxes: [],
      textItems: own,
      renderPage: () => Promise.reject(new Error('not drawn here')),
      readWords: async () => {
        onRead(i + 1);
        clock.t += step;
        return own.map((o) => ({ ...o, words: [{ start: 0, end: 4, x: 10, y: 10, w: 5, h: 2 }] }));
      },
    };
  });
  const pdf: LoadedPdf = { numPages: count, pages, engine: 'pdfjs', close: () => undefined };
  const state: StudioState = { ...createInitialState('light'), doc, sourcePdf: pdf, openDocuments: [pdf], pdfPages: pdf.pages };
  return { pdf, store: createStore(state) };
}

describe('readPageWords', () => {
  it.each([
    // [pages, ms to read one page, hand-overs expected]
    [10, 1, 1],
    [10, WORDS_HANDOVER_MS, 10],
    [12, WORDS_HANDOVER_MS / 4, 3],
  ])('hands the words of %i pages read in %f ms each over in %i state changes, every page worded', async (count, step, changes) => {
    vi.useFakeTimers();
    try {
      const clock = { t: 0 };
      const { pdf, store } = wordedDocument(count, clock, step);
      let heard = 0;
      store.subscribe(() => (heard += 1));
      const done = readPageWords(store, doc, pdf, () => clock.t);
      await vi.runAllTimersAsync();
      await done;
      const pages = store.getState().sourcePdf!.pages;
      expect(pages.every((p) => p.readWords === undefined && p.textItems[0].words?.length === 1)).toBe(true);
      expect(store.getState().pdfPages).toBe(pages);
      expect(heard).toBe(changes);
    } finally {
      vi.useRealTimers();
    }
  });

  it('hands over what it has read before waiting for a burn, and reads the rest after it', async () => {
    vi.useFakeTimers();
    try {
      const clock = { t: 0 };
      // A burn starts while the second page is read.
      const burnAt = (page: number) => page === 2 && store.setState((s) => ({ ...s, isProcessing: true }));
      const { pdf, store } = wordedDocument(4, clock, 1, burnAt);
      const done = readPageWords(store, doc, pdf, () => clock.t);
      await vi.runAllTimersAsync();
      const during = store.getState().sourcePdf!.pages;
      expect(during.map((p) => p.readWords === undefined)).toEqual([true, true, false, false]);
      store.setState((s) => ({ ...s, isProcessing: false }));
      await vi.runAllTimersAsync();
      await done;
      expect(store.getState().sourcePdf!.pages.every((p) => p.readWords === undefined)).toBe(true);
    } finally {
      vi.useRealTimers();
    }
  });
});
