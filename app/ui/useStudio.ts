/** React's view of the studio store. */
import { type ReactNode, useMemo, useSyncExternalStore } from 'react';
import type { StudioStore } from '../intake/store';
import type { BurnProgress, StudioState } from '../model/studioState';

export function useStudioState(store: StudioStore): StudioState {
  return useSyncExternalStore(store.subscribe, store.getState);
}

/** The fields a load or a burn changes on every page: shown by the progress line alone. */
const PROGRESS_FIELDS = new Set<keyof StudioState>(['progressText', 'burnProgress']);

/** True when the two states differ in nothing but their progress. */
export function onlyProgressDiffers(a: StudioState, b: StudioState): boolean {
  for (const key of Object.keys(b) as (keyof StudioState)[]) {
    if (!PROGRESS_FIELDS.has(key) && a[key] !== b[key]) return false;
  }
  return Object.keys(a).length === Object.keys(b).length;
}

/**
 * The state as the studio's views see it: a change of progress alone keeps the state they were
 * given, so a burn's or a load's step per page does not redraw the whole studio. The progress
 * line reads the live progress with `useStudioProgress`; the fields it shows are stale here.
 */
export function useStudioView(store: StudioStore): StudioState {
  const snapshot = useMemo(() => {
    let seen: StudioState | null = null;
    let shown: StudioState | null = null;
    return (): StudioState => {
      const state = store.getState();
      if (state === seen && shown) return shown;
      if (!shown || !seen || !onlyProgressDiffers(seen, state)) shown = state;
      seen = state;
      return shown;
    };
  }, [store]);
  return useSyncExternalStore(store.subscribe, snapshot);
}

export interface StudioProgress {
  readonly progressText: string;
  readonly burnProgress: BurnProgress | null;
}

/** The live progress of a load or a burn. */
export function useStudioProgress(store: StudioStore): StudioProgress {
  const snapshot = useMemo(() => {
    let last: StudioProgress = { progressText: '', burnProgress: null };
    return (): StudioProgress => {
      const { progressText, burnProgress } = store.getState();
      if (progressText !== last.progressText || burnProgress !== last.burnProgress) last = { progressText, burnProgress };
      return last;
    };
  }, [store]);
  return useSyncExternalStore(store.subscribe, snapshot);
}

/** Renders its child with the live progress: only this part redraws as the progress moves. */
export function WithProgress({ store, children }: { readonly store: StudioStore; readonly children: (progress: StudioProgress) => ReactNode }) {
  return children(useStudioProgress(store));
}
