/** Zoom steps and figures shown by the header bar. */

export const FIT_ZOOM = 0.72;
const MIN_ZOOM = 0.3;
const MAX_ZOOM = 2.5;
const STEP = 0.15;

/** One step out; a zoom below the floor (set by the canvas's fit) is raised to it. */
export function zoomOut(zoom: number): number {
  return Math.max(MIN_ZOOM, zoom - STEP);
}

export function zoomIn(zoom: number): number {
  return Math.min(MAX_ZOOM, zoom + STEP);
}

export function zoomPercent(zoom: number): number {
  return Math.round(zoom * 100);
}

/** Size in MiB with exactly two decimals. */
export function formatSizeMb(sizeBytes: number): string {
  return (sizeBytes / (1024 * 1024)).toFixed(2);
}
