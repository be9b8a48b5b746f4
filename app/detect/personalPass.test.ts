import { describe, expect, it } from 'vitest';
import { fixedIds } from './detectTestKit';
import { findPersonalMatches, detectPersonalData } from './personalPass';
import { TEST_PAGE, pageOf, placedPage, testLexicon } from './personalTestKit';
import { PAGE, boxedText, tracked } from './testing/pageRuns';
import type { PersonalKind } from './personalKinds';

const THIS_YEAR = 2026;

/** What the pass finds on a page, as "kind: text" in reading order. */
function found(rows: readonly (string | readonly string[])[]): string[] {
  return foundIn(pageOf(rows));
}

function foundIn(items: Parameters<typeof findPersonalMatches>[0]): string[] {
  const { lines, matches } = findPersonalMatches(items, TEST_PAGE, testLexicon, THIS_YEAR);
  return matches
    .slice()
    .sort((a, b) => a.line - b.line || a.start - b.start)
    .map((m) => `${m.kind}: ${lines[m.line].text.slice(m.start, m.end)}`);
}

const k = (kind: PersonalKind, text: string) => `${kind}: ${text}`;

describe('personal pass: what is found', () => {
  it.each<[string, (string | string[])[], string[]]>([
    ['a salutation with a title', ['Dear Ms Jane Whitfield,'], [k('name', 'Jane Whitfield')]],
    ['a salutation with a given name alone', ['Dear Siobhan,'], [k('name', 'Siobhan')]],
    ['a label and a colon', ['Patient: Oliver Brennan'], [k('name', 'Oliver Brennan')]],
    ['a label in the cell to the left', [['Account holder', 'MARGARET O\'NEILL']], [k('name', "MARGARET O'NEILL")]],
    ['a label alone above its value', ['Tenant:', 'Priya Natarajan'], [k('name', 'Priya Natarajan')]],
    ['a title in running text', ['The claim was made by Dr Chinedu Okafor last year.'], [k('name', 'Chinedu Okafor')]],
    ['a known given name in running text', ['Payment received from Tomasz Kowalczyk on account.'], [k('name', 'Tomasz Kowalczyk')]],
    ['an initial and a known surname', ['Transfer from J Smith'], [k('name', 'J Smith')]],
    ['a signature under a sign-off', ['Yours sincerely,', '', 'Hiroshi Tanaka', 'Head of Lending'], [k('name', 'Hiroshi Tanaka')]],
    [
      'a column headed by a name label',
      [['Employee name', 'Grade'], ['Aleksandra Nowak', 'B2'], ['Kofi Mensah', 'C1']],
      [k('name', 'Aleksandra Nowak'), k('name', 'Kofi Mensah')],
    ],
    [
      'a UK address block under a name',
      ['Mrs Ewa Kowalczyk', 'Flat 3, 27 Albion Road', 'Hove', 'BN3 4PL'],
      [k('name', 'Ewa Kowalczyk'), k('address', 'Flat 3, 27 Albion Road'), k('address', 'Hove'), k('address', 'BN3 4PL')],
    ],
    ['a one-line UK address with a label', ['Address: 14 Baker Street, London NW1 6XE'], [k('address', '14 Baker Street, London NW1 6XE')]],
    [
      'a US address block',
      ['Sam Rivera', '1600 Elm Street Apt 4B', 'Springfield, IL 62704-1234'],
      [k('name', 'Sam Rivera'), k('address', '1600 Elm Street Apt 4B'), k('address', 'Springfield, IL 62704-1234')],
    ],
    [
      'a Canadian address block',
      ['Ms Chloé Tremblay', '455 Rue Sainte-Catherine Ouest, Apt 1203', 'Montréal, QC H3B 1A7'],
      [k('name', 'Chloé Tremblay'), k('address', '455 Rue Sainte-Catherine Ouest, Apt 1203'), k('address', 'Montréal, QC H3B 1A7')],
    ],
    [
      'an address inside a sentence',
      ['We have written to the tenant at 8 Mill Lane, Ely CB7 4AB about the arrears owed since March of this year.'],
      [k('address', '8 Mill Lane, Ely CB7 4AB')],
    ],
    ['a date of birth after its label', ['Date of birth: 14/03/1986'], [k('dob', '14/03/1986')]],
    ['D.O.B. with a month name', ['D.O.B. 3rd March 1979'], [k('dob', '3rd March 1979')]],
    ['DOB in the next cell', [['DOB', '1990-07-21']], [k('dob', '1990-07-21')]],
    ['born on, US order', ['Born on July 4, 1961 in Ohio'], [k('dob', 'July 4, 1961')]],
    ['a format hint between label and date', ['Date of birth (dd/mm/yyyy): 02/11/1975'], [k('dob', '02/11/1975')]],
    [
      'a list of names after a label',
      ['Attendees: Sarah Connolly, Ravi Shankar, Meera Joshi and Tom Baker'],
      [k('name', 'Sarah Connolly'), k('name', 'Ravi Shankar'), k('name', 'Meera Joshi'), k('name', 'Tom Baker')],
    ],
    ['names that share a surname', ['Tenant(s): Paul and Linda Harrow'], [k('name', 'Paul'), k('name', 'Linda Harrow')]],
    ['a job title after a name is no name', ['Prepared by: Anil Kapoor, Senior Partner'], [k('name', 'Anil Kapoor')]],
    ['a surname in capitals before the given name', ['Patient name: SMITH, John'], [k('name', 'SMITH, John')]],
    ['letters of other alphabets', ['Dear Ms Zoë Łukasiewicz,', 'Patient: Amélie Dubois'], [k('name', 'Zoë Łukasiewicz'), k('name', 'Amélie Dubois')]],
    ['initials in capitals after a title in capitals', ['Account name: MR J A SMITHSON'], [k('name', 'J A SMITHSON')]],
    ["whose field it is, before the label", ["Mother's maiden name: Fitzgerald"], [k('name', 'Fitzgerald')]],
    [
      'a column headed by a role that names people',
      [['Passenger', 'Seat'], ['Olusegun Adeyemi', '14C'], ['Marta Vidal', '14D']],
      [k('name', 'Olusegun Adeyemi'), k('name', 'Marta Vidal')],
    ],
    [
      'a column of dates of birth',
      [['Name', 'Date of birth'], ['Ana Silva', '12 Jan 1984'], ['Sean Kelly', '30 Sep 1991']],
      [k('name', 'Ana Silva'), k('dob', '12 Jan 1984'), k('name', 'Sean Kelly'), k('dob', '30 Sep 1991')],
    ],
  ])('%s', (_label, rows, expected) => {
    expect(found(rows)).toEqual(expected);
  });
});

describe('personal pass: forms that print each label over its field', () => {
  it('reads box codes and owners in labels, and passes over lines of the next column set between', () => {
    // Three columns whose lines do not share baselines: the address's lines sit between the name's.
    const items = placedPage([
      ["e Employee's first name", 0, 5],
      ['Last name', 1, 5],
      ["f Employee's address", 2, 5],
      ['2217 Linden Avenue Apt 3', 2, 6.2],
      ['Dolores M', 0, 7],
      ['Fairweather', 1, 7],
      ['Dayton, OH 45410', 2, 7.8],
    ]);
    expect(foundIn(items)).toEqual([
      k('address', '2217 Linden Avenue Apt 3'),
      k('name', 'Dolores M'),
      k('name', 'Fairweather'),
      k('address', 'Dayton, OH 45410'),
    ]);
  });

  it.each<[string, (string | string[])[], string[]]>([
    ['a surname alone under its label, forenames beside it', [['Surname', 'Forename(s)'], ['OKONKWO-BLAKE', 'Tobias Ikenna']], [k('name', 'OKONKWO-BLAKE'), k('name', 'Tobias Ikenna')]],
    ['a boxed date under a birth label with an owner and a hint', [["Child's date of birth (DD MM YYYY)"], ['09 06 1988']], [k('dob', '09 06 1988')]],
    [
      'an address block under its label, with no postcode in it',
      ['Home address', 'Flat 12, Marlow Court', '41 Whitecross Road', 'Sheffield'],
      [k('address', 'Flat 12, Marlow Court'), k('address', '41 Whitecross Road'), k('address', 'Sheffield')],
    ],
    ['a postcode under its label, the label left out', ['Postcode', 'SW1A 1AA'], [k('address', 'SW1A 1AA')]],
    ['a postcode written one character a box', [['Postcode', 'S 8', '0 U E']], [k('address', 'S8 0UE')]],
    ['an initial and a surname under a signature label', [['Signature', 'Date'], ['T Okonkwo-Blake', '28 11 2026']], [k('name', 'T Okonkwo-Blake')]],
  ])('%s', (_label, rows, expected) => {
    expect(found(rows)).toEqual(expected);
  });

  it.each<[string, (string | string[])[]]>([
    ['boxed dates that are not dates of birth', [['Date', '28 11 2026'], 'Permit issued 14 03 2019 by the office.']],
    ['an address label over a line that is no address', ['Correspondence address', 'Same as home address']],
    ['a name-part label over a heading', [['Surname', 'Grade'], ['Total', 'B2']]],
    ['letter-spaced words and codes that are no postcode', ['T O T A L  D U E', 'R E F 1 2 3 4']],
  ])('leaves alone %s', (_label, rows) => {
    expect(found(rows)).toEqual([]);
  });
});

describe('personal pass: letter-spaced lines', () => {
  it('closes up a tracked line before reading it, and boxes the name from its own characters', () => {
    const items = [tracked('Account holder: Rhiannon Pryce', 10, 10)];
    const boxes = detectPersonalData(items, PAGE, 'blackout', testLexicon, fixedIds(1_700_000_000_000));
    expect(boxes.map((b) => [b.type, b.valuePreview, boxedText(items, b.bbox)])).toEqual([['person_name', 'Rhiannon Pryce', 'RhiannonPryce']]);
  });
});

describe('personal pass: traps that are not personal data', () => {
  it.each<[string, (string | string[])[]]>([
    ['company names', ['Morgan Grenfell Holdings Ltd', 'Payment to Tesco Stores', 'Wells Fargo Bank']],
    ['street names in prose', ['The branch on Victoria Road has moved to Kings Street.']],
    ['headings in title case', ['Grace Period', 'Account Summary', 'Opening Balance', 'Victoria Station']],
    ['months and days', ['Statement for June 2024', 'Paid on Monday 3 March', 'May Payments']],
    ['dates that are not dates of birth', ['Statement date: 14/03/2024', [' Due date', '01/05/2024'], 'Issued 3 March 1999']],
    ['a birth label with an impossible date', ['Date of birth: 31/31/1986', 'DOB: 01/01/2091']],
    ['reference codes shaped like postcodes', ['Reference: AB12 3CD', 'Policy number: SW1A 1AA']],
    ['salutations to no one in particular', ['Dear Sir or Madam,', 'Dear Customer,', 'Dear Valued Customer,']],
    ['product names', ['Amazon Prime membership', 'Microsoft Office licence']],
    ['a name column heading with amounts under it', [['Name', 'Amount'], ['Total', '12.50']]],
    ['companies and counts after labels that may name people', ['Bill to: Northwind Traders', 'Attendees: 14 members of staff', 'Reviewed by: Finance Team']],
  ])('%s', (_label, rows) => {
    expect(found(rows)).toEqual([]);
  });
});

describe('personal pass: boxes', () => {
  it('boxes each line of an address from its own characters, as personal findings', () => {
    const items = pageOf(['Dear Ms Jane Whitfield,', 'Flat 3, 27 Albion Road', 'BN3 4PL']);
    const boxes = detectPersonalData(items, TEST_PAGE, 'blackout', testLexicon, fixedIds(1_700_000_000_000));
    expect(boxes.map((b) => [b.type, b.category, b.refCode, b.page, b.active, b.style])).toEqual([
      ['person_name', 'personal', 'NAME', 1, true, 'blackout'],
      ['postal_address', 'personal', 'ADDR', 1, true, 'blackout'],
      ['postal_address', 'personal', 'ADDR', 1, true, 'blackout'],
    ]);
    // The name's box starts at "Jane", not at "Dear": 8 characters in at 0.9 percent each, less the margin.
    expect(boxes[0].bbox.x).toBeCloseTo(5 + 8 * 0.9 - 0.2, 5);
    // It ends past the last "d" but short of the comma after it, which shares the word.
    const right = boxes[0].bbox.x + boxes[0].bbox.w;
    expect(right).toBeGreaterThanOrEqual(5 + 22 * 0.9 + 0.2);
    expect(right).toBeLessThan(5 + 22.5 * 0.9 + 0.2);
    expect(boxes[0].id).toMatch(/^name-1-0-1700000000000-[0-9a-z]{4}$/);
  });
});
