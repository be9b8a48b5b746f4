/** Stepping through the findings in reading order: page by page, top to bottom, left to right. */
import type { RedactionBox } from '../model/redactionBox';

export type StepDirection = 'next' | 'previous';

const readingOrder = (a: RedactionBox, b: RedactionBox) => a.page - b.page || a.bbox.y - b.bbox.y || a.bbox.x - b.bbox.x;

/**
 * The box after (or before) the selected one, wrapping round at the ends. With none selected, the
 * first box from the shown page on (or the last up to it). Null when there are no boxes.
 */
export function stepFinding(
  boxes: readonly RedactionBox[],
  selectedId: string | null,
  currentPage: number,
  direction: StepDirection,
): RedactionBox | null {
  if (boxes.length === 0) return null;
  const order = [...boxes].sort(readingOrder);
  const at = selectedId === null ? -1 : order.findIndex((b) => b.id === selectedId);
  const n = order.length;
  if (at >= 0) return order[(at + (direction === 'next' ? 1 : -1) + n) % n];
  if (direction === 'next') return order.find((b) => b.page >= currentPage) ?? order[0];
  return [...order].reverse().find((b) => b.page <= currentPage) ?? order[n - 1];
}
