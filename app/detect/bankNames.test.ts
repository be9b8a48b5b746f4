import { describe, expect, it } from 'vitest';
import { bankNumberKind, bankPreview } from './bankNames';
import { detectPage } from './pagePass';
import { PAGE, run } from './testing/pageRuns';

const ids = { now: () => 1_700_000_000_000, random: () => 0.5 };

describe('bank numbers named by what they are', () => {
  it.each<[string, string, string]>([
    ['40-47-84', 'sort_code', 'Sort code: ••-••-84'],
    ['30.96.26', 'sort_code', 'Sort code: ••-••-26'],
    ['404784', 'sort_code', 'Sort code: ••-••-84'],
    ['20-45-77 12', 'sort_code', 'Sort code: ••-••-77'],
    // Mixed separators are no sort code's.
    ['40-47.84', 'account', 'Account: •••4784'],
    ['021000021', 'routing', 'Routing: •••0021'],
    // Nine digits that fail the routing check are an account number.
    ['123456789', 'account', 'Account: •••6789'],
    ['31926819', 'account', 'Account: •••6819'],
  ])('%s is a %s, previewed %s', (value, kind, preview) => {
    expect(bankNumberKind(value)).toBe(kind);
    expect(bankPreview(value)).toBe(preview);
  });

  it.each<[string, string, [string, string][]]>([
    ['a labelled sort code (the rules)', 'Sort Code: 40-47-84', [['Sort Code', 'Sort code: ••-••-84']]],
    ['a labelled account number (the rules)', 'Account Number: 31926819', [['Bank Account', 'Account: •••6819']]],
    ['a labelled routing number (the rules)', 'Routing Number: 021000021', [['Routing Number', 'Routing: •••0021']]],
    [
      'a sort code beside an account, without labels (the page pass)',
      '12/03 TRANSFER 20-45-77 55779911 GBP 250.00',
      [
        ['Sort Code', 'Sort code: ••-••-77'],
        ['Bank Account', 'Account: •••9911'],
      ],
    ],
    ['a sort code beside a house number', 'Sort code 20-45-77 12 Acacia Avenue', [['Sort Code', 'Sort code: ••-••-77']]],
    ['an NHS number, named as one and not as a phone', 'NHS number: 943 476 5919', [['NHS Number', 'NHS: *** *** 5919']]],
  ])('names %s', (_name, text, expected) => {
    const boxes = detectPage([run(text, 10, 10)], PAGE, 'blackout', ids);
    expect(boxes.map((b) => [b.label, b.valuePreview])).toEqual(expected);
  });
});
