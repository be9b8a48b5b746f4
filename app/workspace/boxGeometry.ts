/** Pure geometry of box gestures: every result is computed from the bbox frozen at the press. */
import type { BBox } from '../model/redactionBox';

export const RESIZE_HANDLES = ['nw', 'n', 'ne', 'e', 'se', 's', 'sw', 'w'] as const;
export type ResizeHandle = (typeof RESIZE_HANDLES)[number];

/** The smallest width or height, in percent of the page, that a resize leaves. */
export const MIN_BOX_PERCENT = 1;
/** Angles within this many degrees of a multiple of 45 snap to it. */
export const ROTATION_SNAP_DEGREES = 3;
const SNAP_TARGETS = [0, 45, 90, 135, 180, 225, 270, 315, 360];

/** Pointer travel since the press, in percent of the page's on-screen size. */
export interface PercentDelta {
  readonly dx: number;
  readonly dy: number;
}

function clamp(value: number, low: number, high: number): number {
  return Math.min(Math.max(value, low), high);
}

/**
 * Converts a screen-pixel travel into page percent; null while the page has no on-screen size,
 * because no movement can be measured against it then.
 */
export function percentDelta(
  pixelDx: number,
  pixelDy: number,
  containerWidth: number,
  containerHeight: number,
): PercentDelta | null {
  if (containerWidth <= 0 || containerHeight <= 0) return null;
  return { dx: (pixelDx / containerWidth) * 100, dy: (pixelDy / containerHeight) * 100 };
}

/** The start box shifted by the travel, kept whole inside the page; size and rotation stay. */
export function movedBBox(start: BBox, { dx, dy }: PercentDelta): BBox {
  return {
    ...start,
    x: clamp(start.x + dx, 0, 100 - start.w),
    y: clamp(start.y + dy, 0, 100 - start.h),
  };
}

/**
 * The start box resized by one handle: the opposite edge stays put, the box stays inside the
 * page and keeps at least the minimum size. Travel is taken in page axes even for rotated boxes.
 */
export function resizedBBox(start: BBox, handle: ResizeHandle, { dx, dy }: PercentDelta): BBox {
  let { x, y, w, h } = start;
  if (handle.includes('w')) {
    const d = Math.min(dx, start.w - MIN_BOX_PERCENT);
    x = Math.max(0, start.x + d);
    w = start.w - (x - start.x);
  }
  if (handle.includes('e')) {
    w = Math.max(MIN_BOX_PERCENT, Math.min(100 - start.x, start.w + dx));
  }
  if (handle.includes('n')) {
    const d = Math.min(dy, start.h - MIN_BOX_PERCENT);
    y = Math.max(0, start.y + d);
    h = start.h - (y - start.y);
  }
  if (handle.includes('s')) {
    h = Math.max(MIN_BOX_PERCENT, Math.min(100 - start.y, start.h + dy));
  }
  return { ...start, x, y, w, h };
}

/** Direction from a centre to a point, in degrees, screen axes (clockwise positive). */
export function angleAbout(centerX: number, centerY: number, pointX: number, pointY: number): number {
  return (Math.atan2(pointY - centerY, pointX - centerX) * 180) / Math.PI;
}

/** Whole degrees 0..359; angles close to a multiple of 45 snap to it, 357..360 read 0. */
export function snappedRotation(startRotation: number, deltaDegrees: number): number {
  let r = Math.round((startRotation + deltaDegrees) % 360);
  if (r < 0) r += 360;
  for (const target of SNAP_TARGETS) {
    if (Math.abs(r - target) <= ROTATION_SNAP_DEGREES) return target % 360;
  }
  // Rounding may land exactly on 360 when snapping is out of reach; that is still 0.
  return r % 360;
}

/** The label bar's +45° step: no snapping, wraps at 360. */
export function rotatedByStep(bbox: BBox, step = 45): BBox {
  return { ...bbox, rotation: ((bbox.rotation ?? 0) + step) % 360 };
}

/** A pointer position as percent of a rectangle, each coordinate clamped to 0..100. */
export function percentInRect(
  clientX: number,
  clientY: number,
  rect: { readonly left: number; readonly top: number; readonly width: number; readonly height: number },
): { x: number; y: number } {
  const x = rect.width > 0 ? ((clientX - rect.left) / rect.width) * 100 : 0;
  const y = rect.height > 0 ? ((clientY - rect.top) / rect.height) * 100 : 0;
  return { x: clamp(x, 0, 100), y: clamp(y, 0, 100) };
}

/** The outline spanned by the press point and the current point, whichever way it was dragged. */
export function zoneOutline(
  start: { readonly x: number; readonly y: number },
  current: { readonly x: number; readonly y: number },
): BBox {
  return {
    x: Math.min(start.x, current.x),
    y: Math.min(start.y, current.y),
    w: Math.abs(current.x - start.x),
    h: Math.abs(current.y - start.y),
  };
}

/** The box a finished zone adds, or null when it is not strictly larger than the minimum. */
export function finishedZone(outline: BBox): BBox | null {
  if (!(outline.w > MIN_BOX_PERCENT && outline.h > MIN_BOX_PERCENT)) return null;
  const x = Math.max(0, outline.x);
  const y = Math.max(0, outline.y);
  return { x, y, w: Math.min(100 - x, outline.w), h: Math.min(100 - y, outline.h) };
}
