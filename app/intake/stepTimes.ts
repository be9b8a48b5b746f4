/**
 * Durations of the steps inside a load or a burn, kept as User Timing measures so a profiler or
 * the benchmark can see where the time goes in any web view. Cheap enough to stay on: one entry
 * per step, and the entries of the previous load or burn are dropped when the next one begins.
 */
const PREFIX = 'murkel:';

const timing = (): Performance | null =>
  typeof performance !== 'undefined' && typeof performance.measure === 'function' ? performance : null;

/** Forgets the steps measured so far, so a long session does not pile them up. */
export function clearStepTimes(): void {
  const perf = timing();
  if (!perf) return;
  for (const name of new Set(perf.getEntriesByType('measure').map((entry) => entry.name))) {
    if (name.startsWith(PREFIX)) perf.clearMeasures(name);
  }
}

/** Notes that the named step ran from `start` (a `performance.now()` reading) until now. */
export function noteStep(name: string, start: number): void {
  const perf = timing();
  if (!perf) return;
  try {
    perf.measure(PREFIX + name, { start, end: perf.now() });
  } catch {
    // A web view without measure options loses only the profile, never the step.
  }
}

/** Runs the step and notes its duration, whether it succeeds or fails. */
export async function timeStep<T>(name: string, step: () => Promise<T>): Promise<T> {
  const start = timing()?.now() ?? 0;
  try {
    return await step();
  } finally {
    noteStep(name, start);
  }
}

/** Now, for a step whose end is noted later with `noteStep`. */
export const stepStart = (): number => timing()?.now() ?? 0;
