/**
 * Bank numbers named by what they are. The rules give every bank number one label and an account's
 * preview; a reader looking at "Account: •••4784" beside a sort code is misled, so the page names a
 * sort code a sort code and a routing number a routing number, and keeps "Bank Account" for the rest.
 */
import type { RedactionBox } from '../model/redactionBox';
import type { TextItem } from '../model/textTypes';
import { isValidRoutingNumber } from './routingNumbers';
import { CODE_AND_HOUSE } from './sortCodeBoxes';
import { BANK_PATTERN } from './textPatterns';

export type BankNumberKind = 'sort_code' | 'routing' | 'account';

const SORT_CODE = /^\d{2}([-. ]?)\d{2}\1\d{2}$/;
const digitsOf = (s: string): string => s.replace(/\D/g, '');

/** What a bank number is, from its own characters. */
export function bankNumberKind(value: string): BankNumberKind {
  const text = value.trim();
  const house = CODE_AND_HOUSE.exec(text);
  if (SORT_CODE.test(text) || house) return 'sort_code';
  if (isValidRoutingNumber(text)) return 'routing';
  return 'account';
}

export const BANK_LABELS: Readonly<Record<BankNumberKind, string>> = {
  sort_code: 'Sort Code',
  routing: 'Routing Number',
  account: 'Bank Account',
};

/** The preview of a bank number: the last pair of a sort code, the last four digits of the others. */
export function bankPreview(value: string): string {
  const kind = bankNumberKind(value);
  const house = CODE_AND_HOUSE.exec(value.trim());
  const digits = digitsOf(house ? house[2] : value);
  if (kind === 'sort_code') return `Sort code: \u2022\u2022-\u2022\u2022-${digits.slice(-2)}`;
  if (kind === 'routing') return `Routing: \u2022\u2022\u2022${digits.slice(-4)}`;
  return `Account: \u2022\u2022\u2022${digits.slice(-4)}`;
}

/** A bank box labelled and previewed after the number it covers. */
export function namedBankBox(box: RedactionBox, value: string): RedactionBox {
  const label = BANK_LABELS[bankNumberKind(value)];
  const valuePreview = bankPreview(value);
  return label === box.label && valuePreview === box.valuePreview ? box : { ...box, label, valuePreview };
}

/**
 * The rules' bank boxes named after their number, read again from the item the box was made from
 * (the item's index is the third part of the rules' ids). Other boxes stay as they are.
 */
export function nameRuleBankBoxes(boxes: readonly RedactionBox[], items: readonly TextItem[]): RedactionBox[] {
  return boxes.map((box) => {
    if (box.refCode !== 'BANK' || box.type !== 'bank_account' || !box.id.startsWith('bank-')) return box;
    const item = items[Number(box.id.split('-')[2])];
    const number = item && BANK_PATTERN.exec(item.str.trim())?.[1];
    return number ? namedBankBox(box, number) : box;
  });
}
