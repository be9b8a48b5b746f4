/**
 * The gesture phases of the page view as plain records. Each record is frozen at the press and
 * every pointer movement is computed from it alone, never from the previous movement.
 */
import type { BBox } from '../model/redactionBox';
import {
  angleAbout,
  movedBBox,
  percentDelta,
  percentInRect,
  resizedBBox,
  snappedRotation,
  zoneOutline,
  type ResizeHandle,
} from './boxGeometry';

interface PointerStart {
  readonly pointerId: number;
  /** Pointer position at the press, screen pixels. */
  readonly mouseX: number;
  readonly mouseY: number;
}

/** A box gesture: what one `BoxOverlay` is doing between press and release. */
export type BoxGesture =
  | (PointerStart & {
      readonly kind: 'moving';
      readonly box: BBox;
      readonly containerWidth: number;
      readonly containerHeight: number;
    })
  | (PointerStart & {
      readonly kind: 'resizing';
      readonly handle: ResizeHandle;
      readonly box: BBox;
      readonly containerWidth: number;
      readonly containerHeight: number;
    })
  | (PointerStart & {
      readonly kind: 'rotating';
      readonly box: BBox;
      readonly centerX: number;
      readonly centerY: number;
      readonly initialAngle: number;
      readonly startRotation: number;
    });

export type BoxGestureKind = BoxGesture['kind'];

/** Freezes a rotation at the press about the centre of the box's on-screen rectangle. */
export function startRotation(
  pointer: { readonly pointerId: number; readonly clientX: number; readonly clientY: number },
  box: BBox,
  screenRect: { readonly left: number; readonly top: number; readonly width: number; readonly height: number },
): BoxGesture {
  const centerX = screenRect.left + screenRect.width / 2;
  const centerY = screenRect.top + screenRect.height / 2;
  return {
    kind: 'rotating',
    pointerId: pointer.pointerId,
    mouseX: pointer.clientX,
    mouseY: pointer.clientY,
    box,
    centerX,
    centerY,
    initialAngle: angleAbout(centerX, centerY, pointer.clientX, pointer.clientY),
    startRotation: box.rotation ?? 0,
  };
}

/** The complete bbox for the pointer at (clientX, clientY); null when nothing can be measured. */
export function boxGestureBBox(gesture: BoxGesture, clientX: number, clientY: number): BBox | null {
  if (gesture.kind === 'rotating') {
    const delta = angleAbout(gesture.centerX, gesture.centerY, clientX, clientY) - gesture.initialAngle;
    return { ...gesture.box, rotation: snappedRotation(gesture.startRotation, delta) };
  }
  const delta = percentDelta(
    clientX - gesture.mouseX,
    clientY - gesture.mouseY,
    gesture.containerWidth,
    gesture.containerHeight,
  );
  if (!delta) return null;
  return gesture.kind === 'moving' ? movedBBox(gesture.box, delta) : resizedBBox(gesture.box, gesture.handle, delta);
}

interface ScreenRect {
  readonly left: number;
  readonly top: number;
  readonly width: number;
  readonly height: number;
}

/** A zone being drawn: the press point in page percent and the outline so far. */
export interface DrawingGesture {
  readonly kind: 'drawing';
  readonly pointerId: number;
  readonly start: { readonly x: number; readonly y: number };
  readonly outline: BBox;
}

/** The view being panned: pointer and scroll offsets at the press. */
export interface PanningGesture {
  readonly kind: 'panning';
  readonly pointerId: number;
  readonly x: number;
  readonly y: number;
  readonly scrollLeft: number;
  readonly scrollTop: number;
}

export function startDrawing(pointerId: number, clientX: number, clientY: number, pageRect: ScreenRect): DrawingGesture {
  const start = percentInRect(clientX, clientY, pageRect);
  return { kind: 'drawing', pointerId, start, outline: { x: start.x, y: start.y, w: 0, h: 0 } };
}

/** The drawing with its outline stretched to the pointer; the page rect is read afresh each time. */
export function drawingTo(gesture: DrawingGesture, clientX: number, clientY: number, pageRect: ScreenRect): DrawingGesture {
  return { ...gesture, outline: zoneOutline(gesture.start, percentInRect(clientX, clientY, pageRect)) };
}

/** Scroll offsets that keep the page point under the pointer where it was grabbed. */
export function panScroll(gesture: PanningGesture, clientX: number, clientY: number): { scrollLeft: number; scrollTop: number } {
  return {
    scrollLeft: gesture.scrollLeft - (clientX - gesture.x),
    scrollTop: gesture.scrollTop - (clientY - gesture.y),
  };
}
