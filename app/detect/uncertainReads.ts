/**
 * Read text is not typed text: a reader may take a 0 for an O, or be unsure of one digit of a card
 * number. A value that the rules would find but for such a character must not slip through, so it
 * is boxed too and flagged as uncertain, for the user to check. The rules themselves stay as they
 * are: this pass hands them a corrected copy of the text, and checks the two kinds that carry a
 * checksum (card numbers and IBANs) for a failure that an unsure character explains.
 */
import type { BoxStyle, RedactionBox } from '../model/redactionBox';
import { makeWordLocator } from './boxGeometry';
import { type IdSource, randomSuffix, systemIdSource, wholeMillis } from './detectionTypes';
import { mergeOverlappingBoxes } from './mergeBoxes';
import { type PageGeometry, detectPage } from './pagePass';
import { type ReadTextItem, isReadTextItem } from './ocr';
import { isValidCardNumber, isValidIban } from './validators';
import type { PctBox, TextItem } from '../model/textTypes';

/** Characters read with less confidence than this (0 to 100) may be wrong. */
export const UNSURE_CONFIDENCE = 80;

/** Letters a reader gives for digits it misread, and the digit each stands for. */
const DIGIT_LOOKALIKES: Readonly<Record<string, string>> = {
  O: '0', o: '0', D: '0', Q: '0',
  I: '1', l: '1', i: '1', '|': '1', '!': '1',
  Z: '2', z: '2',
  S: '5', s: '5',
  G: '6', b: '6',
  B: '8',
  g: '9', q: '9',
};

/** The item's text with look-alike letters turned into digits inside mostly-digit tokens, and which places changed. */
export function digitCorrected(str: string): { readonly text: string; readonly changed: readonly boolean[] } {
  const chars = [...str];
  const changed = chars.map(() => false);
  // Offsets count UTF-16 units; look-alikes are all single units, so a token's units map one to one.
  for (const m of str.matchAll(/[^\s\-./:]+/g)) {
    const token = m[0];
    const digits = token.replace(/\D/g, '').length;
    const letters = token.replace(/[^A-Za-z|!]/g, '').length;
    if (digits === 0 || letters === 0 || letters >= digits) continue;
    for (let k = 0; k < token.length; k += 1) {
      const digit = DIGIT_LOOKALIKES[token[k]];
      if (digit) {
        chars[m.index + k] = digit;
        changed[m.index + k] = true;
      }
    }
  }
  return { text: str.length === chars.length ? chars.join('') : str, changed };
}

const CARD_RUN = /\b(?:\d[ -]*?){13,19}\b/g;
const IBAN_RUN = /\b[A-Z]{2}\d{2}(?:\s?[A-Z0-9]){11,30}\b/g;
const CARD_FIRST_DIGITS = /^[2-6]/;

interface Unsure {
  readonly kind: 'card' | 'iban';
  readonly start: number;
  readonly end: number;
  readonly value: string;
}

/** Card-number and IBAN runs whose checksum fails where the reader was unsure of a character. */
export function unsureChecksumRuns(text: string, unsure: readonly boolean[]): Unsure[] {
  const anyUnsure = (start: number, end: number) => unsure.slice(start, end).some(Boolean);
  const runs: Unsure[] = [];
  const ibanShaped: [number, number][] = [];
  for (const m of text.matchAll(IBAN_RUN)) {
    const end = m.index + m[0].length;
    ibanShaped.push([m.index, end]);
    if (!isValidIban(m[0]) && anyUnsure(m.index, end)) runs.push({ kind: 'iban', start: m.index, end, value: m[0] });
  }
  for (const m of text.matchAll(CARD_RUN)) {
    const digits = m[0].replace(/\D/g, '');
    const end = m.index + m[0].trimEnd().length;
    // The digits of an IBAN are not a card number, whatever their checksum says.
    if (ibanShaped.some(([a, b]) => m.index < b && a < end)) continue;
    if (CARD_FIRST_DIGITS.test(digits) && !isValidCardNumber(digits) && anyUnsure(m.index, end)) {
      runs.push({ kind: 'card', start: m.index, end, value: digits });
    }
  }
  return runs;
}

function unsureBox(item: ReadTextItem, run: Unsure, page: number, index: number, style: BoxStyle, ids: IdSource): RedactionBox | null {
  const located: PctBox | undefined = makeWordLocator(item.words)(run.start, run.end - run.start);
  if (!located) return null;
  const card = run.kind === 'card';
  const compact = run.value.replace(/\s/g, '');
  return {
    id: `${card ? 'card' : 'iban'}-unsure-${page}-${index}-${wholeMillis(ids.now)}-${randomSuffix(ids.random)}`,
    refCode: card ? 'CARD' : 'IBAN',
    category: 'financial',
    type: card ? 'credit_card' : 'bank_account',
    label: card ? 'Credit Card Number' : 'IBAN Bank Account',
    valuePreview: card ? `Card: \u2022\u2022\u2022\u2022 ${compact.slice(-4)}` : `IBAN: ${compact.slice(0, 10)}...`,
    bbox: located,
    active: true,
    page,
    style,
    uncertain: true,
  };
}

const overlaps = (a: PctBox, b: PctBox) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

/**
 * Findings on read text that the rules missed because of a doubtful character, flagged uncertain.
 * Boxes that overlap one of `found` are left out: that value is already boxed.
 */
export function detectUncertainReads(
  items: readonly TextItem[],
  geometry: PageGeometry,
  style: BoxStyle,
  found: readonly RedactionBox[],
  ids: IdSource = systemIdSource,
): RedactionBox[] {
  const page = geometry.pageNumber;
  const extra: RedactionBox[] = [];
  const fresh = (box: RedactionBox) => ![...found, ...extra].some((f) => f.page === page && overlaps(f.bbox, box.bbox));
  const corrected = items.map((item) => (isReadTextItem(item) ? { ...item, str: digitCorrected(item.str).text } : item));
  // The rules over the corrected text: whatever they find now and did not before hinges on a corrected letter.
  for (const box of detectPage(corrected, geometry, style, ids)) {
    if (fresh(box)) extra.push({ ...box, uncertain: true });
  }
  items.forEach((item, index) => {
    if (!isReadTextItem(item)) return;
    const { text, changed } = digitCorrected(item.str);
    const unsure = item.confidences.map((c, k) => changed[k] || c < UNSURE_CONFIDENCE);
    for (const run of unsureChecksumRuns(text, unsure)) {
      const box = unsureBox(item, run, page, index, style, ids);
      if (box && fresh(box)) extra.push(box);
    }
  });
  return extra;
}

/**
 * Detection for a page whose text was read from pixels: the page's own detection (rules and page
 * pass), then the uncertain reads, merged.
 */
export function detectReadPage(
  items: readonly TextItem[],
  geometry: PageGeometry,
  style: BoxStyle,
  ids: IdSource = systemIdSource,
): RedactionBox[] {
  const found = detectPage(items, geometry, style, ids);
  return mergeOverlappingBoxes([...found, ...detectUncertainReads(items, geometry, style, found, ids)]);
}
