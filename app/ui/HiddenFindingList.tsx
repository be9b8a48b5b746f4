/** The categories a file hides, each with its count and short readable values, and the parts that could not be read. */
import { TriangleAlert } from 'lucide-react';
import { CATEGORY_HEADINGS, type HiddenReport } from '../model/hiddenData';

export function HiddenFindingList({ report }: { readonly report: HiddenReport }) {
  const found = report.findings.filter((f) => f.count > 0);
  return (
    <div className="space-y-2">
      {found.length === 0 && report.unreadable.length === 0 && (
        <p className="text-[11px] text-zinc-500 dark:text-zinc-400">Nothing hidden beyond the visible {report.kind === 'pdf' ? 'pages' : 'pixels'}.</p>
      )}
      {found.map((finding) => (
        <div key={finding.category} data-hidden-category={finding.category} className="text-[11px]">
          <div className="flex items-center justify-between gap-2">
            <span className="font-semibold text-zinc-800 dark:text-zinc-100">{CATEGORY_HEADINGS[finding.category]}</span>
            <span data-hidden-count className="shrink-0 rounded-full bg-amber-500/15 px-1.5 font-mono text-[10px] font-bold text-amber-800 dark:text-amber-300">
              {finding.count}
            </span>
          </div>
          {finding.details.length > 0 && (
            <ul className="mt-0.5 space-y-0.5 pl-2">
              {finding.details.map((detail, index) => (
                <li key={index} className="flex min-w-0 gap-1 text-zinc-500 dark:text-zinc-400">
                  <span className="shrink-0">{detail.label}{detail.value === undefined ? '' : ':'}</span>
                  {detail.value !== undefined && <span className="min-w-0 truncate font-mono" title={detail.value}>{detail.value}</span>}
                </li>
              ))}
            </ul>
          )}
        </div>
      ))}
      {report.unreadable.map((part) => (
        <p key={`${part.category}:${part.reason}`} data-hidden-unreadable={part.category} className="flex items-start gap-1 text-[11px] text-amber-700 dark:text-amber-300">
          <TriangleAlert aria-hidden size={13} className="mt-px shrink-0" />
          <span>
            <b>{CATEGORY_HEADINGS[part.category]}</b> could not be read: {part.reason}
          </span>
        </p>
      ))}
    </div>
  );
}
