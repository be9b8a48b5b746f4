/**
 * Every sensitive value in a stretch of text, not only the first: the page pass runs these over whole
 * lines, over a label beside or above a cell, and over a line's end joined to the next line's start.
 * Digit groups may be parted by single spaces, never by the tab that parts two cells. Numbers that
 * carry a check (cards, IBANs) must pass it; others need their label or their partner value.
 */
import { type FindingKind, previewOf } from './findingKinds';
import { findIdentityNumbers } from './identityNumbers';
import { findMaskedCards } from './maskedCards';
import { findOtherPhones } from './phoneForms';
import { findPhoneNumbers } from './phoneNumbers';
import { findLabelledValues } from './valueLabels';
import { isValidCardNumber, isValidIban } from './validators';
import type { ValueMatch } from './valueMatch';

export type { ValueMatch } from './valueMatch';

const SSN = /\b(?!000|666|9\d{2})\d{3}[- ](?!00)\d{2}[- ](?!0000)\d{4}\b/g;
const NINO = /\b[A-CEGHJ-PR-TW-Z][A-CEGHJ-NPR-TW-Z] ?\d{2} ?\d{2} ?\d{2} ?[A-D]\b/gi;
const CARD_RUN = /\b\d(?:[ -]?\d){12,22}\b/g;
const MASKED = /(?:[*\u2022]{4}[ -]?){1,3}(\d{4})\b/g;
const MASK_CONTEXT = /card|ending|\u2022{4}|\*{4}/i;
// "The year ending 2024" is a period, not a card.
const ENDING = /(?<!\b(?:year|period|month|quarter|week)\s+)\b(?:ending|ends)(?: in| with)?[ :]*(\d{4})\b/gi;
const CARD_WORDS = /card|visa|master ?card|amex|american express|maestro|debit|credit/i;
// Groups parted by spaces, or by hyphens as some printouts set them.
const IBAN = /\b[A-Z]{2}\d{2}(?:[ -]?[A-Z0-9]){11,32}/g;
const EMAIL = /\b[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,7}\b/g;
const MOBILE = /(?:\+44 ?7\d{3}|\b07\d{3}) ?\d{3} ?\d{3}\b/g;
/** A bank label, then its value: digits in groups parted by single spaces, hyphens or dots. */
const LABELLED_BANK =
  /\b(?:account\s*(?:no\.?|number|#)?|acct\.?\s*(?:no\.?|number|#)?|a\/c\s*(?:no\.?)?|sort\s*code|routing\s*(?:no\.?|number|#)?|aba|bank\s+account)[\s:#]+(\d(?:[ .-]?\d){5,17})(?![\d.-]*\d)/gi;
const SORT_AND_ACCOUNT = /\b(\d{2}[-.]\d{2}[-.]\d{2})[ \t]+(\d{8})\b/g;

/** IBAN lengths of the countries that issue them, for choosing where an IBAN ends before a word. */
const IBAN_LENGTHS: Readonly<Record<string, number>> = {
  AD: 24, AE: 23, AL: 28, AT: 20, AZ: 28, BA: 20, BE: 16, BG: 22, BH: 22, BR: 29, BY: 28, CH: 21, CR: 22,
  CY: 28, CZ: 24, DE: 22, DK: 18, DO: 28, EE: 20, EG: 29, ES: 24, FI: 18, FO: 18, FR: 27, GB: 22, GE: 22,
  GI: 23, GL: 18, GR: 27, GT: 28, HR: 21, HU: 28, IE: 22, IL: 23, IQ: 23, IS: 26, IT: 27, JO: 30, KW: 30,
  KZ: 20, LB: 28, LC: 32, LI: 21, LT: 20, LU: 20, LV: 21, MC: 27, MD: 24, ME: 22, MK: 19, MR: 27, MT: 31,
  MU: 30, NL: 18, NO: 15, PK: 24, PL: 28, PS: 29, PT: 25, QA: 29, RO: 24, RS: 22, SA: 24, SC: 31, SE: 24,
  SI: 19, SK: 24, SM: 27, ST: 25, SV: 28, TL: 23, TN: 24, TR: 26, UA: 29, VA: 22, VG: 24, XK: 20,
};

const all = (re: RegExp, text: string): RegExpExecArray[] => [...text.matchAll(re)] as RegExpExecArray[];

/** Card issuers' number shapes: first digit 2 to 6, written solid, in fours, as 4-6-5 / 4-6-4, or one digit per box. */
function cardShaped(groups: readonly string[]): boolean {
  const lengths = groups.map((g) => g.length);
  const total = lengths.reduce((a, b) => a + b, 0);
  if (total < 13 || total > 19 || !/^[2-6]/.test(groups[0])) return false;
  if (groups.length === 1) return true;
  if (lengths.every((n) => n === 1)) return true;
  if (lengths.slice(0, -1).every((n) => n === 4) && lengths[lengths.length - 1] <= 4) return true;
  return lengths.length === 3 && lengths[0] === 4 && lengths[1] === 6 && (lengths[2] === 5 || lengths[2] === 4);
}

function findCards(text: string, out: ValueMatch[]): void {
  for (const m of all(CARD_RUN, text)) {
    // Try the whole run, then every stretch of whole groups in it, longest first.
    const parts = [...m[0].matchAll(/\d+/g)].map((p) => ({ s: m.index + (p.index ?? 0), e: m.index + (p.index ?? 0) + p[0].length, d: p[0] }));
    let taken = -1;
    for (let i = 0; i < parts.length; i += 1) {
      if (parts[i].s <= taken) continue;
      for (let j = parts.length - 1; j >= i; j -= 1) {
        const groups = parts.slice(i, j + 1).map((p) => p.d);
        if (!cardShaped(groups) || !isValidCardNumber(groups.join(''))) continue;
        const value = text.slice(parts[i].s, parts[j].e);
        out.push({ kind: 'card', start: parts[i].s, end: parts[j].e, preview: previewOf('card', value) });
        taken = parts[j].e;
        break;
      }
    }
  }
}

function findIbans(text: string, out: ValueMatch[]): void {
  for (const m of all(IBAN, text)) {
    const want = IBAN_LENGTHS[m[0].slice(0, 2)];
    // Where the IBAN may end: after each letter or digit, longest first; a known country length decides.
    let best = -1;
    let count = 0;
    for (let k = 0; k < m[0].length; k += 1) {
      if (m[0][k] === ' ' || m[0][k] === '-') continue;
      count += 1;
      const end = k + 1;
      const atBoundary = end === m[0].length ? !/[A-Za-z0-9]/.test(text[m.index + end] ?? ' ') : /[ -]/.test(m[0][end]);
      const lengthOk = want ? count === want : count >= 15 && atBoundary;
      if (lengthOk && isValidIban(m[0].slice(0, end))) best = end;
    }
    if (best > 0) {
      const value = m[0].slice(0, best);
      out.push({ kind: 'iban', start: m.index, end: m.index + best, preview: previewOf('iban', value) });
    }
  }
}

function findGroup1(re: RegExp, kind: FindingKind, text: string, out: ValueMatch[], accept: (value: string) => boolean = () => true): void {
  for (const m of all(re, text)) {
    const value = m[1] ?? '';
    const start = m.index + m[0].lastIndexOf(value);
    if (accept(value)) out.push({ kind, start, end: start + value.length, preview: previewOf(kind, value) });
  }
}

function findWhole(re: RegExp, kind: FindingKind, text: string, out: ValueMatch[]): void {
  for (const m of all(re, text)) out.push({ kind, start: m.index, end: m.index + m[0].length, preview: previewOf(kind, m[0]) });
}

function isWholePhoneNumber(value: string): boolean {
  const phones = findPhoneNumbers(value);
  return phones.length === 1 && phones[0].start === 0 && phones[0].end === value.length;
}

const overlaps = (a: ValueMatch, b: ValueMatch) => a.start < b.end && b.start < a.end;

/** Every value in `text`, in order; where two overlap, the one found by the surer finder stays. */
export function findValues(text: string): ValueMatch[] {
  // In order of trust: a checked number outranks a pattern, a pattern outranks a phone parse.
  const found: ValueMatch[] = [];
  // Every finder but the e-mail one needs a digit, and that one an "@": most lines of prose skip them all.
  const digits = /\d/.test(text);
  if (digits) {
    findIbans(text, found);
    findCards(text, found);
    findWhole(SSN, 'ssn', text, found);
    findWhole(NINO, 'nino', text, found);
    found.push(...findIdentityNumbers(text), ...findLabelledValues(text));
  }
  if (text.includes('@')) findWhole(EMAIL, 'email', text, found);
  if (digits) {
    found.push(...findMaskedCards(text));
    if (MASK_CONTEXT.test(text)) {
      for (const m of all(MASKED, text)) found.push({ kind: 'masked', start: m.index, end: m.index + m[0].length, preview: previewOf('masked', m[1] ?? '') });
    }
    if (CARD_WORDS.test(text)) findGroup1(ENDING, 'masked', text, found);
    // A telephone number as written ("this account: 0161 496 0123") is a phone, whatever label it follows.
    findGroup1(LABELLED_BANK, 'bank', text, found, (v) => v.replace(/\D/g, '').length >= 6 && !isWholePhoneNumber(v));
    for (const m of all(SORT_AND_ACCOUNT, text)) {
      const sortStart = m.index;
      const accountStart = m.index + m[0].lastIndexOf(m[2]);
      found.push({ kind: 'bank', start: sortStart, end: sortStart + m[1].length, preview: previewOf('bank', m[1]) });
      found.push({ kind: 'bank', start: accountStart, end: accountStart + m[2].length, preview: previewOf('bank', m[2]) });
    }
    findWhole(MOBILE, 'phone', text, found);
    // Cell by cell: a number never runs from one table column into the next.
    let offset = 0;
    for (const cell of text.split('\t')) {
      for (const p of findPhoneNumbers(cell)) {
        found.push({ kind: 'phone', start: offset + p.start, end: offset + p.end, preview: previewOf('phone', p.text) });
      }
      for (const p of findOtherPhones(cell)) {
        found.push({ kind: 'phone', start: offset + p.start, end: offset + p.end, preview: previewOf('phone', p.text) });
      }
      offset += cell.length + 1;
    }
  }

  const kept: ValueMatch[] = [];
  for (const m of found) if (!kept.some((k) => overlaps(k, m))) kept.push(m);
  return kept.sort((a, b) => a.start - b.start);
}

/** Whether `text` ends with a bank label, so that a bare number in the cell below or beside it is that number. */
export function endsWithBankLabel(text: string): boolean {
  return /\b(?:account\s*(?:no\.?|number|#)?|acct\.?\s*(?:no\.?|number|#)?|a\/c\s*(?:no\.?)?|sort\s*code|routing\s*(?:no\.?|number|#)?|aba|bank\s+account)[\s:#]*$/i.test(text);
}
