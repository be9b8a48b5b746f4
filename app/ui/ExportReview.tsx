/**
 * The export dialog's review summary: boxes by category, then what the review may have missed
 * (pages never viewed, findings dismissed, pages not checked), each with a button that closes the
 * dialog and shows it.
 */
import type { ReactNode } from 'react';
import type { StudioState } from '../model/studioState';
import { reviewIsComplete, reviewSummary } from '../workspace/reviewSummary';
import { CATEGORY_TABLE } from './SidebarCategoryCard';

export interface ExportReviewProps {
  readonly state: StudioState;
  /** Pages the burn recorded as not checked. */
  readonly uncheckedAtBurn?: readonly number[];
  readonly onShow: (page: number, boxId?: string) => void;
}

const headingOf = (category: string) => CATEGORY_TABLE.find((c) => c.key === category)?.heading ?? category;

function Row({ id, title, children }: { readonly id: string; readonly title: string; readonly children: ReactNode }) {
  return (
    <div id={id} className="flex flex-wrap items-baseline gap-1.5">
      <span className="font-semibold">{title}</span>
      {children}
    </div>
  );
}

/** A long document may leave many pages unviewed: the first few are buttons, the rest a count. */
export const SHOWN_LINKS = 10;

function More({ count }: { readonly count: number }) {
  return count > 0 ? <span className="text-zinc-500 dark:text-zinc-400">and {count} more</span> : null;
}

/** A row of links to what the review may have missed; none when nothing was. */
function LinkRow<T>(props: { readonly id: string; readonly title: string; readonly items: readonly T[]; readonly link: (item: T) => ReactNode }) {
  const { id, title, items, link } = props;
  if (items.length === 0) return null;
  return (
    <Row id={id} title={title}>
      {items.slice(0, SHOWN_LINKS).map(link)}
      <More count={items.length - SHOWN_LINKS} />
    </Row>
  );
}

const linkLook =
  'rounded-md border border-amber-500/40 bg-amber-500/10 px-1.5 py-0.5 font-semibold text-amber-800 hover:bg-amber-500/20 dark:text-amber-200';

export function ExportReview({ state, uncheckedAtBurn = [], onShow }: ExportReviewProps) {
  if (!state.doc) return null;
  const summary = reviewSummary(state, uncheckedAtBurn);
  const pageButton = (page: number) => (
    <button key={page} type="button" data-show-page={page} className={linkLook} onClick={() => onShow(page)}>
      Page {page}
    </button>
  );
  return (
    <section id="export-review" aria-label="Review before sharing" className="mt-4 space-y-1.5 rounded-2xl border border-zinc-200 p-3 text-left text-xs dark:border-white/10">
      <Row id="export-review-boxes" title="Boxes:">
        <span>
          {summary.boxesByCategory.length === 0
            ? 'none'
            : summary.boxesByCategory.map((c) => `${headingOf(c.category)} ${c.count}`).join(' \u00b7 ')}
        </span>
      </Row>
      <LinkRow id="export-review-unviewed" title="Never viewed:" items={summary.pagesNeverViewed} link={pageButton} />
      <LinkRow
        id="export-review-dismissed"
        title="Dismissed:"
        items={summary.dismissed}
        link={(d) => (
          <button key={d.id} type="button" data-show-box={d.id} className={linkLook} onClick={() => onShow(d.page, d.id)}>
            {d.label}, page {d.page}
          </button>
        )}
      />
      <LinkRow id="export-review-unchecked" title="Not checked automatically:" items={summary.pagesNotChecked} link={pageButton} />
      {reviewIsComplete(summary) && (
        <p id="export-review-complete" className="text-emerald-700 dark:text-emerald-400">
          Every page viewed; no finding dismissed.
        </p>
      )}
    </section>
  );
}
