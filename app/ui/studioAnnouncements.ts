/** The texts the live region reads when the studio changes in ways a screen-reader user cannot see. */
import type { StudioState } from '../model/studioState';
import type { RedactionBox } from '../model/redactionBox';
import type { BurnResult } from '../model/burnTypes';
import { boxSpokenName } from '../workspace/boxSpokenName';

const plural = (n: number, one: string, many = `${one}s`) => `${n} ${n === 1 ? one : many}`;


/** "statement.pdf opened: 6 findings to review on 3 pages." */
export function loadedText(state: StudioState): string {
  const doc = state.doc;
  if (!doc) return '';
  const pages = plural(doc.totalPages, 'page');
  if (state.boxes.length === 0) return `${doc.name} opened, ${pages}: no findings.`;
  return `${doc.name} opened, ${pages}: ${plural(state.boxes.length, 'finding')} to review.`;
}

/** What happened to the list of boxes between two states, or '' when nothing a listener needs. */
export function boxChangeText(before: readonly RedactionBox[], after: readonly RedactionBox[]): string {
  if (before === after) return '';
  const old = new Map(before.map((b) => [b.id, b]));
  const kept = new Set(after.map((b) => b.id));
  const added = after.filter((b) => !old.has(b.id));
  const removed = before.filter((b) => !kept.has(b.id));
  const toggled = after.filter((b) => {
    const was = old.get(b.id);
    return was !== undefined && was.active !== b.active;
  });

  const parts: string[] = [];
  if (added.length === 1) parts.push(`Added ${added[0].label} on page ${added[0].page}.`);
  else if (added.length > 1) parts.push(`Added ${plural(added.length, 'box', 'boxes')}.`);
  if (removed.length > 1 && after.length === 0) parts.push(`Cleared all ${removed.length} boxes.`);
  else if (removed.length === 1) parts.push(`Deleted ${removed[0].label} on page ${removed[0].page}.`);
  else if (removed.length > 1) parts.push(`Deleted ${plural(removed.length, 'box', 'boxes')}.`);
  if (toggled.length === 1) parts.push(`${boxSpokenName(toggled[0])}.`);
  else if (toggled.length > 1) {
    const active = toggled.filter((b) => b.active).length;
    if (active > 0) parts.push(`${plural(active, 'box', 'boxes')} made active.`);
    if (active < toggled.length) parts.push(`${plural(toggled.length - active, 'box', 'boxes')} dismissed.`);
  }
  return parts.join(' ');
}

/** The announcement for one change of the studio record, or '' for none. */
export function studioChangeText(prev: StudioState, next: StudioState): string {
  if (next.doc && next.doc !== prev.doc) return loadedText(next);
  // A failed load is told by the landing screen's own alert.
  // The start of a load empties the list of the document it replaces: that is no deletion.
  if (!next.doc || prev.doc !== next.doc || next.isProcessing !== prev.isProcessing) return '';
  return boxChangeText(prev.boxes, next.boxes);
}

/** What a finished burn says. */
export function burnOutcomeText(result: Pick<BurnResult, 'totalBoxesApplied' | 'filename'>): string {
  return `Burned ${plural(result.totalBoxesApplied, 'zone')} into ${result.filename}. Ready to export.`;
}
