/**
 * The label of a table cell's value, where a reader would look for it: the cell to its left, or the
 * head of its column (every row below a header, down to where the table ends).
 */
import type { LineCell, PageLine } from './pageLines';
import { type LabelKind, labelKindOf } from './valueLabels';

/** A cell longer than this is prose, not a row of a table. */
const PROSE = 40;

const cellText = (line: PageLine, cell: LineCell) => line.text.slice(cell.start, cell.end).trim();

/** The kind of the label of cell `c` of line `l`, or none. */
export function cellLabel(lines: readonly PageLine[], l: number, c: number): LabelKind | undefined {
  const line = lines[l];
  if (c > 0) {
    const beside = labelKindOf(cellText(line, line.cells[c - 1]));
    if (beside) return beside;
  }
  return columnHead(lines, l, line.cells[c]);
}

/**
 * Up the column from line `l`: the first cell over the value's that is a label. The table ends at a
 * gap of more than two and a half lines, at two lines in a row with nothing in the column, at a
 * heading that is no label, and at a cell of prose.
 */
function columnHead(lines: readonly PageLine[], l: number, cell: LineCell): LabelKind | undefined {
  const height = lines[l].bottom - lines[l].top;
  let below = lines[l];
  let empty = 0;
  for (let k = l - 1; k >= 0; k -= 1) {
    const above = lines[k];
    if (below.top - above.bottom > height * 2.5) return undefined;
    below = above;
    const over = bestOverlap(above, cell, height);
    if (!over) {
      empty += 1;
      if (empty > 1) return undefined;
      continue;
    }
    empty = 0;
    const text = cellText(above, over);
    const kind = labelKindOf(text);
    if (kind) return kind;
    // A heading of some other kind, or prose, ends the column: the rows of a value's column hold figures.
    if (text.length > PROSE || !/\d/.test(text)) return undefined;
  }
  return undefined;
}

/** The cell of `line` that overlaps [cell.left, cell.right] most, a line height of slack each way. */
function bestOverlap(line: PageLine, cell: LineCell, slack: number): LineCell | undefined {
  let best: LineCell | undefined;
  let most = 0;
  for (const other of line.cells) {
    const overlap = Math.min(other.right, cell.right + slack) - Math.max(other.left, cell.left - slack);
    if (overlap > most) {
      most = overlap;
      best = other;
    }
  }
  return best;
}
