/**
 * Text that a page carries outside its content stream: filled form fields and text annotations. The
 * burn draws their appearances into the page, so they are read as text items at their rectangles and
 * are detected, searched and boxed like the page's own text.
 */
import type { TextItem } from '../model/textTypes';

/** What is read of one annotation as the fallback engine reports it (`getAnnotations`). */
export interface AnnotationLike {
  readonly id?: string;
  readonly subtype?: string;
  readonly rect?: readonly number[];
  readonly fieldType?: string;
  readonly fieldValue?: unknown;
  readonly password?: boolean;
  readonly hidden?: boolean;
  readonly noView?: boolean;
  readonly annotationFlags?: number;
  readonly contentsObj?: { readonly str?: string };
  readonly contents?: string;
}

/** An annotation's text as an item, with the annotation's id for matching its appearance's glyphs. */
export interface AnnotationItem {
  readonly id: string;
  readonly item: TextItem;
}

const TEXT_SUBTYPES = new Set(['FreeText', 'Text']);

function textOf(a: AnnotationLike): string {
  if (a.subtype === 'Widget') {
    // Text fields and choice lists show their values; buttons and password fields show no readable text.
    if (a.password || (a.fieldType !== 'Tx' && a.fieldType !== 'Ch')) return '';
    const v = a.fieldValue;
    if (typeof v === 'string') return v;
    if (Array.isArray(v)) return v.filter((x): x is string => typeof x === 'string').join(' ');
    return '';
  }
  if (a.subtype && TEXT_SUBTYPES.has(a.subtype)) return a.contentsObj?.str ?? a.contents ?? '';
  return '';
}

/**
 * One item per annotation with text, boxed by its rectangle as displayed. `viewport` maps page space
 * to display space at scale 1; `width` and `height` are the displayed page size in points.
 */
export function annotationItems(
  annotations: readonly AnnotationLike[],
  viewport: readonly number[],
  width: number,
  height: number,
): AnnotationItem[] {
  const out: AnnotationItem[] = [];
  annotations.forEach((a, k) => {
    // Flags 2 (Hidden) and 32 (NoView): not drawn, so not on the burnt page either.
    if (a.hidden || a.noView || ((a.annotationFlags ?? 0) & (2 | 32)) !== 0) return;
    const str = textOf(a).trim();
    const r = a.rect;
    if (str.length === 0 || !r || r.length < 4 || !r.slice(0, 4).every(Number.isFinite)) return;
    const [A, B, C, D, E, F] = viewport;
    const xs: number[] = [];
    const ys: number[] = [];
    for (const [x, y] of [
      [r[0], r[1]],
      [r[2], r[1]],
      [r[0], r[3]],
      [r[2], r[3]],
    ]) {
      xs.push(A * x + C * y + E);
      ys.push(B * x + D * y + F);
    }
    const left = Math.min(...xs);
    const top = Math.min(...ys);
    out.push({
      id: a.id ?? `annotation-${k}`,
      item: {
        str,
        leftPct: (left / width) * 100,
        topPct: (top / height) * 100,
        widthPct: ((Math.max(...xs) - left) / width) * 100,
        heightPct: ((Math.max(...ys) - top) / height) * 100,
      },
    });
  });
  return out;
}
