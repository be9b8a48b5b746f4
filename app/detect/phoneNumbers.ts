/**
 * Telephone numbers in running text, parsed and validated with libphonenumber-js (full metadata):
 * national forms of the UK and the US, and any number written with "+" and its country code.
 * Service numbers (freephone, shared cost, premium, non-geographic) are not personal and are left out.
 */
import { findPhoneNumbersInText } from 'libphonenumber-js/max';
import { isServiceNumber } from './validators';

export interface PhoneMatch {
  readonly start: number;
  readonly end: number;
  /** The number as written. */
  readonly text: string;
}

const NOT_PERSONAL = new Set(['TOLL_FREE', 'PREMIUM_RATE', 'SHARED_COST', 'UAN', 'VOICEMAIL', 'PAGER']);

// National forms as people write them: the UK's with a leading 0, North America's in three groups
// (area code, exchange, line), so that invoice and claim numbers of ten digits are not taken.
const GB_NATIONAL = /^\(?0/;
const US_NATIONAL = /^(?:1[ .-]?)?(?:\(\d{3}\)|\d{3})[ .-]?\d{3}[ .-]\d{4}$/;
const US_SHAPED = /^(?:1[ .-]?)?(?:\(\d{3}\)|\d{3})[ .-]?\d{3}[ .-]\d{4}/;

/** A number glued to letters, or part of a longer code like INV-2024-000187 or 2024/0042, is no phone. */
function standsAlone(text: string, start: number, end: number): boolean {
  const b1 = text[start - 1] ?? ' ';
  const b2 = text[start - 2] ?? ' ';
  const a1 = text[end] ?? ' ';
  const a2 = text[end + 1] ?? ' ';
  const alnum = (c: string) => /[A-Za-z0-9]/.test(c);
  if (alnum(b1) || (/[-/]/.test(b1) && alnum(b2))) return false;
  if (alnum(a1) || (/[-/]/.test(a1) && alnum(a2))) return false;
  return true;
}

/**
 * Stretches that could hold a telephone number: digits with the separators numbers are written with,
 * seven digits at least. Parsing is dear, so only these are handed to the parser.
 */
const CANDIDATE = /\+?\(?\d[\d ().-]{5,24}\d/g;

/** What one parse says of a stretch: where each number lies, its country and its type. */
interface ParsedNumber {
  readonly startsAt: number;
  readonly endsAt: number;
  readonly country: string | undefined;
  readonly type: string | undefined;
}

// The page pass reads a line on its own and again joined to the lines above and below, and headers
// repeat from page to page: the same stretch reaches the parser several times. A parse costs tens of
// microseconds, so results are kept for the last few hundred stretches (a page or two of them).
const PARSE_CACHE_LIMIT = 256;
const parsed = new Map<string, readonly ParsedNumber[]>();

function parseStretch(piece: string, region: 'GB' | 'US'): readonly ParsedNumber[] {
  const key = `${region}:${piece}`;
  const hit = parsed.get(key);
  if (hit) return hit;
  const numbers = findPhoneNumbersInText(piece, { defaultCountry: region }).map((m) => ({
    startsAt: m.startsAt,
    endsAt: m.endsAt,
    country: m.number.country,
    type: m.number.getType(),
  }));
  if (parsed.size >= PARSE_CACHE_LIMIT) parsed.delete(parsed.keys().next().value as string);
  parsed.set(key, numbers);
  return numbers;
}

/** Every personal telephone number in `text`, in order, without overlaps. */
export function findPhoneNumbers(text: string): PhoneMatch[] {
  const found: PhoneMatch[] = [];
  for (const c of text.matchAll(CANDIDATE)) {
    if (c[0].replace(/\D/g, '').length < 7) continue;
    // A stretch may begin with other figures ("250.00 020 7946 0958"): try it from each group on.
    let pos = 0;
    while (pos < c[0].length) {
      const piece = c[0].slice(pos);
      const from = c.index + pos;
      let reached = 0;
      // One parse per start: "+" numbers carry their country; a leading 0 is the UK's national form;
      // three-three-four groups are North America's. Any other start is no number we look for.
      const region = piece.startsWith('+') || GB_NATIONAL.test(piece) ? 'GB' : US_SHAPED.test(piece) ? 'US' : undefined;
      for (const m of region ? parseStretch(piece, region) : []) {
        const start = from + m.startsAt;
        const end = from + m.endsAt;
        reached = Math.max(reached, m.endsAt);
        const written = text.slice(start, end);
        if (!written.trimStart().startsWith('+')) {
          if (m.country !== region) continue;
          if (region === 'GB' && !GB_NATIONAL.test(written)) continue;
          if (region === 'US' && !US_NATIONAL.test(written)) continue;
        }
        if ((m.type && NOT_PERSONAL.has(m.type)) || isServiceNumber(written)) continue;
        if (!standsAlone(text, start, end)) continue;
        if (found.some((f) => f.start < end && start < f.end)) continue;
        found.push({ start, end, text: written });
      }
      const nextGroup = piece.slice(Math.max(1, reached)).search(/[ ./-][+(]?\d/);
      if (nextGroup < 0) break;
      pos += Math.max(1, reached) + nextGroup + 1;
    }
  }
  return found.sort((a, b) => a.start - b.start);
}
