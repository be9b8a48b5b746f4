/** The export dialog's commands and their small state machine (copy, save progress and confirmations). */
import { useCallback, useEffect, useRef, useState } from 'react';
import type { BurnResult } from '../model/burnTypes';
import { certificateFileName, isImageOutput } from './exportNames';
import type { DeliveryReport } from './deliveryReport';
import { deliverWithReport, type ReportingDelivery } from './deliverWithReport';
import { announce } from './announcer';

export type SaveState = 'idle' | 'saving' | 'saved' | 'error';

/** What the dialog needs of the bridge and the platform; injectable for tests. */
export interface ExportDelivery extends ReportingDelivery {
  readonly writeClipboard: (text: string) => Promise<void>;
}

export const COPIED_MS = 2000;
export const SAVED_MS = 2500;
export const SAVE_ERROR_MS = 4000;

export interface ExportCommands {
  readonly copied: boolean;
  readonly saveState: SaveState;
  readonly saveMessage: string | null;
  /** What became of the last file of this result handed out: where it went, or why it did not. */
  readonly reportFor: (result: BurnResult) => DeliveryReport | null;
  copyDigest(result: BurnResult): void;
  share(result: BurnResult): void;
  save(result: BurnResult): void;
  /** Delivers the certificate; the searched words and file name are in clear only when asked. */
  auditProof(result: BurnResult, inClear?: boolean): void;
}

/** Told when the sanitized file itself (not its certificate) reached the user. */
export type OnDelivered = () => void;

export function useExportCommands(delivery: ExportDelivery, onDelivered: OnDelivered = () => {}): ExportCommands {
  const [copied, setCopied] = useState(false);
  // Kept with the burn it belongs to: a later export must not show where an earlier file went.
  const [lastReport, setLastReport] = useState<{ readonly result: BurnResult; readonly report: DeliveryReport } | null>(null);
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

  /** Every hand-over ends in a report; a delivery that throws is a failure the user hears of too. */
  const reported = async (result: BurnResult, kind: 'share' | 'save', bytes: Blob, name: string, isImage: boolean): Promise<DeliveryReport> => {
    let report: DeliveryReport;
    try {
      report = await deliverWithReport(delivery, kind, bytes, name, isImage);
    } catch {
      report = { ok: false, label: 'Could not save', text: `${name} was not saved: Could not save.` };
    }
    setLastReport({ result, report });
    return report;
  };

  const share = (result: BurnResult) => {
    void reported(result, 'share', result.blob, result.filename, isImageOutput(result.filename)).then((report) => {
      if (report.ok) onDelivered();
    });
  };

  const save = (result: BurnResult) => {
    if (saving.current) return;
    const isImage = isImageOutput(result.filename);
    if (!isImage) {
      // A PDF's button shows no progress; the status line says where the file went.
      void reported(result, 'save', result.blob, result.filename, false).then((report) => {
        if (report.ok) onDelivered();
      });
      return;
    }
    saving.current = true;
    cancel('save');
    setSaveState('saving');
    setSaveMessage('Saving…');
    void (async () => {
      const report = await reported(result, 'save', result.blob, result.filename, true);
      if (report.ok) {
        setSaveState('saved');
        setSaveMessage(report.label);
        later('save', SAVED_MS, resetSave);
        onDelivered();
      } else {
        setSaveState('error');
        setSaveMessage(report.label);
        later('save', SAVE_ERROR_MS, resetSave);
      }
      saving.current = false;
    })();
  };

  function resetSave() {
    setSaveState('idle');
    setSaveMessage(null);
  }

  const auditProof = (result: BurnResult, inClear = false) => {
    const text = inClear && result.certificateJsonInClear ? result.certificateJsonInClear : result.certificateJson;
    const bytes = new Blob([new TextEncoder().encode(text)], { type: 'application/json' });
    void reported(result, 'share', bytes, certificateFileName(result.filename), false);
  };

  const reportFor = (result: BurnResult) => (lastReport?.result === result ? lastReport.report : null);

  return { copied, saveState, saveMessage, reportFor, copyDigest, share, save, auditProof };
}
