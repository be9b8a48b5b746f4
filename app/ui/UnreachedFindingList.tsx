/** What detection found in text the page never shows: listed in "Hidden in this file" instead of boxed. */
import type { RedactionBox } from '../model/redactionBox';

export const UNREACHED_HEADING = 'Findings in text the page never shows';
export const UNREACHED_NOTE = 'Not boxed: this text leaves no mark on the page, so it cannot reach the sanitized output.';

export function UnreachedFindingList({ findings }: { readonly findings: readonly RedactionBox[] }) {
  if (findings.length === 0) return null;
  return (
    <div id="unreached-findings" className="mb-2 text-[11px]">
      <div className="flex items-center justify-between gap-2">
        <span className="font-semibold text-zinc-800 dark:text-zinc-100">{UNREACHED_HEADING}</span>
        <span data-hidden-count className="shrink-0 rounded-full bg-amber-500/15 px-1.5 font-mono text-[10px] font-bold text-amber-800 dark:text-amber-300">
          {findings.length}
        </span>
      </div>
      <ul className="mt-0.5 space-y-0.5 pl-2">
        {findings.map((finding) => (
          <li key={finding.id} data-unreached-finding className="flex min-w-0 gap-1 text-zinc-500 dark:text-zinc-400">
            <span className="shrink-0">
              P{finding.page} {finding.label}:
            </span>
            <span className="min-w-0 truncate font-mono" title={finding.valuePreview}>
              {finding.valuePreview}
            </span>
          </li>
        ))}
      </ul>
      <p className="mt-0.5 pl-2 text-zinc-400 dark:text-zinc-500">{UNREACHED_NOTE}</p>
    </div>
  );
}
