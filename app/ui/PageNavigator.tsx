/** The pill over the canvas that pages through a document of several pages. */
import { ChevronLeft, ChevronRight } from 'lucide-react';
import type { Theme } from '../model/studioState';

export interface PageNavigatorProps {
  readonly currentPage: number;
  readonly totalPages: number;
  readonly theme: Theme;
  readonly onPrevPage: () => void;
  readonly onNextPage: () => void;
}

export function PageNavigator({ currentPage, totalPages, theme, onPrevPage, onNextPage }: PageNavigatorProps) {
  const dark = theme === 'dark';
  const arrow = `flex h-8 w-8 items-center justify-center rounded-full transition disabled:cursor-not-allowed disabled:opacity-30 ${
    dark ? 'hover:bg-white/10' : 'hover:bg-zinc-100'
  }`;
  return (
    <div
      id="page-nav"
      className={`absolute bottom-4 left-1/2 z-20 flex -translate-x-1/2 items-center gap-1 rounded-full border px-1.5 py-1 shadow-lg backdrop-blur-md ${
        dark ? 'border-white/10 bg-[#121520]/90 text-white' : 'border-zinc-200 bg-white/90 text-zinc-900'
      }`}
    >
      <button
        type="button"
        id="page-prev"
        aria-label="Previous page"
        title="Previous page (Left Arrow)"
        disabled={currentPage <= 1}
        onClick={onPrevPage}
        className={arrow}
      >
        <ChevronLeft size={18} />
      </button>
      <span id="page-indicator" className="min-w-[56px] text-center text-xs font-bold tabular-nums">
        {currentPage} / {totalPages}
      </span>
      <button
        type="button"
        id="page-next"
        aria-label="Next page"
        title="Next page (Right Arrow)"
        disabled={currentPage >= totalPages}
        onClick={onNextPage}
        className={arrow}
      >
        <ChevronRight size={18} />
      </button>
    </div>
  );
}
