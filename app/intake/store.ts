/** A small store holding the current studio record; React reads it with useSyncExternalStore. */
import type { StudioState } from '../model/studioState';

export type StateUpdate = (state: StudioState) => StudioState;

export interface StudioStore {
  readonly getState: () => StudioState;
  /** Replaces the record through an update function; listeners hear only real changes. */
  readonly setState: (update: StateUpdate) => void;
  readonly subscribe: (listener: () => void) => () => void;
}

export function createStore(initial: StudioState): StudioStore {
  let state = initial;
  const listeners = new Set<() => void>();
  return {
    getState: () => state,
    setState: (update) => {
      const next = update(state);
      if (next === state) return;
      state = next;
      for (const listener of [...listeners]) listener();
    },
    subscribe: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
