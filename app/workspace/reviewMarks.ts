/**
 * What the review of a document has reached, page by page: which pages have been shown, how many
 * boxes each holds, which were not checked automatically and which hold doubtful reads. The page
 * strip and the export summary read these; the viewed marks are kept in the studio state.
 */
import type { PageModel, StudioState } from '../model/studioState';

/** Why nothing on a page was checked automatically: still being looked over, or no text to check. */
export type UncheckedReason = 'checking' | 'no-text';

export interface PageReview {
  readonly page: number;
  /** Boxes on the page that the burn will write. */
  readonly activeBoxes: number;
  readonly viewed: boolean;
  readonly unchecked: UncheckedReason | null;
  /** Findings on the page whose value hinges on a character the reader was unsure of. */
  readonly uncertain: number;
}

/** The page marked as shown; the same state when it already is, or when no document holds it. */
export function markPageViewed(state: StudioState, page: number): StudioState {
  const total = state.doc?.totalPages ?? 0;
  if (!Number.isInteger(page) || page < 1 || page > total || state.viewedPages.includes(page)) return state;
  return { ...state, viewedPages: [...state.viewedPages, page].sort((a, b) => a - b) };
}

/** Marks the page on screen as viewed. */
export function notePageShown(state: StudioState): StudioState {
  return markPageViewed(state, state.currentPage);
}

/** The document's pages as opened: after a burn the shown pages are the output's, which hold no text. */
function sourcePages(state: StudioState): readonly PageModel[] {
  return state.sourcePdf?.pages ?? state.pdfPages;
}

/** Pages with nothing checked on them automatically, in order, with the reason. */
export function uncheckedPages(state: StudioState): ReadonlyMap<number, UncheckedReason> {
  const reasons = new Map<number, UncheckedReason>();
  if (state.doc?.type !== 'pdf') return reasons;
  for (const page of sourcePages(state)) if (page.textLayer) reasons.set(page.pageNumber, 'no-text');
  // A page still to be looked over may yet be read: that is the reason that holds for now.
  for (const page of [...state.pagesToCheck, ...state.pagesToFindPeople]) reasons.set(page, 'checking');
  return new Map([...reasons].sort(([a], [b]) => a - b));
}

/** One row per page of the open document, in page order; none without a document. */
export function pageReviews(state: StudioState): PageReview[] {
  const total = state.doc?.totalPages ?? 0;
  const unchecked = uncheckedPages(state);
  const active = new Array<number>(total + 1).fill(0);
  const uncertain = new Array<number>(total + 1).fill(0);
  for (const box of state.boxes) {
    if (box.page < 1 || box.page > total) continue;
    if (box.active) active[box.page] += 1;
    if (box.uncertain && box.active) uncertain[box.page] += 1;
  }
  const viewed = new Set(state.viewedPages);
  return Array.from({ length: total }, (_, i) => {
    const page = i + 1;
    return { page, activeBoxes: active[page], viewed: viewed.has(page), unchecked: unchecked.get(page) ?? null, uncertain: uncertain[page] };
  });
}

/** Pages of the open document never shown, in order. */
export function pagesNeverViewed(state: StudioState): number[] {
  return pageReviews(state).flatMap((r) => (r.viewed ? [] : [r.page]));
}
