/**
 * Telephone forms the parser leaves out: a UK mobile written "+44 (0)7700 900000" with the trunk
 * prefix kept in brackets, and the 01632 960xxx range Ofcom sets aside for drama, which test
 * documents and samples fill in as real numbers (the parser takes the other such landline ranges).
 */
import type { PhoneMatch } from './phoneNumbers';

const MOBILE_WITH_TRUNK = /\+44 ?\(0\) ?7\d{3} ?\d{3} ?\d{3}(?!\d)/g;
const DRAMA = /(?<![\d+])(?:\+44[ .-]?(?:\(0\)[ .-]?)?1632|\(?01632\)?)[ .-]?960[ .-]?\d{3}(?!\d)/g;

/** Every telephone number of these forms in `text`, as written. */
export function findOtherPhones(text: string): PhoneMatch[] {
  const out: PhoneMatch[] = [];
  for (const re of [MOBILE_WITH_TRUNK, DRAMA]) {
    for (const m of text.matchAll(re)) out.push({ start: m.index, end: m.index + m[0].length, text: m[0] });
  }
  return out;
}
