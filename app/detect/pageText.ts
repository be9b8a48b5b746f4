/** Positioned page text from the fallback PDF engine's text runs. */
import type { TextItem } from '../model/textTypes';

/** What is needed of the engine's viewport at scale 1 (pdf.js `PageViewport`). */
export interface PageViewportLike {
  readonly width: number;
  readonly height: number;
  /** Page space (y up, points) to display space (y down), visible-area offset and rotation applied. */
  readonly transform: readonly number[];
}

/** One entry of the engine's text content; marked-content markers carry no `str` or `transform`. */
export interface PdfTextRun {
  readonly str?: string;
  /** Text matrix [a, b, c, d, e, f] in page units, scaled by the font size; (e, f) is the origin. */
  readonly transform?: readonly number[];
  /** Advance width in page units. */
  readonly width?: number;
  readonly height?: number;
  readonly type?: string;
  readonly fontName?: string;
}

export interface PdfTextContentLike {
  readonly items: readonly PdfTextRun[];
}

export interface PageText {
  /** Displayed size at scale 1, in points. */
  readonly width: number;
  readonly height: number;
  readonly items: TextItem[];
}

/** Extent of a run's box above and below its baseline, in font heights. */
const ASCENT = 0.92;
const DESCENT = 0.25;
const DEFAULT_FONT_HEIGHT = 11;

const usable = (v: number | undefined): v is number => v !== undefined && Number.isFinite(v) && v !== 0;

function fontHeight(run: PdfTextRun, [a, b, c, d]: readonly number[]): number {
  const vertical = Math.sqrt(c * c + d * d);
  if (usable(vertical)) return vertical;
  const horizontal = Math.sqrt(a * a + b * b);
  if (usable(horizontal)) return horizontal;
  return usable(run.height) && run.height > 0 ? run.height : DEFAULT_FONT_HEIGHT;
}

/**
 * Unit vectors of the run's baseline and of its "up" direction, in page space. "Up" is taken square
 * to the baseline so that an oblique (sheared) font does not widen the box.
 */
function runAxes([a, b, c, d]: readonly number[]): { ux: number; uy: number; vx: number; vy: number } {
  const h = Math.sqrt(a * a + b * b);
  const v = Math.sqrt(c * c + d * d);
  let ux = 1;
  let uy = 0;
  if (usable(h)) {
    ux = a / h;
    uy = b / h;
  } else if (usable(v)) {
    ux = d / v;
    uy = -c / v;
  }
  // Mirrored matrices point their vertical axis the other way; follow it.
  const flip = usable(v) && c * -uy + d * ux < 0 ? -1 : 1;
  return { ux, uy, vx: -uy * flip, vy: ux * flip };
}

/** The run's font, kept so that the fonts a page's text comes from can be told apart later. */
const fontOf = (run: PdfTextRun): { font?: string } => (run.fontName ? { font: run.fontName } : {});

/** Turns the page's text runs into items, in the engine's order; runs without text or matrix are skipped. */
export function extractPageText(viewport: PageViewportLike, content: PdfTextContentLike): PageText {
  const W = viewport.width;
  const H = viewport.height;
  const [A, B, C, D, E, F] = viewport.transform;
  const items: TextItem[] = [];
  for (const run of content.items) {
    const t = (run.str ?? '').trim();
    const matrix = run.transform;
    if (t.length === 0 || !matrix || matrix.length < 6) continue;
    const m = fontHeight(run, matrix);
    const p = usable(run.width) ? run.width : Math.max(20, t.length * m * 0.55);
    const [, , , , e, f] = matrix;
    const X = A * e + C * f + E;
    const Y = B * e + D * f + F;

    const { ux, uy, vx, vy } = runAxes(matrix);
    // The run's axes as they appear on screen (display y grows downward).
    const Ux = A * ux + C * uy;
    const Uy = B * ux + D * uy;
    const Vx = A * vx + C * vy;
    const Vy = B * vx + D * vy;
    if (Uy === 0 && Ux > 0 && Vx === 0 && Vy < 0) {
      // Upright on screen: the box along the display axes, exactly as it has always been laid out.
      // A run mirrored top to bottom hangs below its baseline, so it takes the general path.
      items.push({
        str: t,
        leftPct: (X / W) * 100,
        topPct: ((Y - m * ASCENT) / H) * 100,
        widthPct: (p / W) * 100,
        heightPct: ((m * (ASCENT + DESCENT)) / H) * 100,
        ...fontOf(run),
      });
      continue;
    }
    // Rotated page or text drawn at an angle: bound the run's own rectangle as it lands on screen,
    // so that the box covers the text rather than an upright box at its origin.
    let minX = Infinity;
    let maxX = -Infinity;
    let minY = Infinity;
    let maxY = -Infinity;
    for (const along of [0, p]) {
      for (const up of [-DESCENT * m, ASCENT * m]) {
        const dx = along * Ux + up * Vx;
        const dy = along * Uy + up * Vy;
        minX = Math.min(minX, dx);
        maxX = Math.max(maxX, dx);
        minY = Math.min(minY, dy);
        maxY = Math.max(maxY, dy);
      }
    }
    items.push({
      str: t,
      leftPct: ((X + minX) / W) * 100,
      topPct: ((Y + minY) / H) * 100,
      widthPct: ((maxX - minX) / W) * 100,
      heightPct: ((maxY - minY) / H) * 100,
      ...fontOf(run),
    });
  }
  return { width: W, height: H, items };
}
