/** Feeds the live region from the studio's changes and from the shell's download outcomes. */
import { useEffect } from 'react';
import type { StudioStore } from '../intake/store';
import { announce } from './announcer';
import { studioChangeText } from './studioAnnouncements';

/** What the shell tells the page after each download it saved, or failed to. */
export type DownloadOutcomeDetail =
  | { readonly suggestedName: string; readonly ok: true; readonly path: string }
  | { readonly suggestedName: string; readonly ok: false; readonly error: string };

export function downloadOutcomeText(detail: DownloadOutcomeDetail): string {
  return detail.ok ? `Saved ${detail.suggestedName} to ${detail.path}.` : `Could not save ${detail.suggestedName}: ${detail.error}.`;
}

export function useStudioAnnouncements(store: StudioStore): void {
  useEffect(() => {
    let prev = store.getState();
    const stop = store.subscribe(() => {
      const next = store.getState();
      const text = studioChangeText(prev, next);
      prev = next;
      announce(text);
    });
    const onOutcome = (event: Event) => {
      const detail = (event as CustomEvent<DownloadOutcomeDetail | undefined>).detail;
      if (detail && typeof detail.suggestedName === 'string') announce(downloadOutcomeText(detail));
    };
    window.addEventListener('murkel:download-outcome', onOutcome);
    return () => {
      stop();
      window.removeEventListener('murkel:download-outcome', onOutcome);
    };
  }, [store]);
}
