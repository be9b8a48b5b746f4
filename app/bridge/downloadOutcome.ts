/**
 * What became of a download in the desktop shell. The shell saves every download into the user's
 * download folder and then dispatches "murkel:download-outcome" on the window with the detail
 * { suggestedName, ok: true, path } or { suggestedName, ok: false, error }.
 */

export const DOWNLOAD_OUTCOME_EVENT = 'murkel:download-outcome';

export type DownloadOutcome =
  | { readonly suggestedName: string; readonly ok: true; readonly path: string }
  | { readonly suggestedName: string; readonly ok: false; readonly error: string };

/** The outcome an event's detail carries, or null when it is malformed. */
export function parseDownloadOutcome(detail: unknown): DownloadOutcome | null {
  if (typeof detail !== 'object' || detail === null) return null;
  const { suggestedName, ok, path, error } = detail as Record<string, unknown>;
  if (typeof suggestedName !== 'string') return null;
  if (ok === true && typeof path === 'string' && path !== '') return { suggestedName, ok, path };
  if (ok === false) return { suggestedName, ok, error: typeof error === 'string' && error ? error : 'the file could not be written' };
  return null;
}

interface Waiter {
  readonly name: string;
  readonly resolve: (outcome: DownloadOutcome | null) => void;
}

/**
 * Waits for the outcome of the download offered under that name; null if none comes in time.
 * Outcomes go to waiters in the order they started, so two saves of one name each get their own.
 */
export function createOutcomeWaiter(target: EventTarget = window) {
  const waiters: Waiter[] = [];
  let listening = false;
  const onOutcome = (event: Event) => {
    const outcome = parseDownloadOutcome((event as CustomEvent<unknown>).detail);
    if (!outcome) return;
    const index = waiters.findIndex((w) => w.name === outcome.suggestedName);
    if (index < 0) return;
    const [waiter] = waiters.splice(index, 1);
    waiter.resolve(outcome);
  };
  return (name: string, timeoutMs: number): Promise<DownloadOutcome | null> => {
    if (!listening) {
      target.addEventListener(DOWNLOAD_OUTCOME_EVENT, onOutcome);
      listening = true;
    }
    return new Promise((resolve) => {
      const waiter: Waiter = {
        name,
        resolve: (outcome) => {
          clearTimeout(timer);
          resolve(outcome);
        },
      };
      const timer = setTimeout(() => {
        const index = waiters.indexOf(waiter);
        if (index >= 0) waiters.splice(index, 1);
        resolve(null);
      }, timeoutMs);
      waiters.push(waiter);
    });
  };
}
