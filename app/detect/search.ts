/** Find and redact: the phrase search over page text and the boxes it adds. */
import type { RedactionBox } from '../model/redactionBox';
import type { PctBox, TextItem } from '../model/textTypes';
import { padBox } from './boxGeometry';
import { itemLocator } from './detectPageBoxes';

/** One occurrence, or several that share one box. */
export interface SearchMatch {
  /** Page number from 1. */
  readonly page: number;
  readonly bbox: PctBox;
}

/** What the search needs of a page. */
export interface SearchablePage {
  readonly pageNumber: number;
  readonly textItems: readonly TextItem[];
}

/** Result of `addSearchBoxes`: the new list (the very same list when nothing was added) and the count. */
export interface SearchBoxesResult {
  readonly boxes: readonly RedactionBox[];
  readonly added: number;
}

/** Two boxes closer than this in x, y, w and h (percentage points) are the same area. */
const DUPLICATE_TOLERANCE = 0.1;

/**
 * Lower-cases `text` and maps ranges of the result back to `text`. The mapping matters only where
 * lower-casing changes the length (U+0130 becomes two code units): without it every word box after
 * such a letter would be looked up one place off.
 */
function lowerCased(text: string): { low: string; toSource: (start: number, length: number) => [number, number] } {
  const low = text.toLowerCase();
  if (low.length === text.length) return { low, toSource: (start, length) => [start, length] };
  const startOf: number[] = [];
  const endOf: number[] = [];
  let offset = 0;
  for (const ch of text) {
    const units = ch.toLowerCase().length;
    for (let k = 0; k < units; k += 1) {
      startOf.push(offset);
      endOf.push(offset + ch.length);
    }
    offset += ch.length;
  }
  return {
    low,
    toSource: (start, length) => {
      const from = startOf[start] ?? text.length;
      const to = endOf[start + length - 1] ?? text.length;
      return [from, to - from];
    },
  };
}

const keyOf = (box: PctBox): string => `${box.x.toFixed(2)},${box.y.toFixed(2)},${box.w.toFixed(2)}`;

/** Every occurrence of the phrase (letter case ignored) in the pages' text items, one per covered area. */
export function searchText(pages: readonly SearchablePage[], phrase: string): SearchMatch[] {
  const q = phrase.trim().toLowerCase();
  if (q.length < 2) return [];
  const matches: SearchMatch[] = [];
  for (const page of pages) {
    for (const item of page.textItems) {
      const text = (item.str ?? '').trim();
      if (text.length === 0) continue;
      const { low, toSource } = lowerCased(text);
      const locate = itemLocator(item, text);
      const itemBox = padBox(item.leftPct, item.topPct, item.widthPct, item.heightPct);
      const seen = new Set<string>();
      let from = 0;
      while (from <= low.length - q.length) {
        const pos = low.indexOf(q, from);
        if (pos < 0) break;
        from = pos + q.length;
        const box = (locate ? locate(...toSource(pos, q.length)) : undefined) ?? itemBox;
        const key = keyOf(box);
        if (seen.has(key)) continue;
        seen.add(key);
        matches.push({ page: page.pageNumber, bbox: box });
      }
    }
  }
  return matches;
}

function duplicates(box: RedactionBox, match: SearchMatch): boolean {
  const a = box.bbox;
  const b = match.bbox;
  return (
    box.page === match.page &&
    Math.abs(a.x - b.x) < DUPLICATE_TOLERANCE &&
    Math.abs(a.y - b.y) < DUPLICATE_TOLERANCE &&
    Math.abs(a.w - b.w) < DUPLICATE_TOLERANCE &&
    Math.abs(a.h - b.h) < DUPLICATE_TOLERANCE
  );
}

/**
 * Appends one find-and-redact box per match that no existing box already covers. The FR- number counts
 * the search boxes present, so it repeats after removals. Taking the history snapshot and clearing the
 * burned flag, when something was added, is the caller's part.
 */
export function addSearchBoxes(
  boxes: readonly RedactionBox[],
  matches: readonly SearchMatch[],
  phrase: string,
  now: () => number = Date.now,
): SearchBoxesResult {
  const term = phrase.trim();
  const fresh = matches.filter((m) => !boxes.some((box) => duplicates(box, m)));
  if (fresh.length === 0) return { boxes, added: 0 };
  const existing = boxes.filter((box) => box.type === 'search').length;
  const t = Math.floor(now());
  const added = fresh.map(
    (m, i): RedactionBox => ({
      id: `search-${t}-${i}`,
      refCode: `FR-${String(existing + i + 1).padStart(2, '0')}`,
      category: 'custom',
      type: 'search',
      label: `Find: "${term}"`,
      valuePreview: term,
      bbox: { x: m.bbox.x, y: m.bbox.y, w: m.bbox.w, h: m.bbox.h },
      active: true,
      page: m.page,
      style: 'blackout',
    }),
  );
  return { boxes: [...boxes, ...added], added: added.length };
}
