/**
 * The labels of values in table cells, where a reader would look for them: the cell to the left, or
 * the head of the column (every row below a header, down to where the table ends). Producers often
 * set a row's cells, or a header's labels, too close to part them as cells, so a column is told by
 * where its characters lie, not by the cells alone.
 */
import type { LineCell, PageLine } from './pageLines';
import { type LabelAt, type LabelKind, labelKindOf, labelsIn, valueCouldStartAt } from './valueLabels';

/** The left and right edges, in points, of characters [start, end) of line `l`. */
export type SpanOf = (l: number, start: number, end: number) => { left: number; right: number } | undefined;

/** A place on a line where a value may start, and the kind of the label that names it. */
export interface LabelledStart {
  readonly at: number;
  readonly cellEnd: number;
  readonly kind: LabelKind;
}

/** The labels of a line that stand in cells of their own, found once per line however many values look up to it. */
const LABELS_OF_LINE = new WeakMap<PageLine, readonly LabelAt[]>();

function headLabels(line: PageLine): readonly LabelAt[] {
  let labels = LABELS_OF_LINE.get(line);
  if (!labels) {
    labels = labelsIn(line.text).filter((label) => {
      const cell = line.cells.find((x) => x.start <= label.start && label.end <= x.end);
      return cell !== undefined && labelKindOf(cellText(line, cell)) !== undefined;
    });
    LABELS_OF_LINE.set(line, labels);
  }
  return labels;
}

/** A cell longer than this is prose, not a row of a table. */
const PROSE = 40;

const cellText = (line: PageLine, cell: LineCell) => line.text.slice(cell.start, cell.end).trim();

/**
 * Where values may start on line `l` under or beside a label: each word with a digit that follows no
 * such word in its cell (a name before it in the cell is no part of it).
 */
export function labelledStarts(lines: readonly PageLine[], l: number, spanOf: SpanOf): LabelledStart[] {
  const line = lines[l];
  const out: LabelledStart[] = [];
  line.cells.forEach((cell, c) => {
    let previousHadDigit = false;
    for (const word of line.text.slice(cell.start, cell.end).matchAll(/\S+/g)) {
      const hasDigit = /\d/.test(word[0]);
      const at = cell.start + word.index;
      if (hasDigit && !previousHadDigit && valueCouldStartAt(line.text, at)) {
        const first = word.index === line.text.slice(cell.start, cell.end).search(/\S/);
        const beside = first && c > 0 ? labelKindOf(cellText(line, line.cells[c - 1])) : undefined;
        const span = spanOf(l, at, at + word[0].length);
        const kind = beside ?? (span && columnHead(lines, l, span, spanOf));
        if (kind) out.push({ at, cellEnd: cell.end, kind });
      }
      previousHadDigit = hasDigit;
    }
  });
  return out;
}

/**
 * Up the column over [span.left, span.right]: the label of the first line above that has one over
 * it. The table ends at a gap of more than two and a half lines, at two lines in a row with nothing
 * in the column, at a heading that is no label, and at a cell of prose.
 */
function columnHead(
  lines: readonly PageLine[],
  l: number,
  span: { left: number; right: number },
  spanOf: SpanOf,
): LabelKind | undefined {
  const height = lines[l].bottom - lines[l].top;
  const left = span.left - height;
  const right = span.right + height;
  let below = lines[l];
  let empty = 0;
  for (let k = l - 1; k >= 0; k -= 1) {
    const above = lines[k];
    if (below.top - above.bottom > height * 2.5) return undefined;
    below = above;
    let best: LabelKind | undefined;
    let most = 0;
    for (const label of headLabels(above)) {
      const at = spanOf(k, label.start, label.end);
      const overlap = at ? Math.min(at.right, right) - Math.max(at.left, left) : 0;
      if (overlap > most) {
        most = overlap;
        best = label.kind;
      }
    }
    if (best) return best;
    const over = above.cells.find((x) => Math.min(x.right, right) > Math.max(x.left, left));
    if (!over) {
      empty += 1;
      if (empty > 1) return undefined;
      continue;
    }
    empty = 0;
    // A heading of some other kind, or prose, ends the column: the rows of a value's column hold figures.
    const text = cellText(above, over);
    if (text.length > PROSE || !/\d/.test(text)) return undefined;
  }
  return undefined;
}
