/**
 * Values laid out the ways real documents set them: labels at the head of a column, beside a cell or
 * broken over two lines, letter-spaced text, a number set one group per cell, values wrapped at a line
 * end. For each: the kind found and the characters its boxes cover.
 */
import { describe, expect, it } from 'vitest';
import type { TextItem } from '../model/textTypes';
import { detectPage, findPageValues } from './pagePass';
import { PAGE, boxedText, line, run, tracked } from './testing/pageRuns';

const ids = { now: () => 1_700_000_000_000, random: () => 0.5 };
const found = (items: readonly TextItem[]) => findPageValues(items, PAGE, 'blackout', ids);
/** Each finding as its type and the text under its boxes, lines of one value parted by "/". */
const seen = (items: readonly TextItem[]) =>
  found(items).map((b) => [b.type, boxedText(items, b.bbox)] as const);

/** A table: one line per row at 2 % intervals from y = 10, cells at the given x positions. */
function table(xs: readonly number[], rows: readonly (readonly string[])[], y0 = 10): TextItem[] {
  return rows.flatMap((cells, r) => cells.flatMap((text, c) => (text ? [run(text, xs[c], y0 + 2 * r)] : [])));
}

describe('labels where a reader looks for them', () => {
  it('takes the header of a column for every row of it, as far as the table runs', () => {
    const items = [
      ...table(
        [10, 35, 60],
        [
          ['Payee', 'Routing number', 'Account number'],
          ['J. Okafor', '021000021', '31926819'],
          ['R. Fitzwilliam', '111000025', '55779911'],
          // A number that fails the routing check is no routing number, whatever its column says.
          ['H. Lindqvist', '123456789', '00012345'],
        ],
      ),
      // Below a wide gap, the same columns belong to other text.
      ...table([10, 35], [['Invoice', '44012345']], 30),
    ];
    expect(seen(items)).toEqual([
      ['bank_account', '021000021'],
      ['bank_account', '31926819'],
      ['bank_account', '111000025'],
      ['bank_account', '55779911'],
      ['bank_account', '00012345'],
    ]);
  });

  it('stops going up a column at a heading that is no label', () => {
    const items = table(
      [10, 35],
      [
        ['Sort code', '20-45-77'],
        ['Item', 'Amount'],
        ['Deposit', '250000'],
        ['Fee', '120500'],
      ],
    );
    expect(seen(items)).toEqual([['bank_account', '20-45-77']]);
  });

  it.each<[string, TextItem[], [string, string][]]>([
    ['a label with more words in the cell beside', [run('Routing number (ABA)', 10, 10), run('021000021', 40, 10)], [['bank_account', '021000021']]],
    ['an SSN label beside nine bare digits', [run('Employee SSN', 10, 10), run('123456789', 40, 10)], [['ssn', '123456789']]],
    ['a label broken over two lines', [run('Please quote your account', 10, 10), run('number 12345678 when paying.', 10, 12)], [['bank_account', '12345678']]],
    ['a label ending the line above its value', [run('Your NHS number is', 10, 10), run('943 476 5919 (keep it safe)', 10, 12)], [['nhs_number', '943 476 5919']]],
    ['a passport label beside its number', [run('Passport no.', 10, 10), run('925076473', 40, 10)], [['passport', '925076473']]],
  ])('finds %s', (_name, items, expected) => {
    expect(seen(items)).toEqual(expected);
  });
});

describe('values the text layer breaks up', () => {
  it.each<[string, TextItem[], [string, string][]]>([
    [
      'letter-spaced digits after a label',
      [run('Account number', 10, 10), ...line([...'54252334'], 26, 10, 0.6)],
      [['bank_account', '54252334']],
    ],
    [
      'a letter-spaced e-mail address, words kept apart by their wider gaps',
      [...line([...'mail'], 10, 10, 0.4), ...line([...'jo@example.com'], 16, 10, 0.4)],
      [['email', 'jo@example.com']],
    ],
    [
      'a tracked line, its word spaces kept only as gaps between touching boxes',
      [tracked('Transfer to 20-45-77 55779911 from GB33BUKB20201555555555', 10, 10)],
      [['bank_account', '20-45-77/55779911/GB33BUKB20201555555555']],
    ],
    ['a card number set one group per cell', [run('Card', 10, 10), ...line(['4111', '1111', '1111', '1111'], 20, 10, 3)], [['credit_card', '4111111111111111']]],
    ['a phone whose area code ends the line', [run('Call us on (0161)', 10, 10), run('496 0000 after six.', 10, 12)], [['phone', '(0161)/496 0000']]],
    ['a phone whose country code ends the line', [run('Telephone +44', 10, 10), run('(0)7700 900000', 10, 12)], [['phone', '+44/(0)7700 900000']]],
    ['an e-mail broken after a hyphen', [run('Write to accounts@north-', 10, 10), run('river.example.org today', 10, 12)], [['email', 'accounts@north-/river.example.org']]],
    [
      'a masked card wrapped in a narrow cell beside another column',
      [...table([10, 30, 50], [['Card', '**** ****', 'Paid'], ['', '**** 1234', '']])],
      [['credit_card', '**** ****/**** 1234']],
    ],
  ])('joins %s', (_name, items, expected) => {
    // One finding per value: each of its boxes carries its kind.
    const boxes = seen(items);
    const byText = new Map<string, string>();
    for (const [type, text] of boxes) byText.set(type, [byText.get(type), text].filter(Boolean).join('/'));
    expect([...byText.entries()]).toEqual(expected);
  });
});

describe('masked cards and identity numbers', () => {
  it.each<[string, string, string]>([
    ['a card named by brand and tail', 'Paid with Visa ending in 4242 on 3 May', 'Visa ending in 4242'],
    ['a solid mask of X', 'Card XXXXXXXXXXXX1234', 'XXXXXXXXXXXX1234'],
    ['a mask in groups', 'Card: **** **** **** 1234', '**** **** **** 1234'],
    ['a mask with the first group shown', 'Card 4111 XXXX XXXX 1111 charged', '4111 XXXX XXXX 1111'],
  ])('boxes the whole of %s', (_name, text, boxed) => {
    const items = [run(text, 10, 10)];
    expect(seen(items)).toEqual([['credit_card', boxed]]);
  });

  it.each<[string, string, string, string]>([
    ['an NHS number, which is no phone', 'NHS number: 943 476 5919', 'nhs_number', '943 476 5919'],
    ['an NHS number without a label, in its range and checked', 'Patient 401 023 2137 seen today', 'nhs_number', '401 023 2137'],
    ['an SSN without separators after its label', 'SSN 123456789', 'ssn', '123456789'],
    ['an ITIN', 'ITIN 912-70-1234', 'itin', '912-70-1234'],
    ['an ITIN given under an SSN label', 'SSN/ITIN: 900701234', 'itin', '900701234'],
    ['a UK passport number', 'Passport number 925076473', 'passport', '925076473'],
    ['a UK driving licence number', 'Driving licence MORGA753116SM9IJ 35', 'driving_licence', 'MORGA753116SM9IJ 35'],
    ['a sort code beside a house number', 'Sort code 20-45-77 12 Acacia Avenue', 'bank_account', '20-45-77'],
    ['a landline in the drama range', 'Tel 01632 960123', 'phone', '01632 960123'],
  ])('finds %s', (_name, text, type, boxed) => {
    const items = [run(text, 10, 10)];
    expect(seen(items)).toEqual([[type, boxed]]);
  });

  it('gives the new kinds their own records, in the identity category', () => {
    const boxes = found([run('NHS 943 476 5919, passport 925076473, ITIN 912-70-1234, licence MORGA753116SM9IJ', 10, 10)]);
    expect(boxes.map((b) => [b.refCode, b.category, b.type, b.label, b.valuePreview])).toEqual([
      ['NHS', 'identity', 'nhs_number', 'NHS Number', 'NHS: *** *** 5919'],
      ['PASSPORT', 'identity', 'passport', 'Passport Number', 'Passport: •••473'],
      ['ITIN', 'identity', 'itin', 'Taxpayer ID (ITIN)', 'ITIN: ***-**-1234'],
      ['LICENCE', 'identity', 'driving_licence', 'Driving Licence No', 'Licence: •••9IJ'],
    ]);
  });

});

describe('the page over the rules', () => {
  it('narrows the rules box of a sort code to the code where a house number follows it', () => {
    const items = [run('Home: 12 Acacia Avenue, sort code 40-47-84 12 Acacia Avenue.', 5, 10)];
    const boxes = detectPage(items, PAGE, 'blackout', ids);
    expect(boxes.map((b) => [b.id.split('-')[0], boxedText(items, b.bbox)])).toEqual([['bank', '40-47-84']]);
  });

  it('keeps the rules box of a sort code with its account number', () => {
    const items = [run('Sort code 40-47-84 31926819', 5, 10)];
    const boxes = detectPage(items, PAGE, 'blackout', ids);
    expect(boxes.map((b) => boxedText(items, b.bbox))).toEqual(['40-47-84 31926819']);
  });
});

describe('traps: text that looks like a value and is none', () => {
  it.each([
    ['a company with its number and address', 'Northgate Holdings Ltd, Company No. 04512345, 12 Acacia Avenue, Leeds LS1 4AB'],
    ['amounts', 'Balance £12,345,678.90 carried forward; total due 1,234,567.00'],
    ['dates', 'Issued 15 March 2024, due 2024-03-15, paid 15/03/2024'],
    ['an invoice number of nine digits', 'Invoice number 021000021'],
    ['a claim number grouped like an NHS number', 'Claim no. 401 023 2137'],
    ['a reference shaped like an ITIN', 'Reference 912-70-1234'],
    ['a member number', 'Member number 4401234567'],
    ['VAT numbers', 'VAT reg. no. GB 123 4567 89, VAT number 123456789'],
    ['an EIN', 'EIN 12-3456789, Employer ID 12-3456789'],
    ['freephone numbers', 'Freephone 0800 123 4567, 0808 157 0192 or 1-800-555-1234'],
    ['an account name', 'Account name: Northgate Holdings Ltd'],
    ['a sort code label before a date', 'Sort code updated 12-03-24'],
    ['a licence fee and a passport photo', 'Licence fee 2024 paid; passport photo 2 of 4'],
    ['a letter-spaced heading', 'S T A T E M E N T   2 0 2 4'],
    ['a year ending', 'Accounts for the year ending 2024, card issued 2019'],
  ])('%s', (_name, text) => {
    expect(seen([run(text, 5, 10)])).toEqual([]);
  });

  it('takes no number from a column headed by another label', () => {
    const items = table(
      [10, 35, 60],
      [
        ['Invoice no.', 'Member number', 'Amount'],
        ['021000021', '123456789', '1234567.00'],
        ['111000025', '4401234567', '55779911'],
      ],
    );
    expect(seen(items)).toEqual([]);
  });
});
