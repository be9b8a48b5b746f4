/**
 * Masked card numbers, boxed whole: the masking characters as well as the digits left showing, since
 * the mask's length and grouping tell the card's kind, and "Visa ending in 1234" names card and tail.
 */
import { previewOf } from './findingKinds';
import type { ValueMatch } from './valueMatch';

/** Masked groups of four ("**** **** **** 1234", "XXXX-XXXX-XXXX-1234", "4111 **** **** 1111"), or a solid mask ("XXXXXXXXXXXX1234"). */
const MASKED_NUMBER =
  /(?<![A-Za-z0-9*\u2022])(?:(?:\d{4,6}[ -]?)?(?:[*\u2022Xx]{4}[ -]?){1,3}[*\u2022Xx]{0,4}|[*\u2022Xx]{6,15})(\d{4})\b/g;
/** The tail written out: "ending in 1234", "ends with 1234", "last four digits 1234", with the brand just before. */
const ENDING_IN =
  /(?:\b(?:visa|master ?card|amex|american express|maestro|discover)(?:\s+(?:debit|credit))?(?:\s+card)?\s+)?(?<!\b(?:year|period|month|quarter|week)\s+)\b(?:ending|ends|last\s+(?:4|four)(?:\s+digits)?)(?:\s+(?:in|with))?[\s:]*(\d{4})\b/gi;
const CARD_WORDS = /card|visa|master ?card|amex|american express|maestro|debit|credit|payment/i;
const MASK_WORDS = /card|ending|\u2022{4}|\*{4}/i;

/** Every masked card number in `text`. */
export function findMaskedCards(text: string): ValueMatch[] {
  const out: ValueMatch[] = [];
  // Both shapes need four masking characters in a row, or a tail spelt out: most lines have neither.
  const masked = /[*\u2022Xx]{4}/.test(text);
  if (masked) for (const m of text.matchAll(MASKED_NUMBER)) {
    const masks = m[0].replace(/[^*\u2022Xx]/g, '').length;
    const xs = /[Xx]/.test(m[0]);
    // Stars and bullets are masks wherever a card is in view; a run of X's is one on its own only when long.
    const sure = xs ? masks >= 8 || CARD_WORDS.test(text) : MASK_WORDS.test(text);
    if (!sure) continue;
    out.push({ kind: 'masked', start: m.index, end: m.index + m[0].length, preview: previewOf('masked', m[1] ?? '') });
  }
  if (/end|last/i.test(text) && CARD_WORDS.test(text)) {
    for (const m of text.matchAll(ENDING_IN)) {
      out.push({ kind: 'masked', start: m.index, end: m.index + m[0].length, preview: previewOf('masked', m[1] ?? '') });
    }
  }
  return out;
}
