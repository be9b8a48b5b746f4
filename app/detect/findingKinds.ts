/** The kinds of finding, with the record fields a box of each kind carries (the same as the per-item rules give). */
import type { BoxCategory, BoxStyle, BoxType, RedactionBox } from '../model/redactionBox';
import type { PctBox } from '../model/textTypes';
import { type IdSource, randomSuffix, wholeMillis } from './detectionTypes';

export type FindingKind =
  | 'ssn'
  | 'nino'
  | 'card'
  | 'masked'
  | 'iban'
  | 'bank'
  | 'email'
  | 'phone'
  | 'nhs'
  | 'passport'
  | 'licence'
  | 'itin';

export interface KindRecord {
  readonly idPrefix: string;
  readonly refCode: string;
  readonly category: BoxCategory;
  readonly type: BoxType;
  readonly label: string;
}

/** A finding's box: the kind's record, its preview and its place; `item` is the index of the text item it starts in. */
export function findingBox(kind: KindRecord, preview: string, bbox: PctBox, item: number, page: number, style: BoxStyle, ids: IdSource): RedactionBox {
  return {
    id: `${kind.idPrefix}-${page}-${item}-${wholeMillis(ids.now)}-${randomSuffix(ids.random)}`,
    refCode: kind.refCode,
    category: kind.category,
    type: kind.type,
    label: kind.label,
    valuePreview: preview,
    bbox: { x: bbox.x, y: bbox.y, w: bbox.w, h: bbox.h },
    active: true,
    page,
    style,
  };
}

export const KIND_RECORDS: Readonly<Record<FindingKind, KindRecord>> = {
  ssn: { idPrefix: 'ssn', refCode: 'SSN', category: 'identity', type: 'ssn', label: 'Social Security Number' },
  nino: { idPrefix: 'nino', refCode: 'NINO', category: 'identity', type: 'nino', label: 'National Insurance No' },
  card: { idPrefix: 'card', refCode: 'CARD', category: 'financial', type: 'credit_card', label: 'Credit Card Number' },
  masked: { idPrefix: 'card-masked', refCode: 'CARD', category: 'financial', type: 'credit_card', label: 'Masked Card Number' },
  iban: { idPrefix: 'iban', refCode: 'IBAN', category: 'financial', type: 'bank_account', label: 'IBAN Bank Account' },
  bank: { idPrefix: 'bank', refCode: 'BANK', category: 'financial', type: 'bank_account', label: 'Bank Account / Sort Code' },
  email: { idPrefix: 'email', refCode: 'EMAIL', category: 'contact', type: 'email', label: 'Direct Email' },
  phone: { idPrefix: 'phone', refCode: 'PHONE', category: 'contact', type: 'phone', label: 'Personal Phone' },
  nhs: { idPrefix: 'nhs', refCode: 'NHS', category: 'identity', type: 'nhs_number', label: 'NHS Number' },
  passport: { idPrefix: 'passport', refCode: 'PASSPORT', category: 'identity', type: 'passport', label: 'Passport Number' },
  licence: { idPrefix: 'licence', refCode: 'LICENCE', category: 'identity', type: 'driving_licence', label: 'Driving Licence No' },
  itin: { idPrefix: 'itin', refCode: 'ITIN', category: 'identity', type: 'itin', label: 'Taxpayer ID (ITIN)' },
};

const BULLETS = '\u2022\u2022\u2022\u2022';
const digitsOf = (s: string): string => s.replace(/\D/g, '');

/** The preview text of a value of this kind, as the per-item rules write it. */
export function previewOf(kind: FindingKind, value: string): string {
  switch (kind) {
    case 'ssn':
      return `SSN: ***-**-${value.slice(-4)}`;
    case 'nino':
      return `NINO: ${value.slice(0, 4)}...`;
    case 'card':
    case 'masked':
      return `Card: ${BULLETS} ${digitsOf(value).slice(-4)}`;
    case 'iban':
      return `IBAN: ${value.slice(0, 10)}...`;
    case 'bank':
      return `Account: \u2022\u2022\u2022${digitsOf(value).slice(-4)}`;
    case 'email':
      return value;
    case 'phone':
      return `Phone: ${value.trim()}`;
    case 'nhs':
      return `NHS: *** *** ${digitsOf(value).slice(-4)}`;
    case 'passport':
      return `Passport: \u2022\u2022\u2022${value.replace(/\s/g, '').slice(-3)}`;
    case 'licence':
      return `Licence: \u2022\u2022\u2022${value.replace(/\s/g, '').slice(-3)}`;
    case 'itin':
      return `ITIN: ***-**-${digitsOf(value).slice(-4)}`;
  }
}
