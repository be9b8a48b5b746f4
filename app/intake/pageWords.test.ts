import { describe, expect, it } from 'vitest';
import type { TextItem } from '../detect/textTypes';
import { addPageWords } from './pageWords';
import { createInitialState, type DocumentInfo, type LoadedPdf, type PageModel, type StudioState } from './studioState';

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
