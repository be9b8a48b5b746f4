/**
 * The pill at the top of the canvas about text read from pixels: the reading's progress while it
 * runs (the document stays usable meanwhile), and for a photo the control that reads its text on request.
 */
import { Loader2, ScanText } from 'lucide-react';
import type { Theme } from '../model/studioState';
import type { ReadingGatedAction } from './StudioPrompts';

export interface ReadingBarProps {
  /** The reading's status line; empty when nothing is being read. */
  readonly readingText: string;
  readonly isImageDoc: boolean;
  readonly theme: Theme;
  readonly onReadTextInPhoto: () => void;
  /** A command the user chose to start once the reading ends. */
  readonly waitingFor?: ReadingGatedAction | null;
}

export function ReadingBar({ readingText, isImageDoc, theme, onReadTextInPhoto, waitingFor = null }: ReadingBarProps) {
  const dark = theme === 'dark';
  const pill = `absolute top-3 left-1/2 z-20 flex -translate-x-1/2 items-center gap-2 rounded-full border px-3 py-1.5 text-xs font-semibold shadow-lg backdrop-blur-md ${
    dark ? 'border-white/10 bg-[#121520]/90 text-zinc-100' : 'border-zinc-200 bg-white/90 text-zinc-800'
  }`;
  if (readingText) {
    return (
      <div id="reading-status" role="status" aria-live="polite" className={pill}>
        <Loader2 aria-hidden size={14} className="animate-spin" />
        {readingText}
        {waitingFor && (
          <span id="reading-then" className="font-normal opacity-80">
            {waitingFor === 'burn' ? 'Burn' : 'Export'} starts when it ends
          </span>
        )}
      </div>
    );
  }
  if (!isImageDoc) return null;
  return (
    <button
      type="button"
      id="read-photo-text"
      title="Read the text in this photo on the device and box what it finds"
      onClick={onReadTextInPhoto}
      className={`${pill} transition ${dark ? 'hover:bg-white/10' : 'hover:bg-zinc-100'}`}
    >
      <ScanText aria-hidden size={14} />
      Read text in photo
    </button>
  );
}
