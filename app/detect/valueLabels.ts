/**
 * Labels that name a value, and the value each of them may name. A label may stand just before its
 * value, with words in brackets or a colon between ("Routing number (ABA): 021000021"), or in a cell
 * beside or above it; the value is read with the shape and, where there is one, the check of its
 * kind, so that a label found further away brings in no other number.
 */
import { type FindingKind, previewOf } from './findingKinds';
import { isUkDrivingLicence, isUkPassportNumber, isValidItin, isValidNhsNumber, isValidSsn } from './identityNumbers';
import { isValidRoutingNumber } from './routingNumbers';
import type { ValueMatch } from './valueMatch';

export type LabelKind = 'account' | 'sortcode' | 'routing' | 'ssn' | 'itin' | 'nhs' | 'passport' | 'licence';

const NUMBER_WORD = String.raw`(?:\s*(?:no\.?|number|num\.?|#))?`;

/** The labels, each matched case-insensitively at word starts. */
const LABELS: readonly (readonly [LabelKind, string])[] = [
  // Bank details often shorten it: "S/C 20-45-77".
  ['sortcode', String.raw`sort\s*code|s\/c\b`],
  ['routing', String.raw`(?:aba\s+)?routing(?:\s*(?:\/\s*)?transit)?${NUMBER_WORD}|\baba${NUMBER_WORD}|\brtn`],
  // "Account" alone names a number only where one follows: "Account holder" and "Account name" do not.
  ['account', String.raw`(?:bank\s+)?account(?:\s*(?:no\.?|number|num\.?|#)|(?=\s*[:#(\t]|\s+\d|\s*$))|acct\.?${NUMBER_WORD}|a\/c${NUMBER_WORD}`],
  ['itin', String.raw`itin|individual\s+taxpayer\s+identification\s+number`],
  ['ssn', String.raw`ssn|ss#|social\s+security${NUMBER_WORD}`],
  ['nhs', String.raw`nhs${NUMBER_WORD}`],
  ['passport', String.raw`passport${NUMBER_WORD}`],
  ['licence', String.raw`driv(?:ing|er'?s)\s+licen[cs]e${NUMBER_WORD}|licen[cs]e${NUMBER_WORD}`],
];

const LABEL = new RegExp(LABELS.map(([, re], i) => `(?<k${i}>\\b(?:${re}))`).join('|'), 'gi');

export interface LabelAt {
  readonly kind: LabelKind;
  readonly start: number;
  readonly end: number;
}

/** A word that every label holds, tested first since most lines hold no label at all. */
const LABEL_WORD = /sort|rout|aba|rtn|acc|a\/c|s\/c|itin|taxpayer|ssn|ss#|social|nhs|passport|licen/i;

/** Every label in `text`, in order. */
export function labelsIn(text: string): LabelAt[] {
  const out: LabelAt[] = [];
  if (!LABEL_WORD.test(text)) return out;
  for (const m of text.matchAll(LABEL)) {
    const i = LABELS.findIndex((_, k) => m.groups?.[`k${k}`] !== undefined);
    out.push({ kind: LABELS[i][0], start: m.index, end: m.index + m[0].length });
  }
  return out;
}

/**
 * What lies between a label and its value: a colon, a hash, dashes, spaces or a cell break, words in
 * brackets ("(ABA)", "(if known)"), and "is" or "was" in a sentence.
 */
const FILLER = /(?:[\s:#.=\u2013-]*\([^()\t\d]{0,24}\))?(?:\s+(?:is|was))?[\s:#.=\u2013-]*/y;

/** A value's shape after each label: sticky, so matched at the value's first character. */
const SHAPES: Readonly<Record<LabelKind, RegExp>> = {
  sortcode: /\d{2}([-. ]?)\d{2}\1\d{2}(?![\d]|[-.]\d)/y,
  routing: /\d{9}(?![\d]|[-.]\d)/y,
  account: /(?:\d{4}(?: \d{4}){1,3}|\d{2,}(?:-\d{2,}){1,3}|\d{6,17})(?![\d]|[-.]\d)/y,
  ssn: /\d{3}([- ]?)\d{2}\1\d{4}(?![\d]|[-.]\d)/y,
  itin: /9\d{2}([- ]?)\d{2}\1\d{4}(?![\d]|[-.]\d)/y,
  nhs: /\d{3}([- ]?)\d{3}\1\d{4}(?![\d]|[-.]\d)/y,
  passport: /(?:\d{9}|[A-Z]{2}\d{7})(?![A-Za-z0-9])/y,
  licence: /[A-Z9]{5} ?\d{6} ?[A-Z9]{2}\d[A-Z]{2}(?: ?\d{2})?(?![A-Za-z0-9])/y,
};

/** The kind a value read after this label is, or none when it fails its check. */
function kindOfValue(label: LabelKind, value: string): FindingKind | undefined {
  switch (label) {
    case 'sortcode':
    case 'account':
      return (value.replace(/\D/g, '').length >= 6) ? 'bank' : undefined;
    case 'routing':
      return isValidRoutingNumber(value) ? 'bank' : undefined;
    case 'ssn':
    case 'itin':
      // An "SSN / ITIN" box holds either; the digits say which.
      if (isValidItin(value)) return 'itin';
      return isValidSsn(value) ? 'ssn' : undefined;
    case 'nhs':
      return isValidNhsNumber(value) ? 'nhs' : undefined;
    case 'passport':
      return isUkPassportNumber(value) ? 'passport' : undefined;
    case 'licence':
      return isUkDrivingLicence(value) ? 'licence' : undefined;
  }
}

/**
 * The value named by a `kind` label that ends at `from` of `text`, after the filler, or that starts at
 * `from` itself when `filler` is false; none if there is none.
 */
export function readLabelledValue(kind: LabelKind, text: string, from: number, filler = true): ValueMatch | undefined {
  FILLER.lastIndex = from;
  const skip = filler ? (FILLER.exec(text)?.[0].length ?? 0) : 0;
  const shape = SHAPES[kind];
  shape.lastIndex = from + skip;
  const m = shape.exec(text);
  if (!m) return undefined;
  const found = kindOfValue(kind, m[0]);
  if (!found) return undefined;
  const start = from + skip;
  return { kind: found, start, end: start + m[0].length, preview: previewOf(found, m[0]) };
}

/** Every value in `text` that a label just before it names. */
export function findLabelledValues(text: string): ValueMatch[] {
  const out: ValueMatch[] = [];
  for (const label of labelsIn(text)) {
    const m = readLabelledValue(label.kind, text, label.end);
    if (m) out.push(m);
  }
  return out;
}

/**
 * The kind of the label a cell holds, when the cell is a label and not prose: its last label, with at
 * most a few words around it and no value of its own after it.
 */
export function labelKindOf(cellText: string): LabelKind | undefined {
  const text = cellText.trim();
  if (text.length === 0 || text.split(/\s+/).length > 6) return undefined;
  const labels = labelsIn(text);
  const last = labels[labels.length - 1];
  if (!last) return undefined;
  if (/\d{3}/.test(text.slice(last.end))) return undefined;
  return last.kind;
}

/** Whether a value of some labelled kind could start at `at` of `text`: most words of a page cannot. */
export function valueCouldStartAt(text: string, at: number): boolean {
  return Object.values(SHAPES).some((shape) => {
    shape.lastIndex = at;
    return shape.test(text);
  });
}
