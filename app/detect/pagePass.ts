/**
 * Detection for one page: the per-item rules first, then a page-level pass that only adds findings.
 * The pass reads the page as lines and cells, so it finds every value on a line, values split over
 * several runs or set one group per cell, letter-spaced values, values whose label sits in the cell
 * beside, at the head of the column or over a line end, and checked values wrapped from one line's
 * end onto the next line's start. Scanned pages read by OCR come through here too: any list of text
 * items with word boxes will do.
 */
import type { BoxStyle, RedactionBox } from '../model/redactionBox';
import { padBox } from './boxGeometry';
import { type IdSource, systemIdSource } from './detectionTypes';
import { detectPageBoxes } from './detectPageBoxes';
import { KIND_RECORDS, findingBox } from './findingKinds';
import { mergeOverlappingBoxes } from './mergeBoxes';
import { labelledStarts } from './columnLabels';
import { closeLetterSpacing } from './letterSpacing';
import { type CharSource, type PageLine, assembleLines, charBox, spanOf } from './pageLines';
import { narrowSortCodeBoxes } from './sortCodeBoxes';
import { nameRuleBankBoxes, namedBankBox } from './bankNames';
import { groupedCells } from './splitCells';
import { type Stretch, joinStretches, lineStretch } from './stretch';
import type { PctBox, TextItem } from '../model/textTypes';
import { type ValueMatch, endsWithBankLabel, findValues } from './valueFinders';
import { findLabelledValues, readLabelledValue } from './valueLabels';
import { continues, wrapJoins } from './wrappedValues';

/** The page as detection needs it: its number and its displayed size in points. */
export interface PageGeometry {
  readonly pageNumber: number;
  readonly width: number;
  readonly height: number;
}

/** Values that may be wrapped over two lines: only those a check, a partner or their format confirms. */
const WRAPPABLE = new Set(['card', 'masked', 'iban', 'bank', 'phone', 'email', 'nhs', 'licence']);
/** Values that may be set one group per cell: only those a check confirms. */
const GROUPABLE = new Set(['card', 'iban']);
/** A bare value in a cell: digits with their usual separators. */
const BARE_NUMBER = /^[\d .-]+$/;

/**
 * The page's findings: the rules' boxes for each item, then what the page pass adds, merged where
 * they overlap (the rules' box keeps its identity). This is the one entry the intake calls per page.
 */
export function detectPage(
  items: readonly TextItem[],
  page: PageGeometry,
  style: BoxStyle,
  ids: IdSource = systemIdSource,
): RedactionBox[] {
  const rules = nameRuleBankBoxes(narrowSortCodeBoxes(detectPageBoxes(items, page.pageNumber, style, ids), items), items);
  return mergeOverlappingBoxes([...rules, ...findPageValues(items, page, style, ids)]);
}

/** What the page pass finds over lines, cells and wraps, each value boxed from its own characters. */
export function findPageValues(
  items: readonly TextItem[],
  page: PageGeometry,
  style: BoxStyle,
  ids: IdSource = systemIdSource,
): RedactionBox[] {
  if (items.length === 0 || !(page.width > 0) || !(page.height > 0)) return [];
  const lines = assembleLines(items, page.width, page.height);
  const lineOfItem = new Map<number, number>();
  lines.forEach((line, l) => {
    for (const s of line.sources) if (s) lineOfItem.set(s.item, l);
  });
  const spanOfLine = (l: number, start: number, end: number) => spanOf(items, lines[l], start, end, page.width);
  const boxes: RedactionBox[] = [];
  // The same characters are often reached more than one way (on their line, under a label, closed up):
  // what an earlier value already covers is not boxed again.
  const taken = new Set<number>();
  const emit = (stretch: Stretch, m: ValueMatch) => {
    // Spaces have no box, and a letter-spaced line read as it is holds spaces its closed-up reading left out.
    const sources = stretch.sources.slice(m.start, m.end).filter((s, i): s is CharSource => s !== undefined && !/\s/.test(stretch.text[m.start + i]));
    // An item's text is far shorter than a million units: one number names one character.
    const keys = sources.map((s) => s.item * 1_000_000 + s.offset);
    if (keys.every((k) => taken.has(k))) return;
    for (const k of keys) taken.add(k);
    for (const box of boxesOf(items, sources, lineOfItem)) {
      boxes.push(makeBox(m, stretch.text.slice(m.start, m.end), box.bbox, box.item, page.pageNumber, style, ids));
    }
  };

  // Values a label names come first, so that their kind holds where a pattern alone would say another.
  lines.forEach((line, l) => {
    for (const start of labelledStarts(lines, l, spanOfLine)) {
      const m = readLabelledValue(start.kind, line.text, start.at, false);
      if (m && m.end <= start.cellEnd) emit(line, m);
    }
    const next = lines[l + 1];
    if (next && continues(line, next)) {
      // A label broken over the line end ("account" / "number 12345678"), or ending a line above its value.
      const last = line.cells[line.cells.length - 1];
      const first = next.cells[0];
      const head = lineStretch(line, last.start, last.end);
      const split = joinStretches(head, ' ', lineStretch(next, first.start, first.end));
      for (const m of findLabelledValues(split.text)) if (m.start > head.text.length) emit(split, m);
    }
  });
  lines.forEach((line, l) => {
    // Closed up first: read spaced apart, "G B 8 2 W E S T 1 2 3 4 …" holds a card-shaped run of single digits.
    const closed = closeLetterSpacing(line, (i) => {
      const s = line.sources[i];
      return s && charBox(items[s.item], s.offset);
    });
    if (closed) {
      for (const m of findValues(closed.text)) if (closed.runs.some(([a, b]) => m.start < b && a < m.end)) emit(closed, m);
    }
    for (const m of findValues(line.text)) emit(line, m);
    for (const cell of line.cells) {
      const value = line.text.slice(cell.start, cell.end);
      if (!BARE_NUMBER.test(value.trim())) continue;
      const label = labelAbove(lines, l, cell.left, cell.right);
      if (label === undefined) continue;
      // The label's characters are not the value's: only the value's own part of the stretch has sources.
      const stretch: Stretch = {
        text: `${label} ${value}`,
        sources: [...new Array<undefined>(label.length + 1).fill(undefined), ...line.sources.slice(cell.start, cell.end)],
      };
      for (const m of findValues(stretch.text)) if (m.kind === 'bank' && m.start > label.length) emit(stretch, m);
    }
    for (const group of groupedCells(line)) {
      for (const m of findValues(group.text)) {
        const cells = group.cells.filter(([a, b]) => m.start < b && a < m.end).length;
        if (GROUPABLE.has(m.kind) && cells >= 2) emit(group, m);
      }
    }
    const next = lines[l + 1];
    if (next && continues(line, next)) {
      for (const joined of wrapJoins(line, next, (i) => spanOfLine(l, i, i + 1)?.left)) {
        for (const m of findValues(joined.text)) {
          if (WRAPPABLE.has(m.kind) && m.start < joined.seam && m.end > joined.seam + 1) emit(joined, m);
        }
      }
    }
  });
  return boxes;
}

/** The text of the cell right above [left, right], or of a lone line above, when it ends in a bank label. */
function labelAbove(lines: readonly PageLine[], l: number, left: number, right: number): string | undefined {
  const line = lines[l];
  const height = line.bottom - line.top;
  for (let k = l - 1; k >= 0 && line.top - lines[k].bottom < height * 2.5; k -= 1) {
    const above = lines[k];
    for (const cell of above.cells) {
      if (cell.right < left - height || cell.left > right + height) continue;
      const text = above.text.slice(cell.start, cell.end).trim();
      return endsWithBankLabel(text) ? text : undefined;
    }
  }
  return undefined;
}

/** One box per line that the characters lie on, with the margin; `item` is the first item's index. */
export function boxesOf(
  items: readonly TextItem[],
  sources: readonly (CharSource | undefined)[],
  lineOfItem: ReadonlyMap<number, number>,
): { bbox: PctBox; item: number }[] {
  const byLine = new Map<number, { left: number; top: number; right: number; bottom: number; item: number }>();
  for (const s of sources) {
    if (!s) continue;
    const box = charBox(items[s.item], s.offset);
    if (!box) continue;
    const l = lineOfItem.get(s.item) ?? -1;
    const acc = byLine.get(l);
    if (!acc) {
      byLine.set(l, { left: box.x, top: box.y, right: box.x + box.w, bottom: box.y + box.h, item: s.item });
    } else {
      acc.left = Math.min(acc.left, box.x);
      acc.top = Math.min(acc.top, box.y);
      acc.right = Math.max(acc.right, box.x + box.w);
      acc.bottom = Math.max(acc.bottom, box.y + box.h);
    }
  }
  return [...byLine.values()].map((a) => ({ bbox: padBox(a.left, a.top, a.right - a.left, a.bottom - a.top), item: a.item }));
}

function makeBox(m: ValueMatch, value: string, bbox: PctBox, item: number, page: number, style: BoxStyle, ids: IdSource): RedactionBox {
  const box = findingBox(KIND_RECORDS[m.kind], m.preview, bbox, item, page, style, ids);
  return m.kind === 'bank' ? namedBankBox(box, value) : box;
}
