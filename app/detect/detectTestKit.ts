/** Test helpers: items with one word box per run of non-whitespace, one percentage point per character. */
import type { PctBox, WordBox } from '../model/textTypes';
import type { DetectionInput, IdSource } from './detectionTypes';
import { makeWordLocator } from './boxGeometry';

export const WORD_Y = 10;
export const WORD_H = 2;

/** Word boxes laid out so that character k sits at x = k. */
export function wordsOf(text: string): WordBox[] {
  return [...text.matchAll(/\S+/g)].map((m) => ({
    start: m.index,
    end: m.index + m[0].length,
    x: m.index,
    y: WORD_Y,
    w: m[0].length,
    h: WORD_H,
  }));
}

/** The characters a box made over `wordsOf(text)` covers, margin removed. */
export function coveredText(text: string, box: PctBox): string {
  const start = Math.round(box.x + 0.2);
  const end = Math.round(box.x + box.w - 0.2);
  return text.slice(start, end);
}

export const ITEM_BOX = { leftPct: 5, topPct: 6, widthPct: 70, heightPct: 3 } as const;

export function inputOf(str: string, withWords = false): DetectionInput {
  return {
    str,
    ...ITEM_BOX,
    page: 1,
    index: 0,
    ...(withWords ? { locate: makeWordLocator(wordsOf(str)) } : {}),
  };
}

/** A clock fixed at `now` and a random source cycling through `values`. */
export function fixedIds(now: number, values: readonly number[] = [0]): IdSource {
  let i = 0;
  return {
    now: () => now,
    random: () => {
      const v = values[i % values.length];
      i += 1;
      return v;
    },
  };
}
