/** Feeds the live region from the studio's changes. Deliveries are told by the export dialog's own status line. */
import { useEffect } from 'react';
import type { StudioStore } from '../intake/store';
import { announce } from './announcer';
import { studioChangeText } from './studioAnnouncements';

export function useStudioAnnouncements(store: StudioStore): void {
  useEffect(() => {
    let prev = store.getState();
    return store.subscribe(() => {
      const next = store.getState();
      const text = studioChangeText(prev, next);
      prev = next;
      announce(text);
    });
  }, [store]);
}
