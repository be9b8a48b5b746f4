/** A small header popover where the user sets the firm name printed on certificates. */
import { useEffect, useId, useRef, useState } from 'react';
import { Building } from 'lucide-react';
import type { Theme } from '../intake/studioState';

export interface FirmNameSettingProps {
  readonly firmName: string;
  readonly theme: Theme;
  /** Reports the text as typed; the controller stores it trimmed. */
  readonly onSaveFirmName: (name: string) => void;
}

export function FirmNameSetting({ firmName, theme, onSaveFirmName }: FirmNameSettingProps) {
  const [open, setOpen] = useState(false);
  const [draft, setDraft] = useState(firmName);
  const rootRef = useRef<HTMLDivElement>(null);
  const inputId = useId();
  const dark = theme === 'dark';

  useEffect(() => {
    if (!open) return;
    setDraft(firmName);
    const closeOutside = (event: PointerEvent) => {
      if (!rootRef.current?.contains(event.target as Node)) setOpen(false);
    };
    window.addEventListener('pointerdown', closeOutside);
    return () => window.removeEventListener('pointerdown', closeOutside);
  }, [open, firmName]);

  const save = (name: string) => {
    onSaveFirmName(name);
    setOpen(false);
  };

  return (
    <div ref={rootRef} className="relative">
      <button
        type="button"
        id="firm-name-button"
        title={firmName ? `Certificates signed by ${firmName}` : 'Certificate signature'}
        aria-label="Certificate signature"
        aria-expanded={open}
        onClick={() => setOpen((v) => !v)}
        className={`flex h-9 items-center gap-1.5 rounded-full px-2.5 text-xs font-semibold transition-colors ${
          firmName
            ? 'bg-amber-500/15 text-amber-600 hover:bg-amber-500/25'
            : dark
              ? 'text-zinc-400 hover:bg-white/10'
              : 'text-zinc-500 hover:bg-zinc-100'
        }`}
      >
        <Building size={16} />
        <span className="hidden lg:inline">{firmName ? 'Signed' : 'Sign'}</span>
      </button>
      {open && (
        <form
          role="dialog"
          aria-label="Certificate signature"
          onSubmit={(event) => {
            event.preventDefault();
            save(draft);
          }}
          onKeyDown={(event) => {
            if (event.key === 'Escape') setOpen(false);
          }}
          className={`absolute right-0 top-11 z-40 w-72 whitespace-normal rounded-2xl border p-4 shadow-xl ${
            dark ? 'border-white/15 bg-[#121520] text-white' : 'border-zinc-200 bg-white text-zinc-900'
          }`}
        >
          <label htmlFor={inputId} className="block text-xs font-bold">
            Firm name on certificates
          </label>
          <p className={`mt-1 text-[11px] ${dark ? 'text-zinc-400' : 'text-zinc-500'}`}>
            Printed as the certifying firm in every certificate of destruction you burn from now on.
          </p>
          <input
            id={inputId}
            data-testid="firm-name-input"
            type="text"
            value={draft}
            maxLength={200}
            autoFocus
            onChange={(event) => setDraft(event.target.value)}
            placeholder="e.g. Orrelby & Partners LLP"
            className={`mt-3 w-full rounded-lg border px-3 py-2 text-sm outline-none focus:border-blue-500 ${
              dark ? 'border-white/15 bg-white/5' : 'border-zinc-300 bg-white'
            }`}
          />
          <div className="mt-3 flex justify-end gap-2">
            <button
              type="button"
              onClick={() => save('')}
              className={`rounded-lg px-3 py-1.5 text-xs font-semibold ${dark ? 'hover:bg-white/10' : 'hover:bg-zinc-100'}`}
            >
              Clear
            </button>
            <button type="submit" className="rounded-lg bg-blue-600 px-3 py-1.5 text-xs font-bold text-white hover:bg-blue-500">
              Save
            </button>
          </div>
        </form>
      )}
    </div>
  );
}
