/** What the window shows with no document open: the drop zone, the samples and the progress of a load. */
import { useEffect, useRef, useState, type DragEvent } from 'react';
import { CloudUpload, Lock, MapPinOff, Sparkles, Zap } from 'lucide-react';
import type { Theme } from '../model/studioState';
import { makeSamplePhoto, makeSampleStatement } from '../intake/sampleFiles';
import { sampleFromQuery, START_SAMPLE_DELAY_MS } from './startParameters';
import { VerifyAction } from './VerifyAction';
import { LandingNotice } from './LandingNotice';

export const CHOOSER_ACCEPT = 'image/*,application/pdf,.pdf,image/jpeg,image/png,image/webp,.heic,.heif';

export interface LandingScreenProps {
  readonly isProcessing: boolean;
  readonly progressText: string;
  readonly theme: Theme;
  readonly onFileSelect: (file: File) => void;
  /** The start page's query; read each time the screen is shown. */
  readonly startQuery?: string;
  /** Files dropped on the desktop window arrive here instead of as page drops. */
  readonly subscribeToWindowDrops?: (onFile: (file: File) => void) => () => void;
  /** Why the last file did not open, or that the studio stopped; shown until the next load. */
  readonly loadFailure?: string | null;
}

const CARDS = [
  { Icon: Lock, tint: 'text-emerald-500 bg-emerald-500/10', heading: '100% Zero-Knowledge', text: 'Files are processed on your device and never uploaded to any server.' },
  { Icon: Zap, tint: 'text-blue-500 bg-blue-500/10', heading: 'Whiteout & Blackout', text: 'Purges glyph vectors destructively and fills with legal black or clean paper white.' },
  { Icon: MapPinOff, tint: 'text-purple-500 bg-purple-500/10', heading: 'EXIF & GPS Scrubber', text: 'Automatically erases embedded home GPS coordinates and face-blurs family photos.' },
] as const;

export function LandingScreen(props: LandingScreenProps) {
  const { isProcessing, progressText, theme, onFileSelect, subscribeToWindowDrops } = props;
  const startQuery = props.startQuery ?? window.location.search;
  const dark = theme === 'dark';
  const [dragging, setDragging] = useState(false);
  const inputRef = useRef<HTMLInputElement>(null);
  // Callbacks from timers and window drops must see the current inputs, not those of their first render.
  const latest = useRef({ isProcessing, onFileSelect });
  latest.current = { isProcessing, onFileSelect };

  const pass = (file: File | null | undefined) => {
    if (file && !latest.current.isProcessing) latest.current.onFileSelect(file);
  };

  useEffect(() => {
    const sample = sampleFromQuery(startQuery);
    if (!sample) return;
    const timer = window.setTimeout(() => {
      void (sample === 'statement' ? makeSampleStatement() : makeSamplePhoto()).then(pass);
    }, START_SAMPLE_DELAY_MS);
    return () => window.clearTimeout(timer);
    // Read once per showing of the screen.
  }, []);

  useEffect(() => subscribeToWindowDrops?.((file) => pass(file)), [subscribeToWindowDrops]);

  const openChooser = () => {
    if (!isProcessing) inputRef.current?.click();
  };

  const onDragOver = (event: DragEvent) => {
    // Keeps the window from opening the dragged file itself.
    event.preventDefault();
    if (!isProcessing && !dragging) setDragging(true);
  };
  const onDragLeave = (event: DragEvent) => {
    if (event.currentTarget.contains(event.relatedTarget as Node | null)) return;
    setDragging(false);
  };
  const onDrop = (event: DragEvent) => {
    event.preventDefault();
    setDragging(false);
    if (isProcessing) return;
    pass(event.dataTransfer?.files?.[0]);
  };

  const muted = dark ? 'text-zinc-400' : 'text-zinc-600';
  return (
    <div
      id="landing-screen"
      className={`flex-1 overflow-y-auto ${dark ? 'dark bg-[#0b0c10] text-zinc-100' : 'bg-[#f5f5f7] text-[#1d1d1f]'}`}
    >
      <div className="mx-auto flex w-full max-w-3xl flex-col items-center px-4 py-10 sm:py-14">
        <div className="flex items-center gap-1.5 rounded-full border border-blue-500/30 bg-blue-500/10 px-3 py-1 text-xs font-semibold text-blue-700 dark:text-blue-400">
          <Sparkles size={14} /> 100% On-Device Zero-Knowledge Architecture
        </div>
        <h1 className="mt-5 text-center text-3xl font-extrabold tracking-tight sm:text-4xl">Cryptographic Document &amp; Photo Sanitizer</h1>
        <p className={`mt-3 max-w-2xl text-center text-sm sm:text-base ${muted}`}>
          Permanent vector glyph destruction, clean whiteout, EXIF GPS stripping, and on-device face anonymization.{' '}
          <strong className={dark ? 'text-white' : 'text-zinc-900'}>Your files never leave your device.</strong>
        </p>

        <LandingNotice text={isProcessing ? null : (props.loadFailure ?? null)} theme={theme} />

        <div
          id="drop-zone"
          role="region"
          aria-label="File drop zone"
          tabIndex={0}
          aria-busy={isProcessing}
          onClick={openChooser}
          onKeyDown={(event) => {
            // Keys that start on the buttons inside are theirs: Enter on "Try Sample Document" must not
            // also open the chooser, nor Enter on "Browse Files" open it a second time.
            if (event.target !== event.currentTarget) return;
            if (event.key === 'Enter' || event.key === ' ') {
              event.preventDefault();
              openChooser();
            }
          }}
          onDragOver={onDragOver}
          onDragEnter={onDragOver}
          onDragLeave={onDragLeave}
          onDrop={onDrop}
          className={`mt-8 flex min-h-[280px] w-full flex-col items-center justify-center rounded-3xl border-2 border-dashed p-8 text-center transition-all duration-200 ${
            dragging
              ? 'scale-[1.01] border-blue-500 bg-blue-500/10'
              : dark
                ? 'border-white/15 bg-white/[0.03] hover:border-white/30'
                : 'border-zinc-300 bg-white hover:border-zinc-400'
          } ${isProcessing ? 'cursor-default' : 'cursor-pointer'}`}
        >
          {isProcessing ? (
            <div id="landing-progress" className="flex flex-col items-center">
              <div className="relative h-16 w-16">
                <span className="absolute inset-0 animate-ping rounded-full bg-blue-500/20" />
                <span className="absolute inset-0 animate-spin rounded-full border-4 border-blue-500/20 border-t-blue-500" />
              </div>
              <p className="mt-6 font-bold">{progressText || 'Processing on-device...'}</p>
              <p className={`mt-1 font-mono text-xs ${muted}`}>Running local cryptographic scanner</p>
            </div>
          ) : (
            <>
              <CloudUpload size={48} className="text-blue-500" />
              <p className="mt-4 text-lg font-bold">Drop your PDF Document or Photo here</p>
              <p className={`mt-1 text-sm ${muted}`}>
                Supports <strong>PDF, PNG, JPG, JPEG, WebP, HEIC</strong> (Up to 150MB)
              </p>
              <div className="mt-6 flex flex-wrap justify-center gap-3">
                <button
                  type="button"
                  id="browse-files"
                  onClick={(event) => {
                    event.stopPropagation();
                    openChooser();
                  }}
                  className="rounded-xl bg-blue-600 px-5 py-2.5 text-sm font-bold text-white shadow-lg shadow-blue-500/25 transition hover:bg-blue-700 active:scale-[0.98]"
                >
                  Browse Files
                </button>
                <button
                  type="button"
                  id="try-sample"
                  onClick={(event) => {
                    event.stopPropagation();
                    void makeSampleStatement().then(pass);
                  }}
                  className={`flex items-center gap-1.5 rounded-xl border px-5 py-2.5 text-sm font-bold transition active:scale-[0.98] ${
                    dark ? 'border-white/15 bg-white/5 hover:bg-white/10' : 'border-zinc-300 bg-white hover:bg-zinc-50'
                  }`}
                >
                  <Sparkles size={16} className="text-amber-500" /> Try Sample Document
                </button>
              </div>
            </>
          )}
          <input
            ref={inputRef}
            id="file-input"
            type="file"
            accept={CHOOSER_ACCEPT}
            className="hidden"
            onClick={(event) => event.stopPropagation()}
            onChange={(event) => {
              const input = event.currentTarget;
              const file = input.files?.[0];
              // Reset so that choosing the same file again still reports a change.
              input.value = '';
              pass(file);
            }}
          />
        </div>

        <VerifyAction theme={theme} />

        <div className="mt-8 grid w-full grid-cols-1 gap-4 sm:grid-cols-3">
          {CARDS.map(({ Icon, tint, heading, text }) => (
            <div
              key={heading}
              className={`rounded-2xl border p-5 ${dark ? 'border-white/10 bg-white/[0.03]' : 'border-zinc-200 bg-white'}`}
            >
              <div className={`flex h-10 w-10 items-center justify-center rounded-xl ${tint}`}>
                <Icon size={20} />
              </div>
              <h2 className="mt-3 text-sm font-bold">{heading}</h2>
              <p className={`mt-1 text-xs leading-relaxed ${muted}`}>{text}</p>
            </div>
          ))}
        </div>
      </div>
    </div>
  );
}
