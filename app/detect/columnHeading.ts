/**
 * The heading of a table column: walking up from a cell through the cells above it in the same
 * column, past the other rows' values, to the first cell that is not a value of the same shape. Lines
 * with nothing in the column are passed over: an empty cell, or another column's line set between
 * this column's rows, as forms with fields of several heights do. The walk stops where the column
 * ends: a gap of several lines.
 */
import type { LineCell, PageLine } from './pageLines';

/** Lines of one table are rarely further apart than this many line heights. */
const ROW_GAP = 2.5;
/** How far up a heading may stand: a long statement's column runs down the whole page. */
const MAX_ROWS = 60;

function sharesColumn(a: LineCell, b: LineCell, slack: number): boolean {
  return a.left < b.right + slack && b.left < a.right + slack;
}

/**
 * The text of the heading over `cell` on line `l`, when the first cell above it that `isValue` does not
 * take is one that `isHeading` takes; none otherwise.
 */
export function columnHeading(
  lines: readonly PageLine[],
  l: number,
  cell: LineCell,
  isHeading: (text: string) => boolean,
  isValue: (text: string) => boolean,
): string | undefined {
  const height = lines[l].bottom - lines[l].top;
  let below = lines[l];
  for (let k = l - 1; k >= 0 && l - k <= MAX_ROWS; k -= 1) {
    const above = lines[k];
    if (below.top - above.bottom > height * ROW_GAP) return undefined;
    const hit = above.cells.find((c) => sharesColumn(c, cell, height * 0.5));
    if (!hit) continue;
    const text = above.text.slice(hit.start, hit.end).trim();
    if (isHeading(text)) return text;
    if (!isValue(text)) return undefined;
    below = above;
  }
  return undefined;
}
