/** What a key does to a focused box on the canvas: move, resize, remove or open its label bar. */
import type { BBox } from '../model/redactionBox';
import { movedBBox, resizedBBox } from './boxGeometry';

/** Arrow steps in percent of the page; Shift takes the larger one, Alt one pixel of the page. */
export const KEY_STEP = 1;
export const KEY_STEP_LARGE = 10;

/** One pixel of the page in percent on each axis: points for a PDF page, pixels for a photo. */
export interface PagePixel {
  readonly x: number;
  readonly y: number;
}

/** The page pixel of a page of this size; a page of unknown size counts a thousandth of its side. */
export function pagePixelOf(size: { readonly width: number; readonly height: number } | null | undefined): PagePixel {
  const side = (n: number | undefined) => (n && n > 0 ? 100 / n : 0.1);
  return { x: side(size?.width), y: side(size?.height) };
}

const ARROW_STEPS: Record<string, readonly [number, number]> = {
  ArrowLeft: [-1, 0],
  ArrowRight: [1, 0],
  ArrowUp: [0, -1],
  ArrowDown: [0, 1],
};

/** Whether the key is one of the four arrows. */
export const isArrowKey = (key: string): boolean => key in ARROW_STEPS;

/** The travel of one arrow press in page percent: 1 %, 10 % with Shift, one page pixel with Alt. */
export function arrowDelta(press: Pick<BoxKeyPress, 'key' | 'shiftKey' | 'altKey'>, pixel: PagePixel): { dx: number; dy: number } | null {
  const arrow = ARROW_STEPS[press.key];
  if (!arrow) return null;
  const [sx, sy] = press.shiftKey ? [KEY_STEP_LARGE, KEY_STEP_LARGE] : press.altKey ? [pixel.x, pixel.y] : [KEY_STEP, KEY_STEP];
  return { dx: arrow[0] * sx, dy: arrow[1] * sy };
}

/** A focused box's own keys; the rest go on to the window-wide shortcuts. */
export type BoxKeyAction =
  | { readonly kind: 'move' | 'resize'; readonly bbox: BBox }
  | { readonly kind: 'remove' }
  | { readonly kind: 'openLabelBar' };

export interface BoxKeyPress {
  readonly key: string;
  readonly shiftKey: boolean;
  readonly altKey: boolean;
  readonly ctrlKey: boolean;
  readonly metaKey: boolean;
}

/**
 * The action of one key on a box, or null when the key is not the box's. Arrows move; with
 * Control or Command they resize from the right and bottom edges (the top-left corner stays).
 * Shift takes steps of 10 %, Alt steps of one page pixel. Geometry keys act only on active boxes,
 * as the pointer gestures do.
 */
export function boxKeyAction(
  bbox: BBox,
  isActive: boolean,
  press: BoxKeyPress,
  pixel: PagePixel = pagePixelOf(null),
): BoxKeyAction | null {
  if (press.key === 'Delete' || press.key === 'Backspace') return { kind: 'remove' };
  if (press.key === 'Enter') return { kind: 'openLabelBar' };
  const delta = arrowDelta(press, pixel);
  if (!delta || !isActive) return null;
  if (press.ctrlKey || press.metaKey) {
    return { kind: 'resize', bbox: resizedBBox(bbox, delta.dx ? 'e' : 's', delta) };
  }
  return { kind: 'move', bbox: movedBBox(bbox, delta) };
}

/** Where a zone made from the keyboard starts: a fifth of the page wide, a tenth high, centred. */
export const KEYBOARD_ZONE: BBox = { x: 40, y: 45, w: 20, h: 10 };
