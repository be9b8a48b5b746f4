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

const DEFAULT_REGIONS = ['GB', 'US'] as const;

const NOT_PERSONAL = new Set(['TOLL_FREE', 'PREMIUM_RATE', 'SHARED_COST', 'UAN', 'VOICEMAIL', 'PAGER']);

// National forms as people write them: the UK's with a leading 0, North America's in three groups
// (area code, exchange, line), so that invoice and claim numbers of ten digits are not taken.
const GB_NATIONAL = /^\(?0/;
const US_NATIONAL = /^(?:1[ .-]?)?(?:\(\d{3}\)|\d{3})[ .-]?\d{3}[ .-]\d{4}$/;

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

/** Every personal telephone number in `text`, in order, without overlaps. */
export function findPhoneNumbers(text: string): PhoneMatch[] {
  const found: PhoneMatch[] = [];
  for (const region of DEFAULT_REGIONS) {
    for (const m of findPhoneNumbersInText(text, { defaultCountry: region })) {
      const written = text.slice(m.startsAt, m.endsAt);
      if (!written.trimStart().startsWith('+')) {
        if (m.number.country !== region) continue;
        if (region === 'GB' && !GB_NATIONAL.test(written)) continue;
        if (region === 'US' && !US_NATIONAL.test(written)) continue;
      }
      const type = m.number.getType();
      if ((type && NOT_PERSONAL.has(type)) || isServiceNumber(written)) continue;
      if (!standsAlone(text, m.startsAt, m.endsAt)) continue;
      if (found.some((f) => f.start < m.endsAt && m.startsAt < f.end)) continue;
      found.push({ start: m.startsAt, end: m.endsAt, text: written });
    }
  }
  return found.sort((a, b) => a.start - b.start);
}
