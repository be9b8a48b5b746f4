import { describe, expect, it } from 'vitest';
import {
  finishedZone,
  movedBBox,
  percentDelta,
  percentInRect,
  resizedBBox,
  rotatedByStep,
  snappedRotation,
  zoneOutline,
  type ResizeHandle,
} from './boxGeometry';
import { nextCycledStyle } from './boxStyleCycle';
import { fitZoom, photoPageSize } from './pageLayout';

const start = { x: 10, y: 20, w: 20, h: 30, rotation: 15 };

describe('movedBBox', () => {
  it.each([
    ['inside the page', { dx: 5, dy: -5 }, { x: 15, y: 15 }],
    ['far to the right stops at the right edge', { dx: 500, dy: 0 }, { x: 80, y: 20 }],
    ['far up-left stops at the corner', { dx: -50, dy: -50 }, { x: 0, y: 0 }],
    ['far down stops at the bottom edge', { dx: 0, dy: 90 }, { x: 10, y: 70 }],
  ])('%s', (_name, delta, expected) => {
    expect(movedBBox(start, delta)).toEqual({ ...start, ...expected });
  });

  it('leaves a box of width 30 at x 50 moved far right at x 70', () => {
    expect(movedBBox({ x: 50, y: 0, w: 30, h: 10 }, { dx: 200, dy: 0 }).x).toBe(70);
  });
});

describe('resizedBBox', () => {
  const box = { x: 10, y: 20, w: 20, h: 30 };
  it.each<[ResizeHandle, { dx: number; dy: number }, Partial<typeof box>]>([
    ['w', { dx: 40, dy: 0 }, { x: 29, w: 1 }],
    ['w', { dx: -50, dy: 0 }, { x: 0, w: 30 }],
    ['w', { dx: 5, dy: 99 }, { x: 15, w: 15 }],
    ['e', { dx: 100, dy: 0 }, { w: 90 }],
    ['e', { dx: -100, dy: 0 }, { w: 1 }],
    ['n', { dx: 0, dy: 50 }, { y: 49, h: 1 }],
    ['n', { dx: 0, dy: -40 }, { y: 0, h: 50 }],
    ['s', { dx: 0, dy: 100 }, { h: 80 }],
    ['s', { dx: 0, dy: -100 }, { h: 1 }],
    ['nw', { dx: -5, dy: -5 }, { x: 5, w: 25, y: 15, h: 35 }],
    ['ne', { dx: 5, dy: 5 }, { w: 25, y: 25, h: 25 }],
    ['se', { dx: 200, dy: 200 }, { w: 90, h: 80 }],
    ['sw', { dx: 30, dy: -40 }, { x: 29, w: 1, h: 1 }],
  ])('%s by %o', (handle, delta, expected) => {
    expect(resizedBBox(box, handle, delta)).toEqual({ ...box, ...expected });
  });

  it('keeps the rotation and the opposite edge', () => {
    const r = resizedBBox(start, 'w', { dx: 3, dy: 0 });
    expect(r.rotation).toBe(15);
    expect(r.x + r.w).toBeCloseTo(start.x + start.w);
  });
});

describe('snappedRotation', () => {
  it.each([
    [0, 47, 45],
    [0, 49, 49],
    [0, 358, 0],
    [0, -10, 350],
    [300, 100, 40],
    [10, -13, 0],
    [0, 359.6, 0],
    [180, 2.4, 180],
    [180, 3.6, 184],
    [270, -1000, 350],
  ])('start %d turned by %d reads %d', (startRotation, delta, expected) => {
    expect(snappedRotation(startRotation, delta)).toBe(expected);
  });

  it('steps +45 without snapping and wraps at 360', () => {
    expect(rotatedByStep({ x: 0, y: 0, w: 1, h: 1, rotation: 315 }).rotation).toBe(0);
    expect(rotatedByStep({ x: 0, y: 0, w: 1, h: 1, rotation: 2 }).rotation).toBe(47);
    expect(rotatedByStep({ x: 0, y: 0, w: 1, h: 1 }).rotation).toBe(45);
  });
});

describe('zones', () => {
  const rect = { left: 100, top: 50, width: 400, height: 200 };
  it('takes positions in percent of the rect, clamped to the page', () => {
    expect(percentInRect(300, 150, rect)).toEqual({ x: 50, y: 50 });
    expect(percentInRect(0, 500, rect)).toEqual({ x: 0, y: 100 });
  });

  it('spans the same outline whichever way it is dragged', () => {
    const a = { x: 10, y: 40 };
    const b = { x: 30, y: 20 };
    expect(zoneOutline(a, b)).toEqual({ x: 10, y: 20, w: 20, h: 20 });
    expect(zoneOutline(b, a)).toEqual(zoneOutline(a, b));
  });

  it.each([
    [{ x: 5, y: 5, w: 1, h: 10 }, null],
    [{ x: 5, y: 5, w: 10, h: 1 }, null],
    [{ x: 5, y: 5, w: 1.01, h: 1.01 }, { x: 5, y: 5, w: 1.01, h: 1.01 }],
    [{ x: 90, y: 95, w: 10, h: 5 }, { x: 90, y: 95, w: 10, h: 5 }],
  ])('finishes %o as %o', (outline, expected) => {
    expect(finishedZone(outline)).toEqual(expected);
  });

  it('measures nothing on a page without size', () => {
    expect(percentDelta(10, 10, 0, 100)).toBeNull();
    expect(percentDelta(10, 10, 200, 0)).toBeNull();
    expect(percentDelta(10, -10, 200, 100)).toEqual({ dx: 5, dy: -10 });
  });
});

describe('page layout', () => {
  it.each([
    [{ naturalWidth: 4000, naturalHeight: 3000 }, { width: 1400, height: 1050 }],
    [{ naturalWidth: 1000, naturalHeight: 800 }, { width: 1000, height: 800 }],
    [{ naturalWidth: 0, naturalHeight: 0, width: 300, height: 200 }, { width: 300, height: 200 }],
    [{}, { width: 800, height: 600 }],
  ])('lays out photo %o at %o', (photo, expected) => {
    expect(photoPageSize(photo)).toEqual(expected);
  });

  it('fits an A4 page into a 1000 by 700 view at 0.74', () => {
    expect(fitZoom({ viewWidth: 1000, viewHeight: 700, windowWidth: 1000, page: { width: 595, height: 842 } })).toBe(0.74);
  });

  it('never enlarges, floors at 0.15, uses the narrow margin, and skips tiny views', () => {
    const page = { width: 595, height: 842 };
    expect(fitZoom({ viewWidth: 3000, viewHeight: 3000, windowWidth: 3000, page })).toBe(1);
    expect(fitZoom({ viewWidth: 200, viewHeight: 200, windowWidth: 1000, page: { width: 9000, height: 9000 } })).toBe(0.15);
    expect(fitZoom({ viewWidth: 400, viewHeight: 2000, windowWidth: 500, page })).toBe(0.63);
    expect(fitZoom({ viewWidth: 150, viewHeight: 900, windowWidth: 1000, page })).toBeNull();
    expect(fitZoom({ viewWidth: 900, viewHeight: 900, windowWidth: 1000, page: { width: 0, height: 10 } })).toBeNull();
  });
});

describe('style cycle', () => {
  it.each([
    ['blackout', 'whiteout'],
    ['whiteout', 'blur'],
    ['blur', 'blackout'],
    ['custom', 'blackout'],
    ['mosaic', 'blackout'],
  ] as const)('%s turns to %s', (from, to) => {
    expect(nextCycledStyle(from)).toBe(to);
  });
});
