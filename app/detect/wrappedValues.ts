/**
 * Values broken at a line end: the end of one line joined to the start of the next, as a reader
 * rejoins them. A value wraps at the end of a line of prose or inside a narrow table cell, so the
 * last cell of a line is tried with the first of the next, and every cell with the one below it in
 * its column.
 */
import type { PageLine } from './pageLines';
import { type Stretch, joinStretches, lineStretch } from './stretch';

/** A joined stretch; `seam` is where the second line's part starts. */
export interface WrapJoin extends Stretch {
  readonly seam: number;
}

/**
 * What a wrappable value is written with besides spaces: digits, an IBAN's capitals, the separators
 * and brackets of card, account and phone numbers, a masked card's stars and bullets. Such a value
 * starts and ends with one of these, so one wrapped over a line end holds the last of these before
 * the seam and the first after it.
 */
const WRAP_CHAR = /[0-9A-Z().+*\u2022-]/;
/** An e-mail address parts after its "@", a dot or a hyphen, or before the "@" or a dot; it is rejoined with no space. */
const MAIL_HEAD = /[@.\-_]$/;
const MAIL_TAIL = /^[@.]?\S*/;

/** Whether two lines lie close enough for the second to continue the first. */
export function continues(line: PageLine, next: PageLine): boolean {
  return next.top - line.bottom < (line.bottom - line.top) * 1.2;
}

/**
 * The joins worth matching between line `l` and the next line below it. `leftOf` gives the left edge,
 * in points, of a character of line `l`; a cell's line below continues from the word of the line
 * above that starts where the cell does, even where the row above set that word in a wider cell.
 */
export function wrapJoins(line: PageLine, next: PageLine, leftOf: (i: number) => number | undefined): WrapJoin[] {
  const height = line.bottom - line.top;
  const lastCell = line.cells[line.cells.length - 1];
  // [start, end) of the head's part of the line, and the index of the next line's cell.
  const pairs: [number, number, number][] = [[lastCell.start, lastCell.end, 0]];
  // Lines of one cell each are joined end to start only, as above.
  const oneColumn = line.cells.length === 1 && next.cells.length === 1;
  if (!oneColumn) next.cells.forEach((below, d) => {
    for (const cell of line.cells) {
      for (const word of line.text.slice(cell.start, cell.end).matchAll(/\S+/g)) {
        const at = cell.start + word.index;
        const left = leftOf(at);
        if (left === undefined || Math.abs(left - below.left) >= height) continue;
        if (!(d === 0 && at === lastCell.start)) pairs.push([at, cell.end, d]);
        return;
      }
    }
  });
  const out: WrapJoin[] = [];
  for (const [from, to, d] of pairs) {
    const headText = line.text.slice(from, to);
    const tailText = next.text.slice(next.cells[d].start, next.cells[d].end);
    const head = headText.trimEnd();
    const tail = tailText.trimStart();
    if (WRAP_CHAR.test(head.at(-1) ?? '') && WRAP_CHAR.test(tail.charAt(0))) {
      const a = lineStretch(line, from, to);
      const b = lineStretch(next, next.cells[d].start, next.cells[d].end);
      out.push({ ...joinStretches(a, ' ', b), seam: a.text.length });
    }
    // An address is split with nothing between its parts, so the parts are joined with nothing either.
    if (!headText.includes('@') && !tailText.includes('@')) continue;
    const headWord = /\S*$/.exec(head)?.[0] ?? '';
    const tailWord = MAIL_TAIL.exec(tail)?.[0] ?? '';
    if ((headWord.includes('@') || tailWord.includes('@')) && (MAIL_HEAD.test(headWord) || /^[@.]/.test(tailWord))) {
      const trimmedA = lineStretch(line, from, from + head.length);
      const lead = tailText.length - tail.length;
      const trimmedB = lineStretch(next, next.cells[d].start + lead, next.cells[d].end);
      out.push({ ...joinStretches(trimmedA, '', trimmedB), seam: trimmedA.text.length });
    }
  }
  return out;
}
