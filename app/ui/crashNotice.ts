/**
 * Whether the window was working on a file when its web process stopped. The shell reloads the
 * start page with "crashed=1" after any crash, also one on an empty landing screen; only a mark
 * left in the window's session storage tells the reloaded page that a file was open.
 */
import type { StudioStore } from '../intake/store';
import type { PreferenceStorage } from './preferences';

export const WORKING_KEY = 'murkel_working_on_file';
export const CRASH_NOTICE = 'The studio stopped while working on your file. Nothing was saved.';

function safely<T>(fallback: T, act: () => T): T {
  try {
    return act();
  } catch {
    return fallback;
  }
}

/** The crash notice when the window was reloaded after a crash that stopped work on a file. */
export function crashNoticeOnStart(query: string, storage: PreferenceStorage | null): string | null {
  const crashed = new URLSearchParams(query).get('crashed') === '1';
  const wasWorking = safely(false, () => storage?.getItem(WORKING_KEY) === '1');
  return crashed && wasWorking ? CRASH_NOTICE : null;
}

/**
 * Keeps the mark in step with the studio: set the moment a load starts (a hostile file is most
 * likely to stop the process while it is read), cleared once no file is open or loading. The
 * store's listeners run synchronously, so the mark is written before the load's first await.
 */
export function keepWorkingMark(store: StudioStore, storage: PreferenceStorage | null): () => void {
  let marked: boolean | null = null;
  const update = () => {
    const { doc, isProcessing } = store.getState();
    const working = doc !== null || isProcessing;
    if (working === marked) return;
    marked = working;
    safely(undefined, () => (working ? storage?.setItem(WORKING_KEY, '1') : storage?.removeItem(WORKING_KEY)));
  };
  update();
  return store.subscribe(update);
}

/** The window's session storage, which outlives a reload of the page but not the window. */
export function windowSessionStorage(): PreferenceStorage | null {
  return safely<PreferenceStorage | null>(null, () => window.sessionStorage);
}
