/**
 * Ctrl+wheel (and a touchpad's pinch, which arrives as one) zooms the page on the canvas, never
 * the window: wherever the pointer is, the studio's own views keep their size.
 */
import { useEffect, useRef } from 'react';
import { isInDialog } from './keyShortcuts';

/** Wheel travel, in pixels, for one zoom step: about one mouse notch, a good part of a pinch. */
const STEP_TRAVEL = 40;
/** Events further apart than this start a new gesture, whose first event steps at once. */
const GESTURE_GAP_MS = 300;
const LINE_PX = 16;
const PAGE_PX = 800;

export interface WheelState {
  readonly travel: number;
  readonly lastAt: number;
}

export const WHEEL_AT_REST: WheelState = { travel: 0, lastAt: -Infinity };

/**
 * One wheel event's zoom step: -1 zooms out, 1 zooms in, 0 waits for more travel. At most one step
 * per event, so a fast wheel or a coarse one does not leap.
 */
export function wheelStep(state: WheelState, deltaPx: number, at: number): { readonly step: -1 | 0 | 1; readonly next: WheelState } {
  const fresh = at - state.lastAt > GESTURE_GAP_MS;
  const travel = (fresh ? 0 : state.travel) + deltaPx;
  if (deltaPx !== 0 && (fresh || Math.abs(travel) >= STEP_TRAVEL)) {
    return { step: deltaPx < 0 ? 1 : -1, next: { travel: 0, lastAt: at } };
  }
  return { step: 0, next: { travel, lastAt: at } };
}

export function useWheelZoom(onZoomIn: () => void, onZoomOut: () => void): void {
  const latest = useRef({ onZoomIn, onZoomOut });
  useEffect(() => {
    latest.current = { onZoomIn, onZoomOut };
  });
  useEffect(() => {
    let state = WHEEL_AT_REST;
    const onWheel = (event: WheelEvent) => {
      if (!event.ctrlKey && !event.metaKey) return;
      // Not passive: without this the browser would zoom the whole window as well.
      event.preventDefault();
      // Behind an open dialog the page is not what the user is looking at.
      if (isInDialog(event.target) || document.querySelector('dialog[open]')) return;
      const px = event.deltaY * (event.deltaMode === 1 ? LINE_PX : event.deltaMode === 2 ? PAGE_PX : 1);
      const { step, next } = wheelStep(state, px, event.timeStamp);
      state = next;
      if (step === 1) latest.current.onZoomIn();
      else if (step === -1) latest.current.onZoomOut();
    };
    window.addEventListener('wheel', onWheel, { passive: false });
    return () => window.removeEventListener('wheel', onWheel);
  }, []);
}
