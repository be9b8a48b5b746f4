/** Test helpers for the personal pass: a page laid out from rows of cells, and the real name lexicon. */
import nlp from 'compromise/two';
import { type NameLexicon, lexiconOf } from './nameLexicon';
import type { TextItem, WordBox } from '../model/textTypes';

export const TEST_PAGE = { pageNumber: 1, width: 600, height: 800 } as const;
const CHAR_PCT = 0.9;
const COLUMN_PCT = 30;
const ROW_PCT = 2;

/**
 * One item per cell: row r at 5 + 2r percent down (a gap row where a row is empty), cell c at
 * 5 + 30c percent across, each character 0.9 percent wide, with one word box per word.
 */
export function pageOf(rows: readonly (string | readonly string[])[]): TextItem[] {
  return placedPage(rows.flatMap((row, r) => (typeof row === 'string' ? [row] : row).map((str, c) => [str, c, 5 + ROW_PCT * r] as const)));
}

/**
 * One item per cell, each in column c (5 + 30c percent across) at its own height, in percent down: a
 * form whose columns' lines do not share baselines.
 */
export function placedPage(cells: readonly (readonly [str: string, column: number, topPct: number])[]): TextItem[] {
  return cells.filter(([str]) => str !== '').map(([str, c, topPct]) => {
    const leftPct = 5 + COLUMN_PCT * c;
    const words: WordBox[] = [...str.matchAll(/\S+/g)].map((m) => ({
      start: m.index,
      end: m.index + m[0].length,
      x: leftPct + m.index * CHAR_PCT,
      y: topPct,
      w: m[0].length * CHAR_PCT,
      h: 1.2,
    }));
    return { str, leftPct, topPct, widthPct: str.length * CHAR_PCT, heightPct: 1.2, words };
  });
}

export const testLexicon: NameLexicon = lexiconOf((nlp.model() as { one: { lexicon: Record<string, string> } }).one.lexicon);
