/** The eight text detectors, run in a fixed order over one text item; the first that fires wins. */
import type { BoxCategory, BoxStyle, BoxType, RedactionBox } from '../model/redactionBox';
import type { PctBox } from '../model/textTypes';
import { type DetectionInput, type IdSource, randomSuffix, systemIdSource, wholeMillis } from './detectionTypes';
import {
  BANK_PATTERN,
  CARD_PATTERN,
  EMAIL_PATTERN,
  IBAN_PATTERN,
  LABELLED_PHONE_PATTERN,
  MASKED_CARD_CONTEXT,
  MASKED_CARD_PATTERN,
  MOBILE_PATTERN,
  NINO_PATTERN,
  SSN_PATTERN,
} from './textPatterns';
import { isServiceNumber, isValidCardNumber, isValidIban } from './validators';

const BULLETS = '\u2022\u2022\u2022\u2022';

interface DetectorKind {
  readonly idPrefix: string;
  readonly refCode: string;
  readonly category: BoxCategory;
  readonly type: BoxType;
  readonly label: string;
}

interface Finding {
  readonly kind: DetectorKind;
  readonly match: RegExpExecArray;
  /** 0: the box covers the whole match; 1: it covers group 1. */
  readonly group: 0 | 1;
  readonly preview: string;
}

const SSN: DetectorKind = { idPrefix: 'ssn', refCode: 'SSN', category: 'identity', type: 'ssn', label: 'Social Security Number' };
const NINO: DetectorKind = { idPrefix: 'nino', refCode: 'NINO', category: 'identity', type: 'nino', label: 'National Insurance No' };
const CARD: DetectorKind = { idPrefix: 'card', refCode: 'CARD', category: 'financial', type: 'credit_card', label: 'Credit Card Number' };
const MASKED: DetectorKind = { idPrefix: 'card-masked', refCode: 'CARD', category: 'financial', type: 'credit_card', label: 'Masked Card Number' };
const IBAN: DetectorKind = { idPrefix: 'iban', refCode: 'IBAN', category: 'financial', type: 'bank_account', label: 'IBAN Bank Account' };
const BANK: DetectorKind = { idPrefix: 'bank', refCode: 'BANK', category: 'financial', type: 'bank_account', label: 'Bank Account / Sort Code' };
const EMAIL: DetectorKind = { idPrefix: 'email', refCode: 'EMAIL', category: 'contact', type: 'email', label: 'Direct Email' };
const PHONE: DetectorKind = { idPrefix: 'phone', refCode: 'PHONE', category: 'contact', type: 'phone', label: 'Personal Phone' };

const digitsOf = (s: string): string => s.replace(/\D/g, '');

function detectSsn(t: string): Finding | null {
  const m = SSN_PATTERN.exec(t);
  return m ? { kind: SSN, match: m, group: 0, preview: `SSN: ***-**-${m[0].slice(-4)}` } : null;
}

function detectNino(t: string): Finding | null {
  const m = NINO_PATTERN.exec(t);
  return m ? { kind: NINO, match: m, group: 0, preview: `NINO: ${m[0].slice(0, 4)}...` } : null;
}

function detectCard(t: string): Finding | null {
  // Only the first run is tested; a failing run is not retried shorter or further on.
  const m = CARD_PATTERN.exec(t);
  if (!m) return null;
  const digits = digitsOf(m[0]);
  if (!isValidCardNumber(digits)) return null;
  return { kind: CARD, match: m, group: 0, preview: `Card: ${BULLETS} ${digits.slice(-4)}` };
}

function detectMaskedCard(t: string): Finding | null {
  const m = MASKED_CARD_PATTERN.exec(t);
  if (!m || !MASKED_CARD_CONTEXT.test(t)) return null;
  return { kind: MASKED, match: m, group: 0, preview: `Card: ${BULLETS} ${m[1]}` };
}

function detectIban(t: string): Finding | null {
  const m = IBAN_PATTERN.exec(t);
  if (!m || !isValidIban(m[0])) return null;
  return { kind: IBAN, match: m, group: 0, preview: `IBAN: ${m[0].slice(0, 10)}...` };
}

function detectBank(t: string): Finding | null {
  const m = BANK_PATTERN.exec(t);
  if (!m) return null;
  const digits = digitsOf(m[1] ?? '');
  if (digits.length < 6) return null;
  return { kind: BANK, match: m, group: 1, preview: `Account: \u2022\u2022\u2022${digits.slice(-4)}` };
}

function detectEmail(t: string): Finding | null {
  const m = EMAIL_PATTERN.exec(t);
  return m ? { kind: EMAIL, match: m, group: 0, preview: m[0] } : null;
}

function detectPhone(t: string): Finding | null {
  const mobile = MOBILE_PATTERN.exec(t);
  const m = mobile ?? LABELLED_PHONE_PATTERN.exec(t);
  if (!m) return null;
  const number = mobile ? m[0] : (m[1] ?? '');
  if (isServiceNumber(number)) return null;
  return { kind: PHONE, match: m, group: mobile ? 0 : 1, preview: `Phone: ${number.trim()}` };
}

/** In the order they run: the first finding ends the item. */
const DETECTORS: readonly ((t: string) => Finding | null)[] = [
  detectSsn,
  detectNino,
  detectCard,
  detectMaskedCard,
  detectIban,
  detectBank,
  detectEmail,
  detectPhone,
];

function fallbackBox(input: DetectionInput): PctBox {
  return {
    x: Math.max(0, input.leftPct),
    y: Math.max(0, input.topPct),
    w: Math.min(100 - input.leftPct, input.widthPct),
    h: Math.min(100 - input.topPct, input.heightPct),
  };
}

/** Narrows the box to the covered part through the word locator, when the item has one. */
function locateFinding(input: DetectionInput, finding: Finding): PctBox {
  const fallback = fallbackBox(input);
  if (!input.locate) return fallback;
  const { match } = finding;
  const whole = match[0];
  const groupText = finding.group === 1 ? match[1] : undefined;
  const part = groupText ?? whole;
  let pos = match.index;
  if (groupText !== undefined) {
    const within = whole.indexOf(groupText);
    if (within < 0) return fallback;
    pos += within;
  }
  const lead = part.length - part.trimStart().length;
  const core = part.trim();
  if (core.length === 0) return fallback;
  return input.locate(pos + lead, core.length) ?? fallback;
}

/** Runs the detectors over one item and gives zero or one candidate box. */
export function detectInTextItem(
  input: DetectionInput,
  style: BoxStyle,
  ids: IdSource = systemIdSource,
): RedactionBox[] {
  const t = input.str.trim();
  if (t.length < 4) return [];
  for (const detect of DETECTORS) {
    const finding = detect(t);
    if (!finding) continue;
    const { x, y, w, h } = locateFinding(input, finding);
    const { kind } = finding;
    const stamp = wholeMillis(ids.now);
    return [
      {
        id: `${kind.idPrefix}-${input.page}-${input.index}-${stamp}-${randomSuffix(ids.random)}`,
        refCode: kind.refCode,
        category: kind.category,
        type: kind.type,
        label: kind.label,
        valuePreview: finding.preview,
        bbox: { x, y, w, h },
        active: true,
        page: input.page,
        style,
      },
    ];
  }
  return [];
}
