/** The page strip as the workspace shows it: for a PDF of several pages, sized to the window. */
import type { StudioState } from '../model/studioState';
import { shownPdfPages } from '../intake/shownSource';
import { pageReviews } from '../workspace/reviewMarks';
import { PageStrip } from './PageStrip';
import { useMinWidth } from './useMinWidth';

/** From this width the strip shows thumbnails; below it, numbered entries. */
const THUMBNAILS_FROM_PX = 1024;
/** Below this width the canvas needs every pixel: the page navigator and the keys turn pages. */
const STRIP_FROM_PX = 640;

export interface ReviewStripProps {
  readonly state: StudioState;
  readonly onGoToPage: (page: number) => void;
  readonly onShowShortcuts: () => void;
}

export function ReviewStrip({ state, onGoToPage, onShowShortcuts }: ReviewStripProps) {
  const withThumbnails = useMinWidth(THUMBNAILS_FROM_PX);
  const fits = useMinWidth(STRIP_FROM_PX);
  const doc = state.doc;
  if (!doc || doc.type !== 'pdf' || doc.totalPages < 2 || !fits) return null;
  return (
    <PageStrip
      reviews={pageReviews(state)}
      currentPage={state.currentPage}
      pages={shownPdfPages(state)}
      boxes={state.boxes}
      withThumbnails={withThumbnails}
      isBusy={state.isProcessing}
      theme={state.theme}
      onGoToPage={onGoToPage}
      onShowShortcuts={onShowShortcuts}
    />
  );
}
