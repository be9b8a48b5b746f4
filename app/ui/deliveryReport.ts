/** What the export dialog says after a save or share: where the file went, or why it did not. */
import type { DownloadOutcome } from '../bridge/downloadOutcome';

export interface DeliveryReport {
  readonly ok: boolean;
  /** The short form for the Save button. */
  readonly label: string;
  /** The whole sentence for the dialog's status line. */
  readonly text: string;
}

/** The last part of a path, and the name of the folder that holds it. */
function splitPath(path: string): { folder: string; file: string } {
  const parts = path.split(/[\\/]+/).filter((part) => part !== '');
  const file = parts.at(-1) ?? path;
  return { folder: parts.at(-2) ?? '', file };
}

/** The shell's word on a download, as the user should read it. */
export function reportShellOutcome(outcome: DownloadOutcome): DeliveryReport {
  if (!outcome.ok) {
    return { ok: false, label: 'Could not save', text: `Could not save ${outcome.suggestedName}: ${outcome.error}.` };
  }
  const { folder, file } = splitPath(outcome.path);
  const where = folder ? `Saved to ${folder}` : 'Saved';
  return { ok: true, label: where, text: `${where} as ${file}` };
}

/** No word came back from the shell: say what was asked, not that it is on disk. */
export function reportNoShellAnswer(name: string): DeliveryReport {
  return { ok: true, label: 'Sent to Downloads', text: `${name} was sent to the Downloads folder, but the window did not confirm it was written.` };
}

/** In a browser the page can only ask; where the file lands is the browser's choice. */
export function reportBrowserDownload(name: string): DeliveryReport {
  return { ok: true, label: 'Download started', text: `Asked the browser to download ${name}; it goes where the browser keeps downloads.` };
}

export function reportShared(name: string): DeliveryReport {
  return { ok: true, label: 'Shared', text: `Handed ${name} to the share sheet.` };
}

export function reportNativeSave(name: string, label: string): DeliveryReport {
  return { ok: true, label, text: `${label}: ${name}` };
}

export function reportFailure(name: string, message: string): DeliveryReport {
  return { ok: false, label: message, text: `${name} was not saved: ${message}.` };
}
