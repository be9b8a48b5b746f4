/**
 * Find and redact over the text as a reader sees it: ligatures, compatibility forms, letter case,
 * dash variants, soft hyphens and line-end hyphenation do not hide a phrase, and a phrase may run
 * from one text run or line into the next. It adds to the plain search, never takes from it:
 * whatever the plain search finds is found here too.
 */
import { padBox } from './boxGeometry';
import { itemLocator } from './detectPageBoxes';
import { assembleLines } from './pageLines';
import { foldLine, foldPhrase, joinLines, type FoldSource, type FoldedUnit } from './readerText';
import { searchText, type SearchMatch, type SearchablePage } from './search';
import type { PctBox, TextItem } from '../model/textTypes';

/** A page with its displayed size in points, which the lines are assembled in. */
export interface ReadablePage extends SearchablePage {
  readonly width: number;
  readonly height: number;
}

export interface ReaderSearchOptions {
  /** Only occurrences that are words of their own: no letter or digit right before or after. */
  readonly wholeWord?: boolean;
}

/** An area to cover; the areas of one occurrence share its number. */
export interface ReaderMatch extends SearchMatch {
  readonly occurrence: number;
}

const WORD_CHAR = /[\p{L}\p{N}\p{M}]/u;

/** The page's text in reading order, folded, with a blank between lines and hyphenated words joined. */
export function pageStream(page: ReadablePage): FoldedUnit[] {
  const lines = assembleLines(page.textItems, page.width, page.height)
    .map((line) => ({
      units: foldLine(line.text, (offset) => line.sources[offset]),
      softBreak: /\u00ad\s*$/.test(line.text),
    }))
    .filter((line) => line.units.length > 0);
  return joinLines(lines);
}

/** Where the folded phrase runs from `at`, an optional hyphen skipped where the phrase has none; -1 if not. */
function matchEnd(stream: readonly FoldedUnit[], at: number, q: string): number {
  let i = at;
  for (let j = 0; j < q.length; ) {
    const unit = stream[i];
    if (!unit) return -1;
    if (unit.ch === q[j]) {
      i += 1;
      j += 1;
    } else if (unit.optional && j > 0) {
      i += 1;
    } else {
      return -1;
    }
  }
  return i;
}

const isWordChar = (unit: FoldedUnit | undefined) => !!unit && WORD_CHAR.test(unit.ch);

/** The source characters of stream[from, to), grouped by item. */
function itemRanges(stream: readonly FoldedUnit[], from: number, to: number): Map<number, FoldSource> {
  const ranges = new Map<number, FoldSource>();
  for (let k = from; k < to; k += 1) {
    const source = stream[k].source;
    if (!source || stream[k].optional) continue;
    const known = ranges.get(source.item);
    ranges.set(
      source.item,
      known ? { item: source.item, start: Math.min(known.start, source.start), end: Math.max(known.end, source.end) } : source,
    );
  }
  return ranges;
}

/** The area of an item's characters: its word boxes where it has them, else the whole item, as the plain search boxes. */
function rangeBox(item: TextItem, range: FoldSource): PctBox {
  const locate = itemLocator(item, (item.str ?? '').trim());
  return locate?.(range.start, range.end - range.start) ?? padBox(item.leftPct, item.topPct, item.widthPct, item.heightPct);
}

const keyOf = (page: number, box: PctBox) => `${page}:${box.x.toFixed(2)},${box.y.toFixed(2)},${box.w.toFixed(2)}`;

/**
 * Every occurrence of the phrase as a reader sees the pages, one area per text run it covers;
 * areas already listed on the page are not repeated.
 */
export function searchAsRead(pages: readonly ReadablePage[], phrase: string, options: ReaderSearchOptions = {}): ReaderMatch[] {
  const q = foldPhrase(phrase);
  if (q.length < 2 || phrase.trim().length < 2) return [];
  const matches: ReaderMatch[] = [];
  const seen = new Set<string>();
  let occurrence = 0;
  const add = (page: number, bbox: PctBox, n: number) => {
    const key = keyOf(page, bbox);
    if (seen.has(key)) return;
    seen.add(key);
    matches.push({ page, bbox, occurrence: n });
  };
  for (const page of pages) {
    const stream = pageStream(page);
    let at = 0;
    while (at < stream.length) {
      const end = stream[at].ch === q[0] ? matchEnd(stream, at, q) : -1;
      const whole = !options.wholeWord || (!isWordChar(stream[at - 1]) && !isWordChar(stream[end]));
      if (end < 0 || !whole) {
        at += 1;
        continue;
      }
      occurrence += 1;
      for (const [item, range] of itemRanges(stream, at, end)) add(page.pageNumber, rangeBox(page.textItems[item], range), occurrence);
      at = end;
    }
    // Runs the lines leave out (without a size, say) are still searched as the plain search does.
    if (!options.wholeWord) {
      for (const m of searchText([page], phrase)) if (!seen.has(keyOf(m.page, m.bbox))) add(m.page, m.bbox, ++occurrence);
    }
  }
  return matches;
}
