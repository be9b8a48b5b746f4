/**
 * Text that a page carries outside its content stream: filled form fields and text annotations. The
 * burn draws their appearances into the page, so they are read as text items at their rectangles and
 * are detected, searched and boxed like the page's own text.
 */
import type { TextItem } from '../model/textTypes';
import type { AnnotationEntry } from './appearanceText';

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
  /** False where the annotation has no appearance of its own to draw. */
  readonly hasAppearance?: boolean;
}

/** An annotation's text as an item, with the annotation's id for matching its appearance's glyphs. */
export interface AnnotationItem {
  readonly id: string;
  readonly item: TextItem;
}

const TEXT_SUBTYPES = new Set(['FreeText', 'Text']);

/** What a note of any kind says it holds: its contents (drawn or not, depending on its kind). */
const contentsOf = (a: AnnotationLike): string => a.contentsObj?.str ?? a.contents ?? '';

function textOf(a: AnnotationLike): string {
  if (a.subtype === 'Widget') {
    // Text fields and choice lists show their values; buttons and password fields show no readable text.
    if (a.password || (a.fieldType !== 'Tx' && a.fieldType !== 'Ch')) return '';
    const v = a.fieldValue;
    if (typeof v === 'string') return v;
    if (Array.isArray(v)) return v.filter((x): x is string => typeof x === 'string').join(' ');
    return '';
  }
  return contentsOf(a);
}

const FIELD_KINDS: Record<string, string> = { Tx: 'Text field', Ch: 'Choice field', Btn: 'Button', Sig: 'Signature field' };

/** Whether the annotation is drawn at all: flags 2 (Hidden) and 32 (NoView) keep it off the page and the burn. */
const shown = (a: AnnotationLike) => !(a.hidden || a.noView || ((a.annotationFlags ?? 0) & (2 | 32)) !== 0);

/** The annotation's rectangle as displayed, in points; none where it has no usable rectangle. */
function displayedRect(r: readonly number[] | undefined, viewport: readonly number[]) {
  if (!r || r.length < 4 || !r.slice(0, 4).every(Number.isFinite)) return undefined;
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
  return { left, top, width: Math.max(...xs) - left, height: Math.max(...ys) - top };
}

/**
 * Every shown annotation with a rectangle, whether or not it says it holds text: what its
 * appearance draws is checked against what it says (see appearanceText.ts).
 */
export function annotationEntries(
  annotations: readonly AnnotationLike[],
  viewport: readonly number[],
  width: number,
  height: number,
): AnnotationEntry[] {
  const out: AnnotationEntry[] = [];
  annotations.forEach((a, k) => {
    const rect = shown(a) ? displayedRect(a.rect, viewport) : undefined;
    const str = textOf(a).trim();
    // Without an appearance and without text (a link, most often), it draws nothing to check.
    if (!rect || (a.hasAppearance === false && str.length === 0)) return;
    out.push({
      id: a.id ?? `annotation-${k}`,
      subtype: a.subtype === 'Widget' ? (FIELD_KINDS[a.fieldType ?? ''] ?? 'Form field') : (a.subtype ?? 'Unknown'),
      str,
      readsAsText: str.length > 0 && (a.subtype === 'Widget' || TEXT_SUBTYPES.has(a.subtype ?? '')),
      box: { x: (rect.left / width) * 100, y: (rect.top / height) * 100, w: (rect.width / width) * 100, h: (rect.height / height) * 100 },
    });
  });
  return out;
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
  return annotationEntries(annotations, viewport, width, height)
    .filter((e) => e.readsAsText)
    .map((e) => ({ id: e.id, item: { str: e.str, leftPct: e.box.x, topPct: e.box.y, widthPct: e.box.w, heightPct: e.box.h } }));
}
