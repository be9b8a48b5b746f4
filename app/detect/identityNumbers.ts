/**
 * Checks of identity numbers beyond the rules' SSN and NI patterns: US SSNs written as nine bare
 * digits, US ITINs, NHS numbers (mod 11), UK passport and driving licence numbers. The finders here
 * take only the shapes that stand on their own; bare digits need a label (see valueLabels.ts).
 */

import { previewOf } from './findingKinds';
import type { ValueMatch } from './valueMatch';

const digitsOf = (s: string): string => s.replace(/\D/g, '');

/** The SSA's rules: area not 000, 666 or 900-999; group not 00; serial not 0000. */
export function isValidSsn(text: string): boolean {
  const d = digitsOf(text);
  if (d.length !== 9) return false;
  const area = d.slice(0, 3);
  return area !== '000' && area !== '666' && area[0] !== '9' && d.slice(3, 5) !== '00' && d.slice(5) !== '0000';
}

/** An ITIN: 9, two digits, then a middle pair in 50-65, 70-88, 90-92 or 94-99, and four digits. */
export function isValidItin(text: string): boolean {
  const d = digitsOf(text);
  if (d.length !== 9 || d[0] !== '9') return false;
  const group = Number(d.slice(3, 5));
  return (group >= 50 && group <= 65) || (group >= 70 && group <= 88) || (group >= 90 && group <= 92) || group >= 94;
}

/** NHS numbers: ten digits, the last the mod 11 check of the first nine weighted 10 down to 2 (10 never valid). */
export function isValidNhsNumber(text: string): boolean {
  const d = digitsOf(text);
  if (d.length !== 10) return false;
  let sum = 0;
  for (let i = 0; i < 9; i += 1) sum += (10 - i) * (d.charCodeAt(i) - 48);
  const check = 11 - (sum % 11);
  if (check === 10) return false;
  return (check === 11 ? 0 : check) === d.charCodeAt(9) - 48;
}

/**
 * A UK driving licence number: five letters of the surname (9s pad a short one), the decade digit, the
 * month (plus 5 for women), the day, the year digit, two initials (9 pads), a digit and two check
 * letters, sometimes followed by a two-digit issue number.
 */
const LICENCE = /^[A-Z9]{5}\d([0156]\d)([0-3]\d)\d[A-Z9]{2}\d[A-Z]{2}(?:\d{2})?$/;

export function isUkDrivingLicence(text: string): boolean {
  const compact = text.replace(/\s/g, '').toUpperCase();
  const m = LICENCE.exec(compact);
  if (!m || !/[A-Z]/.test(compact.slice(0, 5))) return false;
  const month = Number(m[1]) % 50;
  const day = Number(m[2]);
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

/** A UK passport number: nine digits, or (since 2019 on some) two letters and seven digits. */
export function isUkPassportNumber(text: string): boolean {
  return /^(?:\d{9}|[A-Z]{2}\d{7})$/.test(text.replace(/\s/g, ''));
}

/** Where the NHS allots its numbers: 320-399 (Northern Ireland), 400-499 and 600-799 (England, Wales, Isle of Man). */
export function inNhsRange(text: string): boolean {
  const head = Number(digitsOf(text).slice(0, 3));
  return (head >= 320 && head <= 499) || (head >= 600 && head <= 799);
}

const NHS_SPACED = /(?<![\d.,/-])\d{3} \d{3} \d{4}(?![\d]|[.,/-]\d)/g;
const ITIN_HYPHENATED = /(?<![\d.,/-])9\d{2}-\d{2}-\d{4}(?![\d]|[.,/-]\d)/g;
const LICENCE_SHAPE = /\b[A-Z9]{5} ?\d{6} ?[A-Z9]{2}\d[A-Z]{2}(?: ?\d{2})?\b/g;
const PHONE_WORDS = /\b(?:tel|phone|mobile|fax|call|ring|contact)\b/i;
/** A label of some other number just before: an invoice or claim number may fall in these shapes too. */
const OTHER_LABEL =
  /\b(?:invoice|inv|claim|ref(?:erence)?|member(?:ship)?|policy|order|customer|account|acct|case|ticket|vat|ein|tax|company|reg(?:istration)?)\.?\s*(?:no\.?|number|#|id)?[\s:#.-]*$/i;
const otherLabelBefore = (text: string, at: number) => OTHER_LABEL.test(text.slice(Math.max(0, at - 30), at));

/**
 * Identity numbers whose shape and check stand without a label: NHS numbers as the NHS writes them
 * (3 3 4, spaced) in its ranges, hyphenated ITINs, and driving licence numbers.
 */
export function findIdentityNumbers(text: string): ValueMatch[] {
  const out: ValueMatch[] = [];
  // A line that speaks of telephones keeps its 3-3-4 numbers for the phone finder.
  if (!PHONE_WORDS.test(text)) {
    for (const m of text.matchAll(NHS_SPACED)) {
      if (inNhsRange(m[0]) && isValidNhsNumber(m[0]) && !otherLabelBefore(text, m.index)) out.push({ kind: 'nhs', start: m.index, end: m.index + m[0].length, preview: previewOf('nhs', m[0]) });
    }
  }
  for (const m of text.matchAll(ITIN_HYPHENATED)) {
    if (isValidItin(m[0]) && !otherLabelBefore(text, m.index)) out.push({ kind: 'itin', start: m.index, end: m.index + m[0].length, preview: previewOf('itin', m[0]) });
  }
  for (const m of text.matchAll(LICENCE_SHAPE)) {
    if (isUkDrivingLicence(m[0])) out.push({ kind: 'licence', start: m.index, end: m.index + m[0].length, preview: previewOf('licence', m[0]) });
  }
  return out;
}
