/** The export dialog's commands and their small state machine (copy, save progress and confirmations). */
import { useCallback, useEffect, useRef, useState } from 'react';
import type { BurnResult } from '../export/burnTypes';
import type { DeliveryOutcome, NativeAvailability } from '../bridge';
import { certificateFileName, isImageOutput, savedMessage } from './exportNames';
import { announce } from './announcer';

export type SaveState = 'idle' | 'saving' | 'saved' | 'error';

/** What the dialog needs of the bridge and the platform; injectable for tests. */
export interface ExportDelivery {
  readonly shareOrDownload: (bytes: Blob, name: string) => Promise<boolean>;
  readonly saveToDevice: (bytes: Blob, name: string, isImage: boolean) => Promise<DeliveryOutcome>;
  readonly nativeAvailability: () => Promise<NativeAvailability | null>;
  readonly isInShell: () => boolean;
  readonly writeClipboard: (text: string) => Promise<void>;
}

export const COPIED_MS = 2000;
export const SAVED_MS = 2500;
export const SAVE_ERROR_MS = 4000;

export interface ExportCommands {
  readonly copied: boolean;
  readonly saveState: SaveState;
  readonly saveMessage: string | null;
  copyDigest(result: BurnResult): void;
  share(result: BurnResult): void;
  save(result: BurnResult): void;
  auditProof(result: BurnResult): void;
}

export function useExportCommands(delivery: ExportDelivery): ExportCommands {
  const [copied, setCopied] = useState(false);
  const [saveState, setSaveState] = useState<SaveState>('idle');
  const [saveMessage, setSaveMessage] = useState<string | null>(null);
  // A ref, not the rendered state, guards against a second press before React re-renders.
  const saving = useRef(false);
  // One pending timer per indicator: a new press restarts it, so an older press's timer cannot
  // cut short the confirmation of a newer one (or clear "Saving…" while a save still runs).
  const timers = useRef(new Map<'copy' | 'save', number>());

  useEffect(() => {
    const pending = timers.current;
    return () => {
      for (const id of pending.values()) window.clearTimeout(id);
      pending.clear();
    };
  }, []);

  const cancel = useCallback((key: 'copy' | 'save') => {
    window.clearTimeout(timers.current.get(key));
    timers.current.delete(key);
  }, []);

  const later = useCallback(
    (key: 'copy' | 'save', ms: number, run: () => void) => {
      cancel(key);
      timers.current.set(
        key,
        window.setTimeout(() => {
          timers.current.delete(key);
          run();
        }, ms),
      );
    },
    [cancel],
  );

  const copyDigest = (result: BurnResult) => {
    // "Copied" shows at once, whatever the clipboard answers.
    delivery.writeClipboard(result.redactedSha256).catch(() => undefined);
    setCopied(true);
    announce('Sanitized SHA-256 copied.');
    later('copy', COPIED_MS, () => setCopied(false));
  };

  const share = (result: BurnResult) => {
    void delivery.shareOrDownload(result.blob, result.filename);
  };

  const save = (result: BurnResult) => {
    if (saving.current) return;
    const isImage = isImageOutput(result.filename);
    if (!isImage) {
      // A PDF shows no progress and no confirmation.
      void delivery.saveToDevice(result.blob, result.filename, false);
      return;
    }
    saving.current = true;
    cancel('save');
    setSaveState('saving');
    setSaveMessage('Saving…');
    void (async () => {
      let outcome: DeliveryOutcome;
      try {
        outcome = await delivery.saveToDevice(result.blob, result.filename, true);
      } catch {
        outcome = { ok: false, reason: 'error', message: 'Could not save' };
      }
      if (outcome.ok) {
        const answer = await delivery.nativeAvailability().catch(() => null);
        const message = savedMessage(answer?.platform ?? null, delivery.isInShell());
        setSaveState('saved');
        setSaveMessage(message);
        announce(`${message}.`);
        later('save', SAVED_MS, resetSave);
      } else {
        setSaveState('error');
        setSaveMessage(outcome.message);
        announce(`${outcome.message}.`);
        later('save', SAVE_ERROR_MS, resetSave);
      }
      saving.current = false;
    })();
  };

  function resetSave() {
    setSaveState('idle');
    setSaveMessage(null);
  }

  const auditProof = (result: BurnResult) => {
    const bytes = new Blob([new TextEncoder().encode(result.certificateJson)], { type: 'application/json' });
    void delivery.shareOrDownload(bytes, certificateFileName(result.filename));
  };

  return { copied, saveState, saveMessage, copyDigest, share, save, auditProof };
}
