/** A small header popover where the user sets the firm name printed on certificates. */
import { useId, useRef, useState } from 'react';
import { Building } from 'lucide-react';
import type { Theme } from '../model/studioState';
import { useModalDialog } from './useModalDialog';

export interface FirmNameSettingProps {
  readonly firmName: string;
  readonly theme: Theme;
  /** Reports the text as typed; the controller stores it trimmed. */
  readonly onSaveFirmName: (name: string) => void;
}

export function FirmNameSetting({ firmName, theme, onSaveFirmName }: FirmNameSettingProps) {
  // Where the panel stands: under the button, its right edge on the button's.
  const [place, setPlace] = useState<{ top: number; right: number } | null>(null);
  const [draft, setDraft] = useState(firmName);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const dialogRef = useRef<HTMLDialogElement>(null);
  const inputRef = useRef<HTMLInputElement>(null);
  const inputId = useId();
  const hintId = useId();
  const dark = theme === 'dark';
  const open = place !== null;
  useModalDialog(dialogRef, open, () => inputRef.current);

  const setOpen = (next: boolean) => {
    const button = buttonRef.current;
    if (!next || !button) {
      setPlace(null);
      return;
    }
    const rect = button.getBoundingClientRect();
    setDraft(firmName);
    setPlace({ top: rect.bottom + 8, right: Math.max(8, window.innerWidth - rect.right) });
  };

  const save = (name: string) => {
    onSaveFirmName(name);
    setOpen(false);
  };

  return (
    <div className="relative">
      <button
        ref={buttonRef}
        type="button"
        id="firm-name-button"
        title={firmName ? `Certificates signed by ${firmName}` : 'Certificate signature'}
        // The name begins with the visible word, so a spoken "Sign" finds the button.
        aria-label={firmName ? `Signed by ${firmName}` : 'Sign certificates'}
        aria-haspopup="dialog"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
        className={`flex h-9 items-center gap-1.5 rounded-full px-2.5 text-xs font-semibold transition-colors ${
          firmName
            ? dark
              ? 'bg-amber-500/15 text-amber-400 hover:bg-amber-500/25'
              : 'bg-amber-500/15 text-amber-800 hover:bg-amber-500/25'
            : dark
              ? 'text-zinc-400 hover:bg-white/10'
              : 'text-zinc-500 hover:bg-zinc-100'
        }`}
      >
        <Building size={16} />
        <span className="hidden lg:inline">{firmName ? 'Signed' : 'Sign'}</span>
      </button>
      {open && (
        <dialog
          ref={dialogRef}
          aria-label="Certificate signature"
          aria-describedby={hintId}
          className="fixed inset-0 m-0 h-full max-h-none w-full max-w-none overflow-visible border-0 bg-transparent p-0 backdrop:bg-transparent"
          onCancel={(event) => {
            event.preventDefault();
            setOpen(false);
          }}
        >
          {/* The window behind is inert: a press anywhere outside the panel lands here and closes it. */}
          <div data-firm-name-catcher className="fixed inset-0" onPointerDown={() => setOpen(false)} />
        <form
          onSubmit={(event) => {
            event.preventDefault();
            save(draft);
          }}
          className={`fixed w-72 whitespace-normal rounded-2xl border p-4 text-left shadow-xl ${
            dark ? 'border-white/15 bg-[#121520] text-white' : 'border-zinc-200 bg-white text-zinc-900'
          }`}
          style={{ top: place.top, right: place.right }}
        >
          <label htmlFor={inputId} className="block text-xs font-bold">
            Firm name on certificates
          </label>
          <p id={hintId} className={`mt-1 text-[11px] ${dark ? 'text-zinc-400' : 'text-zinc-600'}`}>
            Printed as the certifying firm in every certificate of destruction you burn from now on.
          </p>
          <input
            id={inputId}
            data-testid="firm-name-input"
            type="text"
            value={draft}
            maxLength={200}
            ref={inputRef}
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
            <button type="submit" className="rounded-lg bg-blue-600 px-3 py-1.5 text-xs font-bold text-white hover:bg-blue-700">
              Save
            </button>
          </div>
        </form>
        </dialog>
      )}
    </div>
  );
}
