/** React's view of the studio store. */
import { useSyncExternalStore } from 'react';
import type { StudioStore } from '../intake/store';
import type { StudioState } from '../model/studioState';

export function useStudioState(store: StudioStore): StudioState {
  return useSyncExternalStore(store.subscribe, store.getState);
}
