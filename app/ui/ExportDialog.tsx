/** The modal that presents a finished burn and delivers the sanitized file and its certificate. */
import { useRef, useState, type ReactNode } from 'react';
import { BadgeCheck, Building, Camera, Check, CircleCheck, Copy, Download, FileCheck, Lock, MapPinOff, RotateCcw, Share2, ShieldCheck, X } from 'lucide-react';
import type { BurnResult } from '../model/burnTypes';
import type { Theme } from '../model/studioState';
import { isInShell, nativeAvailability, saveToDevice, shareOrDownload } from '../bridge';
import { createOutcomeWaiter } from '../bridge/downloadOutcome';
import { idleSaveLabel } from './exportNames';
import { notCheckedText } from './unreadPages';
import { HiddenDataProofPanel } from './HiddenDataProofPanel';
import { useExportCommands, type ExportDelivery, type SaveState } from './useExportCommands';
import { useModalDialog } from './useModalDialog';
import { LiveRegion } from './LiveRegion';
import { renderedPageWork } from '../detect/tesseractReader';
import { defaultSearchableEnvironment, searchableVersion } from '../export/searchableResult';
import { searchableProgressText } from '../export/searchableText';
import { type MakeSearchable, type SearchableState, useSearchableText } from './useSearchableText';

export interface ExportDialogProps {
  readonly result: BurnResult | null;
  readonly isOpen: boolean;
  readonly theme: Theme;
  readonly isImageDoc?: boolean;
  readonly stripExifGps?: boolean;
  /** Empty when no firm name is set; then no certification row is drawn. */
  readonly firmName?: string;
  readonly onClose: () => void;
  readonly onReset: () => void;
  /** The sanitized file reached the user (saved, downloaded or shared). */
  readonly onDelivered?: () => void;
  readonly delivery?: ExportDelivery;
  /** What the review left open, told before the file is saved. */
  readonly reviewSlot?: ReactNode;
  /** The "Searchable text" preference; PDFs only. */
  readonly searchableText?: boolean;
  readonly onSearchableTextChange?: (on: boolean) => void;
  readonly makeSearchable?: MakeSearchable;
}

const searchableEnvironment = defaultSearchableEnvironment(renderedPageWork);
const makeWithStudioReader: MakeSearchable = (result, run) => searchableVersion(result, run, searchableEnvironment);

export const SEARCHABLE_LABEL = 'Searchable text';

/** What the dialog says about the searchable version. */
export function searchableStatusText(state: SearchableState | null, on: boolean): string {
  if (!on) return 'Off: the file holds pictures of its pages only.';
  switch (state?.kind) {
    case undefined:
      return '';
    case 'working':
      return state.page > 0 ? searchableProgressText(state.page, state.count) : 'Making the file searchable…';
    case 'ready':
      return `Searchable: ${state.result.textLayer?.words ?? 0} words read from the burnt pages and checked; nothing that was burnt is in the text.`;
    case 'failed':
      return `The burnt pages could not be made searchable (${state.reason}). The image-only file is offered instead.`;
    case 'cancelled':
      return 'Searchable text cancelled. The image-only file is offered instead.';
  }
}

const pageDelivery: ExportDelivery = {
  shareOrDownload,
  saveToDevice,
  nativeAvailability,
  isInShell,
  waitForOutcome: createOutcomeWaiter(),
  canShareFiles: (bytes, name) => {
    if (typeof navigator.share !== 'function' || typeof navigator.canShare !== 'function') return false;
    return navigator.canShare({ files: [new File([bytes], name, { type: bytes.type || 'application/octet-stream' })] });
  },
  writeClipboard: async (text) => {
    if (!navigator.clipboard) throw new Error('clipboard unavailable');
    await navigator.clipboard.writeText(text);
  },
};

function saveLook(state: SaveState, dark: boolean): string {
  switch (state) {
    case 'saved':
      return 'bg-emerald-700 text-white text-sm';
    case 'error':
      return 'bg-rose-700 text-white text-xs';
    case 'saving':
      return `${dark ? 'bg-white/10' : 'bg-zinc-100'} text-sm opacity-70 cursor-wait`;
    case 'idle':
      return `${dark ? 'bg-white/10 hover:bg-white/15' : 'bg-zinc-100 hover:bg-zinc-200'} text-sm`;
  }
}

export const INCLUDE_TERMS_LABEL = 'Include searched words in the certificate';

/** Why the output does not carry the source's name. */
export function neutralNameNote(filename: string): string {
  return `Saved as ${filename}: the original file name contains a searched word.`;
}

export function ExportDialog(props: ExportDialogProps) {
  const { isOpen, theme, isImageDoc = false, stripExifGps = true, firmName = '', onClose, onReset } = props;
  const commands = useExportCommands(props.delivery ?? pageDelivery, props.onDelivered);
  const dialogRef = useRef<HTMLDialogElement>(null);
  // The result for which the user asked for the searched words in clear; a new burn asks again.
  const [inClearFor, setInClearFor] = useState<BurnResult | null>(null);
  const shown = isOpen && !!props.result;
  const searchableOn = props.searchableText ?? false;
  const searchable = useSearchableText(props.result, !isImageDoc && searchableOn, shown, props.makeSearchable ?? makeWithStudioReader);
  // Everything below hands out and describes the file as it will be delivered.
  const result = searchable.delivered;
  useModalDialog(dialogRef, shown);
  if (!shown || !result) return null;
  const working = searchable.state?.kind === 'working';

  const dark = theme === 'dark';
  const { copied, saveState, saveMessage } = commands;
  const report = commands.reportFor(result);
  const secondary = `flex min-w-0 items-center justify-center gap-2 rounded-2xl px-3 py-3 text-xs font-semibold transition active:scale-[0.98] disabled:cursor-wait disabled:opacity-60 ${
    dark ? 'bg-white/10 hover:bg-white/15' : 'bg-zinc-100 hover:bg-zinc-200'
  }`;

  return (
    <dialog
      ref={dialogRef}
      id="export-dialog"
      aria-labelledby="export-title"
      aria-describedby="export-subtitle"
      // Escape does what the close button does; the dialog closes when the controller says so.
      onCancel={(event) => {
        event.preventDefault();
        onClose();
      }}
      className={`fixed inset-0 z-50 m-0 h-full max-h-none w-full max-w-none select-none overflow-y-auto border-0 bg-black/75 p-0 backdrop:bg-transparent ${dark ? 'dark' : ''}`}
      style={{
        animation: 'murkel-fade-in 150ms ease-out',
        paddingTop: 'max(env(safe-area-inset-top), 16px)',
        paddingBottom: 'env(safe-area-inset-bottom)',
        paddingLeft: 'env(safe-area-inset-left)',
        paddingRight: 'env(safe-area-inset-right)',
      }}
    >
      {/* Centred by a wrapper that grows with the panel: a panel taller than the window would
          otherwise overflow above the top edge, out of scroll reach with its title and close button. */}
      <div className="flex min-h-full items-end justify-center sm:items-center sm:p-4">
        <div
          className={`relative w-full rounded-t-3xl border p-5 shadow-2xl sm:max-w-xl sm:rounded-3xl sm:p-8 ${
            dark ? 'border-white/15 bg-[#121520] text-white' : 'border-zinc-200 bg-white text-zinc-900'
          }`}
        >
          <button
            type="button"
            title="Close"
            aria-label="Close"
            onClick={onClose}
            className={`absolute right-4 top-4 flex h-8 w-8 items-center justify-center rounded-full sm:right-5 sm:top-5 ${
              dark ? 'text-zinc-400 hover:bg-white/10 hover:text-white' : 'text-zinc-400 hover:bg-zinc-100 hover:text-zinc-700'
            }`}
          >
            <X size={16} />
          </button>

          <div className="flex flex-col items-center text-center">
            <div className="flex h-14 w-14 items-center justify-center rounded-2xl border border-emerald-500/30 bg-emerald-500/10 sm:h-16 sm:w-16">
              <CircleCheck size={30} className="text-emerald-500" />
            </div>
            <h2 id="export-title" className="mt-4 text-lg font-extrabold sm:text-2xl">
              Document Cryptographically Sanitized
            </h2>
            <p id="export-subtitle" className="mt-1 text-xs text-zinc-500 dark:text-zinc-400">
              {result.totalBoxesApplied} sensitive zones permanently destroyed in {result.durationMs}ms
            </p>
            {result.pagesNotChecked && result.pagesNotChecked.length > 0 && (
              <p id="export-unchecked" className="mt-2 text-xs font-semibold text-amber-700 dark:text-amber-300">
                {notCheckedText(result.pagesNotChecked)}
              </p>
            )}
            {result.neutralName && (
              <p id="export-name-note" className="mt-2 text-xs font-semibold text-amber-700 dark:text-amber-400">
                {neutralNameNote(result.filename)}
              </p>
            )}
          </div>

          {props.reviewSlot}

          <div
            className={`mt-6 rounded-2xl border p-4 font-mono text-xs ${
              dark ? 'border-white/10 bg-[#0d0f16]' : 'border-zinc-200 bg-zinc-50'
            }`}
          >
            <p className="text-[10px] font-bold uppercase tracking-widest text-zinc-500 dark:text-zinc-400">Original SHA-256:</p>
            <p
              id="original-sha256"
              className={`mt-1 break-all rounded-lg border p-2 text-[10px] sm:text-[11px] ${dark ? 'border-white/10 text-zinc-300' : 'border-zinc-200 bg-white text-zinc-700'}`}
            >
              {result.originalSha256}
            </p>
            <div className="mt-3 flex items-center justify-between">
              <p className="text-[10px] font-bold uppercase tracking-widest text-emerald-700 dark:text-emerald-400">Sanitized SHA-256:</p>
              <button
                type="button"
                id="copy-digest"
                onClick={() => commands.copyDigest(result)}
                className="flex items-center gap-1 rounded-md px-1.5 py-0.5 text-[10px] font-bold text-zinc-500 hover:text-zinc-800 dark:text-zinc-400 dark:hover:text-white"
              >
                {copied ? <Check size={12} className="text-emerald-500" /> : <Copy size={12} />}
                {copied ? 'Copied' : 'Copy'}
              </button>
            </div>
            <p
              id="sanitized-sha256"
              className="mt-1 break-all rounded-lg border border-emerald-500/30 bg-emerald-500/10 p-2 text-[10px] text-emerald-800 sm:text-[11px] dark:text-emerald-300"
            >
              {result.redactedSha256}
            </p>
            <div
              id="export-status"
              className={`mt-3 flex flex-wrap items-center gap-x-4 gap-y-1 border-t pt-3 font-sans text-[11px] ${dark ? 'border-white/10' : 'border-zinc-200'}`}
            >
              <span className="flex items-center gap-1">
                <ShieldCheck size={13} className="text-blue-500" /> Glyphs: <b>PURGED</b>
              </span>
              {isImageDoc && (
                <span className="flex items-center gap-1">
                  <MapPinOff size={13} className="text-purple-500" /> EXIF GPS: <b>PURGED</b>
                </span>
              )}
              {/* A kept photo carries its camera's make, model, exposure and time, never its location. */}
              {isImageDoc && !stripExifGps && (
                <span className="flex items-center gap-1">
                  <Camera size={13} className="text-amber-500" /> Camera data: <b>KEPT</b>
                </span>
              )}
              <span className="flex items-center gap-1">
                <Lock size={13} className="text-emerald-500" /> Never uploaded
              </span>
            </div>
            {result.hiddenData && <HiddenDataProofPanel proof={result.hiddenData} keptCamera={isImageDoc && !stripExifGps} />}
            {firmName && (
              <div id="certified-by" className="mt-3 flex items-center justify-between gap-2 rounded-xl bg-amber-500/10 px-3 py-2 font-sans text-[11px]">
                <span className="flex min-w-0 items-center gap-1.5">
                  <Building size={13} className="shrink-0 text-amber-600" /> Certified by:{' '}
                  <b className="truncate underline">{firmName}</b>
                </span>
                <span className="flex shrink-0 items-center gap-1 font-bold text-emerald-700 dark:text-emerald-400">
                  <BadgeCheck size={13} /> SIGNED
                </span>
              </div>
            )}
          </div>

          {!isImageDoc && props.result?.burnt && (
            <div id="export-searchable" className="mt-4 flex flex-wrap items-center gap-x-3 gap-y-1 text-xs">
              <label className="flex items-center gap-2 font-semibold">
                <input
                  type="checkbox"
                  id="export-searchable-text"
                  checked={searchableOn}
                  onChange={(event) => props.onSearchableTextChange?.(event.currentTarget.checked)}
                  className="h-4 w-4 accent-blue-600"
                />
                {SEARCHABLE_LABEL}
              </label>
              <p
                id="export-searchable-status"
                role="status"
                data-searchable={searchableOn ? (searchable.state?.kind ?? 'waiting') : 'off'}
                className={`min-w-0 flex-1 ${searchable.state?.kind === 'failed' ? 'font-semibold text-rose-600 dark:text-rose-400' : 'text-zinc-500 dark:text-zinc-400'}`}
              >
                {searchableStatusText(searchable.state, searchableOn)}
              </p>
              {working && (
                <button type="button" id="export-searchable-cancel" onClick={searchable.cancel} className="rounded-lg px-2 py-1 font-semibold text-blue-700 hover:bg-blue-500/10 dark:text-blue-300">
                  Cancel
                </button>
              )}
            </div>
          )}

          <div className="mt-5 grid grid-cols-2 gap-2.5">
            <button
              type="button"
              id="export-share"
              onClick={() => void searchable.whenSettled().then((r) => r && commands.share(r))}
              className="flex items-center justify-center gap-2 rounded-2xl bg-blue-700 px-3 py-3 text-sm font-bold text-white shadow-lg shadow-blue-500/25 transition hover:bg-blue-600 active:scale-[0.98] disabled:cursor-wait disabled:opacity-60"
            >
              <Share2 size={16} /> Share
            </button>
            <button
              type="button"
              id="export-save"
              disabled={saveState === 'saving'}
              onClick={() => void searchable.whenSettled().then((r) => r && commands.save(r))}
              className={`flex items-center justify-center gap-2 rounded-2xl px-3 py-3 font-bold transition active:scale-[0.98] disabled:opacity-60 ${saveLook(saveState, dark)}`}
            >
              {saveState === 'saved' ? <Check size={16} /> : <Download size={16} />}
              <span className="truncate">{saveMessage ?? idleSaveLabel(result.filename)}</span>
            </button>
            <button
              type="button"
              id="export-audit"
              onClick={() => void searchable.whenSettled().then((r) => r && commands.auditProof(r, inClearFor === props.result))}
              className={secondary}
            >
              <FileCheck size={16} className="shrink-0 text-blue-500" />
              <span className="truncate">Audit Proof (.json)</span>
            </button>
            <button
              type="button"
              id="export-reset"
              onClick={() => {
                onClose();
                onReset();
              }}
              className={secondary}
            >
              <RotateCcw size={16} className="shrink-0" />
              <span className="truncate">Sanitize Another</span>
            </button>
          </div>
          {result.certificateJsonInClear && (
            <label className="mt-3 flex items-center justify-center gap-2 text-xs text-zinc-600 dark:text-zinc-300">
              <input
                type="checkbox"
                id="export-include-terms"
                checked={inClearFor === props.result}
                onChange={(event) => setInClearFor(event.currentTarget.checked ? (props.result ?? null) : null)}
                className="h-4 w-4 accent-blue-600"
              />
              {INCLUDE_TERMS_LABEL}
            </label>
          )}
          <p
            id="export-outcome"
            role="status"
            className={`mt-3 min-h-[1.25rem] text-center text-xs font-semibold ${
              report?.ok === false ? 'text-rose-600 dark:text-rose-400' : 'text-zinc-500 dark:text-zinc-400'
            }`}
          >
            {report?.text ?? ''}
          </p>
        </div>
      </div>
      {/* The window behind a modal is hidden from screen readers, its live region too: this one speaks meanwhile. */}
      <LiveRegion />
    </dialog>
  );
}
