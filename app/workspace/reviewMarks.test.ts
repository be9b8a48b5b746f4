import { describe, expect, it } from 'vitest';
import { createInitialState, type DocumentInfo, type PageModel, type StudioState } from '../model/studioState';
import type { RedactionBox } from '../model/redactionBox';
import type { TextLayerStatus } from '../model/textTypes';
import { markPageViewed, notePageShown, pageReviews, pagesNeverViewed } from './reviewMarks';
import { findingsInReadingOrder, stepFinding } from './findingSteps';
import { reviewIsComplete, reviewSummary } from './reviewSummary';
import { resetStudio } from '../intake/studioOperations';

function box(id: string, page: number, extra: Partial<RedactionBox> = {}): RedactionBox {
  return {
    id,
    refCode: 'X',
    category: 'financial',
    type: 'credit_card',
    label: 'Credit Card Number',
    valuePreview: 'V',
    bbox: { x: 10, y: 10, w: 10, h: 5 },
    active: true,
    page,
    style: 'blackout',
    ...extra,
  };
}

function page(pageNumber: number, textLayer?: TextLayerStatus): PageModel {
  return { pageNumber, width: 612, height: 792, detectedBoxes: [], textItems: [], ...(textLayer ? { textLayer } : {}), renderPage: () => Promise.reject(new Error('not drawn')) };
}

function docState(totalPages: number, extra: Partial<StudioState> = {}): StudioState {
  const doc = { type: 'pdf', name: 'a.pdf', totalPages } as DocumentInfo;
  const pages = Array.from({ length: totalPages }, (_, i) => page(i + 1));
  return { ...createInitialState(), doc, pdfPages: pages, ...extra };
}

describe('viewed marks', () => {
  it('marks each page once, in order, and only pages of the open document', () => {
    let state = docState(4);
    for (const p of [3, 1, 3]) state = markPageViewed(state, p);
    expect(state.viewedPages).toEqual([1, 3]);
    for (const p of [0, 5, 1.5, 3]) expect(markPageViewed(state, p)).toBe(state);
    expect(markPageViewed(createInitialState(), 1).viewedPages).toEqual([]);
  });

  it('counts the page on screen as shown, and forgets every mark when the document closes', () => {
    const shown = notePageShown({ ...docState(3), currentPage: 2 });
    expect(shown.viewedPages).toEqual([2]);
    expect(notePageShown(shown)).toBe(shown);
    expect(resetStudio(shown).viewedPages).toEqual([]);
  });
});

describe('page reviews', () => {
  it('counts active boxes and doubtful reads per page, and gives the reason a page was not checked', () => {
    const state = docState(4, {
      sourcePdf: { numPages: 4, pages: [page(1), page(2, 'missing'), page(3, 'unplaced'), page(4)], engine: 'test', close: () => undefined },
      pagesToCheck: [3],
      pagesToFindPeople: [4],
      viewedPages: [1, 2],
      boxes: [box('a', 1), box('b', 1, { active: false }), box('c', 2, { uncertain: true }), box('d', 2, { uncertain: true, active: false }), box('far', 9)],
    });
    expect(pageReviews(state)).toEqual([
      { page: 1, activeBoxes: 1, viewed: true, unchecked: null, uncertain: 0 },
      { page: 2, activeBoxes: 1, viewed: true, unchecked: 'no-text', uncertain: 1 },
      { page: 3, activeBoxes: 0, viewed: false, unchecked: 'checking', uncertain: 0 },
      { page: 4, activeBoxes: 0, viewed: false, unchecked: 'checking', uncertain: 0 },
    ]);
    expect(pagesNeverViewed(state)).toEqual([3, 4]);
  });

  it('has no rows without a document and marks no photo as unchecked', () => {
    expect(pageReviews(createInitialState())).toEqual([]);
    const photo = { ...docState(1), doc: { type: 'image', name: 'p.jpg', totalPages: 1 } as DocumentInfo, pagesToCheck: [1] };
    expect(pageReviews(photo)[0].unchecked).toBeNull();
  });
});

describe('finding steps', () => {
  // Reading order: page, then top to bottom, then left to right; drawn zones are passed by.
  const boxes = [
    box('p2-low', 2, { bbox: { x: 5, y: 80, w: 5, h: 5 } }),
    box('p1-right', 1, { bbox: { x: 60, y: 20, w: 5, h: 5 } }),
    box('zone', 1, { type: 'custom', category: 'custom', bbox: { x: 0, y: 0, w: 5, h: 5 } }),
    box('p1-left', 1, { bbox: { x: 5, y: 20, w: 5, h: 5 } }),
    box('p3-dismissed', 3, { active: false }),
  ];

  it('orders findings for reading', () => {
    expect(findingsInReadingOrder(boxes).map((b) => b.id)).toEqual(['p1-left', 'p1-right', 'p2-low', 'p3-dismissed']);
  });

  it.each([
    // selected, current page, direction, expected selection
    [null, 1, 'next', 'p1-left'],
    [null, 2, 'next', 'p2-low'],
    [null, 4, 'next', 'p1-left'],
    [null, 2, 'previous', 'p2-low'],
    [null, 4, 'previous', 'p3-dismissed'],
    ['p1-right', 1, 'next', 'p2-low'],
    ['p3-dismissed', 3, 'next', 'p1-left'],
    ['p1-left', 1, 'previous', 'p3-dismissed'],
    ['zone', 1, 'next', 'p1-left'],
  ] as const)('from %s on page %i, %s selects %s and turns to its page', (selected, current, direction, expected) => {
    const state = { ...docState(4, { boxes }), selectedBoxId: selected, currentPage: current };
    const next = stepFinding(state, direction);
    expect(next.selectedBoxId).toBe(expected);
    expect(next.currentPage).toBe(boxes.find((b) => b.id === expected)!.page);
  });

  it('changes nothing without findings', () => {
    const state = docState(2, { boxes: [box('zone', 1, { type: 'custom' })] });
    expect(stepFinding(state, 'next')).toBe(state);
  });
});

describe('review summary', () => {
  it('counts active boxes by category and names unviewed pages, dismissed findings and unchecked pages', () => {
    const state = docState(5, {
      sourcePdf: { numPages: 5, pages: [page(1), page(2), page(3), page(4, 'missing'), page(5)], engine: 'test', close: () => undefined },
      viewedPages: [1, 2, 4],
      boxes: [
        box('a', 1),
        box('b', 2, { category: 'contact', type: 'email', label: 'Email Address' }),
        box('c', 1),
        box('late', 5, { active: false, label: 'Credit Card Number' }),
        box('early', 2, { active: false, category: 'identity', type: 'nino', label: 'National Insurance Number' }),
        box('zone', 3, { active: false, type: 'custom', category: 'custom', label: 'Custom Zone' }),
      ],
    });
    const summary = reviewSummary(state, [2]);
    expect(summary).toEqual({
      boxesByCategory: [
        { category: 'financial', count: 2 },
        { category: 'contact', count: 1 },
      ],
      pagesNeverViewed: [3, 5],
      dismissed: [
        { id: 'early', label: 'National Insurance Number', page: 2 },
        { id: 'late', label: 'Credit Card Number', page: 5 },
      ],
      pagesNotChecked: [2, 4],
    });
    expect(reviewIsComplete(summary)).toBe(false);
  });

  it('is complete once every page was viewed and nothing was dismissed or left unchecked', () => {
    expect(reviewIsComplete(reviewSummary(docState(2, { viewedPages: [1, 2], boxes: [box('a', 1)] })))).toBe(true);
  });
});
