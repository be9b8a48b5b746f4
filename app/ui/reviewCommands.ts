/** The review's commands: stepping through findings, zoom steps, and going to what the export summary names. */
import type { StudioStore } from '../intake/store';
import type { StudioState } from '../model/studioState';
import { setZoom } from '../intake/studioOperations';
import { setSelectedBoxId } from '../workspace/boxOperations';
import { findingsInReadingOrder, stepFinding, type StepDirection } from '../workspace/findingSteps';
import { notePageShown } from '../workspace/reviewMarks';
import { zoomIn, zoomOut } from './headerZoom';
import { announce } from './announcer';
import { boxFrame } from '../workspace/boxFocus';

/** Scrolls a zoomed page so that the stepped-to box is in sight, once its page is drawn. */
function revealBox(id: string | null): void {
  if (!id || typeof requestAnimationFrame !== 'function') return;
  requestAnimationFrame(() => boxFrame(id)?.scrollIntoView?.({ block: 'nearest', inline: 'nearest' }));
}

/** "Credit Card Number, page 2: finding 3 of 12", or "dismissed" for one the user turned off. */
export function steppedFindingText(state: StudioState): string {
  const order = findingsInReadingOrder(state.boxes);
  const at = order.findIndex((b) => b.id === state.selectedBoxId);
  if (at < 0) return '';
  const box = order[at];
  return `${box.label}${box.active ? '' : ' (dismissed)'}, page ${box.page}: finding ${at + 1} of ${order.length}`;
}

export function createReviewCommands(store: StudioStore, closeExportDialog: () => void) {
  const update = (change: (state: StudioState) => StudioState) => store.setState(change);
  const step = (direction: StepDirection) => {
    const before = store.getState();
    update((s) => stepFinding(s, direction));
    const after = store.getState();
    if (after === before) {
      announce('No findings to step through.');
      return;
    }
    announce(steppedFindingText(after));
    revealBox(after.selectedBoxId);
  };
  return {
    nextFinding: () => step('next'),
    prevFinding: () => step('previous'),
    zoomIn: () => update((s) => setZoom(s, zoomIn(s.zoom))),
    zoomOut: () => update((s) => setZoom(s, zoomOut(s.zoom))),
    /** From the export summary: closes the dialog and shows the page, with the named finding selected. */
    showFromSummary: (page: number, boxId?: string) => {
      closeExportDialog();
      update((s) => {
        const total = s.doc?.totalPages ?? 1;
        const shown = { ...s, currentPage: Math.min(total, Math.max(1, page)) };
        return setSelectedBoxId(s.currentPage === shown.currentPage ? s : shown, boxId ?? null);
      });
    },
  };
}

/**
 * How long a page must stay on screen to count as viewed: paging through a document with a held
 * arrow key shows each page for a moment only, and must not mark every page as looked at.
 */
export const VIEWED_AFTER_MS = 400;

/** Keeps the viewed marks: the page on screen counts as viewed once it has stayed there a moment. Gives the stop. */
export function keepViewedMarks(store: StudioStore): () => void {
  let shown: { doc: StudioState['doc']; page: number } | null = null;
  let timer: ReturnType<typeof setTimeout> | null = null;
  const follow = () => {
    const { doc, currentPage } = store.getState();
    if (shown && shown.doc === doc && shown.page === currentPage) return;
    shown = { doc, page: currentPage };
    if (timer !== null) clearTimeout(timer);
    timer = null;
    if (!doc || store.getState().viewedPages.includes(currentPage)) return;
    timer = setTimeout(() => {
      timer = null;
      const now = store.getState();
      if (now.doc === doc && now.currentPage === currentPage) store.setState(notePageShown);
    }, VIEWED_AFTER_MS);
  };
  follow();
  const unsubscribe = store.subscribe(follow);
  return () => {
    unsubscribe();
    if (timer !== null) clearTimeout(timer);
  };
}
