/**
 * A page's lines with their letter-spaced runs closed up ("R h i a n n o n P r y c e" read as
 * "Rhiannon Pryce"), for passes that read lines whole. Every character still maps to its place on
 * the page, and the cells are measured again from the characters they now hold.
 */
import { closeLetterSpacing } from './letterSpacing';
import { CELL_BREAK, type LineCell, type PageLine, charBox, spanOf } from './pageLines';
import type { TextItem } from '../model/textTypes';

/** The lines, each letter-spaced run closed up; lines without one are returned as they are. */
export function closeSpacedLines(lines: readonly PageLine[], items: readonly TextItem[], width: number): PageLine[] {
  return lines.map((line) => {
    const closed = closeLetterSpacing(line, (i) => {
      const s = line.sources[i];
      return s && charBox(items[s.item], s.offset);
    });
    if (!closed) return line;
    const next: PageLine = { ...line, text: closed.text, sources: closed.sources, cells: [] };
    const cells: LineCell[] = [];
    let start = 0;
    for (let i = 0; i <= closed.text.length; i += 1) {
      if (i < closed.text.length && closed.text[i] !== CELL_BREAK) continue;
      const span = spanOf(items, next, start, i, width);
      const edge = cells.length > 0 ? cells[cells.length - 1].right : (line.cells[0]?.left ?? 0);
      cells.push({ start, end: i, left: span?.left ?? edge, right: span?.right ?? edge });
      start = i + 1;
    }
    return { ...next, cells };
  });
}
