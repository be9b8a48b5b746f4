/** The workspace's word on a burn: its progress with a Cancel while it runs, and why it failed. */
import { Flame, TriangleAlert, X } from 'lucide-react';
import type { ReactNode } from 'react';
import type { BurnProgress, Theme } from '../model/studioState';

export interface BurnStatusProps {
  readonly isProcessing: boolean;
  readonly progressText: string;
  readonly burnProgress: BurnProgress | null;
  readonly burnFailure: string | null;
  readonly theme: Theme;
  readonly onCancelBurn: () => void;
  readonly onDismissFailure: () => void;
}

/** "Burning page 3 of 10" while pages are counted; the step's own text before that. */
export function burnProgressLabel(progress: BurnProgress | null, progressText: string): string {
  if (progress) return `Burning page ${progress.page} of ${progress.count}`;
  return progressText || 'Burning…';
}

/** The strip's look: amber with a flame while a burn runs, rose with a warning when it failed. */
const TONES = {
  progress: {
    Icon: Flame,
    icon: 'shrink-0 text-amber-500',
    dark: 'border-amber-500/20 bg-amber-500/10 text-amber-100',
    light: 'border-amber-200 bg-amber-50 text-amber-900',
  },
  failure: {
    Icon: TriangleAlert,
    icon: 'shrink-0 text-rose-500',
    dark: 'border-rose-500/30 bg-rose-500/15 text-rose-100',
    light: 'border-rose-200 bg-rose-50 text-rose-900',
  },
} as const;

interface StatusStripProps {
  readonly id: string;
  readonly role: 'status' | 'alert';
  readonly tone: keyof typeof TONES;
  readonly dark: boolean;
  readonly children: ReactNode;
}

/** The full-width strip under the header that both states share, its icon first. */
function StatusStrip({ id, role, tone, dark, children }: StatusStripProps) {
  const { Icon, icon, ...colours } = TONES[tone];
  return (
    <div id={id} role={role} className={`flex shrink-0 items-center gap-3 border-b px-3 py-2 text-xs sm:px-4 ${dark ? colours.dark : colours.light}`}>
      <Icon size={15} className={icon} aria-hidden />
      {children}
    </div>
  );
}

export function BurnStatus(props: BurnStatusProps) {
  const { isProcessing, progressText, burnProgress, burnFailure, theme } = props;
  const dark = theme === 'dark';
  if (isProcessing) {
    // Pages already finished: page N is under way, so N - 1 are done.
    const percent = burnProgress ? Math.round(((burnProgress.page - 1) / burnProgress.count) * 100) : null;
    return (
      <StatusStrip id="burn-progress" role="status" tone="progress" dark={dark}>
        <span id="burn-progress-text" className="shrink-0 font-bold">
          {burnProgressLabel(burnProgress, progressText)}
        </span>
        <div
          role="progressbar"
          aria-label="Burn progress"
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={percent ?? undefined}
          className={`h-2 min-w-16 flex-1 overflow-hidden rounded-full ${dark ? 'bg-white/10' : 'bg-amber-200/60'}`}
        >
          {/* No width transition: the bar steps once a page, and a sliding bar is redrawn every
              frame of a burn, which without a GPU takes CPU the burn itself needs. */}
          <div
            className={`h-full rounded-full bg-amber-500 ${percent === null ? 'w-1/3 animate-pulse' : ''}`}
            style={percent === null ? undefined : { width: `${percent}%` }}
          />
        </div>
        <button
          type="button"
          id="burn-cancel"
          onClick={props.onCancelBurn}
          className={`shrink-0 rounded-lg px-3 py-1 font-bold ${dark ? 'bg-white/10 hover:bg-white/15' : 'bg-white hover:bg-amber-100'}`}
        >
          Cancel
        </button>
      </StatusStrip>
    );
  }
  if (!burnFailure) return null;
  return (
    <StatusStrip id="burn-failure" role="alert" tone="failure" dark={dark}>
      <p className="min-w-0 flex-1 font-semibold">{burnFailure}</p>
      <button type="button" title="Dismiss" aria-label="Dismiss" onClick={props.onDismissFailure} className="shrink-0 rounded-md p-1 hover:bg-black/10">
        <X size={14} />
      </button>
    </StatusStrip>
  );
}
