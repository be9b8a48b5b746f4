/**
 * The questions the studio asks: a locked PDF's password, whether to discard unexported boxes, and
 * whether to burn or export a document whose pages are still being read.
 */
import { useState } from 'react';
import { Hourglass, KeyRound, TriangleAlert } from 'lucide-react';
import type { Theme } from '../model/studioState';
import type { PasswordAttempt } from '../intake/loadFile';
import { ModalDialog } from './ModalDialog';

/** The question about to be asked, with the answer it waits for. */
export type StudioPrompt =
  | { readonly kind: 'password'; readonly id: number; readonly name: string; readonly attempt: PasswordAttempt; readonly answer: (password: string | null) => void }
  | {
      readonly kind: 'discard';
      readonly id: number;
      readonly name: string;
      /** Closing the document, not only clearing its boxes: exporting first is offered. */
      readonly leaving: boolean;
      readonly answer: (choice: DiscardChoice) => void;
    }
  | {
      readonly kind: 'stillReading';
      readonly id: number;
      /** What is being read and what going on would miss. */
      readonly text: string;
      readonly action: ReadingGatedAction;
      readonly answer: (choice: StillReadingChoice) => void;
    };

/** Keep the work, throw it away, or export it first and stay. */
export type DiscardChoice = 'cancel' | 'discard' | 'export';

/** The commands that wait for the reading. */
export type ReadingGatedAction = 'burn' | 'export';
/** Wait for the reading and then go on, go on now knowingly, or do nothing. */
export type StillReadingChoice = 'wait' | 'proceed' | 'cancel';

const ACTION_NAME: Record<ReadingGatedAction, string> = { burn: 'Burn', export: 'Export' };

export const discardQuestion = (name: string) => `Discard the boxes on ${name}?`;

const primary = 'rounded-xl px-4 py-2 text-sm font-bold text-white transition active:scale-[0.98]';
const secondaryLook = (dark: boolean) =>
  `rounded-xl px-4 py-2 text-sm font-semibold transition active:scale-[0.98] ${dark ? 'bg-white/10 hover:bg-white/15' : 'bg-zinc-100 hover:bg-zinc-200'}`;

function PasswordPrompt({ prompt, theme }: { prompt: Extract<StudioPrompt, { kind: 'password' }>; theme: Theme }) {
  const [password, setPassword] = useState('');
  const dark = theme === 'dark';
  return (
    <ModalDialog id="password-dialog" labelledBy="password-title" theme={theme} onCancel={() => prompt.answer(null)}>
      <form
        method="dialog"
        onSubmit={(event) => {
          event.preventDefault();
          prompt.answer(password);
        }}
      >
        <h2 id="password-title" className="flex items-center gap-2 text-base font-extrabold">
          <KeyRound size={18} className="text-blue-500" aria-hidden /> {prompt.name} is protected by a password
        </h2>
        {prompt.attempt === 'retry' && (
          <p id="password-wrong" role="alert" className="mt-2 text-sm font-semibold text-rose-600 dark:text-rose-400">
            That password is not right. Try again.
          </p>
        )}
        <label className="mt-4 block text-xs font-semibold" htmlFor="password-input">
          Password
        </label>
        <input
          id="password-input"
          type="password"
          autoFocus
          autoComplete="off"
          value={password}
          onChange={(event) => setPassword(event.currentTarget.value)}
          className={`mt-1 w-full rounded-xl border px-3 py-2 text-sm outline-none focus:border-blue-500 ${
            dark ? 'border-white/15 bg-white/5' : 'border-zinc-300 bg-white'
          }`}
        />
        <div className="mt-5 flex justify-end gap-2">
          <button type="button" className={secondaryLook(dark)} onClick={() => prompt.answer(null)}>
            Cancel
          </button>
          <button type="submit" className={`${primary} bg-blue-600 hover:bg-blue-500`}>
            Open
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}

function DiscardPrompt({ prompt, theme }: { prompt: Extract<StudioPrompt, { kind: 'discard' }>; theme: Theme }) {
  const dark = theme === 'dark';
  return (
    <ModalDialog id="discard-dialog" labelledBy="discard-title" theme={theme} onCancel={() => prompt.answer('cancel')}>
      <h2 id="discard-title" className="flex items-center gap-2 text-base font-extrabold">
        <TriangleAlert size={18} className="text-amber-500" aria-hidden /> {discardQuestion(prompt.name)}
      </h2>
      <p className={`mt-2 text-sm ${dark ? 'text-zinc-400' : 'text-zinc-600'}`}>
        {prompt.leaving
          ? 'Your work on it has not been exported: a burn is not a saved file. Discarding it cannot be undone.'
          : 'Your edits have not been exported. Discarding them cannot be undone.'}
      </p>
      <div className="mt-5 flex flex-wrap justify-end gap-2">
        {/* Cancel first and focused: the safe answer is the one Enter gives. */}
        <button type="button" autoFocus className={secondaryLook(dark)} onClick={() => prompt.answer('cancel')}>
          Cancel
        </button>
        {prompt.leaving && (
          <button type="button" id="discard-export-first" className={`${primary} bg-blue-600 hover:bg-blue-500`} onClick={() => prompt.answer('export')}>
            Export first
          </button>
        )}
        <button type="button" className={`${primary} bg-rose-600 hover:bg-rose-500`} onClick={() => prompt.answer('discard')}>
          Discard
        </button>
      </div>
    </ModalDialog>
  );
}

function StillReadingPrompt({ prompt, theme }: { prompt: Extract<StudioPrompt, { kind: 'stillReading' }>; theme: Theme }) {
  const dark = theme === 'dark';
  const name = ACTION_NAME[prompt.action];
  return (
    <ModalDialog id="still-reading-dialog" labelledBy="still-reading-title" theme={theme} onCancel={() => prompt.answer('cancel')}>
      <h2 id="still-reading-title" className="flex items-center gap-2 text-base font-extrabold">
        <Hourglass size={18} className="text-amber-500" aria-hidden /> Not every page has been checked yet
      </h2>
      <p id="still-reading-text" className={`mt-2 text-sm ${dark ? 'text-zinc-300' : 'text-zinc-700'}`}>
        {prompt.text}.
      </p>
      <div className="mt-5 flex flex-wrap justify-end gap-2">
        <button type="button" id="still-reading-cancel" className={secondaryLook(dark)} onClick={() => prompt.answer('cancel')}>
          Cancel
        </button>
        <button type="button" id="still-reading-proceed" className={`${primary} bg-rose-600 hover:bg-rose-500`} onClick={() => prompt.answer('proceed')}>
          {name} now anyway
        </button>
        {/* Waiting is the safe answer, so it is the one Enter gives. */}
        <button type="button" id="still-reading-wait" autoFocus className={`${primary} bg-blue-600 hover:bg-blue-500`} onClick={() => prompt.answer('wait')}>
          Wait, then {name.toLowerCase()}
        </button>
      </div>
    </ModalDialog>
  );
}

/** Draws the pending question, if any. */
export function StudioPromptView({ prompt, theme }: { prompt: StudioPrompt | null; theme: Theme }) {
  if (!prompt) return null;
  // Keyed by the prompt, so a second question starts with an empty field.
  switch (prompt.kind) {
    case 'password':
      return <PasswordPrompt key={prompt.id} prompt={prompt} theme={theme} />;
    case 'discard':
      return <DiscardPrompt key={prompt.id} prompt={prompt} theme={theme} />;
    case 'stillReading':
      return <StillReadingPrompt key={prompt.id} prompt={prompt} theme={theme} />;
  }
}
