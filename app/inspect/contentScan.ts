/**
 * Walks a page's content stream for text the reader never sees: drawn in an invisible render mode,
 * white on white (nothing but the page or a white fill beneath it: white headings on a dark band
 * are seen), placed outside the page, or painted over by an image drawn after it. Positions are the
 * start of each text run in page space; that is enough to tell where a run lies.
 */
import { type AffineMatrix, applyTo, compose } from '../model/affine';

export type Matrix = Readonly<AffineMatrix>;
const IDENTITY: Matrix = [1, 0, 0, 1, 0, 0];

/** What a named XObject of the page's resources is; forms bring their own content and resources. */
export type XObjectLookup = (name: string) =>
  | { readonly kind: 'image' }
  | { readonly kind: 'form'; readonly content: Uint8Array; readonly matrix: Matrix; readonly lookup: XObjectLookup }
  | null;

export interface HiddenTextCounts {
  invisibleMode: number;
  whiteOnWhite: number;
  outsidePage: number;
  underImages: number;
  /** Invisible runs inside the studio's own searchable-text tag on the page itself; absent when none. */
  studioLayer?: number;
}

/** The marked-content tag the studio writes around the searchable text of a sanitized PDF. */
export const STUDIO_TEXT_TAG = 'MurkelSearchText';

type Token = number | string | { readonly op: string } | Token[] | { readonly dict: true };

const WHITESPACE = new Set([0, 9, 10, 12, 13, 32]);
const DELIMITERS = new Set([...'()<>[]{}/%'].map((c) => c.charCodeAt(0)));

/** Splits content into operands and operators; strings come back as their text, names with their slash. */
class Lexer {
  at = 0;
  constructor(private readonly b: Uint8Array) {}

  private skipSpace(): void {
    while (this.at < this.b.length) {
      const c = this.b[this.at];
      if (WHITESPACE.has(c)) this.at++;
      else if (c === 0x25) while (this.at < this.b.length && this.b[this.at] !== 10 && this.b[this.at] !== 13) this.at++;
      else return;
    }
  }

  private literal(): string {
    let depth = 1;
    let out = '';
    this.at++;
    while (this.at < this.b.length && depth > 0) {
      const c = this.b[this.at++];
      if (c === 0x5c) {
        out += String.fromCharCode(this.b[this.at++] ?? 0);
        continue;
      }
      if (c === 0x28) depth++;
      if (c === 0x29 && --depth === 0) break;
      out += String.fromCharCode(c);
    }
    return out;
  }

  next(): Token | undefined {
    this.skipSpace();
    if (this.at >= this.b.length) return undefined;
    const c = this.b[this.at];
    if (c === 0x28) return this.literal();
    if (c === 0x3c && this.b[this.at + 1] === 0x3c) {
      this.at += 2;
      return { op: '<<' };
    }
    if (c === 0x3e && this.b[this.at + 1] === 0x3e) {
      this.at += 2;
      return { op: '>>' };
    }
    if (c === 0x3c) {
      // A hex string's glyph codes tell nothing about where or how the text is drawn.
      const end = this.b.indexOf(0x3e, this.at);
      this.at = end < 0 ? this.b.length : end + 1;
      return '';
    }
    if (c === 0x5b || c === 0x5d || c === 0x7b || c === 0x7d) {
      this.at++;
      return { op: String.fromCharCode(c) };
    }
    const start = this.at;
    this.at++;
    while (this.at < this.b.length && !WHITESPACE.has(this.b[this.at]) && !DELIMITERS.has(this.b[this.at])) this.at++;
    const word = String.fromCharCode(...this.b.subarray(start, this.at));
    if (c === 0x2f) return word;
    const n = Number(word);
    return word !== '' && Number.isFinite(n) && /^[+-]?(\d+\.?\d*|\.\d+)$/.test(word) ? n : { op: word };
  }

  /** Skips an inline image's data, which ends at the first "EI" standing alone. */
  skipInlineImage(): void {
    for (let i = this.at; i + 2 < this.b.length; i++) {
      if (this.b[i] === 0x45 && this.b[i + 1] === 0x49 && WHITESPACE.has(this.b[i - 1]) && (WHITESPACE.has(this.b[i + 2]) || i + 2 === this.b.length)) {
        this.at = i + 2;
        return;
      }
    }
    this.at = this.b.length;
  }
}

interface GraphicsState {
  ctm: Matrix;
  white: boolean;
  mode: number;
  leading: number;
}

interface TextRun {
  readonly seq: number;
  readonly x: number;
  readonly y: number;
  /** Filled in white: hidden unless something dark was painted beneath it. */
  readonly whiteFill: boolean;
}

/** An area painted before later text: a filled path's bounds or an image; `white` when filled in white. */
interface PaintedArea {
  readonly seq: number;
  readonly corners: readonly [number, number][];
  readonly white: boolean;
}

interface ImageArea {
  readonly seq: number;
  readonly corners: readonly [number, number][];
}

const MAX_FORM_DEPTH = 4;

function isWhite(values: number[]): boolean {
  if (values.length === 1 || values.length === 3) return values.every((v) => v >= 0.99);
  if (values.length === 4) return values.every((v) => v <= 0.01);
  return false;
}

/** Counts the page's hidden text runs. `box` is the page's visible area [x0, y0, x1, y1] in page space. */
export function scanPageContent(content: Uint8Array, lookup: XObjectLookup, box: readonly number[]): HiddenTextCounts {
  const counts: HiddenTextCounts = { invisibleMode: 0, whiteOnWhite: 0, outsidePage: 0, underImages: 0 };
  const runs: TextRun[] = [];
  const images: ImageArea[] = [];
  const painted: PaintedArea[] = [];
  let seq = 0;

  const walk = (bytes: Uint8Array, resolve: XObjectLookup, start: GraphicsState, depth: number) => {
    const lexer = new Lexer(bytes);
    const stack: GraphicsState[] = [];
    let gs: GraphicsState = { ...start };
    let tm: Matrix = IDENTITY;
    let tlm: Matrix = IDENTITY;
    let operands: Token[] = [];
    // Marked-content tags open at this point of the stream, innermost last.
    const tags: string[] = [];
    // The current path's points in page space; its bounds become a painted area when it is filled.
    let path: [number, number][] = [];
    const nums = () => operands.filter((o): o is number => typeof o === 'number');
    const fill = () => {
      if (path.length > 0) painted.push({ seq: seq++, corners: bounds(path), white: gs.white });
      path = [];
    };
    const show = () => {
      const [x, y] = applyTo(compose(tm, gs.ctm), 0, 0);
      const invisible = gs.mode === 3 || gs.mode === 7;
      const filled = !invisible && (gs.mode === 0 || gs.mode === 2 || gs.mode === 4 || gs.mode === 6);
      // Only on the page itself: a form drawn from elsewhere is not the studio's layer, whatever it is tagged.
      if (invisible && depth === 0 && tags.includes(`/${STUDIO_TEXT_TAG}`)) counts.studioLayer = (counts.studioLayer ?? 0) + 1;
      else if (invisible) counts.invisibleMode++;
      if (x < box[0] - 1 || x > box[2] + 1 || y < box[1] - 1 || y > box[3] + 1) counts.outsidePage++;
      runs.push({ seq: seq++, x, y, whiteFill: filled && gs.white });
    };
    const nextLine = () => {
      tlm = compose([1, 0, 0, 1, 0, -gs.leading], tlm);
      tm = tlm;
    };
    const arrays: Token[][] = [];
    for (let token = lexer.next(); token !== undefined; token = lexer.next()) {
      if (typeof token === 'object' && !Array.isArray(token) && 'op' in token) {
        const op = token.op;
        if (op === '[') {
          arrays.push(operands);
          operands = [];
          continue;
        }
        if (op === ']') {
          const done = operands;
          operands = arrays.pop() ?? [];
          operands.push(done);
          continue;
        }
        if (op === '<<' || op === '>>' || op === '{' || op === '}') continue;
        if (arrays.length > 0) continue;
        const n = nums();
        switch (op) {
          case 'q': stack.push({ ...gs }); break;
          case 'Q': gs = stack.pop() ?? gs; break;
          case 'cm': if (n.length >= 6) gs.ctm = compose(n.slice(-6), gs.ctm); break;
          case 'g': case 'rg': case 'k': case 'sc': case 'scn': gs.white = isWhite(n); break;
          case 'Tr': if (n.length) gs.mode = n[n.length - 1]; break;
          case 'TL': if (n.length) gs.leading = n[n.length - 1]; break;
          case 'BT': tm = IDENTITY; tlm = IDENTITY; break;
          case 'Tm': if (n.length >= 6) { tm = n.slice(-6) as unknown as Matrix; tlm = tm; } break;
          case 'Td': case 'TD':
            if (n.length >= 2) {
              if (op === 'TD') gs.leading = -n[n.length - 1];
              tlm = compose([1, 0, 0, 1, n[n.length - 2], n[n.length - 1]], tlm);
              tm = tlm;
            }
            break;
          case 'T*': nextLine(); break;
          case 'BMC': case 'BDC': tags.push(operands.find((o): o is string => typeof o === 'string' && o.startsWith('/')) ?? ''); break;
          case 'EMC': tags.pop(); break;
          case 're':
            if (n.length >= 4) {
              const [rx, ry, rw, rh] = n.slice(-4);
              path.push(...unitSquare(compose([rw, 0, 0, rh, rx, ry], gs.ctm)));
            }
            break;
          case 'm': case 'l': case 'c': case 'v': case 'y':
            for (let k = 0; k + 1 < n.length; k += 2) path.push(applyTo(gs.ctm, n[k], n[k + 1]));
            break;
          case 'f': case 'F': case 'f*': case 'B': case 'B*': case 'b': case 'b*': fill(); break;
          case 'n': case 'S': case 's': path = []; break;
          case 'Tj': case 'TJ': show(); break;
          case "'": case '"': nextLine(); show(); break;
          case 'Do': {
            const name = operands.find((o): o is string => typeof o === 'string' && o.startsWith('/'));
            const target = name ? resolve(name.slice(1)) : null;
            if (target?.kind === 'image') {
              images.push({ seq, corners: unitSquare(gs.ctm) });
              // An image's colours are not known: text drawn on it counts as seen.
              painted.push({ seq: seq++, corners: unitSquare(gs.ctm), white: false });
            }
            else if (target?.kind === 'form' && depth < MAX_FORM_DEPTH) {
              walk(target.content, target.lookup, { ...gs, ctm: compose(target.matrix, gs.ctm) }, depth + 1);
            }
            break;
          }
          case 'ID':
            lexer.skipInlineImage();
            images.push({ seq, corners: unitSquare(gs.ctm) });
            painted.push({ seq: seq++, corners: unitSquare(gs.ctm), white: false });
            break;
        }
        operands = [];
      } else {
        operands.push(token);
      }
    }
  };
  walk(content, lookup, { ctm: IDENTITY, white: false, mode: 0, leading: 0 }, 0);

  for (const run of runs) {
    if (images.some((image) => image.seq > run.seq && inside(image.corners, run.x, run.y))) counts.underImages++;
    if (run.whiteFill && !onDarkGround(run, painted)) counts.whiteOnWhite++;
  }
  return counts;
}

/** Whether the last area painted beneath the run before it was drawn is not white. */
function onDarkGround(run: TextRun, painted: readonly PaintedArea[]): boolean {
  let beneath: PaintedArea | undefined;
  for (const area of painted) {
    if (area.seq < run.seq && inside(area.corners, run.x, run.y) && (!beneath || area.seq > beneath.seq)) beneath = area;
  }
  return !!beneath && !beneath.white;
}

/** The axis-aligned bounds of points in page space, as four corners in turn. */
function bounds(points: readonly [number, number][]): [number, number][] {
  const xs = points.map((p) => p[0]);
  const ys = points.map((p) => p[1]);
  const [x0, x1, y0, y1] = [Math.min(...xs), Math.max(...xs), Math.min(...ys), Math.max(...ys)];
  return [[x0, y0], [x1, y0], [x1, y1], [x0, y1]];
}

function unitSquare(ctm: Matrix): [number, number][] {
  return [applyTo(ctm, 0, 0), applyTo(ctm, 1, 0), applyTo(ctm, 1, 1), applyTo(ctm, 0, 1)];
}

/** Whether the point lies in the convex quadrilateral (an image's unit square under its matrix). */
function inside(corners: readonly [number, number][], x: number, y: number): boolean {
  let sign = 0;
  for (let i = 0; i < corners.length; i++) {
    const [ax, ay] = corners[i];
    const [bx, by] = corners[(i + 1) % corners.length];
    const cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
    if (Math.abs(cross) < 1e-9) continue;
    if (sign === 0) sign = Math.sign(cross);
    else if (Math.sign(cross) !== sign) return false;
  }
  return sign !== 0;
}
