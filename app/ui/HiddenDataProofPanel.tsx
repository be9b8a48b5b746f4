/** In the export dialog: what the original hid beside what the output holds, and the line "Removed: …". */
import { CATEGORY_HEADINGS, findingOf } from '../model/hiddenData';
import type { HiddenDataProof } from '../model/burnTypes';
import { residue, studioLayerRuns } from '../export/hiddenDataProof';

export function HiddenDataProofPanel({ proof, keptCamera }: { readonly proof: HiddenDataProof; readonly keptCamera: boolean }) {
  const left = residue(proof.after, proof.after.kind === 'pdf' ? 'pdf' : 'photo', proof.ownTitle);
  const leftCount = (category: string) => left.find((f) => f.category === category)?.count ?? 0;
  const rows = proof.before.findings.filter((f) => f.count > 0 || leftCount(f.category) > 0);
  const fixedInfo = (findingOf(proof.after, 'info')?.count ?? 0) > leftCount('info');
  return (
    <div id="hidden-data-proof" className="mt-3 border-t border-zinc-200 pt-3 font-sans text-[11px] dark:border-white/10">
      <p id="hidden-data-removed" className="font-semibold text-emerald-700 dark:text-emerald-300">
        {proof.removed.length > 0 ? `Removed: ${proof.removed.join(', ')}` : 'The original carried no hidden data.'}
      </p>
      {rows.length > 0 && (
        <table className="mt-2 w-full table-fixed text-left">
          <thead>
            <tr className="text-[10px] font-bold uppercase tracking-wider text-zinc-600 dark:text-zinc-400">
              <th className="w-1/2 font-bold">Hidden data</th>
              <th className="font-bold">Original</th>
              <th className="font-bold">Output</th>
            </tr>
          </thead>
          <tbody>
            {rows.map((finding) => {
              const after = leftCount(finding.category);
              const kept = keptCamera && after > 0;
              return (
                <tr key={finding.category} data-proof-category={finding.category}>
                  <td className="truncate py-0.5 pr-2">{CATEGORY_HEADINGS[finding.category]}</td>
                  <td data-proof-before className="font-mono">{finding.count}</td>
                  <td data-proof-after className={`font-mono ${after === 0 ? 'text-emerald-700 dark:text-emerald-400' : 'text-amber-800 dark:text-amber-300'}`}>
                    {after}
                    {kept ? ' (kept)' : finding.category === 'info' && fixedInfo ? ' (fixed entries only)' : ''}
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
      {studioLayerRuns(proof.after) > 0 && (
        <p id="hidden-data-own-layer" className="mt-1 text-zinc-600 dark:text-zinc-300">
          The output's searchable text is the studio's own, read from the burnt pages: none of it is the original's text.
        </p>
      )}
      {proof.before.unreadable.length > 0 && (
        <p className="mt-1 text-amber-700 dark:text-amber-300">
          Not readable in the original: {[...new Set(proof.before.unreadable.map((u) => CATEGORY_HEADINGS[u.category]))].join(', ')}. The output is rebuilt from pixels, so none of it was copied.
        </p>
      )}
    </div>
  );
}
