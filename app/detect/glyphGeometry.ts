/**
 * Where the fallback engine draws each glyph. Its text runs give no word boxes, but its operator list
 * holds every text-showing operation with each glyph's advance width, beside the text state and the
 * matrices; replaying them the way its canvas renderer does gives each glyph's rectangle on the page.
 */
import { type AffineMatrix as Matrix, compose } from '../model/affine';

/** The operator codes this replay reads, as the engine numbers them (checked against it in a browser test). */
export const TEXT_OPS = {
  setGState: 9,
  save: 10,
  restore: 11,
  transform: 12,
  beginText: 31,
  setCharSpacing: 33,
  setWordSpacing: 34,
  setHScale: 35,
  setLeading: 36,
  setFont: 37,
  setTextRise: 39,
  moveText: 40,
  setLeadingMoveText: 41,
  setTextMatrix: 42,
  nextLine: 43,
  showText: 44,
  paintFormXObjectBegin: 74,
  paintFormXObjectEnd: 75,
  beginAnnotation: 80,
  endAnnotation: 81,
} as const;

/** What the replay needs of the engine's operator list. */
export interface OperatorListLike {
  readonly fnArray: readonly number[];
  readonly argsArray: readonly (readonly unknown[] | null | undefined)[];
}

/** What the replay needs of one loaded font. */
export interface GlyphFont {
  readonly fontMatrix?: readonly number[];
  readonly vertical?: boolean;
  readonly isType3Font?: boolean;
  readonly ascent?: number;
  readonly descent?: number;
  /** True where the font is not in the file and the system's face draws its characters. */
  readonly missingFile?: boolean;
}

/** One drawn glyph: the characters it stands for and its rectangle on the displayed page, in points. */
export interface PlacedGlyph {
  readonly text: string;
  readonly left: number;
  readonly top: number;
  readonly right: number;
  readonly bottom: number;
  /** The id of the annotation whose appearance draws it; none for the page's own content. */
  readonly annotation?: string;
  /**
   * Set on an annotation's glyph whose text may not be what it draws: a font of the file's own
   * (whose text map may say anything), or a system face drawing another character than the text.
   */
  readonly textUnsure?: true;
}

interface GlyphLike {
  readonly unicode?: string;
  /** The character the engine draws, in the face it draws with. */
  readonly fontChar?: string;
  readonly width?: number;
  readonly isSpace?: boolean;
}

const IDENTITY: Matrix = [1, 0, 0, 1, 0, 0];
const FONT_IDENTITY: readonly number[] = [0.001, 0, 0, 0.001, 0, 0];
// Glyph extents above and below the baseline, in font sizes: at least what the run boxes use, more where
// the font says so, never more than a font plausibly reaches.
const MIN_ASCENT = 0.92;
const MIN_DESCENT = 0.25;
const MAX_ASCENT = 1.3;
const MAX_DESCENT = 0.6;

const finite = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

function asMatrix(v: unknown): Matrix | undefined {
  if (!Array.isArray(v) && !ArrayBuffer.isView(v)) return undefined;
  const m = Array.from(v as ArrayLike<unknown>);
  return m.length >= 6 && m.slice(0, 6).every(finite) ? (m.slice(0, 6) as Matrix) : undefined;
}

interface TextState {
  ctm: Matrix;
  textMatrix: Matrix;
  x: number;
  y: number;
  lineX: number;
  lineY: number;
  charSpacing: number;
  wordSpacing: number;
  hScale: number;
  leading: number;
  rise: number;
  font: GlyphFont | undefined;
  fontSize: number;
  fontDirection: number;
}

const freshState = (ctm: Matrix): TextState => ({
  ctm,
  textMatrix: IDENTITY,
  x: 0,
  y: 0,
  lineX: 0,
  lineY: 0,
  charSpacing: 0,
  wordSpacing: 0,
  hScale: 1,
  leading: 0,
  rise: 0,
  font: undefined,
  fontSize: 0,
  fontDirection: 1,
});

/** Whether a system face draws another character than the glyph's text says. */
function drawnOtherwise(glyph: GlyphLike, text: string): boolean {
  const drawn = glyph.fontChar;
  if (typeof drawn !== 'string' || drawn === text) return false;
  return drawn.normalize('NFKC') !== text.normalize('NFKC');
}

/**
 * Every glyph the page draws, in drawing order, placed on the displayed page (points, y down).
 * `viewport` maps page space to display space at scale 1. Glyphs drawn by an annotation's appearance
 * carry its id. Glyphs of vertical fonts, whose placement this replay does not follow, get no
 * position: their runs keep their whole box.
 */
export function placeGlyphs(
  ops: OperatorListLike,
  fontOf: (name: string) => GlyphFont | undefined,
  viewport: readonly number[],
): PlacedGlyph[] {
  const out: PlacedGlyph[] = [];
  const stack: TextState[] = [];
  let s = freshState(compose(IDENTITY, viewport));
  let annotation: string | undefined;

  const setFont = (name: unknown, size: unknown) => {
    s.font = typeof name === 'string' ? fontOf(name) : undefined;
    let fs = finite(size) ? size : 0;
    s.fontDirection = fs < 0 ? -1 : 1;
    if (fs < 0) fs = -fs;
    s.fontSize = fs;
  };
  const moveText = (x: number, y: number) => {
    s.lineX += x;
    s.lineY += y;
    s.x = s.lineX;
    s.y = s.lineY;
  };

  const showText = (glyphs: readonly unknown[]) => {
    const font = s.font;
    if (!font || font.vertical || s.fontSize === 0) {
      // Still advance nothing we can trust: later glyphs of this text object are unplaceable, but
      // the next text matrix puts the state right again.
      for (const g of glyphs) {
        if (typeof g === 'object' && g) out.push({ text: (g as GlyphLike).unicode ?? '', left: NaN, top: NaN, right: NaN, bottom: NaN, annotation });
      }
      return;
    }
    const fm = font.fontMatrix ?? FONT_IDENTITY;
    const type3 = font.isType3Font === true;
    const fontSize = s.fontSize;
    const hScale = s.hScale * s.fontDirection;
    // Type 3 fonts and some others report no usable metrics (NaN): the run boxes' extents stand in.
    const ascent = Math.min(MAX_ASCENT, Math.max(MIN_ASCENT, finite(font.ascent) ? font.ascent : 0)) * fontSize;
    const descent = Math.min(MAX_DESCENT, Math.max(MIN_DESCENT, finite(font.descent) ? -font.descent : 0)) * fontSize;
    // Text space to display: the engine scales x by the horizontal scale and runs on the text matrix.
    const toDisplay = compose(s.textMatrix, s.ctm);
    const rise = type3 ? 0 : s.rise;
    // Only an annotation's glyphs are asked whether their text is what they draw: page text is checked by its ink.
    const ownFace = annotation !== undefined && (font.missingFile !== true || type3);
    let x = 0;
    for (const g of glyphs) {
      if (typeof g === 'number') {
        x += (-g * fontSize) / 1000;
        continue;
      }
      if (typeof g !== 'object' || g === null) continue;
      const glyph = g as GlyphLike;
      const spacing = (glyph.isSpace ? s.wordSpacing : 0) + s.charSpacing;
      const width = finite(glyph.width) ? glyph.width : 0;
      const advance = type3 ? (fm[0] * width) * fontSize + spacing : width * fontSize * fm[0] + spacing * s.fontDirection;
      const x0 = s.x + x * hScale;
      const x1 = s.x + (x + advance) * hScale;
      const yBase = s.y + rise;
      // The four corners mapped without arrays: a page has thousands of glyphs, and the garbage of
      // a few small arrays each is what made reading a long document's words swell memory.
      const yLow = yBase - descent;
      const yHigh = yBase + ascent;
      const [m0, m1, m2, m3, m4, m5] = toDisplay;
      const ax = m0 * x0 + m2 * yLow + m4;
      const bx = m0 * x0 + m2 * yHigh + m4;
      const cx = m0 * x1 + m2 * yLow + m4;
      const dx = m0 * x1 + m2 * yHigh + m4;
      const ay = m1 * x0 + m3 * yLow + m5;
      const by = m1 * x0 + m3 * yHigh + m5;
      const cy = m1 * x1 + m3 * yLow + m5;
      const dy = m1 * x1 + m3 * yHigh + m5;
      const text = glyph.unicode ?? '';
      const unsure = annotation !== undefined && (ownFace || drawnOtherwise(glyph, text));
      out.push({
        text,
        left: Math.min(ax, bx, cx, dx),
        top: Math.min(ay, by, cy, dy),
        right: Math.max(ax, bx, cx, dx),
        bottom: Math.max(ay, by, cy, dy),
        annotation,
        ...(unsure ? { textUnsure: true as const } : {}),
      });
      x += advance;
    }
    s.x += x * hScale;
  };

  const { fnArray, argsArray } = ops;
  for (let i = 0; i < fnArray.length; i += 1) {
    const fn = fnArray[i];
    const args = argsArray[i] ?? [];
    switch (fn) {
      case TEXT_OPS.beginAnnotation: {
        // An appearance is drawn from a fresh state, in the annotation's own space.
        stack.push(s);
        const transform = asMatrix(args[2]) ?? IDENTITY;
        const matrix = asMatrix(args[3]) ?? IDENTITY;
        s = freshState(compose(matrix, compose(transform, viewport)));
        annotation = typeof args[0] === 'string' ? args[0] : String(args[0]);
        break;
      }
      case TEXT_OPS.endAnnotation:
        s = stack.pop() ?? s;
        annotation = undefined;
        break;
      case TEXT_OPS.save:
      case TEXT_OPS.paintFormXObjectBegin: {
        stack.push(s);
        s = { ...s };
        if (fn === TEXT_OPS.paintFormXObjectBegin) {
          const m = asMatrix(args[0]);
          if (m) s.ctm = compose(m, s.ctm);
        }
        break;
      }
      case TEXT_OPS.restore:
      case TEXT_OPS.paintFormXObjectEnd:
        s = stack.pop() ?? s;
        break;
      case TEXT_OPS.transform: {
        const m = asMatrix(args);
        if (m) s.ctm = compose(m, s.ctm);
        break;
      }
      case TEXT_OPS.beginText:
        s.textMatrix = IDENTITY;
        s.x = s.lineX = 0;
        s.y = s.lineY = 0;
        break;
      case TEXT_OPS.setCharSpacing:
        if (finite(args[0])) s.charSpacing = args[0];
        break;
      case TEXT_OPS.setWordSpacing:
        if (finite(args[0])) s.wordSpacing = args[0];
        break;
      case TEXT_OPS.setHScale:
        if (finite(args[0])) s.hScale = args[0] / 100;
        break;
      case TEXT_OPS.setLeading:
        if (finite(args[0])) s.leading = -args[0];
        break;
      case TEXT_OPS.setFont:
        setFont(args[0], args[1]);
        break;
      case TEXT_OPS.setGState:
        for (const entry of (args[0] as readonly unknown[] | undefined) ?? []) {
          if (Array.isArray(entry) && entry[0] === 'Font' && Array.isArray(entry[1])) setFont(entry[1][0], entry[1][1]);
        }
        break;
      case TEXT_OPS.setTextRise:
        if (finite(args[0])) s.rise = args[0];
        break;
      case TEXT_OPS.moveText:
        if (finite(args[0]) && finite(args[1])) moveText(args[0], args[1]);
        break;
      case TEXT_OPS.setLeadingMoveText:
        if (finite(args[0]) && finite(args[1])) {
          s.leading = args[1];
          moveText(args[0], args[1]);
        }
        break;
      case TEXT_OPS.setTextMatrix: {
        const m = asMatrix(args);
        if (m) {
          s.textMatrix = m;
          s.x = s.lineX = 0;
          s.y = s.lineY = 0;
        }
        break;
      }
      case TEXT_OPS.nextLine:
        moveText(0, s.leading);
        break;
      case TEXT_OPS.showText:
        if (Array.isArray(args[0])) showText(args[0] as readonly unknown[]);
        break;
      default:
        break;
    }
  }
  return out;
}
