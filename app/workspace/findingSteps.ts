/**
 * Stepping through the findings in reading order (page, then top to bottom, then left to right),
 * as a reviewer does: each step selects the finding and turns to its page.
 */
import type { RedactionBox } from '../model/redactionBox';
import type { StudioState } from '../model/studioState';

export type StepDirection = 'next' | 'previous';

/** Zones the user drew are not findings: the steps pass them by. */
const isFinding = (box: RedactionBox) => box.type !== 'custom';

/** The findings in reading order; dismissed ones too, so that a review can reconsider them. */
export function findingsInReadingOrder(boxes: readonly RedactionBox[]): RedactionBox[] {
  return boxes.filter(isFinding).sort((a, b) => a.page - b.page || a.bbox.y - b.bbox.y || a.bbox.x - b.bbox.x);
}

/**
 * The finding after (or before) the selected one, wrapping at the ends. Without a selected finding
 * the step starts from the page on screen: the first finding on it or after it, or the last on it
 * or before it.
 */
export function steppedFinding(state: StudioState, direction: StepDirection): RedactionBox | null {
  const order = findingsInReadingOrder(state.boxes);
  if (order.length === 0) return null;
  const at = order.findIndex((b) => b.id === state.selectedBoxId);
  const forward = direction === 'next';
  if (at >= 0) return order[(at + (forward ? 1 : order.length - 1)) % order.length];
  const page = state.currentPage;
  if (forward) return order.find((b) => b.page >= page) ?? order[0];
  return [...order].reverse().find((b) => b.page <= page) ?? order[order.length - 1];
}

/** Selects the next or previous finding and shows its page; the same state when there is none. */
export function stepFinding(state: StudioState, direction: StepDirection): StudioState {
  const box = steppedFinding(state, direction);
  if (!box || (box.id === state.selectedBoxId && box.page === state.currentPage)) return state;
  return { ...state, selectedBoxId: box.id, currentPage: box.page };
}
