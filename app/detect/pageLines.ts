/**
 * A page's text items assembled into lines (items on one baseline, left to right) and cells (parts of a
 * line set apart by a wide gap, as table columns are), with a map from every character of a line back
 * to the item it came from, so that a value found on a line is boxed from its own characters.
 */
import type { PctBox, TextItem } from '../model/textTypes';

/** Where one character of a line comes from: item `item`, UTF-16 offset `offset` of its `str`. */
export interface CharSource {
  readonly item: number;
  readonly offset: number;
}

/** One cell of a line: `text` runs from `start` to `end` of the line's text. */
export interface LineCell {
  readonly start: number;
  readonly end: number;
  readonly left: number;
  readonly right: number;
}

export interface PageLine {
  /** The line's characters; items are joined by a space where they stand apart, cells by a tab. */
  readonly text: string;
  /** One entry per UTF-16 unit of `text`; none for the joining spaces and tabs. */
  readonly sources: readonly (CharSource | undefined)[];
  readonly cells: readonly LineCell[];
  /** Extent in points on the displayed page, y down. */
  readonly top: number;
  readonly bottom: number;
}

/** The cell separator in a line's text: the page pass's patterns never let a value run across it. */
export const CELL_BREAK = '\t';

/** A gap wider than this many line heights parts two cells; narrower than the second, no space is put in. */
const CELL_GAP = 1.1;
const JOIN_GAP = 0.12;

interface Placed {
  readonly index: number;
  readonly item: TextItem;
  readonly left: number;
  readonly right: number;
  readonly top: number;
  readonly bottom: number;
}

function placeItems(items: readonly TextItem[], W: number, H: number): Placed[] {
  const out: Placed[] = [];
  items.forEach((item, index) => {
    if ((item.str ?? '').trim().length === 0) return;
    const left = (item.leftPct / 100) * W;
    const top = (item.topPct / 100) * H;
    const right = left + (item.widthPct / 100) * W;
    const bottom = top + (item.heightPct / 100) * H;
    if (![left, top, right, bottom].every(Number.isFinite) || bottom <= top) return;
    out.push({ index, item, left, right, top, bottom });
  });
  return out;
}

/** Whether `p` sits on the line band [top, bottom] as a run of the same size would. */
function onLine(p: Placed, top: number, bottom: number): boolean {
  const h = bottom - top;
  const ph = p.bottom - p.top;
  if (ph > h * 1.8 || h > ph * 1.8) return false;
  const overlap = Math.min(bottom, p.bottom) - Math.max(top, p.top);
  return overlap >= 0.6 * Math.min(h, ph);
}

/** The page's lines, top to bottom. `width` and `height` are the displayed page size in points. */
export function assembleLines(items: readonly TextItem[], width: number, height: number): PageLine[] {
  const placed = placeItems(items, width, height).sort((a, b) => a.top + a.bottom - (b.top + b.bottom));
  const groups: { top: number; bottom: number; members: Placed[] }[] = [];
  for (const p of placed) {
    // Lines are few near any one item when taken in vertical order: look back over the last ones only.
    let home: (typeof groups)[number] | undefined;
    for (let g = groups.length - 1; g >= 0 && g >= groups.length - 6; g -= 1) {
      const group = groups[g];
      if (onLine(p, group.top, group.bottom) && !group.members.some((m) => overlapsAlong(m, p))) {
        home = group;
        break;
      }
    }
    if (home) {
      home.members.push(p);
    } else {
      groups.push({ top: p.top, bottom: p.bottom, members: [p] });
    }
  }
  return groups
    .map((g) => buildLine(g.members.sort((a, b) => a.left - b.left)))
    .sort((a, b) => a.top - b.top);
}

/** Two runs drawn over each other (overprinted "bold", a duplicate layer) do not make one line. */
function overlapsAlong(a: Placed, b: Placed): boolean {
  const overlap = Math.min(a.right, b.right) - Math.max(a.left, b.left);
  return overlap > 0.5 * Math.min(a.right - a.left, b.right - b.left);
}

function buildLine(members: readonly Placed[]): PageLine {
  let text = '';
  const sources: (CharSource | undefined)[] = [];
  const cells: LineCell[] = [];
  const height = Math.max(...members.map((m) => m.bottom - m.top));
  let cellStart = 0;
  let cellLeft = members[0].left;
  let prev: Placed | undefined;
  for (const m of members) {
    if (prev) {
      const gap = m.left - prev.right;
      if (gap > CELL_GAP * height) {
        cells.push({ start: cellStart, end: text.length, left: cellLeft, right: prev.right });
        text += CELL_BREAK;
        sources.push(undefined);
        cellStart = text.length;
        cellLeft = m.left;
      } else if (gap > JOIN_GAP * height && !/\s$/.test(text) && !/^\s/.test(m.item.str)) {
        text += ' ';
        sources.push(undefined);
      }
    }
    const str = m.item.str;
    for (let k = 0; k < str.length; k += 1) sources.push({ item: m.index, offset: k });
    text += str;
    prev = m;
  }
  cells.push({ start: cellStart, end: text.length, left: cellLeft, right: prev?.right ?? cellLeft });
  return {
    text,
    sources,
    cells,
    top: Math.min(...members.map((m) => m.top)),
    bottom: Math.max(...members.map((m) => m.bottom)),
  };
}

const WHITESPACE = /\s/;

/**
 * The box, in percent of the page and before the margin, of characters [offset, offset + 1) of an item.
 * Inside a word the character's share of the word's width is taken, widened by a quarter of a
 * character each way, since proportional letters differ in width; at a word's edge the word's edge
 * holds. An item without word boxes gives its whole box.
 */
export function charBox(item: TextItem, offset: number): PctBox | undefined {
  if (WHITESPACE.test(item.str[offset] ?? ' ')) return undefined;
  const words = item.words;
  if (!words || words.length === 0) {
    return { x: item.leftPct, y: item.topPct, w: item.widthPct, h: item.heightPct };
  }
  const word = words.find((w) => w.start <= offset && offset < w.end);
  if (!word) return { x: item.leftPct, y: item.topPct, w: item.widthPct, h: item.heightPct };
  const n = word.end - word.start;
  // Upright words only: a word drawn at an angle or downward keeps its whole box.
  if (n <= 1 || word.w <= word.h * 0.8) return { x: word.x, y: word.y, w: word.w, h: word.h };
  const unit = word.w / n;
  const k = offset - word.start;
  const left = k === 0 ? word.x : word.x + unit * (k - 0.25);
  const right = k === n - 1 ? word.x + word.w : word.x + unit * (k + 1.25);
  return { x: left, y: word.y, w: right - left, h: word.h };
}

/** The left and right edges, in points, of characters [start, end) of a line; none where none has a box. */
export function spanOf(
  items: readonly TextItem[],
  line: PageLine,
  start: number,
  end: number,
  width: number,
): { left: number; right: number } | undefined {
  let left = Infinity;
  let right = -Infinity;
  for (let i = start; i < end; i += 1) {
    const s = line.sources[i];
    const box = s && charBox(items[s.item], s.offset);
    if (!box) continue;
    left = Math.min(left, (box.x / 100) * width);
    right = Math.max(right, ((box.x + box.w) / 100) * width);
  }
  return left <= right ? { left, right } : undefined;
}
