/** Detection over one page's text items: widen, detect per item, merge. */
import type { BoxStyle, RedactionBox } from '../model/redactionBox';
import type { TextItem, WordLocator } from '../model/textTypes';
import { type IdSource, systemIdSource } from './detectionTypes';
import { makeWordLocator, padBox } from './boxGeometry';
import { detectInTextItem } from './detectInTextItem';
import { mergeOverlappingBoxes } from './mergeBoxes';

/**
 * The item's word locator, or none. Word offsets count from the untrimmed `str`, so they are only
 * trusted when trimming removed nothing.
 */
export function itemLocator(item: TextItem, text: string): WordLocator | undefined {
  const words = item.words;
  if (!words || words.length === 0 || item.str !== text) return undefined;
  return makeWordLocator(words);
}

/** The page's candidate boxes, merged, in order of first appearance. */
export function detectPageBoxes(
  items: readonly TextItem[],
  pageNumber: number,
  style: BoxStyle,
  ids: IdSource = systemIdSource,
): RedactionBox[] {
  const candidates: RedactionBox[] = [];
  items.forEach((item, index) => {
    const text = (item.str ?? '').trim();
    if (text.length === 0) return;
    const box = padBox(item.leftPct, item.topPct, item.widthPct, item.heightPct);
    const locate = itemLocator(item, text);
    const found = detectInTextItem(
      {
        str: text,
        leftPct: box.x,
        topPct: box.y,
        widthPct: box.w,
        heightPct: box.h,
        page: pageNumber,
        index,
        ...(locate ? { locate } : {}),
      },
      style,
      ids,
    );
    candidates.push(...found);
  });
  return mergeOverlappingBoxes(candidates);
}
