/**
 * What an annotation's appearance draws, as detection must see it: the burn draws appearances into
 * the page, so a field whose value says one thing while its appearance shows another is checked by
 * what it shows. The appearance's glyphs give text with the page text's geometry; where they give
 * none, or text that is not the annotation's own value or contents, the drawn region is also read
 * from pixels, since only the pixels are sure to be what the output holds.
 */
import type { PlacedGlyph } from './glyphGeometry';
import type { ReadTextItem } from './ocr';
import type { AppearanceRegion, DrawnAppearance } from '../model/studioState';
import type { PctBox, TextItem, WordBox } from '../model/textTypes';

/** One annotation shown on the page: its id, kind, the text it says it holds and its rectangle. */
export interface AnnotationEntry {
  readonly id: string;
  readonly subtype: string;
  /** The field's value or the annotation's contents, trimmed; empty where it has none. */
  readonly str: string;
  /**
   * Whether `str` is read as text of the page: a field's value and a FreeText's contents are drawn,
   * a sticky note's are shown in its pop-up; other kinds' contents are checked by their drawing only.
   */
  readonly readsAsText: boolean;
  /** Its rectangle on the displayed page, in percent. */
  readonly box: PctBox;
}

/** What the appearances of a page's annotations give detection. */
export interface AppearanceReading {
  /** Text the appearances draw that their values or contents do not say, one item per drawn line. */
  readonly items: TextItem[];
  /** Regions whose drawing must be read from pixels. */
  readonly toRead: AppearanceRegion[];
  /** Every annotation that draws text other than what it says it holds, for the hidden-data listing. */
  readonly drawn: DrawnAppearance[];
}

/** Painting operators, by the engine's names; looked up in its table, since its numbering is its own. */
export const PAINT_OPERATORS = [
  'stroke', 'closeStroke', 'fill', 'eoFill', 'fillStroke', 'eoFillStroke', 'closeFillStroke', 'closeEOFillStroke',
  'showText', 'showSpacedText', 'nextLineShowText', 'nextLineSetSpacingShowText', 'shadingFill',
  'paintImageMaskXObject', 'paintImageMaskXObjectGroup', 'paintImageXObject', 'paintInlineImageXObject',
  'paintInlineImageXObjectGroup', 'paintImageXObjectRepeat', 'paintImageMaskXObjectRepeat', 'paintSolidColorImageMask',
] as const;

/** The ids of annotations whose appearance paints anything at all. */
export function paintingAnnotations(
  ops: { readonly fnArray: readonly number[]; readonly argsArray: readonly (readonly unknown[] | null | undefined)[] },
  paint: ReadonlySet<number>,
  begin: number,
  end: number,
): Set<string> {
  const out = new Set<string>();
  let current: string | undefined;
  ops.fnArray.forEach((fn, i) => {
    if (fn === begin) {
      const id = ops.argsArray[i]?.[0];
      current = typeof id === 'string' ? id : String(id);
    } else if (fn === end) current = undefined;
    else if (current !== undefined && paint.has(fn)) out.add(current);
  });
  return out;
}

const squeeze = (s: string) => s.normalize('NFKC').replace(/\s+/g, '');

const placed = (g: PlacedGlyph) =>
  Number.isFinite(g.left) && Number.isFinite(g.top) && Number.isFinite(g.right) && Number.isFinite(g.bottom);

/**
 * The glyphs as lines of text in drawing order: a glyph starts a new line when it lies off the
 * current line's band or steps back along it; a space glyph or a gap of a third of the line's
 * height parts words.
 */
export function glyphLines(glyphs: readonly PlacedGlyph[], width: number, height: number): TextItem[] {
  const items: TextItem[] = [];
  let str = '';
  let words: WordBox[] = [];
  let word: { start: number; left: number; top: number; right: number; bottom: number } | undefined;
  let line: { left: number; top: number; right: number; bottom: number } | undefined;
  let lastRight = 0;
  const pct = (v: number, of: number) => (v / of) * 100;
  const closeWord = () => {
    if (!word) return;
    words.push({ start: word.start, end: str.length, x: pct(word.left, width), y: pct(word.top, height), w: pct(word.right - word.left, width), h: pct(word.bottom - word.top, height) });
    word = undefined;
  };
  const closeLine = () => {
    closeWord();
    const text = str.trimEnd();
    if (line && text.length > 0) {
      items.push({
        str: text,
        leftPct: pct(line.left, width),
        topPct: pct(line.top, height),
        widthPct: pct(line.right - line.left, width),
        heightPct: pct(line.bottom - line.top, height),
        words,
      });
    }
    str = '';
    words = [];
    line = undefined;
  };
  for (const g of glyphs) {
    if (!placed(g)) continue;
    const text = g.text.normalize('NFKC');
    const mid = (g.top + g.bottom) / 2;
    const tall = line ? line.bottom - line.top : g.bottom - g.top;
    if (line && (mid < line.top || mid > line.bottom || g.left < lastRight - tall)) closeLine();
    if (text.trim().length === 0) {
      closeWord();
      lastRight = g.right;
      continue;
    }
    if (word && g.left - lastRight > tall / 3) closeWord();
    if (!word && str.length > 0 && !str.endsWith(' ')) str += ' ';
    if (!word) word = { start: str.length, left: g.left, top: g.top, right: g.right, bottom: g.bottom };
    str += text;
    word.left = Math.min(word.left, g.left);
    word.top = Math.min(word.top, g.top);
    word.right = Math.max(word.right, g.right);
    word.bottom = Math.max(word.bottom, g.bottom);
    line = line
      ? { left: Math.min(line.left, g.left), top: Math.min(line.top, g.top), right: Math.max(line.right, g.right), bottom: Math.max(line.bottom, g.bottom) }
      : { left: g.left, top: g.top, right: g.right, bottom: g.bottom };
    lastRight = g.right;
  }
  closeLine();
  return items;
}

/** Drawn text worth listing: a check mark or a lone symbol says nothing a reader needs told. */
const listable = (text: string) => (text.match(/[\p{L}\p{N}]/gu)?.length ?? 0) >= 3;

/**
 * Sorts each shown annotation by what its appearance draws. One whose glyphs spell its own value
 * or contents, in faces whose text is what they draw, needs nothing more (its value's item takes
 * their word boxes). One whose glyphs spell something else gives their lines as items, and is read
 * from pixels too; one that paints without glyphs that can be read and placed (outlines, images,
 * fonts without text), or whose glyphs' text may not be what they draw, is read from pixels.
 */
export function readAppearances(
  entries: readonly AnnotationEntry[],
  glyphs: readonly PlacedGlyph[],
  painting: ReadonlySet<string>,
  pageNumber: number,
  width: number,
  height: number,
): AppearanceReading {
  const byAnnotation = new Map<string, PlacedGlyph[]>();
  for (const g of glyphs) {
    if (g.annotation === undefined) continue;
    const list = byAnnotation.get(g.annotation);
    if (list) list.push(g);
    else byAnnotation.set(g.annotation, [g]);
  }
  const reading: AppearanceReading = { items: [], toRead: [], drawn: [] };
  for (const entry of entries) {
    if (!painting.has(entry.id)) continue;
    const own = byAnnotation.get(entry.id) ?? [];
    // Space glyphs only part words; a glyph with no text at all is one whose text cannot be had.
    const readable = own.filter((g) => g.text.length === 0 || g.text.trim().length > 0);
    const whole = readable.every((g) => placed(g) && squeeze(g.text).length > 0);
    const sure = readable.every((g) => !g.textUnsure);
    const lines = glyphLines(own, width, height);
    const drawnText = lines.map((l) => l.str).join(' ');
    const matches = whole && squeeze(drawnText) === squeeze(entry.str);
    if (matches && sure && readable.length > 0) continue;
    if (!matches) reading.items.push(...lines);
    reading.toRead.push({ box: entry.box, subtype: entry.subtype, holds: entry.str });
    if (listable(drawnText)) reading.drawn.push({ page: pageNumber, subtype: entry.subtype, holds: entry.str, draws: drawnText });
  }
  return reading;
}

const boxOf = (i: TextItem): PctBox => ({ x: i.leftPct, y: i.topPct, w: i.widthPct, h: i.heightPct });

const overlapShare = (a: PctBox, b: PctBox): number => {
  const w = Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x);
  const h = Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y);
  return w > 0 && h > 0 && a.w * a.h > 0 ? (w * h) / (a.w * a.h) : 0;
};

/**
 * The read lines of drawn regions that lie mostly inside one of them, less those whose text an
 * item already there spells: a value's item that says "N/A" over a drawn card number does not hold
 * the card, so the line that reads the card is kept.
 */
export function unheldReadLines(read: readonly ReadTextItem[], regions: readonly AppearanceRegion[], own: readonly TextItem[]): ReadTextItem[] {
  return read.filter((line) => {
    const box = boxOf(line);
    if (!regions.some((r) => overlapShare(box, r.box) > 0.5)) return false;
    const text = squeeze(line.str);
    return !own.some((item) => overlapShare(box, boxOf(item)) > 0.3 && squeeze(item.str).includes(text));
  });
}

/** Longest texts compared letter by letter; longer ones must match exactly. */
const COMPARED = 200;

/**
 * Whether a reading is the text it was checked against but for a misread letter in five: OCR's
 * "0kafor" for "Okafor" is no drawing of other text.
 */
export function nearlySame(read: string, text: string): boolean {
  if (read === text) return true;
  if (read.length > COMPARED || text.length > COMPARED) return false;
  let previous = Array.from({ length: text.length + 1 }, (_, j) => j);
  for (let i = 1; i <= read.length; i++) {
    const row = [i];
    for (let j = 1; j <= text.length; j++) {
      row.push(Math.min(previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (read[i - 1] === text[j - 1] ? 0 : 1)));
    }
    previous = row;
  }
  return previous[text.length] * 5 <= Math.max(read.length, text.length);
}

/**
 * What was read inside each region that its glyphs did not already spell, as the hidden-data
 * listing shows it: regions whose read text is what they say they hold are left out.
 */
export function readAppearanceTexts(
  lines: readonly TextItem[],
  regions: readonly AppearanceRegion[],
  known: readonly DrawnAppearance[],
  pageNumber: number,
): DrawnAppearance[] {
  const out: DrawnAppearance[] = [];
  for (const region of regions) {
    const inside = lines.filter((line) => overlapShare(boxOf(line), region.box) > 0.5);
    const draws = inside.map((line) => line.str).join(' ');
    if (!listable(draws) || nearlySame(squeeze(draws), squeeze(region.holds))) continue;
    if (known.some((d) => d.subtype === region.subtype && d.holds === region.holds && squeeze(d.draws) === squeeze(draws))) continue;
    out.push({ page: pageNumber, subtype: region.subtype, holds: region.holds, draws });
  }
  return out;
}
