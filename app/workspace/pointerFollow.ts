/** Follows one pointer across the whole window for the length of one gesture. */

export type PointerEndReason = 'up' | 'cancel';

export interface PointerFollowHandlers {
  readonly onMove: (event: PointerEvent) => void;
  /** Called exactly once: on release, on cancel, on lost capture or when the window loses focus. */
  readonly onEnd: (reason: PointerEndReason, event: PointerEvent | null) => void;
}

export interface PointerFollow {
  /** Ends the gesture now as a cancel, reporting it through `onEnd`. */
  readonly cancel: () => void;
  /** Drops every listener without reporting, for a view that goes away mid-gesture. */
  readonly detach: () => void;
}

/**
 * Captures the pointer on `capturer` when possible and listens on the window, so the gesture
 * continues wherever the pointer goes. All listeners share one AbortController.
 */
export function followPointer(pointerId: number, capturer: Element | null, handlers: PointerFollowHandlers): PointerFollow {
  const controller = new AbortController();
  const { signal } = controller;
  let captured = false;
  if (capturer) {
    try {
      capturer.setPointerCapture(pointerId);
      captured = true;
    } catch {
      // Synthetic or already released pointers cannot be captured; window listeners still follow.
    }
  }

  const detach = () => {
    if (signal.aborted) return;
    controller.abort();
    if (captured && capturer) {
      try {
        capturer.releasePointerCapture(pointerId);
      } catch {
        // The capture may already be gone with the pointer; nothing to undo.
      }
    }
  };
  const end = (reason: PointerEndReason, event: PointerEvent | null) => {
    if (signal.aborted) return;
    detach();
    handlers.onEnd(reason, event);
  };
  const ours = (event: PointerEvent) => event.pointerId === pointerId;

  window.addEventListener('pointermove', (e) => ours(e) && handlers.onMove(e), { signal });
  window.addEventListener('pointerup', (e) => ours(e) && end('up', e), { signal });
  window.addEventListener('pointercancel', (e) => ours(e) && end('cancel', e), { signal });
  window.addEventListener('blur', () => end('cancel', null), { signal });
  if (captured && capturer) {
    capturer.addEventListener('lostpointercapture', (e) => ours(e as PointerEvent) && end('cancel', e as PointerEvent), {
      signal,
    });
  }
  return { cancel: () => end('cancel', null), detach };
}
