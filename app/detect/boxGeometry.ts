/** The margin rule and the word locator, shared by detection and find. */
import type { PctBox, WordBox, WordLocator } from '../model/textTypes';

/** Margin around text boxes, in percentage points of the page. */
const MARGIN = 0.2;

/** Widens a box by the margin, clamped at the page's top-left and bottom-right edges. */
export function padBox(x: number, y: number, w: number, h: number): PctBox {
  const px = Math.max(0, x - MARGIN);
  const py = Math.max(0, y - MARGIN);
  return {
    x: px,
    y: py,
    w: Math.min(100 - px, w + 2 * MARGIN),
    h: Math.min(100 - py, h + 2 * MARGIN),
  };
}

/** A locator giving the widened union of the words that share a character with [start, start + length). */
export function makeWordLocator(words: readonly WordBox[]): WordLocator {
  return (start, length) => {
    const end = start + length;
    let left = Infinity;
    let top = Infinity;
    let right = -Infinity;
    let bottom = -Infinity;
    let found = false;
    for (const word of words) {
      if (word.start < end && word.end > start) {
        found = true;
        left = Math.min(left, word.x);
        top = Math.min(top, word.y);
        right = Math.max(right, word.x + word.w);
        bottom = Math.max(bottom, word.y + word.h);
      }
    }
    return found ? padBox(left, top, right - left, bottom - top) : undefined;
  };
}
