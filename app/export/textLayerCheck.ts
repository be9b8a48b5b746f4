/**
 * The safety rules of a sanitized PDF's searchable text: no word of it may sit where a box was
 * burnt, and no value that was under a box may be found in it, as written or as its digits alone.
 * Pure geometry and text; the layer's writer and the checks on a written file both use it.
 */
import type { BBox, RedactionBox } from '../model/redactionBox';
import type { TextItem } from '../model/textTypes';

/** A word as placed on a page: top-left corner and size in percent of the page, like boxes. */
export interface PlacedWord {
  readonly text: string;
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
}

export interface PageSize {
  readonly width: number;
  readonly height: number;
}

/** The forms in which a burnt value must not reappear. */
export interface BurntValues {
  /** Lower-cased, without white space. */
  readonly compact: readonly string[];
  /** Digits alone, for values holding enough of them to mean something. */
  readonly digits: readonly string[];
}

/** Shorter values would match ordinary words and numbers of any page. */
const LEAST_COMPACT = 4;
const LEAST_DIGITS = 6;

export function compactText(text: string): string {
  return text.normalize('NFKC').toLowerCase().replace(/\s+/g, '');
}

/** Digits with the separators between them dropped, so "4111 1111-1111" reads as one run. */
export function joinedDigits(text: string): string {
  return text.normalize('NFKC').replace(/(?<=\d)[\s\-./]+(?=\d)/g, '');
}

/** The compact and digit forms of values, duplicates and too-short forms left out. */
export function burntValueForms(values: readonly string[]): BurntValues {
  const compact = new Set<string>();
  const digits = new Set<string>();
  for (const value of values) {
    const c = compactText(value);
    if (c.length >= LEAST_COMPACT) compact.add(c);
    const d = value.replace(/\D/g, '');
    if (d.length >= LEAST_DIGITS) digits.add(d);
  }
  return { compact: [...compact], digits: [...digits] };
}

/** The first burnt value the text holds, in either form, or null. */
export function leakedValue(text: string, values: BurntValues): string | null {
  const compact = compactText(text);
  for (const value of values.compact) if (compact.includes(value)) return value;
  const digitRuns = joinedDigits(text);
  for (const value of values.digits) if (digitRuns.includes(value)) return value;
  return null;
}

/** Whether a point, in percent of the page, lies inside the box as burnt (rotation about its centre, in page space). */
function insideBox(px: number, py: number, box: BBox, page: PageSize): boolean {
  const sx = page.width / 100;
  const sy = page.height / 100;
  const cx = (box.x + box.w / 2) * sx;
  const cy = (box.y + box.h / 2) * sy;
  const angle = (-(box.rotation ?? 0) * Math.PI) / 180;
  const dx = px * sx - cx;
  const dy = py * sy - cy;
  const lx = dx * Math.cos(angle) - dy * Math.sin(angle);
  const ly = dx * Math.sin(angle) + dy * Math.cos(angle);
  return Math.abs(lx) <= (box.w * sx) / 2 && Math.abs(ly) <= (box.h * sy) / 2;
}

/** Points spread over a word's rectangle: its centre, corners and edge midpoints. */
function samplePoints(word: PlacedWord): [number, number][] {
  const points: [number, number][] = [];
  for (const fx of [0, 0.5, 1]) for (const fy of [0, 0.5, 1]) points.push([word.x + word.w * fx, word.y + word.h * fy]);
  return points;
}

/** The word's centre lies inside the burnt box: such a word could only have been read from what was burnt. */
export function wordInsideBox(word: PlacedWord, box: BBox, page: PageSize): boolean {
  return insideBox(word.x + word.w / 2, word.y + word.h / 2, box, page);
}

/** Any part of the word touches the box; the layer's writer leaves such words out, to keep well clear of the check. */
export function wordTouchesBox(word: PlacedWord, box: BBox, page: PageSize): boolean {
  if (samplePoints(word).some(([x, y]) => insideBox(x, y, box, page))) return true;
  // A box smaller than the word, or crossing it, may hold none of its points: test the box's centre too.
  const cx = box.x + box.w / 2;
  const cy = box.y + box.h / 2;
  return cx >= word.x && cx <= word.x + word.w && cy >= word.y && cy <= word.y + word.h;
}

export interface CheckedPage {
  readonly size: PageSize;
  readonly words: readonly PlacedWord[];
  /** The page's text as a reader extracts it. */
  readonly text: string;
}

/** Burnt boxes as the check needs them: where, on which page. */
export type BurntBox = Pick<RedactionBox, 'page' | 'bbox'>;

/**
 * Every way in which a file's extracted text breaks the rules, in page order; empty when it keeps
 * them. Pages count from 1.
 */
export function textLayerProblems(pages: readonly CheckedPage[], boxes: readonly BurntBox[], values: BurntValues): string[] {
  const problems: string[] = [];
  pages.forEach((page, i) => {
    const number = i + 1;
    const leaked = leakedValue(page.text, values);
    // The value itself is never repeated in the message: it would end up in logs and on screen.
    if (leaked) problems.push(`page ${number} holds a burnt value in its text`);
    const onPage = boxes.filter((box) => box.page === number);
    const inside = page.words.filter((word) => word.text.trim() && onPage.some((box) => wordInsideBox(word, box.bbox, page.size)));
    if (inside.length > 0) problems.push(`page ${number} has ${inside.length} word${inside.length === 1 ? '' : 's'} of text inside a burnt box`);
  });
  return problems;
}

/** The characters of a text item that lie under the box: by its word boxes where it has them, else by estimated place. */
function textUnder(item: TextItem, box: BBox, page: PageSize): string {
  const placed = { text: item.str, x: item.leftPct, y: item.topPct, w: item.widthPct, h: item.heightPct };
  if (item.words && item.words.length > 0) {
    return item.words
      // By the word's middle: a label the box only grazes is not part of the value, and the layer keeps it.
      .filter((word) => wordInsideBox({ text: '', x: word.x, y: word.y, w: word.w, h: word.h }, box, page))
      .map((word) => item.str.slice(word.start, word.end))
      .join(' ');
  }
  if (!wordTouchesBox(placed, box, page)) return '';
  // Without word boxes the characters are taken as evenly spread over the item.
  const n = item.str.length;
  let out = '';
  for (let c = 0; c < n; c++) {
    const x = item.leftPct + (item.widthPct * (c + 0.5)) / n;
    if (insideBox(x, item.topPct + item.heightPct / 2, box, page)) out += item.str[c];
  }
  return out;
}

/**
 * What was under each burnt box in the source's text (its own text and what was read from its
 * pixels at load): the values the output's text must never hold. Search terms count too.
 */
export function boxedValues(
  boxes: readonly RedactionBox[],
  pages: readonly { readonly pageNumber: number; readonly width: number; readonly height: number; readonly textItems: readonly TextItem[] }[],
): string[] {
  const values: string[] = [];
  for (const box of boxes) {
    if (box.type === 'search' && box.valuePreview) values.push(box.valuePreview);
    const page = pages.find((p) => p.pageNumber === box.page);
    if (!page) continue;
    const under = page.textItems.map((item) => textUnder(item, box.bbox, page)).filter((s) => s.trim().length > 0);
    if (under.length > 0) values.push(under.join(' '));
    // Each piece alone too: a value split over two items must not pass as either half.
    if (under.length > 1) values.push(...under);
  }
  return values;
}
