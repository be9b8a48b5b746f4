/** Hands a file to the user by the delivery operations, and finds out what to tell them about it. */
import type { DeliveryOutcome, NativeAvailability } from '../bridge';
import type { DownloadOutcome } from '../bridge/downloadOutcome';
import { savedMessage } from './exportNames';
import {
  type DeliveryReport,
  reportBrowserDownload,
  reportFailure,
  reportNativeSave,
  reportNoShellAnswer,
  reportShared,
  reportShellOutcome,
} from './deliveryReport';

/** How long the desktop shell may take to write a download before the dialog stops waiting. */
export const OUTCOME_WAIT_MS = 60_000;

export interface ReportingDelivery {
  readonly shareOrDownload: (bytes: Blob, name: string) => Promise<boolean>;
  readonly saveToDevice: (bytes: Blob, name: string, isImage: boolean) => Promise<DeliveryOutcome>;
  readonly nativeAvailability: () => Promise<NativeAvailability | null>;
  readonly isInShell: () => boolean;
  /** Resolves with the shell's word on the download offered under that name, or null in time. */
  readonly waitForOutcome: (name: string, timeoutMs: number) => Promise<DownloadOutcome | null>;
  /** Whether the page's share sheet would take this file (the browser then shares instead of downloading). */
  readonly canShareFiles: (bytes: Blob, name: string) => boolean;
}

export type DeliveryKind = 'share' | 'save';

async function handOver(d: ReportingDelivery, kind: DeliveryKind, bytes: Blob, name: string, isImage: boolean): Promise<DeliveryOutcome> {
  if (kind === 'save') return d.saveToDevice(bytes, name, isImage);
  return (await d.shareOrDownload(bytes, name)) ? { ok: true } : { ok: false, reason: 'error', message: 'Could not save' };
}

/** Delivers the file and reports where it went; never claims a file is on disk unless the shell said so. */
export async function deliverWithReport(
  d: ReportingDelivery,
  kind: DeliveryKind,
  bytes: Blob,
  name: string,
  isImage: boolean,
): Promise<DeliveryReport> {
  const native = await d.nativeAvailability().catch(() => null);
  if (native) {
    const outcome = await handOver(d, kind, bytes, name, isImage);
    if (!outcome.ok) return reportFailure(name, outcome.message);
    return kind === 'save' ? reportNativeSave(name, savedMessage(native.platform, true)) : reportShared(name);
  }
  if (d.isInShell()) {
    // Listening starts before the download does, so a quick answer is not missed.
    const answer = d.waitForOutcome(name, OUTCOME_WAIT_MS);
    const outcome = await handOver(d, kind, bytes, name, isImage);
    if (!outcome.ok) return reportFailure(name, outcome.message);
    const written = await answer;
    return written ? reportShellOutcome(written) : reportNoShellAnswer(name);
  }
  const viaShareSheet = d.canShareFiles(bytes, name);
  const outcome = await handOver(d, kind, bytes, name, isImage);
  if (!outcome.ok) return reportFailure(name, outcome.message);
  return viaShareSheet ? reportShared(name) : reportBrowserDownload(name);
}
