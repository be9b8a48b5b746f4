/**
 * The personal pass over one page: people's names, postal addresses and dates of birth, boxed from
 * their own characters. It runs after the rules and the page pass, and off the page's thread where it
 * can, so the first findings do not wait for it.
 */
import type { BoxStyle, RedactionBox } from '../model/redactionBox';
import { findBirthDates } from './birthDates';
import { type IdSource, systemIdSource } from './detectionTypes';
import type { NameLexicon } from './nameLexicon';
import { findingBox } from './findingKinds';
import { assembleLines } from './pageLines';
import { closeSpacedLines } from './spacedLines';
import { type PageGeometry, boxesOf } from './pagePass';
import { NameFinder } from './personNames';
import { PERSONAL_KIND_RECORDS, type PersonalMatch } from './personalKinds';
import { findPostalAddresses } from './postalAddresses';
import type { TextItem } from '../model/textTypes';

const overlaps = (a: PersonalMatch, b: PersonalMatch) => a.line === b.line && a.start < b.end && b.start < a.end;

/** Every personal value on the page, as matches on its lines; a name wins over an address line it lies in. */
export function findPersonalMatches(items: readonly TextItem[], page: PageGeometry, lexicon: NameLexicon, thisYear: number) {
  const lines = closeSpacedLines(assembleLines(items, page.width, page.height), items, page.width);
  const names = new NameFinder(lexicon).find(lines);
  const dates = findBirthDates(lines, thisYear);
  const addresses = findPostalAddresses(lines).filter((a) => !names.some((n) => overlaps(n, a)) && !dates.some((d) => overlaps(d, a)));
  return { lines, matches: [...names, ...addresses, ...dates] };
}

/** The page's personal findings as boxes, one per line of each value. */
export function detectPersonalData(
  items: readonly TextItem[],
  page: PageGeometry,
  style: BoxStyle,
  lexicon: NameLexicon,
  ids: IdSource = systemIdSource,
): RedactionBox[] {
  if (items.length === 0 || !(page.width > 0) || !(page.height > 0)) return [];
  const thisYear = new Date(ids.now()).getUTCFullYear();
  const { lines, matches } = findPersonalMatches(items, page, lexicon, thisYear);
  const lineOfItem = new Map<number, number>();
  lines.forEach((line, l) => {
    for (const s of line.sources) if (s) lineOfItem.set(s.item, l);
  });
  const out: RedactionBox[] = [];
  for (const m of matches) {
    const record = PERSONAL_KIND_RECORDS[m.kind];
    for (const { bbox, item } of boxesOf(items, lines[m.line].sources.slice(m.start, m.end), lineOfItem)) {
      out.push(findingBox(record, m.preview, bbox, item, page.pageNumber, style, ids));
    }
  }
  return out;
}
