import { describe, expect, it } from 'vitest';
import type { RedactionBox } from '../model/redactionBox';
import { stepFinding, type StepDirection } from './findingSteps';

const box = (id: string, page: number, y: number, x = 10): RedactionBox => ({
  id,
  refCode: 'X',
  category: 'financial',
  type: 'custom',
  label: id,
  valuePreview: id,
  bbox: { x, y, w: 5, h: 2 },
  active: true,
  page,
  style: 'blackout',
});

// Listed out of reading order, as detection and drawing leave them.
const BOXES = [box('p2-low', 2, 80), box('p1-top', 1, 10), box('p2-top', 2, 5), box('p1-right', 1, 40, 60), box('p1-left', 1, 40, 5)];

describe('stepFinding', () => {
  it.each<[string, string | null, number, StepDirection, string]>([
    ['goes on in reading order', 'p1-top', 1, 'next', 'p1-left'],
    ['reads a line left to right', 'p1-left', 1, 'next', 'p1-right'],
    ['crosses to the next page', 'p1-right', 1, 'next', 'p2-top'],
    ['wraps from the last to the first', 'p2-low', 2, 'next', 'p1-top'],
    ['goes back, wrapping from the first to the last', 'p1-top', 1, 'previous', 'p2-low'],
    ['starts on the shown page without a selection', null, 2, 'next', 'p2-top'],
    ['goes back from the shown page without a selection', null, 1, 'previous', 'p1-right'],
    ['treats a selection that is gone as none', 'deleted', 2, 'previous', 'p2-low'],
  ])('%s', (_name, selected, page, direction, expected) => {
    expect(stepFinding(BOXES, selected, page, direction)?.id).toBe(expected);
  });

  it('finds nothing in an empty list', () => {
    expect(stepFinding([], null, 1, 'next')).toBeNull();
  });
});
