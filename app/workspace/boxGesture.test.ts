import { describe, expect, it } from 'vitest';
import { boxGestureBBox, drawingTo, panScroll, startDrawing, startRotation, type BoxGesture } from './boxGesture';

const box = { x: 10, y: 10, w: 20, h: 20, rotation: 30 };
const pressed = { pointerId: 1, mouseX: 100, mouseY: 100, box };
const moving = (containerWidth = 1000, containerHeight = 500): BoxGesture => ({
  kind: 'moving',
  pointerId: 1,
  mouseX: 100,
  mouseY: 100,
  box,
  containerWidth,
  containerHeight,
});

describe('box gestures', () => {
  it('computes each movement from the press alone, whatever came before', () => {
    const g = moving();
    boxGestureBBox(g, 900, 900);
    expect(boxGestureBBox(g, 150, 125)).toEqual({ ...box, x: 15, y: 15 });
    expect(boxGestureBBox(g, 100, 100)).toEqual(box);
  });

  it('measures nothing on a page without on-screen size', () => {
    expect(boxGestureBBox(moving(0, 500), 150, 150)).toBeNull();
    expect(boxGestureBBox(moving(1000, 0), 150, 150)).toBeNull();
  });

  it('resizes with the frozen handle', () => {
    const g: BoxGesture = { ...pressed, kind: 'resizing', handle: 'se', containerWidth: 1000, containerHeight: 500 };
    expect(boxGestureBBox(g, 200, 150)).toEqual({ ...box, w: 30, h: 30 });
  });

  it('rotates by the angle swept about the centre of the on-screen rectangle, from the start rotation', () => {
    // Centre (150, 150); pressed to its right (0°), then moved below it (90° clockwise).
    const g = startRotation({ pointerId: 1, clientX: 250, clientY: 150 }, box, { left: 100, top: 100, width: 100, height: 100 });
    expect(g.kind === 'rotating' && [g.centerX, g.centerY, g.initialAngle, g.startRotation]).toEqual([150, 150, 0, 30]);
    expect(boxGestureBBox(g, 150, 250)).toEqual({ ...box, rotation: 120 });
    expect(boxGestureBBox(g, 150, 50)).toEqual({ ...box, rotation: 300 });
    expect(boxGestureBBox(g, 250, 140)?.rotation).toBe(24);
  });
});

describe('drawing and panning', () => {
  it('reads the page rect afresh at each movement, so scrolling mid-draw keeps the page position', () => {
    const start = startDrawing(1, 150, 100, { left: 100, top: 100, width: 500, height: 200 });
    expect(start.outline).toEqual({ x: 10, y: 0, w: 0, h: 0 });
    const moved = drawingTo(start, 150, 150, { left: 100, top: 50, width: 500, height: 200 });
    expect(moved.outline).toEqual({ x: 10, y: 0, w: 0, h: 50 });
  });

  it('scrolls opposite to the pointer from the offsets at the press', () => {
    const g = { kind: 'panning' as const, pointerId: 1, x: 300, y: 300, scrollLeft: 50, scrollTop: 80 };
    expect(panScroll(g, 280, 330)).toEqual({ scrollLeft: 70, scrollTop: 50 });
  });
});
