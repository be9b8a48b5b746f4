/**
 * Letter-spaced text: a producer that sets each character apart reads back as "5 4 2 5 2 3 3 4 …",
 * where no value pattern matches; its word spaces may even be wide enough to part cells. Such runs
 * are closed up, keeping one space only where the gap is clearly wider than the letter spacing, as
 * between words.
 */
import type { PctBox } from '../model/textTypes';
import type { Stretch } from './stretch';

/** Four single characters at least, parted by single spaces or cell breaks. */
const SPACED_RUN = /(?<!\S)\S(?:[ \t]\S){3,}(?!\S)/g;

/** A stretch closed up, and the ranges of its text that were letter-spaced runs. */
export interface ClosedUp extends Stretch {
  readonly runs: readonly (readonly [number, number])[];
}

/**
 * The stretch with its letter-spaced runs closed up, or none when it has none. `boxOf` gives a
 * character's box on the page, from which the gaps between characters are measured.
 */
export function closeLetterSpacing(s: Stretch, boxOf: (i: number) => PctBox | undefined): ClosedUp | undefined {
  const runs = [...s.text.matchAll(SPACED_RUN)];
  if (runs.length === 0) return undefined;
  let text = '';
  const sources: Stretch['sources'][number][] = [];
  const closed: [number, number][] = [];
  let at = 0;
  for (const run of runs) {
    text += s.text.slice(at, run.index);
    sources.push(...s.sources.slice(at, run.index));
    const start = text.length;
    const spaces = wordSpaces(run.index, run[0].length, boxOf);
    for (let i = run.index; i < run.index + run[0].length; i += 1) {
      const c = s.text[i];
      if (c === '\t' || spaces.has(i)) {
        text += ' ';
        sources.push(undefined);
      } else if (c !== ' ') {
        text += c;
        sources.push(s.sources[i]);
      }
    }
    closed.push([start, text.length]);
    at = run.index + run[0].length;
  }
  text += s.text.slice(at);
  sources.push(...s.sources.slice(at));
  return { text, sources, runs: closed };
}

/**
 * The spaces of a run at `from` that part words: gaps over 1.6 times the run's middle gap. Where the
 * characters' boxes touch (their advances hold the letter spacing), a word space is any gap of more
 * than a fifth of a character's width.
 */
function wordSpaces(from: number, length: number, boxOf: (i: number) => PctBox | undefined): Set<number> {
  const gaps: { at: number; gap: number }[] = [];
  const widths: number[] = [];
  for (let i = from + 1; i < from + length; i += 2) {
    const before = boxOf(i - 1);
    const after = boxOf(i + 1);
    if (!before || !after) return new Set();
    gaps.push({ at: i, gap: after.x - (before.x + before.w) });
    widths.push(before.w);
  }
  const middleOf = (values: number[]) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const middle = middleOf(gaps.map((g) => g.gap));
  // Characters without boxes of their own (one box for a whole run, shared out) have no gaps at all: all close.
  const least = middle > 0 ? middle * 1.6 : middleOf(widths) * 0.2;
  return new Set(gaps.filter((g) => g.gap > least).map((g) => g.at));
}
