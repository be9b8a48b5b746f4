/** What a key does to a focused box on the canvas: move, resize, remove or open its label bar. */
import type { BBox } from '../model/redactionBox';
import { movedBBox, resizedBBox } from './boxGeometry';

/** Arrow steps in percent of the page; Shift takes the larger one. */
export const KEY_STEP = 1;
export const KEY_STEP_LARGE = 10;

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

const ARROWS: Record<string, readonly [number, number]> = {
  ArrowLeft: [-1, 0],
  ArrowRight: [1, 0],
  ArrowUp: [0, -1],
  ArrowDown: [0, 1],
};

/**
 * The action of one key on a box, or null when the key is not the box's. Arrows move; with Alt,
 * Control or Command they resize from the right and bottom edges (the top-left corner stays).
 * Geometry keys act only on active boxes, as the pointer gestures do.
 */
export function boxKeyAction(bbox: BBox, isActive: boolean, press: BoxKeyPress): BoxKeyAction | null {
  if (press.key === 'Delete' || press.key === 'Backspace') return { kind: 'remove' };
  if (press.key === 'Enter') return { kind: 'openLabelBar' };
  const arrow = ARROWS[press.key];
  if (!arrow || !isActive) return null;
  const step = press.shiftKey ? KEY_STEP_LARGE : KEY_STEP;
  const [dx, dy] = [arrow[0] * step, arrow[1] * step];
  if (press.altKey || press.ctrlKey || press.metaKey) {
    return { kind: 'resize', bbox: resizedBBox(bbox, dx ? 'e' : 's', { dx, dy }) };
  }
  return { kind: 'move', bbox: movedBBox(bbox, { dx, dy }) };
}

/** Where a zone made from the keyboard starts: a fifth of the page wide, a tenth high, centred. */
export const KEYBOARD_ZONE: BBox = { x: 40, y: 45, w: 20, h: 10 };
