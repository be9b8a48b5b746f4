import { describe, expect, it } from 'vitest';
import { findingsInReadingOrder, stepFinding } from './findingSteps';
import { box, docState } from './reviewTestKit';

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
