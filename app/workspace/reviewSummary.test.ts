import { describe, expect, it } from 'vitest';
import { reviewIsComplete, reviewSummary } from './reviewSummary';
import { box, docState, page } from './reviewTestKit';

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
