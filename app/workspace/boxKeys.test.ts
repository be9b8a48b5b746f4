import { describe, expect, it } from 'vitest';
import { boxKeyAction, pagePixelOf, type BoxKeyPress } from './boxKeys';
import type { BBox } from '../model/redactionBox';

const press = (key: string, mods: Partial<BoxKeyPress> = {}): BoxKeyPress => ({
  key,
  shiftKey: false,
  altKey: false,
  ctrlKey: false,
  metaKey: false,
  ...mods,
});
const box: BBox = { x: 10, y: 20, w: 30, h: 10, rotation: 45 };

describe('boxKeyAction', () => {
  it.each([
    ['ArrowRight', {}, 'move', { x: 11, y: 20, w: 30, h: 10 }],
    ['ArrowUp', { shiftKey: true }, 'move', { x: 10, y: 10, w: 30, h: 10 }],
    ['ArrowLeft', { shiftKey: true }, 'move', { x: 0, y: 20, w: 30, h: 10 }],
    ['ArrowRight', { ctrlKey: true }, 'resize', { x: 10, y: 20, w: 31, h: 10 }],
    // Alt: one pixel of a page 200 wide and 400 high.
    ['ArrowRight', { altKey: true }, 'move', { x: 10.5, y: 20, w: 30, h: 10 }],
    ['ArrowUp', { altKey: true }, 'move', { x: 10, y: 19.75, w: 30, h: 10 }],
    ['ArrowDown', { altKey: true, ctrlKey: true }, 'resize', { x: 10, y: 20, w: 30, h: 10.25 }],
    ['ArrowDown', { ctrlKey: true, shiftKey: true }, 'resize', { x: 10, y: 20, w: 30, h: 20 }],
    ['ArrowUp', { metaKey: true, shiftKey: true }, 'resize', { x: 10, y: 20, w: 30, h: 1 }],
  ] as const)('%s with %o %ss the box to %o, keeping its rotation', (key, mods, kind, expected) => {
    expect(boxKeyAction(box, true, press(key, mods), pagePixelOf({ width: 200, height: 400 }))).toEqual({ kind, bbox: { ...expected, rotation: 45 } });
  });

  it('keeps moved and grown boxes inside the page', () => {
    const edge: BBox = { x: 65, y: 85, w: 30, h: 10 };
    expect(boxKeyAction(edge, true, press('ArrowRight', { shiftKey: true }))).toEqual({ kind: 'move', bbox: { ...edge, x: 70 } });
    expect(boxKeyAction(edge, true, press('ArrowDown', { ctrlKey: true, shiftKey: true }))).toEqual({
      kind: 'resize',
      bbox: { ...edge, h: 15 },
    });
  });

  it('removes and opens the label bar of any box, but moves only active ones', () => {
    expect(boxKeyAction(box, false, press('Delete'))).toEqual({ kind: 'remove' });
    expect(boxKeyAction(box, false, press('Backspace'))).toEqual({ kind: 'remove' });
    expect(boxKeyAction(box, false, press('Enter'))).toEqual({ kind: 'openLabelBar' });
    expect(boxKeyAction(box, false, press('ArrowRight'))).toBeNull();
    expect(boxKeyAction(box, true, press('d'))).toBeNull();
  });
});
