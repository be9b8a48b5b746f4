/**
 * The page strip beside the canvas: one entry per page with its number of active boxes and marks
 * for pages viewed, pages not checked automatically and pages with doubtful reads. Clicking an
 * entry shows the page. Wide windows show thumbnails; narrower ones a column of numbered entries.
 */
import { useEffect, useMemo, useRef, useState } from 'react';
import { CircleHelp, Eye, Keyboard, ScanSearch } from 'lucide-react';
import type { PageModel, Theme } from '../model/studioState';
import type { RedactionBox } from '../model/redactionBox';
import type { PageReview } from '../workspace/reviewMarks';
import { PageThumbnail } from './PageThumbnail';
import { createThumbnailQueue } from './thumbnailQueue';

export interface PageStripProps {
  readonly reviews: readonly PageReview[];
  readonly currentPage: number;
  /** The pages as the canvas shows them, for the thumbnails. */
  readonly pages: readonly PageModel[];
  readonly boxes: readonly RedactionBox[];
  /** Thumbnails, or numbered entries only. */
  readonly withThumbnails: boolean;
  /** No thumbnail is drawn while a load or a burn runs. */
  readonly isBusy: boolean;
  readonly theme: Theme;
  readonly onGoToPage: (page: number) => void;
  readonly onShowShortcuts: () => void;
}

/** What a screen reader says of one entry: "Page 3: 2 boxes, viewed, not checked automatically". */
export function pageEntryLabel(review: PageReview): string {
  const parts = [`${review.activeBoxes} ${review.activeBoxes === 1 ? 'box' : 'boxes'}`, review.viewed ? 'viewed' : 'not viewed yet'];
  if (review.unchecked === 'checking') parts.push('still being checked');
  if (review.unchecked === 'no-text') parts.push('not checked automatically');
  if (review.uncertain > 0) parts.push(`${review.uncertain} uncertain ${review.uncertain === 1 ? 'read' : 'reads'} to check`);
  return `Page ${review.page}: ${parts.join(', ')}`;
}

export function PageStrip(props: PageStripProps) {
  const { reviews, currentPage, pages, boxes, withThumbnails, isBusy, theme, onGoToPage, onShowShortcuts } = props;
  const dark = theme === 'dark';
  const [queue] = useState(createThumbnailQueue);
  useEffect(() => queue.setHeld(isBusy), [queue, isBusy]);
  useEffect(() => () => queue.dispose(), [queue]);
  const listRef = useRef<HTMLOListElement>(null);

  // The entry of the page on screen stays in view, whichever way the page was turned.
  useEffect(() => {
    const entry = listRef.current?.querySelector<HTMLElement>(`[data-strip-page="${currentPage}"]`);
    entry?.scrollIntoView?.({ block: 'nearest' });
  }, [currentPage, withThumbnails]);

  const boxesByPage = useMemo(() => {
    const map = new Map<number, RedactionBox[]>();
    for (const b of boxes) if (b.active) map.set(b.page, [...(map.get(b.page) ?? []), b]);
    return map;
  }, [boxes]);
  const modelOf = useMemo(() => new Map(pages.map((p) => [p.pageNumber, p])), [pages]);

  return (
    <nav
      id="page-strip"
      aria-label="Pages"
      className={`flex shrink-0 flex-col border-l ${withThumbnails ? 'w-[128px]' : 'w-[60px]'} ${
        dark ? 'border-white/10 bg-[#0d0f16]' : 'border-zinc-200 bg-white/70'
      }`}
    >
      <p
        id="page-strip-seen"
        title="Pages viewed"
        className="px-1 pt-2 text-center text-[10px] font-bold uppercase tracking-wider text-zinc-500 dark:text-zinc-400"
      >
        {reviews.filter((r) => r.viewed).length}/{reviews.length}
        {withThumbnails ? ' seen' : ''}
      </p>
      <ol ref={listRef} data-strip-scroll className="flex min-h-0 flex-1 flex-col items-center gap-2 overflow-y-auto px-1.5 py-2">
        {reviews.map((review) => {
          const isCurrent = review.page === currentPage;
          const model = modelOf.get(review.page);
          return (
            <li key={review.page}>
              <button
                type="button"
                data-strip-page={review.page}
                data-boxes={review.activeBoxes}
                data-viewed={review.viewed}
                data-unchecked={review.unchecked ?? 'no'}
                data-uncertain={review.uncertain}
                aria-current={isCurrent ? 'page' : undefined}
                title={pageEntryLabel(review)}
                onClick={() => onGoToPage(review.page)}
                className={`relative flex flex-col items-center gap-1 rounded-lg p-1 outline-offset-2 transition ${
                  isCurrent ? 'bg-indigo-500/15 ring-2 ring-indigo-500' : dark ? 'hover:bg-white/10' : 'hover:bg-zinc-100'
                }`}
              >
                {/* The entry's name is the full sentence; the figures and marks are its picture. */}
                <span className="sr-only">{pageEntryLabel(review)}</span>
                {withThumbnails && model && <PageThumbnail page={model} boxes={boxesByPage.get(review.page) ?? []} queue={queue} />}
                <span aria-hidden className="flex items-center gap-1 text-[11px] font-bold tabular-nums">
                  {review.page}
                  {review.viewed ? (
                    <Eye aria-hidden size={11} className="text-emerald-600 dark:text-emerald-400" />
                  ) : (
                    <span aria-hidden className="h-1.5 w-1.5 rounded-full bg-zinc-400" />
                  )}
                </span>
                <span aria-hidden className="flex items-center gap-1">
                  <span
                    className={`min-w-[18px] rounded-full px-1 text-center text-[10px] font-bold tabular-nums ${
                      review.activeBoxes > 0 ? 'bg-zinc-900 text-white dark:bg-white dark:text-zinc-900' : 'text-zinc-400'
                    }`}
                  >
                    {review.activeBoxes}
                  </span>
                  {review.unchecked && (
                    <ScanSearch aria-hidden size={12} className={review.unchecked === 'checking' ? 'text-zinc-400' : 'text-amber-600 dark:text-amber-400'} />
                  )}
                  {review.uncertain > 0 && <CircleHelp aria-hidden size={12} className="text-amber-600 dark:text-amber-400" />}
                </span>
              </button>
            </li>
          );
        })}
      </ol>
      <button
        type="button"
        id="show-shortcuts"
        title="Keyboard shortcuts (?): N and Shift+N step through the findings"
        aria-label="Keyboard shortcuts"
        onClick={onShowShortcuts}
        className={`mx-auto mb-2 flex h-8 w-8 items-center justify-center rounded-full ${dark ? 'hover:bg-white/10' : 'hover:bg-zinc-100'}`}
      >
        <Keyboard aria-hidden size={16} />
      </button>
    </nav>
  );
}
