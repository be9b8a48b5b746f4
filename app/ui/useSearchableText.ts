/** The export dialog's searchable version of a PDF burn: made when the dialog shows it, with progress, cancel and failure. */
import { useEffect, useRef, useState } from 'react';
import type { BurnResult } from '../model/burnTypes';
import type { SearchableRun } from '../export/searchableResult';

export type MakeSearchable = (result: BurnResult, run: SearchableRun) => Promise<BurnResult>;

export type SearchableState =
  | { readonly kind: 'working'; readonly page: number; readonly count: number }
  | { readonly kind: 'ready'; readonly result: BurnResult }
  | { readonly kind: 'failed'; readonly reason: string }
  | { readonly kind: 'cancelled' };

export interface SearchableText {
  /** The state for the shown result; null when none is being made (off, a photo, or not yet begun). */
  readonly state: SearchableState | null;
  /** The file the dialog hands out: the searchable version once it is ready, else the image-only one. */
  readonly delivered: BurnResult | null;
  readonly cancel: () => void;
  /** The file to hand out once the run under way ends (the searchable one, or the image-only one when it fails). */
  readonly whenSettled: () => Promise<BurnResult | null>;
}

function isAbort(error: unknown): boolean {
  return (error as { name?: unknown } | null)?.name === 'AbortError';
}

/** Makes the searchable version of `result` while `wanted`; a new result or turning it off drops the old one. */
export function useSearchableText(result: BurnResult | null, wanted: boolean, shown: boolean, make: MakeSearchable): SearchableText {
  const [entry, setEntry] = useState<{ readonly for: BurnResult; readonly state: SearchableState } | null>(null);
  const running = useRef<{ readonly for: BurnResult; readonly controller: AbortController; readonly settled: Promise<BurnResult> } | null>(null);
  const applies = wanted && !!result?.burnt;
  const current = entry && entry.for === result && applies ? entry : null;

  useEffect(() => {
    if (!result || !applies || !shown) return;
    if (running.current?.for === result || (entry?.for === result && entry.state.kind !== 'working')) return;
    const controller = new AbortController();
    const set = (state: SearchableState) => {
      if (running.current?.controller === controller) setEntry({ for: result, state });
    };
    const made = make(result, { signal: controller.signal, progress: (page, count) => set({ kind: 'working', page, count }) });
    // A command pressed meanwhile waits for this: the searchable file, or the image-only one after all.
    const settled = made.catch(() => result);
    running.current = { for: result, controller, settled };
    setEntry({ for: result, state: { kind: 'working', page: 0, count: 0 } });
    made.then(
      (searchable) => {
        set({ kind: 'ready', result: searchable });
        if (running.current?.controller === controller) running.current = null;
      },
      (error: unknown) => {
        if (running.current?.controller !== controller) return;
        if (isAbort(error)) setEntry({ for: result, state: { kind: 'cancelled' } });
        else {
          console.warn('Searchable text failed:', error);
          setEntry({ for: result, state: { kind: 'failed', reason: error instanceof Error ? error.message : String(error) } });
        }
        running.current = null;
      },
    );
  }, [result, applies, shown, entry, make]);

  // Turning the option off stops a run still going and forgets a cancel or failure: turning it on starts afresh.
  useEffect(() => {
    if (applies) return;
    running.current?.controller.abort();
    running.current = null;
    setEntry(null);
  }, [applies]);

  // A new burn's result makes the old one's run pointless.
  useEffect(() => {
    if (running.current && running.current.for !== result) {
      running.current.controller.abort();
      running.current = null;
    }
  }, [result]);

  useEffect(() => () => running.current?.controller.abort(), []);

  const cancel = () => {
    const run = running.current;
    if (!run) return;
    running.current = null;
    run.controller.abort();
    setEntry({ for: run.for, state: { kind: 'cancelled' } });
  };

  const delivered = current?.state.kind === 'ready' ? current.state.result : result;
  const whenSettled = () => {
    const run = running.current;
    if (run && run.for === result && applies) return run.settled.then((made) => (run.controller.signal.aborted ? result : made));
    return Promise.resolve(delivered);
  };
  return { state: current?.state ?? null, delivered, cancel, whenSettled };
}
