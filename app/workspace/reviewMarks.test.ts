import { describe, expect, it } from 'vitest';
import { createInitialState, type DocumentInfo } from '../model/studioState';
import { markPageViewed, notePageShown, pageReviews, pagesNeverViewed } from './reviewMarks';
import { resetStudio } from '../intake/studioOperations';
import { box, docState, page } from './reviewTestKit';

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
