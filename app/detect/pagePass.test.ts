import { describe, expect, it } from 'vitest';
import type { RedactionBox } from '../model/redactionBox';
import { detectPage, findPageValues } from './pagePass';
import { findValues } from './valueFinders';
import type { TextItem } from '../model/textTypes';
import { PAGE, line, run, tracked } from './testing/pageRuns';

const ids = { now: () => 1_700_000_000_000, random: () => 0.5 };

const found = (items: readonly TextItem[]) => findPageValues(items, PAGE, 'blackout', ids);
const brief = (boxes: readonly RedactionBox[]) =>
  boxes.map((b) => [b.type, b.valuePreview, +b.bbox.x.toFixed(2), +b.bbox.w.toFixed(2), +b.bbox.y.toFixed(2)]);

describe('the page pass', () => {
  it('finds every value on a line, each boxed to its own characters', () => {
    const items = [run('Call 020 7946 0958 or write to jo@example.com today', 10, 10)];
    expect(brief(found(items))).toEqual([
      // x = 10 + 5 characters − the 0.2 margin; w = 13 characters + twice the margin.
      ['phone', 'Phone: 020 7946 0958', 14.8, 13.4, 9.8],
      ['email', 'jo@example.com', 40.8, 14.4, 9.8],
    ]);
  });

  it.each<[string, TextItem[], [string, string][]]>([
    ['a number set as three justified runs', line(['07700', '900', '123'], 10, 10, 1.5), [['phone', 'Phone: 07700 900 123']]],
    ['a comb field, one digit per run', line([...'4111111111111111'], 10, 10, 1.5), [['credit_card', 'Card: •••• 1111']]],
    ['a label in the cell beside', [run('Routing number', 10, 10), run('111000025', 40, 10)], [['bank_account', 'Routing: •••0025']]],
    ['a label in the cell above', [run('Sort code', 10, 10), run('40-47-84', 10, 12)], [['bank_account', 'Sort code: ••-••-84']]],
    ['a label on a line of its own above', [run('Account number', 10, 10), run('31926819', 10, 12)], [['bank_account', 'Account: •••6819']]],
    ['an IBAN followed by a word', [run('Pay NL91ABNA0417164300 at ABN', 10, 10)], [['bank_account', 'IBAN: NL91ABNA04...']]],
    ['an IBAN set in groups parted by hyphens', [run('Pay to IBAN GB29-NWBK-6016-1331-9268-19 please', 10, 10)], [['bank_account', 'IBAN: GB29-NWBK-...']]],
    ['an IBAN followed by a capitalised word', [run('GB29 NWBK 6016 1331 9268 19 SORT', 10, 10)], [['bank_account', 'IBAN: GB29 NWBK ...']]],
    ['a sort code written with dots', [run('Sort code 30.96.26, thanks', 10, 10)], [['bank_account', 'Sort code: ••-••-26']]],
    [
      'bank details with shortened labels',
      [run('Acct: 31926819  S/C: 20-45-77', 10, 10)],
      [
        ['bank_account', 'Account: •••6819'],
        ['bank_account', 'Sort code: ••-••-77'],
      ],
    ],
    [
      'a sort code and account with no label',
      [run('12/03 TRANSFER 20-45-77 55779911 GBP 250.00', 10, 10)],
      [
        ['bank_account', 'Sort code: ••-••-77'],
        ['bank_account', 'Account: •••9911'],
      ],
    ],
    ['a phone in a tracked line, once, as it reads closed up', [tracked('Call charges 020 7946 0321', 10, 10)], [['phone', 'Phone: 020 7946 0321']]],
    ['a card tail written "ending"', [run('paid by VISA ENDING 1881.', 10, 10)], [['credit_card', 'Card: •••• 1881']]],
    ['an e-mail address on a line without a digit', [run('Write to jo@example.com with questions', 10, 10)], [['email', 'jo@example.com']]],
    ['a landline with a country code and no label', [run('Switchboard +44 20 7946 0321.', 10, 10)], [['phone', 'Phone: +44 20 7946 0321']]],
    [
      'US numbers in two forms',
      [run('ring (512) 555-0147 or 512.555.0199;', 10, 10)],
      [
        ['phone', 'Phone: (512) 555-0147'],
        ['phone', 'Phone: 512.555.0199'],
      ],
    ],
  ])('finds %s', (_name, items, expected) => {
    expect(found(items).map((b) => [b.type, b.valuePreview])).toEqual(expected);
  });

  it('joins an IBAN wrapped onto the next line and boxes each line part', () => {
    const items = [run('Send it to IBAN GB29 NWBK', 10, 10), run('6016 1331 9268 19 soon.', 10, 12)];
    const boxes = found(items);
    expect(brief(boxes)).toEqual([
      ['bank_account', 'IBAN: GB29 NWBK ...', 25.8, 9.4, 9.8],
      ['bank_account', 'IBAN: GB29 NWBK ...', 9.8, 17.4, 11.8],
    ]);
  });

  // Lines are only joined where a value could run over the end: these wraps sit on the edges of that test.
  it.each<[string, string, string, string]>([
    ['after a closing bracket', 'call me on (020)', '7946 0958 today', 'Phone: (020) 7946 0958'],
    ['before an opening bracket', 'Call +44', '(20) 7946 0321 now', 'Phone: +44 (20) 7946 0321'],
    ['between capitals', 'Pay GB29', 'NWBK 6016 1331 9268 19 now', 'IBAN: GB29 NWBK ...'],
    ['over spaces on both sides', 'Call 020 7946  ', ' 0958 today', 'Phone: 020 7946    0958'],
    ['after a plus sign', 'Mobile: +44', '7700 900123', 'Phone: +44 7700 900123'],
  ])('joins a value wrapped %s', (_name, head, tail, preview) => {
    const boxes = found([run(head, 10, 10), run(tail, 10, 12)]);
    expect(boxes.map((b) => [b.valuePreview, b.bbox.y])).toEqual([
      [preview, 9.8],
      [preview, 11.8],
    ]);
  });

  it('keeps a box within its value when the value starts inside a word', () => {
    const [box] = found([run('IBAN:GB29NWBK60161331926819', 10, 10)]);
    // The value starts 5 characters into the word: a quarter character of slack on the inner edge.
    expect(box.bbox.x).toBeCloseTo(10 + 5 - 0.25 - 0.2, 6);
    expect(box.bbox.x + box.bbox.w).toBeCloseTo(10 + 27 + 0.2, 6);
  });

  it('gives its boxes the record of their kind, like the per-item rules', () => {
    const [box] = found([run('Mobile 07700 900123', 10, 10)]);
    expect(box).toEqual({
      id: 'phone-1-0-1700000000000-iiii',
      refCode: 'PHONE',
      category: 'contact',
      type: 'phone',
      label: 'Personal Phone',
      valuePreview: 'Phone: 07700 900123',
      bbox: expect.any(Object),
      active: true,
      page: 1,
      style: 'blackout',
    });
  });

  it('only adds to the rules: their box keeps its identity where both find a value', () => {
    const items = [run('Card 4111 1111 1111 1111 and 5555 5555 5555 4444', 10, 10)];
    const boxes = detectPage(items, PAGE, 'blur', ids);
    expect(boxes.map((b) => [b.id.split('-')[0], b.valuePreview])).toEqual([
      ['card', 'Card: •••• 1111'],
      ['card', 'Card: •••• 4444'],
    ]);
    expect(boxes[0].bbox.w).toBeCloseTo(19 + 0.4, 6);
  });

  it('boxes a whole run that has no word boxes, never less', () => {
    const item: TextItem = { str: 'Tel 020 7946 0958', leftPct: 10, topPct: 10, widthPct: 17, heightPct: 1.5 };
    expect(brief(found([item]))).toEqual([['phone', 'Phone: 020 7946 0958', 9.8, 17.4, 9.8]]);
  });

  it('finds nothing on a page without text', () => {
    expect(found([])).toEqual([]);
  });
});

describe('false positives checked', () => {
  it.each([
    ['an amount', 'A deposit of EUR 500.00 was received and £1,234.56 remained'],
    ['dates in three forms', 'dated 12/03/2024, due 2024-03-15, filed 04.11.2023'],
    ['an invoice number', 'Invoice INV-2024-000187 of 12 March'],
    ['a claim reference', 'Claim reference CLM-88213, amount $2,400.00'],
    ['page numbers beside phone-like digits', 'Ref 2024/0042, page 3 of 7, extension 4471'],
    ['a page footer number run', 'Page 12 of 14 0207'],
    ['a year after "ending" with no card about', 'for the year ending 2024'],
    ['a date shaped like a sort code, without a label', 'moved on 12-03-24 to the new office'],
    ['a reference grouped like a card but not a card number', 'Reference 1234 5678 9012 3456'],
    ['service numbers', 'Freephone 0800 123 4567, 0345 123 4567 or 1-800-555-1234'],
    ['an account word before a short number', 'account 2024 was closed'],
    ['totals in a table row', 'Total\t1,250.00\t31/12/2024'],
  ])('%s: %s', (_name, text) => {
    expect(findValues(text)).toEqual([]);
  });
});
