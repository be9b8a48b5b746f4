import { describe, expect, it } from 'vitest';
import type { RedactionBox } from '../model/redactionBox';
import { addReadPage, endReading, pagesNotChecked, setPagesToCheck, setReadingStatus, stillReadingText } from './readingOperations';
import { createInitialState, type DocumentInfo, type LoadedPdf, type PageModel, type StudioState } from '../model/studioState';

const doc: DocumentInfo = { type: 'pdf', file: new File([], 'scan.pdf'), name: 'scan.pdf', sizeBytes: 0, totalPages: 2, originalSha256: 'ab'.repeat(32) };

function page(n: number): PageModel {
  return { pageNumber: n, width: 612, height: 792, detectedBoxes: [], textItems: [], renderPage: async () => new OffscreenCanvas(1, 1) };
}

const box = (id: string, page = 2): RedactionBox => ({
  id, refCode: 'CARD', category: 'financial', type: 'credit_card', label: 'Credit Card Number', valuePreview: 'Card',
  bbox: { x: 10, y: 10, w: 20, h: 2 }, active: true, page, style: 'blackout',
});

function opened(): StudioState {
  const pdf: LoadedPdf = { numPages: 2, pages: [page(1), page(2)], engine: 'pdfjs', close: () => undefined };
  const drawn = box('custom-1', 1);
  return {
    ...createInitialState(),
    doc,
    sourcePdf: pdf,
    openDocuments: [pdf],
    pdfPages: pdf.pages,
    boxes: [drawn],
    undoStack: [[]],
    isBurned: true,
  };
}

const item = { str: 'Card 4111 1111 1111 1111', leftPct: 10, topPct: 10, widthPct: 30, heightPct: 2 };

describe('addReadPage', () => {
  it('adds the page\'s text and findings to the page, the open document and the boxes, undo history included', () => {
    const s = opened();
    const next = addReadPage(s, doc, 2, [item], [box('card-1')]);
    expect(next.pdfPages[1].textItems).toEqual([item]);
    expect(next.pdfPages[1].detectedBoxes.map((b) => b.id)).toEqual(['card-1']);
    expect(next.sourcePdf!.pages).toBe(next.pdfPages);
    expect(next.openDocuments).toEqual([next.sourcePdf]);
    expect(next.pdfPages[0]).toBe(s.pdfPages[0]);
    expect(next.boxes.map((b) => b.id)).toEqual(['custom-1', 'card-1']);
    // Undoing the drawn box must not take the finding away.
    expect(next.undoStack.map((snap) => snap.map((b) => b.id))).toEqual([['card-1']]);
    expect(next.isBurned).toBe(false);
  });

  it('clears the page\'s no-text notice once text is read, and keeps unedited boxes counted as saved', () => {
    const s = opened();
    const missing = { ...s, savedBoxes: s.boxes, sourcePdf: { ...s.sourcePdf!, pages: [page(1), { ...page(2), textLayer: 'missing' as const }] } };
    const next = addReadPage({ ...missing, pdfPages: missing.sourcePdf.pages }, doc, 2, [item], [box('card-1')]);
    expect(next.pdfPages[1].textLayer).toBeUndefined();
    expect(next.savedBoxes).toBe(next.boxes);
    // With edits of the user's pending, the findings do not make them count as saved.
    const edited = addReadPage({ ...missing, savedBoxes: [] }, doc, 2, [item], [box('card-1')]);
    expect(edited.savedBoxes).toEqual([]);
  });

  it('leaves the burnt output on screen while adding to the source', () => {
    const s = { ...opened(), pdfPages: [page(1), page(2)] };
    const next = addReadPage(s, doc, 2, [item], [box('card-1')]);
    expect(next.pdfPages).toBe(s.pdfPages);
    expect(next.sourcePdf!.pages[1].textItems).toEqual([item]);
  });

  it.each([
    ['another document is open', { ...doc }, 2],
    ['the page does not exist', doc, 3],
  ] as const)('changes nothing when %s', (_, which, n) => {
    const s = opened();
    expect(addReadPage(s, which, n, [item], [box('card-1')])).toBe(s);
  });
});

describe('reading status', () => {
  it('is set for the open document only and ended as a whole', () => {
    const s = opened();
    const reading = setReadingStatus(s, doc, 'Reading scanned page 2 of 2\u2026', [2]);
    expect(reading).toMatchObject({ readingText: 'Reading scanned page 2 of 2\u2026', pagesToRead: [2] });
    expect(setReadingStatus(reading, doc, 'Reading scanned page 2 of 2\u2026', [2])).toBe(reading);
    expect(setReadingStatus(s, { ...doc }, 'x', [1])).toBe(s);
    expect(endReading(reading, doc)).toMatchObject({ readingText: '', pagesToRead: [] });
  });
});

describe('pages not checked', () => {
  it('are the pages the reading has not finished with and those left without text, in order', () => {
    const s = opened();
    const unread = { ...s.sourcePdf!, pages: [page(1), { ...page(2), textLayer: 'unplaced' as const }] };
    const state = setPagesToCheck({ ...s, sourcePdf: unread }, doc, [1, 2]);
    expect(pagesNotChecked(state)).toEqual([1, 2]);
    expect(pagesNotChecked(endReading(state, doc))).toEqual([2]);
    expect(pagesNotChecked(s)).toEqual([]);
  });

  it('are named by Burn and Export while the reading runs, and ending the reading silences them', () => {
    const s = opened();
    const checking = setPagesToCheck(s, doc, [1, 2]);
    expect(stillReadingText(checking)).toBe('Checking page 1 of 2 \u2014 the result would miss what is still being read');
    const reading = setReadingStatus(setPagesToCheck(s, doc, [2]), doc, 'Reading scanned page 2 of 2\u2026', [2]);
    expect(stillReadingText(reading)).toBe('Reading page 2 of 2 \u2014 the result would miss what is still being read');
    const photoDoc = { ...doc, type: 'image' as const, totalPages: 1 };
    const photo = setPagesToCheck({ ...s, doc: photoDoc, sourcePdf: null }, photoDoc, [1]);
    expect(stillReadingText(photo)).toBe('Reading the text in this photo \u2014 the result would miss what is still being read');
    expect(stillReadingText(endReading(reading, doc))).toBe('');
    // Another document's reading changes nothing.
    expect(setPagesToCheck(s, { ...doc }, [1])).toBe(s);
  });
});
