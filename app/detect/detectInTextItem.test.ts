import { describe, expect, it } from 'vitest';
import { detectInTextItem } from './detectInTextItem';
import { coveredText, fixedIds, inputOf, ITEM_BOX } from './detectTestKit';

interface Expected {
  readonly label: string;
  readonly preview: string;
  /** The characters the box covers when the item has word boxes. */
  readonly covers: string;
}

const SSN = (preview: string, covers: string): Expected => ({ label: 'Social Security Number', preview, covers });
const NINO = (preview: string, covers: string): Expected => ({ label: 'National Insurance No', preview, covers });
const CARD = (preview: string, covers: string): Expected => ({ label: 'Credit Card Number', preview, covers });
const MASKED = (preview: string, covers: string): Expected => ({ label: 'Masked Card Number', preview, covers });
const IBAN = (preview: string, covers: string): Expected => ({ label: 'IBAN Bank Account', preview, covers });
const BANK = (preview: string, covers: string): Expected => ({ label: 'Bank Account / Sort Code', preview, covers });
const EMAIL = (address: string): Expected => ({ label: 'Direct Email', preview: address, covers: address });
const PHONE = (number: string, covers = number): Expected => ({ label: 'Personal Phone', preview: `Phone: ${number}`, covers });

function findOne(text: string, withWords: boolean) {
  const found = detectInTextItem(inputOf(text, withWords), 'blackout', fixedIds(1));
  expect(found.length).toBeLessThanOrEqual(1);
  return found[0];
}

function check(text: string, expected: Expected | null): void {
  const box = findOne(text, true);
  if (expected === null) {
    expect(box).toBeUndefined();
    return;
  }
  expect(box).toBeDefined();
  expect({ label: box!.label, preview: box!.valuePreview, covers: coveredText(text, box!.bbox) }).toEqual(expected);
}

describe('detectInTextItem: Social Security numbers', () => {
  it.each<[string, Expected | null]>([
    ['SSN: 123-45-6789', SSN('SSN: ***-**-6789', '123-45-6789')],
    ['123 45 6789', SSN('SSN: ***-**-6789', '123 45 6789')],
    ['123-45 6789', SSN('SSN: ***-**-6789', '123-45 6789')],
    ['000-12-3456', null],
    ['666-12-3456', null],
    ['912-34-5678', null],
    ['999-12-3456', null],
    ['123-00-4567', null],
    ['123-45-0000', null],
    ['123456789', null],
    ['1123-45-6789', null],
    ['123-45-67890', null],
    ['665-12-3456', SSN('SSN: ***-**-3456', '665-12-3456')],
  ])('%s', check);
});

describe('detectInTextItem: National Insurance numbers', () => {
  it.each<[string, Expected | null]>([
    ['AB 12 34 56 C', NINO('NINO: AB 1...', 'AB 12 34 56 C')],
    ['ab123456d', NINO('NINO: ab12...', 'ab123456d')],
    ['NI: JK123456A', NINO('NINO: JK12...', 'JK123456A')],
    // O may open a number but not follow the first letter.
    ['OA123456A', NINO('NINO: OA12...', 'OA123456A')],
    ['AO123456A', null],
    ...['D', 'F', 'I', 'Q', 'U', 'V'].map((l): [string, null] => [`${l}A123456A`, null]),
    ...['D', 'F', 'I', 'Q', 'U', 'V'].map((l): [string, null] => [`A${l}123456A`, null]),
    ['QQ 12 34 56 C', null],
    ['AB 12 34 56 E', null],
    ['AB 12 34 56 CD', null],
  ])('%s', check);
});

describe('detectInTextItem: card numbers', () => {
  it.each<[string, Expected | null]>([
    ['4111 1111 1111 1111', CARD('Card: •••• 1111', '4111 1111 1111 1111')],
    ['4111-1111-1111-1111', CARD('Card: •••• 1111', '4111-1111-1111-1111')],
    ['Visa 4242424242424242 exp', CARD('Card: •••• 4242', '4242424242424242')],
    ['4111  1111 - 1111 1111', CARD('Card: •••• 1111', '4111  1111 - 1111 1111')],
    // After the 13th digit only adjacent digits extend the match: the trailing 123 stays out.
    ['4111 1111 1111 1111 123', CARD('Card: •••• 1111', '4111 1111 1111 1111')],
    // The first 13 digits end the match and fail; the full 16 would pass but are never tried.
    ['4111111111111 111', null],
    ['1234567890123 4567', null],
    // Only the first run is tested, even when a valid number follows.
    ['Ref 1234567890123 then 4111111111111111', null],
    // No-break spaces are not card separators.
    ['4111\u00a01111\u00a01111\u00a01111', null],
    ['4111 1111 1111 1112', null],
  ])('%s', check);

  it('passes a failing run on to the later detectors', () => {
    check('1234567890123 4567 jo@example.org', EMAIL('jo@example.org'));
  });
});

describe('detectInTextItem: masked card tails', () => {
  it.each<[string, Expected | null]>([
    ['Card ending **** 4242', MASKED('Card: •••• 4242', '**** 4242')],
    ['Account: ****1234', MASKED('Card: •••• 1234', 'Account: ****1234')],
    ['Ref ****1234', MASKED('Card: •••• 1234', '****1234')],
    ['•••• •••• •••• 9876', MASKED('Card: •••• 9876', '•••• •••• •••• 9876')],
    ['**** **** **** 5555', MASKED('Card: •••• 5555', '**** **** **** 5555')],
    ['xxxx ****-****-0005', MASKED('Card: •••• 0005', '****-****-0005')],
    // Mixed marks satisfy the mask but not the context: a word is needed.
    ['Ref *•*• 1234', null],
    ['Ref *•*• 1234 card', MASKED('Card: •••• 1234', '*•*• 1234')],
    ['Ref *•*• 1234 ENDING', MASKED('Card: •••• 1234', '*•*• 1234')],
    ['**** 12345', null],
    ['*** 1234 card', null],
  ])('%s', check);
});

describe('detectInTextItem: IBANs', () => {
  it.each<[string, Expected | null]>([
    ['GB29 NWBK 6016 1331 9268 19', IBAN('IBAN: GB29 NWBK ...', 'GB29 NWBK 6016 1331 9268 19')],
    ['IBAN: gb29nwbk60161331926819', IBAN('IBAN: gb29nwbk60...', 'gb29nwbk60161331926819')],
    ['GB29NWBK60161331926819 (GBP)', IBAN('IBAN: GB29NWBK60...', 'GB29NWBK60161331926819')],
    // The match runs on over the next word and then fails the check.
    ['GB29NWBK60161331926819 Sort', null],
    ['GB28 NWBK 6016 1331 9268 19', null],
    // Its digit run passes Luhn, so the card detector, which runs first, takes it.
    ['GB21 NWBK 6016 1300 1000 02', CARD('Card: •••• 0002', '6016 1300 1000 02')],
  ])('%s', check);
});

describe('detectInTextItem: labelled bank numbers', () => {
  it.each<[string, Expected | null]>([
    ['Sort Code: 12-34-56', BANK('Account: •••3456', '12-34-56')],
    ['Account No: 12345678, Sort Code: 12-34-56', BANK('Account: •••5678', '12345678,')],
    ['Account Number: 1234 5', null],
    ['Account #: 9876 5432', BANK('Account: •••5432', '9876 5432')],
    ['Routing No. 021000021', BANK('Account: •••0021', '021000021')],
    ['routing number 021000021', BANK('Account: •••0021', '021000021')],
    ['ABA: 021000021', BANK('Account: •••0021', '021000021')],
    // No word boundary is asked of the label.
    ['Casaba 123456', BANK('Account: •••3456', '123456')],
    // Trailing whitespace inside the group is not covered.
    ['Account No: 12345678   Ref', BANK('Account: •••5678', '12345678')],
    ['Account: 12345678', null],
  ])('%s', check);
});

describe('detectInTextItem: e-mail addresses', () => {
  it.each<[string, Expected | null]>([
    ['Email: jane.doe+tax@example.co.uk', EMAIL('jane.doe+tax@example.co.uk')],
    ['a@b.abcdefgh', null],
    ['a@b.abcdefg', EMAIL('a@b.abcdefg')],
    // An earlier dot ends a shorter match that meets the boundary.
    ['x a@mail.example.abcdefgh', { ...EMAIL('a@mail.example'), covers: 'a@mail.example.abcdefgh' }],
    ['user@host.com.', { ...EMAIL('user@host.com'), covers: 'user@host.com.' }],
    ['x@y.co_uk', null],
    ['jane@example.com 07700 900123', EMAIL('jane@example.com')],
  ])('%s', check);
});

describe('detectInTextItem: telephone numbers', () => {
  it.each<[string, Expected | null]>([
    ['07700 900123', PHONE('07700 900123')],
    ['07700 900 123', PHONE('07700 900 123')],
    ['Call +44 7700 900 123', PHONE('+44 7700 900 123')],
    ['+447700900123', PHONE('+447700900123')],
    ['Mobile: +1 (555) 123-4567', PHONE('+1 (555) 123-4567')],
    ['Direct: 0800 123 4567', null],
    ['Cell: 1-800-555-1234', null],
    ['Home Tel: 020 7946 0958', PHONE('020 7946 0958')],
    ['HomeTel# 020 7946 0958', PHONE('020 7946 0958')],
    ['Tel: 020 7946 0958', null],
    ['Personal Phone: 07700900123', PHONE('07700900123')],
    // The group may take whitespace on either side; the preview and the box leave it out.
    ['Mobile:   123 4567', PHONE('123 4567')],
    ['Mobile: 020 7946 0958   ext', PHONE('020 7946 0958')],
    ['077009001234', null],
  ])('%s', check);
});

describe('detectInTextItem: order, minimum length and whitespace', () => {
  it.each<[string, Expected | null]>([
    ['abc', null],
    ['  1@2  ', null],
    // SSN runs before the e-mail detector in the same item.
    ['123-45-6789 a@b.com', SSN('SSN: ***-**-6789', '123-45-6789')],
    // Unicode whitespace is \s to every pattern and is trimmed away.
    ['123\u00a045\u00a06789', SSN('SSN: ***-**-6789', '123\u00a045\u00a06789')],
    ['AB\u202f12\u202f34\u202f56\u202fC', NINO('NINO: AB\u202f1...', 'AB\u202f12\u202f34\u202f56\u202fC')],
    ['07700\u3000900123', PHONE('07700\u3000900123')],
    ['Mobile:\ufeff020 7946 0958', PHONE('020 7946 0958')],
    ['Sort\u00a0Code:\u00a012-34-56', BANK('Account: •••3456', '12-34-56')],
    // Zero-width and Mongolian vowel separators are not whitespace.
    ['123\u200b45\u200b6789', null],
    ['123\u180e45\u180e6789', null],
  ])('%s', check);

  it('trims Unicode whitespace around the value before measuring and matching', () => {
    const box = findOne('\ufeff\u3000123-45-6789\u00a0\u202f', false);
    expect(box?.valuePreview).toBe('SSN: ***-**-6789');
    expect(findOne('\u3000\u00a0abc\ufeff', false)).toBeUndefined();
  });

  it('folds only ASCII letters in case-insensitive patterns', () => {
    // U+017F (long s) upper-cases to S and U+212A (Kelvin) lower-cases to k; neither may stand in.
    expect(findOne('\u017fort Code: 12-34-56', false)).toBeUndefined();
    expect(findOne('AB 12 34 56 C', false)?.type).toBe('nino');
    expect(findOne('\u212aB 12 34 56 C', false)).toBeUndefined();
  });
});

describe('detectInTextItem: the box record', () => {
  it('fills every field, with the id built from page, index, time and four random characters', () => {
    const input = { ...inputOf('Card ending **** 4242'), page: 3, index: 7 };
    const [box] = detectInTextItem(input, 'mosaic', fixedIds(1_700_000_000_123.9, [0, 0.9999, 10 / 36, 0.5]));
    expect(box).toEqual({
      id: 'card-masked-3-7-1700000000123-0zai',
      refCode: 'CARD',
      category: 'financial',
      type: 'credit_card',
      label: 'Masked Card Number',
      valuePreview: 'Card: •••• 4242',
      bbox: { x: 5, y: 6, w: 70, h: 3 },
      active: true,
      page: 3,
      style: 'mosaic',
    });
    expect(Object.keys(box)).toEqual(['id', 'refCode', 'category', 'type', 'label', 'valuePreview', 'bbox', 'active', 'page', 'style']);
  });

  it.each([
    ['SSN: 123-45-6789', 'ssn', 'SSN', 'identity', 'ssn'],
    ['AB 12 34 56 C', 'nino', 'NINO', 'identity', 'nino'],
    ['4111 1111 1111 1111', 'card', 'CARD', 'financial', 'credit_card'],
    ['GB29 NWBK 6016 1331 9268 19', 'iban', 'IBAN', 'financial', 'bank_account'],
    ['Sort Code: 12-34-56', 'bank', 'BANK', 'financial', 'bank_account'],
    ['jo@example.org', 'email', 'EMAIL', 'contact', 'email'],
    ['07700 900123', 'phone', 'PHONE', 'contact', 'phone'],
  ])('%s gives id prefix %s and refCode %s', (text, prefix, refCode, category, type) => {
    const [box] = detectInTextItem(inputOf(text), 'blur', fixedIds(42));
    expect(box.id).toBe(`${prefix}-1-0-42-0000`);
    expect([box.refCode, box.category, box.type, box.style]).toEqual([refCode, category, type, 'blur']);
  });

  it('falls back to the item box, clipped to the page, without a locator or when it finds no word', () => {
    const clipped = { ...inputOf('07700 900123'), leftPct: 40, topPct: 95, widthPct: 70, heightPct: 8 };
    expect(detectInTextItem(clipped, 'blackout')[0].bbox).toEqual({ x: 40, y: 95, w: 60, h: 5 });
    const noWord = { ...inputOf('07700 900123'), locate: () => undefined };
    expect(detectInTextItem(noWord, 'blackout')[0].bbox).toEqual({
      x: ITEM_BOX.leftPct,
      y: ITEM_BOX.topPct,
      w: ITEM_BOX.widthPct,
      h: ITEM_BOX.heightPct,
    });
  });

  it('asks the locator for the covered range in UTF-16 code units', () => {
    const calls: [number, number][] = [];
    const input = {
      ...inputOf('\u{1F4B3}\u{1F4B3} Sort Code: 12-34-56'),
      locate: (start: number, length: number) => {
        calls.push([start, length]);
        return undefined;
      },
    };
    detectInTextItem(input, 'blackout');
    expect(calls).toEqual([[16, 8]]);
  });
});
