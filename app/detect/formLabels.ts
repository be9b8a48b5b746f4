/**
 * A form field's label as printed, reduced to what it names. Forms put a box code before a label
 * ("a", "1", "12b"), say whose field it is ("Employee's", "Your") and add a format hint in brackets
 * ("(dd/mm/yyyy)", "(s)"); none of that changes what the value under the label is.
 */

/** A box code: one letter or a number with an optional letter, then a space. */
const BOX_CODE = /^(?:\d{1,2}[a-z]?|[a-z])[.)]?\s+(?=\S)/i;
/** Whose field it is: a possessive or a possessive pronoun. */
const OWNER = /^(?:(?:the\s+)?[a-z]+(?:['\u2019]s|s['\u2019])|your|his|her|their)\s+(?=\S)/i;
const HINT = /\s*\([^)]*\)/g;

/** The label without its box code, owner and bracketed hints, spaces folded. */
export function labelCore(text: string): string {
  return text.replace(HINT, '').trim().replace(BOX_CODE, '').replace(OWNER, '').replace(/\s+/g, ' ').trim();
}
