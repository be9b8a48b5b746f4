/**
 * A number read with low confidence is read again, digits only, from its own line: a reader that
 * took a 5 for an S or dropped a digit often gets it right when told only digits can be there.
 * The second reading is kept only when it validates and the first does not: a card number by its
 * Luhn digit, or, read with the rest of its line, a number whose check or label the studio knows (an
 * IBAN, a routing number, an NHS number, an SSN, a sort code or account number after its label). Pure.
 */
import type { FindingKind } from './findingKinds';
import type { ReadLine, ReadPage, ReadWord } from './ocr';
import { UNSURE_CONFIDENCE } from './uncertainReads';
import { isValidCardNumber } from './validators';
import { findValues } from './valueFinders';
import { findLabelledValues } from './valueLabels';
import type { ValueMatch } from './valueMatch';

/** What a digits-only reading may give. */
export const NUMBER_CHARACTERS = '0123456789';

/** Letters a reader gives for digits; a word of digits and these is shaped like a number. */
const LOOKALIKES = /[OoDQIl|!ZzSsGbBgq]/g;

function numberShaped(word: ReadWord): boolean {
  const text = word.text.replace(/[-./]/g, '');
  const digits = text.replace(/\D/g, '').length;
  const lookalikes = text.match(LOOKALIKES)?.length ?? 0;
  return digits > 0 && text.length >= 2 && digits + lookalikes === text.length;
}

/** A run of a line's words, from `start` to `end` (excluded). */
export interface WordRun {
  readonly line: number;
  readonly start: number;
  readonly end: number;
}

/** Runs of consecutive number-shaped words of which at least one was read with low confidence. */
export function unsureNumberRuns(page: ReadPage): WordRun[] {
  const runs: WordRun[] = [];
  page.lines.forEach((line, index) => {
    for (let i = 0; i < line.words.length; ) {
      if (!numberShaped(line.words[i])) {
        i += 1;
        continue;
      }
      let j = i;
      while (j < line.words.length && numberShaped(line.words[j])) j += 1;
      if (line.words.slice(i, j).some((w) => w.confidence < UNSURE_CONFIDENCE)) runs.push({ line: index, start: i, end: j });
      i = j;
    }
  });
  return runs;
}

/**
 * Kinds of the general pass whose finders accept a number only when it passes a check (Luhn, MOD 97,
 * the NHS digit, the SSA's rules): a misread number rarely passes them by chance. Its bank numbers
 * (any digits after a bank word), phones and NI numbers are left out, since nearly any digits fit those.
 */
const CHECKED_KINDS: ReadonlySet<FindingKind> = new Set(['card', 'iban', 'ssn', 'itin', 'nhs']);

/** Whether the run's words, read in their line with `before` and `after`, make a number that passes its check. */
export function validates(before: readonly ReadWord[], words: readonly ReadWord[], after: readonly ReadWord[]): boolean {
  // A letter read among the digits is no digit: dropping it could make a number that passes by chance.
  const compact = words.map((w) => w.text).join('').replace(/[-./]/g, '');
  if (/^\d{13,19}$/.test(compact) && isValidCardNumber(compact)) return true;
  const head = before.map((w) => `${w.text} `).join('');
  const run = words.map((w) => w.text).join(' ');
  const text = head + run + after.map((w) => ` ${w.text}`).join('');
  const [start, end] = [head.length, head.length + run.length];
  const over = (m: ValueMatch) => m.start < end && start < m.end;
  // After a label, the label's own finder reads the value with its kind's shape and check (a routing number's digit).
  return findValues(text).some((m) => CHECKED_KINDS.has(m.kind) && over(m)) || findLabelledValues(text).some(over);
}

/** The run's words replaced by the second reading when that validates and the first does not. */
export function keepValidReading(page: ReadPage, run: WordRun, reread: readonly ReadWord[]): ReadPage {
  const words = page.lines[run.line].words;
  const [before, first, after] = [words.slice(0, run.start), words.slice(run.start, run.end), words.slice(run.end)];
  if (reread.length === 0 || validates(before, first, after) || !validates(before, reread, after)) return page;
  const lines: ReadLine[] = page.lines.map((line, index) =>
    index !== run.line ? line : { words: [...line.words.slice(0, run.start), ...reread, ...line.words.slice(run.end)] },
  );
  return { ...page, lines };
}

/** The pixel box round a run's words, widened by half their height. */
export function runBox(page: ReadPage, run: WordRun): { x0: number; y0: number; x1: number; y1: number } {
  const words = page.lines[run.line].words.slice(run.start, run.end);
  const y0 = Math.min(...words.map((w) => w.bbox.y0));
  const y1 = Math.max(...words.map((w) => w.bbox.y1));
  const pad = (y1 - y0) / 2;
  return {
    x0: Math.max(0, Math.min(...words.map((w) => w.bbox.x0)) - pad),
    y0: Math.max(0, y0 - pad),
    x1: Math.min(page.width, Math.max(...words.map((w) => w.bbox.x1)) + pad),
    y1: Math.min(page.height, y1 + pad),
  };
}
