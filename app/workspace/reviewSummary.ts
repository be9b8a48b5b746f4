/** What the export dialog tells before the output leaves: what is boxed, and what the review may have missed. */
import { BOX_CATEGORIES, type BoxCategory } from '../model/redactionBox';
import type { StudioState } from '../model/studioState';
import { pagesNotChecked } from '../intake/readingOperations';
import { pagesNeverViewed } from './reviewMarks';

export interface DismissedFinding {
  readonly id: string;
  readonly label: string;
  readonly page: number;
}

export interface ReviewSummary {
  /** Active boxes per category, in the categories' order; categories without one are left out. */
  readonly boxesByCategory: readonly { readonly category: BoxCategory; readonly count: number }[];
  readonly pagesNeverViewed: readonly number[];
  /** Findings the user dismissed, in page order. */
  readonly dismissed: readonly DismissedFinding[];
  readonly pagesNotChecked: readonly number[];
}

/**
 * The review as it stands. `uncheckedAtBurn` is what the burn recorded as not checked: the export
 * names those pages even when the reading has finished with them since.
 */
export function reviewSummary(state: StudioState, uncheckedAtBurn: readonly number[] = []): ReviewSummary {
  const counts = new Map<BoxCategory, number>();
  for (const box of state.boxes) if (box.active) counts.set(box.category, (counts.get(box.category) ?? 0) + 1);
  const dismissed = state.boxes
    .filter((b) => !b.active && b.type !== 'custom')
    .sort((a, b) => a.page - b.page || a.bbox.y - b.bbox.y || a.bbox.x - b.bbox.x)
    .map((b) => ({ id: b.id, label: b.label, page: b.page }));
  return {
    boxesByCategory: BOX_CATEGORIES.flatMap((category) => {
      const count = counts.get(category) ?? 0;
      return count > 0 ? [{ category, count }] : [];
    }),
    pagesNeverViewed: pagesNeverViewed(state),
    dismissed,
    pagesNotChecked: [...new Set([...uncheckedAtBurn, ...pagesNotChecked(state)])].sort((a, b) => a - b),
  };
}

/** True when the summary has nothing to warn of. */
export function reviewIsComplete(summary: ReviewSummary): boolean {
  return summary.pagesNeverViewed.length === 0 && summary.dismissed.length === 0 && summary.pagesNotChecked.length === 0;
}
