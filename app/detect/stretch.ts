/** Stretches of page text that the page pass matches, each character mapped back to its item. */
import type { CharSource, PageLine } from './pageLines';

/** A stretch of text with, for each UTF-16 unit, the character it stands for on the page. */
export interface Stretch {
  readonly text: string;
  readonly sources: readonly (CharSource | undefined)[];
}

/** Characters [start, end) of a line. */
export function lineStretch(line: PageLine, start: number, end: number): Stretch {
  return { text: line.text.slice(start, end), sources: line.sources.slice(start, end) };
}

/** Two stretches with `glue` between them; the glue stands for no character of the page. */
export function joinStretches(a: Stretch, glue: string, b: Stretch): Stretch {
  return {
    text: a.text + glue + b.text,
    sources: [...a.sources, ...new Array<undefined>(glue.length).fill(undefined), ...b.sources],
  };
}
