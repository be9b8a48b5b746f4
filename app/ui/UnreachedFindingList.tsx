/** What detection found in text the page never shows: listed in "Hidden in this file" instead of boxed. */
import type { RedactionBox } from '../model/redactionBox';
import { HiddenListSection } from './HiddenListSection';

export const UNREACHED_HEADING = 'Findings in text the page never shows';
export const UNREACHED_NOTE = 'Not boxed: this text leaves no mark on the page, so it cannot reach the sanitized output.';

export function UnreachedFindingList({ findings }: { readonly findings: readonly RedactionBox[] }) {
  if (findings.length === 0) return null;
  return (
    <HiddenListSection id="unreached-findings" heading={UNREACHED_HEADING} count={findings.length} note={UNREACHED_NOTE}>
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
    </HiddenListSection>
  );
}
