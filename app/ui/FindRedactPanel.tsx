/** "Find & Redact": type a phrase, see how often it occurs, and cover every occurrence at once. */
import { useEffect, useRef, useState } from 'react';
import { Search, X } from 'lucide-react';
import type { Theme } from '../model/studioState';
import { announce } from './announcer';
import {
  FIND_SETTLE_MS,
  addedText,
  firstMatchPage,
  isSearchable,
  matchCountText,
  matchesPerPage,
  type FindMatch,
  type FindOptions,
} from './findSummary';

export interface FindRedactPanelProps<M extends FindMatch = FindMatch> {
  readonly theme: Theme;
  /** Matches at once, or later for a long document searched off the page's thread. */
  readonly onSearch: (phrase: string, options?: FindOptions) => readonly M[] | Promise<readonly M[]>;
  readonly onRedactAll: (matches: readonly M[], phrase: string) => number;
  readonly onJumpToPage: (page: number) => void;
  /** Told the current matches, so the page can show them before they are redacted; empty when the panel goes. */
  readonly onShowMatches?: (matches: readonly M[]) => void;
}

export function FindRedactPanel<M extends FindMatch>({ theme, onSearch, onRedactAll, onJumpToPage, onShowMatches }: FindRedactPanelProps<M>) {
  const [query, setQuery] = useState('');
  const [settled, setSettled] = useState('');
  const [wholeWord, setWholeWord] = useState(false);
  const [matches, setMatches] = useState<readonly M[]>([]);
  const [added, setAdded] = useState<number | null>(null);
  // A search still to answer: its matches would replace the ones shown.
  const [pending, setPending] = useState(false);
  const latestSearch = useRef(0);
  const showMatches = useRef(onShowMatches);
  showMatches.current = onShowMatches;

  useEffect(() => {
    const timer = window.setTimeout(() => setSettled(query), FIND_SETTLE_MS);
    return () => window.clearTimeout(timer);
  }, [query]);

  // The search runs once per settled term and option; a new callback identity is no reason to search again.
  useEffect(() => {
    const search = ++latestSearch.current;
    const searchable = isSearchable(settled);
    // An answer to an earlier term or option comes too late to be shown.
    const show = (found: readonly M[]) => {
      if (latestSearch.current !== search) return;
      setMatches(found);
      setPending(false);
      if (searchable) announce(`${matchCountText(found)}.`);
    };
    const found = searchable ? onSearch(settled, { wholeWord }) : [];
    if (!('then' in found)) {
      show(found);
      return;
    }
    setPending(true);
    found.then(show, (error: unknown) => {
      console.warn('Search failed:', error);
      show([]);
    });
  }, [settled, wholeWord]);

  useEffect(() => {
    showMatches.current?.(matches);
  }, [matches]);
  useEffect(
    () => () => {
      showMatches.current?.([]);
    },
    [],
  );

  const change = (text: string) => {
    setQuery(text);
    setAdded(null);
  };
  const redactAll = () => {
    const page = firstMatchPage(matches);
    if (page === null) return;
    const count = onRedactAll(matches, settled);
    setAdded(count);
    // New boxes are told by the studio's own announcement; only "nothing added" needs saying here.
    if (count === 0) announce(addedText(0));
    onJumpToPage(page);
  };

  // Shown from the first key: the count follows once typing pauses and the search has answered.
  const searching = pending || (isSearchable(query) && query !== settled);
  const showStatus = isSearchable(settled) || searching;
  const answered = showStatus && !searching;
  return (
    <div
      id="find-redact"
      className={`${theme === 'dark' ? 'dark' : ''} rounded-2xl border border-zinc-200 bg-[#f9fafbe6] p-3 text-zinc-900 dark:border-[#ffffff1a] dark:bg-[#ffffff0d] dark:text-white`}
    >
      <div className="mb-2 text-xs font-bold">Find &amp; Redact</div>
      <div className="flex items-center gap-2 rounded-xl border border-zinc-200 bg-white px-2.5 py-1.5 focus-within:border-blue-500 dark:border-[#ffffff1a] dark:bg-[#0000004d] dark:focus-within:border-blue-500">
        <Search aria-hidden size={14} className="shrink-0 text-zinc-400 dark:text-zinc-500" />
        <input
          id="find-redact-input"
          aria-label="Find and redact"
          type="search"
          placeholder="Find & redact…"
          value={query}
          autoCapitalize="off"
          autoCorrect="off"
          autoComplete="off"
          spellCheck={false}
          className="min-w-0 flex-1 bg-transparent text-base outline-none select-text placeholder:text-zinc-400 sm:text-xs dark:placeholder:text-zinc-500 [&::-webkit-search-cancel-button]:hidden"
          onChange={(e) => change(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') e.currentTarget.blur();
          }}
        />
        {query !== '' && (
          <button
            id="find-redact-clear"
            type="button"
            title="Clear search"
            aria-label="Clear search"
            className="shrink-0 text-zinc-400 hover:text-zinc-700 dark:text-zinc-500 dark:hover:text-zinc-200"
            onClick={() => change('')}
          >
            <X aria-hidden size={14} />
          </button>
        )}
      </div>
      <label className="mt-2 flex w-fit cursor-pointer items-center gap-1.5 text-[11px] text-zinc-600 dark:text-zinc-400">
        <input
          id="find-redact-whole-word"
          type="checkbox"
          checked={wholeWord}
          className="accent-blue-600"
          onChange={(e) => {
            setWholeWord(e.target.checked);
            setAdded(null);
          }}
        />
        Whole words only
      </label>
      {showStatus && (
        <div className="mt-2 flex items-center justify-between gap-2">
          <span id="find-redact-count" data-searching={searching || undefined} className="text-[11px] text-zinc-600 dark:text-zinc-400">
            {searching ? 'Searching\u2026' : matchCountText(matches)}
          </span>
          {answered && matches.length > 0 && (
            <button
              id="find-redact-all"
              type="button"
              className="shrink-0 rounded-lg bg-black px-2.5 py-1 text-[11px] font-semibold text-white transition-transform active:scale-95 dark:ring-1 dark:ring-white/20"
              onClick={redactAll}
            >
              Redact all
            </button>
          )}
        </div>
      )}
      {answered && matches.length > 0 && (
        <ul id="find-redact-pages" aria-label="Matches per page" className="mt-1.5 flex flex-wrap gap-1">
          {matchesPerPage(matches).map(({ page, count }) => (
            <li key={page}>
              <button
                type="button"
                data-find-page={page}
                title={`Go to page ${page}`}
                aria-label={`p.${page}: ${count} (page ${page}, ${count} ${count === 1 ? 'match' : 'matches'})`}
                className="rounded-md bg-amber-100 px-1.5 py-0.5 text-[10px] font-semibold text-amber-900 hover:bg-amber-200 dark:bg-amber-400/15 dark:text-amber-200 dark:hover:bg-amber-400/25"
                onClick={() => onJumpToPage(page)}
              >
                p.{page}: {count}
              </button>
            </li>
          ))}
        </ul>
      )}
      {added !== null && (
        <p id="find-redact-added" className="mt-1.5 text-[11px] text-zinc-600 dark:text-zinc-400">
          {addedText(added)}
        </p>
      )}
      {answered && matches.length === 0 && (
        <p className="mt-1 text-[10px] text-zinc-600 dark:text-zinc-400">Scanned pages have no searchable text.</p>
      )}
    </div>
  );
}
