/**
 * Dates of birth: a date in any common form (forms' boxed "09 06 1988" too) after a birth label (DOB, D.O.B., Date of birth, Born),
 * on the same line or in the cell beside it, or below a birth label heading its column. Other dates
 * (statement dates, due dates) are never taken: the label is what makes a date personal.
 */
import { CELL_BREAK, type PageLine } from './pageLines';
import { type PersonalMatch, personalPreview } from './personalKinds';
import { columnHeading } from './columnHeading';
import { labelCore } from './formLabels';

const MONTH = String.raw`(?:jan(?:uary)?|feb(?:ruary)?|mar(?:ch)?|apr(?:il)?|may|june?|july?|aug(?:ust)?|sep(?:t(?:ember)?)?|oct(?:ober)?|nov(?:ember)?|dec(?:ember)?)\.?`;
const ORDINAL = String.raw`(?:st|nd|rd|th)?`;
/** The date forms people write, longest first so that a year is never left behind. */
const DATE = String.raw`(?:\d{1,2}${ORDINAL}(?:\s+of)?[\s-]+${MONTH},?[\s-]+\d{2,4}|${MONTH}\s+\d{1,2}${ORDINAL},?\s+\d{4}|\d{4}[-/.]\d{1,2}[-/.]\d{1,2}|\d{1,2}\s?[-/.]\s?\d{1,2}\s?[-/.]\s?\d{2,4}|\d{2} \d{2} \d{4})`;
const BIRTH_LABEL = String.raw`(?:date\s+of\s+birth|birth\s*date|d\.\s?o\.\s?b\.?|dob|born(?:\s+on)?)`;
/** A label, then what forms put between it and the value: punctuation, a format hint, a cell break. */
const LABELLED_DATE = new RegExp(String.raw`\b${BIRTH_LABEL}(?![a-z])[\s:.\-\u2013${CELL_BREAK}]*(?:\((?:[dmy]{1,4}[/.\-]?){3}\)[\s:]*)?(${DATE})(?![\d/.-]*\d)`, 'gi');
const WHOLE_DATE = new RegExp(String.raw`^${DATE}$`, 'i');
const HEADING = new RegExp(String.raw`^${BIRTH_LABEL}\W*$`, 'i');

/** Whether the digits of a written date could be a birth date: a real month and day, a year not in the future. */
export function plausibleBirthDate(text: string, thisYear: number): boolean {
  const numbers = text.match(/\d+/g)?.map(Number) ?? [];
  const year = numbers.find((n) => n >= 1000) ?? (numbers.length === 3 ? numbers[2] : undefined);
  if (year !== undefined && year >= 1000 && (year < 1880 || year > thisYear)) return false;
  if (!/[a-z]/i.test(text)) {
    // Numeric: day and month in either order must make sense.
    const small = numbers.filter((n) => n < 1000);
    const [a, b] = numbers[0] >= 1000 ? [small[1], small[0]] : [small[0], small[1]];
    if (a === undefined || b === undefined) return false;
    const dayMonth = a >= 1 && a <= 31 && b >= 1 && b <= 12;
    const monthDay = a >= 1 && a <= 12 && b >= 1 && b <= 31;
    return dayMonth || monthDay;
  }
  const day = numbers.find((n) => n < 1000);
  return day !== undefined && day >= 1 && day <= 31;
}

/** Every date of birth on the page's lines, each with the line it lies on. */
export function findBirthDates(lines: readonly PageLine[], thisYear: number): PersonalMatch[] {
  const out: PersonalMatch[] = [];
  lines.forEach((line, l) => {
    for (const m of line.text.matchAll(LABELLED_DATE)) {
      const value = m[1];
      const start = (m.index ?? 0) + m[0].lastIndexOf(value);
      if (plausibleBirthDate(value, thisYear)) out.push({ kind: 'dob', line: l, start, end: start + value.length, preview: personalPreview('dob', value) });
    }
    for (const cell of line.cells) {
      const value = line.text.slice(cell.start, cell.end).trim();
      if (!WHOLE_DATE.test(value) || !plausibleBirthDate(value, thisYear)) continue;
      if (out.some((m) => m.line === l && m.start < cell.end && m.end > cell.start)) continue;
      const isDate = (text: string) => WHOLE_DATE.test(text) || text === '';
      if (columnHeading(lines, l, cell, (text) => HEADING.test(labelCore(text)), isDate) === undefined) continue;
      const start = cell.start + line.text.slice(cell.start, cell.end).indexOf(value);
      out.push({ kind: 'dob', line: l, start, end: start + value.length, preview: personalPreview('dob', value) });
    }
  });
  return out;
}
