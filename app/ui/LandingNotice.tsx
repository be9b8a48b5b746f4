/** The landing screen's one line about what just went wrong: a file that did not open, or a crash. */
import { TriangleAlert } from 'lucide-react';
import type { Theme } from '../model/studioState';

export function LandingNotice({ text, theme }: { readonly text: string | null; readonly theme: Theme }) {
  if (!text) return null;
  const dark = theme === 'dark';
  return (
    <div
      id="landing-notice"
      role="alert"
      className={`mt-6 flex w-full items-start gap-2 rounded-2xl border px-4 py-3 text-sm font-semibold ${
        dark ? 'border-rose-500/30 bg-rose-500/15 text-rose-100' : 'border-rose-200 bg-rose-50 text-rose-900'
      }`}
    >
      <TriangleAlert size={18} className="mt-0.5 shrink-0 text-rose-500" aria-hidden />
      <p className="min-w-0 break-words">{text}</p>
    </div>
  );
}
