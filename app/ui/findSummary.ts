/** Texts of the find-and-redact panel, from its matches and its last result. */

/** One place to cover: the shape the search gives and "Redact all" hands back. */
export interface FindMatch {
  readonly page: number;
  readonly bbox: { readonly x: number; readonly y: number; readonly w: number; readonly h: number };
}

/** How long typing must pause before the search runs. */
export const FIND_SETTLE_MS = 220;

/** A term is searched only with at least two characters once trimmed. */
export function isSearchable(term: string): boolean {
  return term.trim().length >= 2;
}

/** "No matches", or "{n} match(es) on {k} page(s)". */
export function matchCountText(matches: readonly FindMatch[]): string {
  if (matches.length === 0) return 'No matches';
  const pages = new Set(matches.map((m) => m.page)).size;
  const n = matches.length;
  return `${n} ${n === 1 ? 'match' : 'matches'} on ${pages} ${pages === 1 ? 'page' : 'pages'}`;
}

export function addedText(added: number): string {
  return added === 0 ? 'Already redacted.' : `Added ${added}. Review the boxes, then Burn.`;
}

/** The page "Redact all" turns to: the lowest page with a match. */
export function firstMatchPage(matches: readonly FindMatch[]): number | null {
  return matches.length === 0 ? null : Math.min(...matches.map((m) => m.page));
}
