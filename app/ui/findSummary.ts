/** Texts of the find-and-redact panel, from its matches and its last result. */

/** One place to cover: the shape the search gives and "Redact all" hands back. */
export interface FindMatch {
  readonly page: number;
  readonly bbox: { readonly x: number; readonly y: number; readonly w: number; readonly h: number };
  /** Areas of one occurrence (a phrase running over two lines, say) share its number. */
  readonly occurrence?: number;
}

/** How the phrase is matched. */
export interface FindOptions {
  readonly wholeWord?: boolean;
}

/** How long typing must pause before the search runs. */
export const FIND_SETTLE_MS = 220;

/** A term is searched only with at least two characters once trimmed. */
export function isSearchable(term: string): boolean {
  return term.trim().length >= 2;
}

/** Each match's occurrence, numbering those that carry none by their place in the list. */
const occurrenceKeys = (matches: readonly FindMatch[]) => matches.map((m, i) => (m.occurrence === undefined ? `#${i}` : `o${m.occurrence}`));

/** "No matches", or "{n} match(es) on {k} page(s)"; n counts occurrences, not the areas they cover. */
export function matchCountText(matches: readonly FindMatch[]): string {
  if (matches.length === 0) return 'No matches';
  const pages = new Set(matches.map((m) => m.page)).size;
  const n = new Set(occurrenceKeys(matches)).size;
  return `${n} ${n === 1 ? 'match' : 'matches'} on ${pages} ${pages === 1 ? 'page' : 'pages'}`;
}

export function addedText(added: number): string {
  return added === 0 ? 'Already redacted.' : `Added ${added}. Review the boxes, then Burn.`;
}

/** Occurrences on each page with any, pages in order. */
export function matchesPerPage(matches: readonly FindMatch[]): { page: number; count: number }[] {
  const keys = occurrenceKeys(matches);
  const byPage = new Map<number, Set<string>>();
  matches.forEach((m, i) => byPage.set(m.page, (byPage.get(m.page) ?? new Set<string>()).add(keys[i])));
  return [...byPage].sort((a, b) => a[0] - b[0]).map(([page, set]) => ({ page, count: set.size }));
}

/** The page "Redact all" turns to: the lowest page with a match. */
export function firstMatchPage(matches: readonly FindMatch[]): number | null {
  return matches.length === 0 ? null : Math.min(...matches.map((m) => m.page));
}
