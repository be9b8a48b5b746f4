/**
 * Read lines that run down the page (a note pasted turned a quarter, a margin printed sideways)
 * are looked over as they read: each such group of lines is turned upright, detected on a page
 * turned the same way, and its boxes turned back. Looked over where they lie, the words of two
 * lines side by side share a band of the page, the rules take them for one line, and a value's
 * box spans both lines and swallows its neighbour's. Pure.
 */
import type { RedactionBox } from '../model/redactionBox';
import type { PctBox, TextItem } from '../model/textTypes';
import type { IdSource } from './detectionTypes';
import type { PageGeometry } from './pagePass';

/** Top to bottom: print turned a quarter clockwise. Bottom to top: a quarter counter-clockwise. */
type Run = 'down' | 'up';

/** A line runs down the page when its words follow one another downwards (or upwards) more than across. */
export function runOf(item: TextItem): Run | null {
  const words = item.words ?? [];
  if (words.length < 2 || !(item.heightPct > item.widthPct)) return null;
  const first = words[0];
  const last = words[words.length - 1];
  const dy = last.y + last.h / 2 - (first.y + first.h / 2);
  const dx = last.x + last.w / 2 - (first.x + first.w / 2);
  if (Math.abs(dy) <= Math.abs(dx) * 2) return null;
  return dy > 0 ? 'down' : 'up';
}

/** A box on the page, in percent, as it lies on the page turned so that the run reads left to right. */
function turned(b: PctBox, run: Run): PctBox {
  return run === 'down' ? { x: b.y, y: 100 - b.x - b.w, w: b.h, h: b.w } : { x: 100 - b.y - b.h, y: b.x, w: b.h, h: b.w };
}

/** The inverse of `turned`. */
function turnedBack(b: PctBox, run: Run): PctBox {
  return run === 'down' ? { x: 100 - b.y - b.h, y: b.x, w: b.h, h: b.w } : { x: b.y, y: 100 - b.x - b.w, w: b.h, h: b.w };
}

function turnedItem(item: TextItem, run: Run): TextItem {
  const b = turned({ x: item.leftPct, y: item.topPct, w: item.widthPct, h: item.heightPct }, run);
  return {
    ...item,
    leftPct: b.x,
    topPct: b.y,
    widthPct: b.w,
    heightPct: b.h,
    words: item.words?.map((w) => ({ ...w, ...turned(w, run) })),
  };
}

type Detect = (items: readonly TextItem[], geometry: PageGeometry, ids?: IdSource) => RedactionBox[];

/**
 * `detect` over the page's items, the lines running down the page turned upright first: lines
 * across the page are detected together as before, and each direction's lines on a page turned
 * that way. Boxes come back on the page.
 */
export function detectEveryRun(items: readonly TextItem[], geometry: PageGeometry, detect: Detect, ids?: IdSource): RedactionBox[] {
  const groups: Record<Run, TextItem[]> = { down: [], up: [] };
  const across: TextItem[] = [];
  for (const item of items) {
    const run = runOf(item);
    if (run) groups[run].push(item);
    else across.push(item);
  }
  if (groups.down.length === 0 && groups.up.length === 0) return detect(items, geometry, ids);
  const found = across.length > 0 ? detect(across, geometry, ids) : [];
  const side = { ...geometry, width: geometry.height, height: geometry.width };
  for (const run of ['down', 'up'] as const) {
    if (groups[run].length === 0) continue;
    for (const box of detect(groups[run].map((item) => turnedItem(item, run)), side, ids)) {
      found.push({ ...box, bbox: { ...box.bbox, ...turnedBack(box.bbox, run) } });
    }
  }
  return found;
}
