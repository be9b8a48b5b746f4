/** When background work after an open (reading pages, placing words) may take its turn. */
import type { StudioStore } from './store';

/**
 * Resolves once no load or burn is running, or the work is cancelled. Work in the background
 * gives way to what the user is waiting for: a burn would otherwise share the cores and the page
 * engine with every ink check and scanned page.
 */
export function untilIdle(store: StudioStore, signal: AbortSignal): Promise<void> {
  return until(store, signal, () => !store.getState().isProcessing);
}

/** Resolves once `holds` says so of the store, or the work is cancelled. */
function until(store: StudioStore, signal: AbortSignal, holds: () => boolean): Promise<void> {
  if (holds() || signal.aborted) return Promise.resolve();
  return new Promise((resolve) => {
    const done = () => {
      unsubscribe();
      signal.removeEventListener('abort', done);
      resolve();
    };
    const unsubscribe = store.subscribe(() => {
      if (holds()) done();
    });
    signal.addEventListener('abort', done, { once: true });
  });
}

/**
 * Background work after an open waits this long first: the first page is still being drawn, and a
 * user who burns at once should not share the cores with it.
 */
export const BACKGROUND_GRACE_MS = 1000;

/** Resolves after the grace period and once nothing runs, or at once when the work is cancelled. */
export async function untilQuiet(store: StudioStore, signal: AbortSignal, graceMs = BACKGROUND_GRACE_MS): Promise<void> {
  if (graceMs > 0 && !signal.aborted) {
    await new Promise<void>((resolve) => {
      const done = () => {
        clearTimeout(timer);
        signal.removeEventListener('abort', done);
        resolve();
      };
      const timer = setTimeout(done, graceMs);
      signal.addEventListener('abort', done, { once: true });
    });
  }
  await untilIdle(store, signal);
}

/** True once every page still to be checked is one known to need reading: no page is being looked over for print its text lacks. */
function checksDone(store: StudioStore): boolean {
  const { pagesToCheck, pagesToRead } = store.getState();
  return pagesToCheck.every((page) => pagesToRead.includes(page));
}

/**
 * Resolves once the pages' checks for print their text lacks are over (pages known to need reading
 * may still be read), or the work is cancelled. Work that can wait gives way to the checks, which
 * Burn and Export wait for.
 */
export function untilChecked(store: StudioStore, signal: AbortSignal): Promise<void> {
  return until(store, signal, () => checksDone(store));
}
