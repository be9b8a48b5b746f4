/** The sidebar card "Hidden in this file": what the open file carries beyond what is shown, collapsed until asked for. */
import { useState } from 'react';
import { ChevronDown, ChevronRight, ScanSearch } from 'lucide-react';
import { HiddenFindingList } from './HiddenFindingList';
import type { HiddenReportState } from './useHiddenReport';
import type { RedactionBox } from '../model/redactionBox';
import { UnreachedFindingList } from './UnreachedFindingList';
import { DrawnAppearanceList } from './DrawnAppearanceList';
import type { DrawnAppearance } from '../model/studioState';

export interface HiddenDataCardProps {
  readonly state: HiddenReportState;
  /** Findings on text the page never shows, which detection listed rather than boxed. */
  readonly unreached?: readonly RedactionBox[];
  /** Annotations whose appearances draw text other than what they hold. */
  readonly drawn?: readonly DrawnAppearance[];
}

export function HiddenDataCard({ state, unreached = [], drawn = [] }: HiddenDataCardProps) {
  const [expanded, setExpanded] = useState(false);
  const report = state.status === 'ready' ? state.report : null;
  const kinds = (report ? report.findings.filter((f) => f.count > 0).length : 0) + (unreached.length > 0 ? 1 : 0) + (drawn.length > 0 ? 1 : 0);
  const pill = state.status === 'reading' ? 'Reading…' : state.status === 'failed' ? 'Unreadable' : kinds === 0 ? 'None' : `${kinds} ${kinds === 1 ? 'kind' : 'kinds'}`;
  return (
    <section
      id="hidden-data-card"
      className="overflow-hidden rounded-2xl border border-zinc-200 bg-white shadow-sm dark:border-white/10 dark:bg-white/[0.03]"
    >
      <button
        type="button"
        aria-expanded={expanded}
        aria-controls={expanded ? 'hidden-data-body' : undefined}
        onClick={() => setExpanded((open) => !open)}
        className="flex w-full items-center gap-2 py-2.5 pr-2 pl-3 text-left"
      >
        <ScanSearch aria-hidden size={15} className="shrink-0 text-amber-500" />
        <span className="min-w-0 flex-1 truncate text-xs font-bold text-zinc-800 dark:text-zinc-100">Hidden in this file</span>
        <span
          data-hidden-pill
          className={`shrink-0 rounded-full px-1.5 py-0.5 font-mono text-[10px] font-bold ${
            kinds > 0 || (report?.unreadable.length ?? 0) > 0
              ? 'bg-amber-500/15 text-amber-800 dark:text-amber-300'
              : 'bg-zinc-100 text-zinc-600 dark:bg-white/10 dark:text-zinc-300'
          }`}
        >
          {pill}
        </span>
        {expanded ? <ChevronDown aria-hidden size={15} className="text-zinc-400" /> : <ChevronRight aria-hidden size={15} className="text-zinc-400" />}
      </button>
      {expanded && (
        <div id="hidden-data-body" className="border-t border-zinc-100 px-3 py-2.5 dark:border-white/5">
          <UnreachedFindingList findings={unreached} />
          <DrawnAppearanceList drawn={drawn} />
          {report ? (
            <HiddenFindingList report={report} />
          ) : (
            <p className="text-[11px] text-zinc-500 dark:text-zinc-400">
              {state.status === 'reading' ? 'Reading the file’s structure…' : 'The file’s structure could not be read.'}
            </p>
          )}
          {report && (
            <p className="mt-2 text-[10px] text-zinc-400 dark:text-zinc-500">
              {report.kind === 'pdf'
                ? 'None of this is copied into the sanitized output.'
                : 'Purged on export, except the camera metadata you choose to keep.'}
            </p>
          )}
        </div>
      )}
    </section>
  );
}
