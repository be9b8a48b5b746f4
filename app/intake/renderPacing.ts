/**
 * pdf.js draws a page in slices of about 15 ms and waits for an animation frame between slices.
 * WebKitGTK's frame clock (software GL, no GPU) makes each wait cost most of a frame, so a page
 * that needs 50 ms of drawing took three or four frames, and a burn spent more time waiting than
 * drawing. While a page is drawn, frame requests are answered by a plain task instead: the page
 * thread still handles input between slices, but no slice waits for the screen.
 */

type FrameRequest = (callback: FrameRequestCallback) => number;
type FrameCancel = (handle: number) => void;

interface FrameHost {
  requestAnimationFrame: FrameRequest;
  cancelAnimationFrame: FrameCancel;
}

let holders = 0;
let saved: { request: FrameRequest; cancel: FrameCancel } | null = null;
/** Our handles start far above the frame clock's own, which count up from 1. */
const FIRST_HANDLE = 1_000_000_000;
let nextHandle = FIRST_HANDLE;
const cancelled = new Set<number>();

/** A frame request answered by the next task: a message to ourselves, which no timer clamps. */
function taskFrame(callback: FrameRequestCallback): number {
  const handle = nextHandle++;
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    channel.port1.close();
    if (cancelled.delete(handle)) return;
    callback(performance.now());
  };
  channel.port2.postMessage(null);
  return handle;
}

function cancelTaskFrame(handle: number): void {
  // A request made before the hold still belongs to the frame clock.
  if (handle >= FIRST_HANDLE) cancelled.add(handle);
  else saved?.cancel.call(globalThis, handle);
}

/**
 * Answers frame requests by tasks until the returned release is called. Holds nest: the real frame
 * clock comes back when the last one is released.
 */
export function holdTaskFrames(host: FrameHost | undefined = typeof window === 'undefined' ? undefined : window): () => void {
  if (!host || typeof MessageChannel !== 'function') return () => undefined;
  if (holders++ === 0) {
    saved = { request: host.requestAnimationFrame, cancel: host.cancelAnimationFrame };
    host.requestAnimationFrame = taskFrame;
    host.cancelAnimationFrame = cancelTaskFrame;
  }
  let released = false;
  return () => {
    if (released) return;
    released = true;
    if (--holders === 0 && saved) {
      host.requestAnimationFrame = saved.request;
      host.cancelAnimationFrame = saved.cancel;
      saved = null;
    }
  };
}
