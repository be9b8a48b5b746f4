import { describe, expect, it } from 'vitest';
import { holdTaskFrames } from './renderPacing';

/** A frame clock that never ticks, as a hidden or stalled window's would not. */
function stalledClock() {
  const pending: FrameRequestCallback[] = [];
  const cancelledHandles: number[] = [];
  const request = (callback: FrameRequestCallback) => pending.push(callback);
  const cancel = (handle: number) => void cancelledHandles.push(handle);
  return { host: { requestAnimationFrame: request, cancelAnimationFrame: cancel }, request, cancel, pending, cancelledHandles };
}

const nextTasks = () => new Promise((resolve) => setTimeout(resolve, 20));

describe('holdTaskFrames', () => {
  it('answers frame requests without the clock while held, and gives the clock back after the last release', async () => {
    const clock = stalledClock();
    const outer = holdTaskFrames(clock.host);
    const inner = holdTaskFrames(clock.host);
    const ran: string[] = [];
    clock.host.requestAnimationFrame(() => ran.push('slice'));
    await nextTasks();
    expect(ran).toEqual(['slice']);
    expect(clock.pending).toHaveLength(0);

    inner();
    inner(); // a second release of the same hold changes nothing
    expect(clock.host.requestAnimationFrame).not.toBe(clock.request);
    outer();
    expect(clock.host.requestAnimationFrame).toBe(clock.request);
    expect(clock.host.cancelAnimationFrame).toBe(clock.cancel);
  });

  it('a cancelled request never runs; a request of the clock is still cancelled by the clock', async () => {
    const clock = stalledClock();
    const release = holdTaskFrames(clock.host);
    const ran: string[] = [];
    const handle = clock.host.requestAnimationFrame(() => ran.push('cancelled slice'));
    clock.host.cancelAnimationFrame(handle);
    clock.host.cancelAnimationFrame(7);
    await nextTasks();
    release();
    expect(ran).toEqual([]);
    expect(clock.cancelledHandles).toEqual([7]);
  });
});
