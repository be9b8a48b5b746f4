/**
 * Word boxes for the fallback engine's text items, from the glyphs it draws. The runs and the glyphs
 * come from the same walk over the page's content, in the same order, so each run's characters are
 * matched to the next glyphs that carry them; glyphs the engine left out of its text (overdrawn
 * "fake bold" copies, invisible marks) are skipped. An item gets word boxes only when every one of its
 * characters found a glyph lying on the run: a box too small leaks, one too big does not.
 */
import type { PdfTextContentLike } from './pageText';
import type { PlacedGlyph } from './glyphGeometry';
import type { TextItem, WordBox } from '../model/textTypes';

/** How far ahead of the last matched glyph a run's character is looked for. */
const LOOKAHEAD = 48;

interface GlyphChar {
  readonly ch: string;
  readonly glyph: number;
}

const ASCII = /^[\x00-\x7f]*$/;

const WHITESPACE = /[\t\n\v\f\r \u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]/;

/** The glyphs as one stream of non-whitespace characters, ligatures spelt out. */
function glyphChars(glyphs: readonly PlacedGlyph[], take: (g: PlacedGlyph) => boolean): GlyphChar[] {
  const out: GlyphChar[] = [];
  glyphs.forEach((g, glyph) => {
    if (!take(g)) return;
    // Plain ASCII is its own NFKC form; most glyphs are, and normalising each one costs a string.
    const text = ASCII.test(g.text) ? g.text : g.text.normalize('NFKC');
    for (const ch of text) if (!WHITESPACE.test(ch)) out.push({ ch, glyph });
  });
  return out;
}

interface Rect {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** Where a single character is next drawn, within the lookahead from `probe`; -1 where it is not. */
function findChar(stream: readonly GlyphChar[], ch: string, probe: number): number {
  const end = Math.min(stream.length, probe + LOOKAHEAD);
  for (let q = probe; q < end; q += 1) if (stream[q].ch === ch) return q;
  return -1;
}

/** Where the letters are next drawn one after another, within the lookahead from `probe`; -1 where they are not. */
function findLetters(stream: readonly GlyphChar[], letters: readonly string[], probe: number): number {
  for (let q = probe; q < Math.min(stream.length, probe + LOOKAHEAD); q += 1) {
    if (letters.every((c, j) => stream[q + j]?.ch === c)) return q;
  }
  return -1;
}

/**
 * Matches the characters of `t` to the glyph stream from `cursor` on. Gives, per UTF-16 offset of t,
 * the glyph drawn for it (-1 for whitespace), whether every other character found one, and where the
 * next text's search starts.
 */
function align(t: string, stream: readonly GlyphChar[], cursor: number): { at: number[]; ok: boolean; next: number } {
  const at: number[] = new Array<number>(t.length).fill(-1);
  let ok = true;
  let probe = cursor;
  for (let k = 0; k < t.length; ) {
    const ch = String.fromCodePoint(t.codePointAt(k) ?? 0);
    const units = ch.length;
    if (WHITESPACE.test(ch)) {
      k += units;
      continue;
    }
    // A ligature glyph may stand for several characters; each NFKC letter of this one must match.
    const letters = ASCII.test(ch) ? ch : [...ch.normalize('NFKC')].filter((c) => !WHITESPACE.test(c));
    const found = typeof letters === 'string' ? findChar(stream, letters, probe) : findLetters(stream, letters, probe);
    if (found < 0) {
      // Keep matching the rest so the stream stays in step for the next runs.
      ok = false;
    } else {
      for (let u = 0; u < units; u += 1) at[k + u] = stream[found].glyph;
      probe = found + Math.max(1, letters.length);
    }
    k += units;
  }
  return { at, ok, next: probe };
}

/**
 * The items of `extractPageText`, in its order, each with word boxes where its glyphs were all
 * found. `items` must be what `extractPageText` gave for these `runs`.
 */
export function addGlyphWords(
  items: readonly TextItem[],
  runs: PdfTextContentLike,
  glyphs: readonly PlacedGlyph[],
  pageWidth: number,
  pageHeight: number,
): TextItem[] {
  const stream = glyphChars(glyphs, (g) => g.annotation === undefined);
  let cursor = 0;
  let next = 0;
  const out: TextItem[] = [];
  for (const run of runs.items) {
    const t = (run.str ?? '').trim();
    // Runs that make no item have no characters to match.
    if (t.length === 0 || !run.transform || run.transform.length < 6) continue;
    const item = items[next];
    next += 1;
    if (!item) break;
    const { at, ok, next: after } = align(t, stream, cursor);
    cursor = after;
    const words = ok ? wordBoxes(t, at, glyphs, item, pageWidth, pageHeight) : undefined;
    out.push(words ? { ...item, words } : item);
  }
  // Items beyond the runs (none in practice) are passed on unchanged.
  for (; next < items.length; next += 1) out.push(items[next]);
  return out;
}

/** The item of an annotation's text, with word boxes where its appearance draws every character of it. */
export function withAppearanceWords(
  item: TextItem,
  annotationId: string,
  glyphs: readonly PlacedGlyph[],
  pageWidth: number,
  pageHeight: number,
): TextItem {
  const stream = glyphChars(glyphs, (g) => g.annotation === annotationId);
  if (stream.length === 0) return item;
  const { at, ok } = align(item.str, stream, 0);
  const words = ok ? wordBoxes(item.str, at, glyphs, item, pageWidth, pageHeight) : undefined;
  return words ? { ...item, words } : item;
}

/** The words of t with their glyphs' union boxes, or nothing where a glyph strays from the run. */
function wordBoxes(
  t: string,
  at: readonly number[],
  glyphs: readonly PlacedGlyph[],
  item: TextItem,
  W: number,
  H: number,
): WordBox[] | undefined {
  // The run's own box in points, grown by one font height each way: glyphs must land inside it.
  const runLeft = (item.leftPct / 100) * W;
  const runTop = (item.topPct / 100) * H;
  const runRight = runLeft + (item.widthPct / 100) * W;
  const runBottom = runTop + (item.heightPct / 100) * H;
  const slack = Math.max(2, runBottom - runTop);
  const words: WordBox[] = [];
  let word: Rect | undefined;
  let start = 0;
  const close = (end: number) => {
    if (!word) return;
    words.push({
      start,
      end,
      x: (word.left / W) * 100,
      y: (word.top / H) * 100,
      w: ((word.right - word.left) / W) * 100,
      h: ((word.bottom - word.top) / H) * 100,
    });
    word = undefined;
  };
  for (let k = 0; k < t.length; k += 1) {
    const g = at[k];
    if (g < 0) {
      close(k);
      continue;
    }
    const glyph = glyphs[g];
    if (!(Number.isFinite(glyph.left) && Number.isFinite(glyph.top) && Number.isFinite(glyph.right) && Number.isFinite(glyph.bottom))) {
      return undefined;
    }
    const cx = (glyph.left + glyph.right) / 2;
    const cy = (glyph.top + glyph.bottom) / 2;
    if (cx < runLeft - slack || cx > runRight + slack || cy < runTop - slack || cy > runBottom + slack) return undefined;
    if (!word) {
      word = { left: glyph.left, top: glyph.top, right: glyph.right, bottom: glyph.bottom };
      start = k;
    } else {
      word.left = Math.min(word.left, glyph.left);
      word.top = Math.min(word.top, glyph.top);
      word.right = Math.max(word.right, glyph.right);
      word.bottom = Math.max(word.bottom, glyph.bottom);
    }
  }
  close(t.length);
  return words.length > 0 ? words : undefined;
}
