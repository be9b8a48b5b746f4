/**
 * The proof that a burn left the source's hidden data behind: the same inspection run on the
 * output, checked against what the output may hold, and the difference put in words.
 */
import { type HiddenCategory, type HiddenFinding, type HiddenReport, STUDIO_LAYER_LABEL, countNoun, countsOf, findingOf, shortValue } from '../model/hiddenData';
import { inspectData, inspectFileOnce } from '../inspect/inspectFile';
import type { HiddenDataProof } from '../model/burnTypes';
import type { HiddenDataCounts } from '../model/certificate';
import { SANITIZED_CREATOR, SANITIZED_PRODUCER } from './pdfWriter';

/** The information entries our PDF writer sets, as the inspector reads them back. */
const FIXED_INFO: ReadonlyMap<string, string> = new Map([
  ['Producer', SANITIZED_PRODUCER],
  ['Creator tool', SANITIZED_CREATOR],
  ['Created', '1970-01-01 00:00:00'],
  ['Modified', '1970-01-01 00:00:00'],
]);

/**
 * Camera metadata the user chose to keep rides in the output; everything else must be gone. The
 * platform's JPEG encoder writes its own colour profile, so a kept photo's output may carry one.
 */
const KEPT_CAMERA_CATEGORIES: ReadonlySet<HiddenCategory> = new Set(['exif', 'gps', 'xmp', 'makerNotes', 'icc']);

export type OutputExpectation = 'pdf' | 'photo' | 'photoWithCamera';

/** An entry our writer sets: the fixed ones, and the title a searchable output is given from its file name. */
function isFixedInfo(label: string, value: string | undefined, ownTitle?: string): boolean {
  if (ownTitle !== undefined && label === 'Title' && value === shortValue(ownTitle)) return true;
  return FIXED_INFO.get(label) === value;
}

/** The findings of the output that are hidden data, with the writer's fixed entries and kept camera data left out. */
export function residue(after: HiddenReport, expectation: OutputExpectation, ownTitle?: string): HiddenFinding[] {
  return after.findings
    .map((finding) => {
      if (finding.category === 'invisibleText' && expectation === 'pdf') return withoutStudioLayer(finding);
      if (finding.category !== 'info') return finding;
      const details = finding.details.filter((d) => !isFixedInfo(d.label, d.value, ownTitle));
      return { ...finding, count: details.length, details };
    })
    .filter((f) => f.count > 0)
    .filter((f) => !(expectation === 'photoWithCamera' && KEPT_CAMERA_CATEGORIES.has(f.category)));
}

/**
 * The output's invisible text without the studio's searchable layer. The burn checks that layer's
 * text on its own (export/searchableText.ts); an image-only output with any text fails its own check.
 */
function withoutStudioLayer(finding: HiddenFinding): HiddenFinding {
  const layer = finding.details.filter((d) => d.label === STUDIO_LAYER_LABEL);
  if (layer.length === 0) return finding;
  // Each detail of invisible text counts its runs ("3 text runs"): what is left is counted from them.
  const details = finding.details.filter((d) => d.label !== STUDIO_LAYER_LABEL);
  const count = details.reduce((n, d) => n + (Number.parseInt(d.value ?? '', 10) || 1), 0);
  return { ...finding, count, details };
}

/** The studio's searchable text runs in an output, 0 when it has none. */
export function studioLayerRuns(after: HiddenReport): number {
  const finding = findingOf(after, 'invisibleText');
  const layer = finding?.details.find((d) => d.label === STUDIO_LAYER_LABEL);
  return layer ? Number.parseInt(layer.value ?? '', 10) || 0 : 0;
}

/** Fails with what the output still holds; an output the inspector cannot fully read fails too. */
export function checkHiddenDataGone(after: HiddenReport, expectation: OutputExpectation, ownTitle?: string): void {
  if (after.unreadable.length > 0) {
    throw new Error(`Sanitized output check failed: ${after.unreadable.map((u) => `${u.category} unreadable (${u.reason})`).join('; ')}`);
  }
  const left = residue(after, expectation, ownTitle);
  if (left.length > 0) {
    throw new Error(`Sanitized output check failed: the output still holds ${left.map((f) => countNoun(f.category, f.count)).join(', ')}`);
  }
}

/** What the source had and the output has not, in the report's category order. */
export function removedItems(before: HiddenReport, after: HiddenReport, ownTitle?: string): string[] {
  const out: string[] = [];
  for (const finding of before.findings) {
    if (finding.count === 0) continue;
    const left = findingOf(after, finding.category);
    if (finding.category === 'info') {
      // Entries are named: "author", "title"; an entry now holding the writer's fixed value counts as removed.
      const kept = new Set((left?.details ?? []).filter((d) => !isFixedInfo(d.label, d.value, ownTitle)).map((d) => `${d.label}\u0000${d.value}`));
      const names = finding.details.filter((d) => !kept.has(`${d.label}\u0000${d.value}`)).map((d) => d.label.toLowerCase());
      out.push(...new Set(names));
      continue;
    }
    const gone = finding.count - (left?.count ?? 0);
    if (gone > 0) out.push(countNoun(finding.category, gone));
  }
  return out;
}

/** The counts the certificate records: found in the source, left in the output (fixed entries aside), parts not read. */
export function certificateCounts(proof: HiddenDataProof, expectation: OutputExpectation): HiddenDataCounts {
  const left = Object.fromEntries(proof.after.findings.map((f) => [f.category, 0]));
  for (const finding of residue(proof.after, expectation === 'photoWithCamera' ? 'photo' : expectation, proof.ownTitle)) left[finding.category] = finding.count;
  return {
    found_in_original: countsOf(proof.before),
    remaining_in_output: left,
    unreadable_in_original: [...new Set(proof.before.unreadable.map((u) => u.category))],
  };
}

/** Inspects the output's bytes, checks them and compares them with the source's report. */
export async function proveHiddenDataGone(
  source: Blob & { readonly name?: string },
  output: Uint8Array,
  expectation: OutputExpectation,
): Promise<HiddenDataProof> {
  const before = await inspectFileOnce(source);
  const after = await inspectData(output);
  checkHiddenDataGone(after, expectation);
  return { before, after, removed: removedItems(before, after) };
}
