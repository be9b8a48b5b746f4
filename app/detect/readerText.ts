/**
 * Page text folded to what a reader sees, for searching: compatibility forms spelt out (the "fi"
 * and "fl" ligatures become two letters), letter case, dash and apostrophe variants and runs of
 * blanks made one, soft hyphens and zero-width marks dropped. Every folded character keeps where it
 * came from, so a match is boxed from the characters it really covers.
 */

/** Where a folded character comes from: characters [start, end) of item `item`'s `str`. */
export interface FoldSource {
  readonly item: number;
  readonly start: number;
  readonly end: number;
}

/** One UTF-16 unit of folded text. */
export interface FoldedUnit {
  readonly ch: string;
  /** None for blanks that join items or lines. */
  readonly source?: FoldSource;
  /** A hyphen that ended a line inside a word: a phrase matches with it or without it. */
  readonly optional?: boolean;
}

/** Marks with no glyph of their own that may sit inside a word. */
const INVISIBLE = /^[\u00ad\u200b-\u200d\u2060\ufeff]+$/;
const BLANK = /^\s+$/u;
/** A base character with the marks that combine with it, or stray marks. */
const CLUSTER = /\P{M}\p{M}*|\p{M}+/gu;
const DASHES = /[\u2010-\u2013\u2212\ufe63]/g;
const APOSTROPHES = /[\u2018\u2019\u02bc\u2032]/g;
const INVISIBLE_ANY = /[\u00ad\u200b-\u200d\u2060\ufeff]/g;

/** One cluster as a reader would type it; empty for invisible marks, one space for any blank. */
export function foldCluster(cluster: string): string {
  if (INVISIBLE.test(cluster)) return '';
  const plain = /^[\x21-\x7e]$/.test(cluster) ? cluster.toLowerCase() : cluster.normalize('NFKC').toLowerCase();
  if (BLANK.test(plain)) return ' ';
  return plain.replace(INVISIBLE_ANY, '').replace(DASHES, '-').replace(APOSTROPHES, "'");
}

/** A typed phrase folded as page text is; surrounding blanks removed. */
export function foldPhrase(phrase: string): string {
  let out = '';
  for (const cluster of phrase.match(CLUSTER) ?? []) {
    const folded = foldCluster(cluster);
    if (folded === ' ' && (out === '' || out.endsWith(' '))) continue;
    out += folded;
  }
  return out.trimEnd();
}

/**
 * Folds one line of text. `sourceAt` gives, per UTF-16 offset of `text`, the item and offset it
 * came from, or none for a joining blank. Leading and trailing blanks are left out.
 */
export function foldLine(text: string, sourceAt: (offset: number) => { item: number; offset: number } | undefined): FoldedUnit[] {
  const out: FoldedUnit[] = [];
  for (const match of text.matchAll(CLUSTER)) {
    const at = match.index;
    const cluster = match[0];
    const first = sourceAt(at);
    const folded = first ? foldCluster(cluster) : ' ';
    if (folded === '') continue;
    if (folded === ' ') {
      if (out.length > 0 && out[out.length - 1].ch !== ' ') out.push({ ch: ' ' });
      continue;
    }
    const last = sourceAt(at + cluster.length - 1);
    const source: FoldSource = {
      item: first!.item,
      start: first!.offset,
      end: (last && last.item === first!.item ? last.offset : first!.offset) + 1,
    };
    for (const ch of folded) for (let k = 0; k < ch.length; k += 1) out.push({ ch: ch[k], source });
  }
  while (out.length > 0 && out[out.length - 1].ch === ' ') out.pop();
  return out;
}

const LETTER = /\p{L}/u;

/**
 * Joins folded lines as a reader reads them: a blank between lines, except where a line ends in a
 * soft hyphen (the word goes on) or a hyphen between letters (line-end hyphenation), whose hyphen
 * becomes optional.
 */
export function joinLines(lines: readonly { units: FoldedUnit[]; softBreak: boolean }[]): FoldedUnit[] {
  const out: FoldedUnit[] = [];
  lines.forEach(({ units, softBreak }, index) => {
    if (units.length === 0) return;
    const next = lines[index + 1]?.units[0];
    const n = units.length;
    const hyphenated = n >= 2 && units[n - 1].ch === '-' && LETTER.test(units[n - 2].ch) && !!next && LETTER.test(next.ch);
    if (hyphenated) {
      out.push(...units.slice(0, -1), { ...units[n - 1], optional: true });
    } else {
      out.push(...units);
      if (!softBreak && next) out.push({ ch: ' ' });
    }
  });
  return out;
}
