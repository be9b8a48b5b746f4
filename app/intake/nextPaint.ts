/**
 * Waits until the window has painted what was just set, so that the sign of a long step is on
 * screen before the step's own work holds the thread. Where nothing paints (tests in Node, a hidden
 * window whose frames are held back) it waits no longer than a short timer.
 */
export function nextPaint(limitMs = 100): Promise<void> {
  return new Promise((resolve) => {
    const done = () => {
      clearTimeout(timer);
      resolve();
    };
    const timer = setTimeout(done, limitMs);
    if (typeof requestAnimationFrame === 'function') {
      // The frame callback runs before the paint; the task after it runs once the paint is done.
      requestAnimationFrame(() => setTimeout(done, 0));
    }
  });
}
