/**
 * Numbers set one group per table cell, as forms with a box per group of four print a card or an
 * IBAN: neighbouring cells of short groups joined with spaces, for the checked finders to confirm.
 */
import type { PageLine } from './pageLines';
import { type Stretch, joinStretches, lineStretch } from './stretch';

/** One group of a card number or an IBAN. */
const GROUP = /^[A-Z0-9]{2,6}$/;

/** Each run of two or more neighbouring cells of groups on `line`, joined; the ranges of its cells. */
export function groupedCells(line: PageLine): (Stretch & { cells: readonly (readonly [number, number])[] })[] {
  const out: (Stretch & { cells: [number, number][] })[] = [];
  let run: Stretch | undefined;
  let cells: [number, number][] = [];
  const flush = () => {
    if (run && cells.length >= 2) out.push({ ...run, cells });
    run = undefined;
    cells = [];
  };
  for (const cell of line.cells) {
    const text = line.text.slice(cell.start, cell.end).trim();
    if (!GROUP.test(text) || !/\d/.test(text)) {
      flush();
      continue;
    }
    const part = lineStretch(line, cell.start, cell.end);
    const from = run ? run.text.length + 1 : 0;
    run = run ? joinStretches(run, ' ', part) : part;
    cells.push([from, run.text.length]);
  }
  flush();
  return out;
}
