/** "Verify a sanitized file": a recipient checks a file against its certificate of destruction, in a modal dialog. */
import { useEffect, useRef, useState } from 'react';
import { FileCheck, ShieldCheck, ShieldX, X } from 'lucide-react';
import type { Theme } from '../model/studioState';
import { type Verdict, verifySanitizedFile } from '../export/verifyCertificate';
import { signatureText } from '../export/certificateSignature';
import { studioSigner } from '../export/studioKey';

const verifyWithOwnKey = (file: File, certificate: File) =>
  verifySanitizedFile(file, certificate, async () => (await studioSigner())?.publicKeyHex ?? null);


export interface VerifyActionProps {
  readonly theme: Theme;
  /** Tests hand in their own check; the window hashes with the platform. */
  readonly verify?: (file: File, certificate: File) => Promise<Verdict>;
  /** In the workspace only the window menu opens the dialog: its button stays out of sight. */
  readonly openerHidden?: boolean;
}

export function VerifyAction({ theme, verify = verifyWithOwnKey, openerHidden = false }: VerifyActionProps) {
  const dialog = useRef<HTMLDialogElement>(null);
  const opener = useRef<HTMLButtonElement>(null);
  const [file, setFile] = useState<File | null>(null);
  const [certificate, setCertificate] = useState<File | null>(null);
  const [verdict, setVerdict] = useState<Verdict | null>(null);
  const dark = theme === 'dark';

  useEffect(() => {
    setVerdict(null);
    if (!file || !certificate) return;
    let current = true;
    verify(file, certificate).then(
      (answer) => current && setVerdict(answer),
      (error: unknown) => current && setVerdict({ kind: 'malformed', problem: `The files could not be read (${String(error)}).` }),
    );
    return () => {
      current = false;
    };
  }, [file, certificate, verify]);

  const open = () => dialog.current?.showModal();
  const close = () => dialog.current?.close();

  return (
    <>
      <button
        ref={opener}
        type="button"
        id="verify-open"
        hidden={openerHidden}
        onClick={open}
        className={`mt-4 flex items-center gap-1.5 rounded-xl border px-4 py-2 text-sm font-semibold transition active:scale-[0.98] ${
          dark ? 'border-white/15 bg-white/5 hover:bg-white/10' : 'border-zinc-300 bg-white hover:bg-zinc-50'
        }`}
      >
        <FileCheck aria-hidden size={16} className="text-emerald-500" /> Verify a sanitized file
      </button>
      <dialog
        ref={dialog}
        id="verify-dialog"
        aria-labelledby="verify-title"
        // The platform returns focus to the opener on close; this keeps it so where it does not.
        onClose={() => (openerHidden ? undefined : opener.current?.focus())}
        className={`${dark ? 'dark border-white/15 bg-[#121520] text-white' : 'border-zinc-200 bg-white text-zinc-900'} m-auto w-[min(34rem,calc(100vw-2rem))] rounded-3xl border p-5 shadow-2xl backdrop:bg-black/75 sm:p-7`}
      >
        <div className="flex items-start justify-between gap-3">
          <h2 id="verify-title" className="text-lg font-extrabold">Verify a sanitized file</h2>
          <button type="button" title="Close" aria-label="Close" onClick={close} className="rounded-full p-1.5 text-zinc-400 hover:bg-zinc-100 dark:hover:bg-white/10">
            <X aria-hidden size={16} />
          </button>
        </div>
        <p className="mt-1 text-xs text-zinc-500 dark:text-zinc-400">
          Choose a sanitized file and its certificate. The file’s SHA-256 is computed on this device and compared with the certificate.
        </p>
        <div className="mt-4 grid gap-3 sm:grid-cols-2">
          <FilePick id="verify-file" label="Sanitized file" accept="" file={file} onPick={setFile} />
          <FilePick id="verify-certificate" label="Certificate (.json)" accept=".json,application/json" file={certificate} onPick={setCertificate} />
        </div>
        <div aria-live="polite" className="mt-4">
          {file && certificate && !verdict && <p className="text-xs text-zinc-500">Computing SHA-256…</p>}
          {verdict && <VerdictView verdict={verdict} />}
        </div>
      </dialog>
    </>
  );
}

function FilePick(props: { id: string; label: string; accept: string; file: File | null; onPick: (file: File | null) => void }) {
  return (
    <label className="flex min-w-0 cursor-pointer flex-col gap-1 rounded-2xl border border-dashed border-zinc-300 p-3 text-xs hover:border-zinc-400 dark:border-white/15 dark:hover:border-white/30">
      <span className="font-bold">{props.label}</span>
      <span className="truncate font-mono text-[11px] text-zinc-500 dark:text-zinc-400">{props.file?.name ?? 'Choose…'}</span>
      <input
        id={props.id}
        type="file"
        accept={props.accept || undefined}
        className="sr-only"
        onChange={(event) => {
          const input = event.currentTarget;
          props.onPick(input.files?.[0] ?? null);
          // Choosing the same file again after an edit still reports a change.
          input.value = '';
        }}
      />
    </label>
  );
}

function VerdictView({ verdict }: { readonly verdict: Verdict }) {
  if (verdict.kind === 'malformed') {
    return (
      <p id="verify-verdict" data-verdict="malformed" className="flex items-start gap-2 rounded-xl bg-red-500/10 p-3 text-xs font-semibold text-red-600 dark:text-red-400">
        <ShieldX aria-hidden size={16} className="shrink-0" /> {verdict.problem}
      </p>
    );
  }
  const match = verdict.kind === 'match';
  const { facts } = verdict;
  return (
    <div id="verify-verdict" data-verdict={verdict.kind}>
      <p
        className={`flex items-start gap-2 rounded-xl p-3 text-xs font-bold ${
          match ? 'bg-emerald-500/10 text-emerald-700 dark:text-emerald-300' : 'bg-red-500/10 text-red-600 dark:text-red-400'
        }`}
      >
        {match ? <ShieldCheck aria-hidden size={16} className="shrink-0" /> : <ShieldX aria-hidden size={16} className="shrink-0" />}
        {match
          ? 'This file matches the certificate: its SHA-256 is the sanitized digest the certificate records.'
          : 'This file does NOT match the certificate: its SHA-256 differs from the sanitized digest the certificate records.'}
      </p>
      <dl className="mt-3 grid grid-cols-[auto_1fr] gap-x-3 gap-y-1 text-xs">
        <dt className="text-zinc-500">Issued</dt>
        <dd data-fact="issued">{new Date(facts.issuedAt).toLocaleString()} ({facts.issuedAt})</dd>
        <dt className="text-zinc-500">Pages</dt>
        <dd data-fact="pages">{facts.totalPages}</dd>
        <dt className="text-zinc-500">Boxes burnt</dt>
        <dd data-fact="boxes">{facts.boxesBurnt}</dd>
        <dt className="text-zinc-500">Signature</dt>
        <dd data-fact="signature" className={verdict.signature?.kind === 'invalid' ? 'font-semibold text-red-600 dark:text-red-400' : ''}>
          {signatureText(verdict.signature, verdict.ownKeyHex)}
        </dd>
        <dt className="text-zinc-500">Firm</dt>
        <dd data-fact="firm">{facts.firm || 'Not named'}</dd>
        {facts.originalFilename && (
          <>
            <dt className="text-zinc-500">Original name</dt>
            <dd className="truncate">{facts.originalFilename}</dd>
          </>
        )}
        <dt className="text-zinc-500">Certificate</dt>
        <dd className="break-all font-mono text-[10px]">{facts.sanitizedSha256}</dd>
        <dt className="text-zinc-500">This file</dt>
        <dd data-fact="file-sha256" className={`break-all font-mono text-[10px] ${match ? '' : 'text-red-600 dark:text-red-400'}`}>
          {verdict.fileSha256}
        </dd>
      </dl>
    </div>
  );
}
