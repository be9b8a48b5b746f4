/** Merging of a page's overlapping candidates into one box per finding area. */
import type { RedactionBox } from '../model/redactionBox';

/** Share of the smaller box that must be covered before two boxes merge. */
const OVERLAP_THRESHOLD = 0.35;

/**
 * One pass in order: each box grows the first kept box on its page that it overlaps by more than the
 * threshold, or is kept itself. The kept box keeps its identity; a grown box is not compared again.
 */
export function mergeOverlappingBoxes(boxes: readonly RedactionBox[]): RedactionBox[] {
  const kept: RedactionBox[] = [];
  for (const r of boxes) {
    const a = r.bbox;
    let merged = false;
    for (let i = 0; i < kept.length; i += 1) {
      const s = kept[i];
      if (s.page !== r.page) continue;
      const b = s.bbox;
      const left = Math.max(b.x, a.x);
      const top = Math.max(b.y, a.y);
      const right = Math.min(b.x + b.w, a.x + a.w);
      const bottom = Math.min(b.y + b.h, a.y + a.h);
      if (!(right > left && bottom > top)) continue;
      const ratio = ((right - left) * (bottom - top)) / Math.min(b.w * b.h, a.w * a.h);
      if (!(ratio > OVERLAP_THRESHOLD)) continue;
      const x = Math.min(b.x, a.x);
      const y = Math.min(b.y, a.y);
      kept[i] = {
        ...s,
        bbox: {
          x,
          y,
          w: Math.max(b.x + b.w, a.x + a.w) - x,
          h: Math.max(b.y + b.h, a.y + a.h) - y,
        },
      };
      merged = true;
      break;
    }
    if (!merged) kept.push(r);
  }
  return kept;
}
