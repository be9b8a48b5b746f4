/**
 * The detectors' patterns. They are plain RegExps without the u flag on purpose: then \s and trim()
 * share one whitespace set, \d, \w and \b stay ASCII, and the i flag folds no non-ASCII letter onto
 * an ASCII one, which is exactly the matching the detectors are meant to do. None carries the g or y
 * flag, so exec() always gives the first match and keeps no state between items.
 */

export const SSN_PATTERN = /\b(?!000|666|9\d{2})\d{3}[-\s](?!00)\d{2}[-\s](?!0000)\d{4}\b/;

export const NINO_PATTERN = /\b[A-CEGHJ-PR-TW-Z][A-CEGHJ-NPR-TW-Z]\s*\d{2}\s*\d{2}\s*\d{2}\s*[A-D]\b/i;

export const CARD_PATTERN = /\b(?:\d[ -]*?){13,19}\b/;

export const MASKED_CARD_PATTERN = /(?:Card|Account)?[\s:]*(?:[\*•]{4}[\s-]?){1,3}(\d{4})\b/i;

export const MASKED_CARD_CONTEXT = /(?:card|ending|••••|\*\*\*\*)/i;

export const IBAN_PATTERN = /\b[A-Z]{2}\d{2}[A-Z0-9\s]{13,32}\b/i;

export const BANK_PATTERN =
  /(?:Account\s*(?:No\.?|Number|#)|Sort\s*Code|Routing\s*(?:No\.?|Number|#)|ABA)[\s:#]+([0-9\-\s]{6,16})/i;

export const EMAIL_PATTERN = /\b[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,7}\b/;

export const MOBILE_PATTERN = /(?:\+44\s*7\d{3}|\b07\d{3})\s*\d{3}\s*\d{3}\b/;

export const LABELLED_PHONE_PATTERN =
  /(?:Mobile|Cell|Direct|Home\s*Tel|Personal\s*Phone)[\s:#]+(\+?[0-9\s().-]{9,16})/i;
