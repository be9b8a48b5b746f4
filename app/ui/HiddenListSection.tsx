/** One listing of "Hidden in this file": a heading with its count, the rows, and a note under them. */
import type { ReactNode } from 'react';

export function HiddenListSection({
  id,
  heading,
  count,
  note,
  children,
}: {
  readonly id: string;
  readonly heading: string;
  readonly count: number;
  readonly note: string;
  readonly children: ReactNode;
}) {
  return (
    <div id={id} className="mb-2 text-[11px]">
      <div className="flex items-center justify-between gap-2">
        <span className="font-semibold text-zinc-800 dark:text-zinc-100">{heading}</span>
        <span data-hidden-count className="shrink-0 rounded-full bg-amber-500/15 px-1.5 font-mono text-[10px] font-bold text-amber-800 dark:text-amber-300">
          {count}
        </span>
      </div>
      {children}
      <p className="mt-0.5 pl-2 text-zinc-400 dark:text-zinc-500">{note}</p>
    </div>
  );
}
