/** Word accuracy of a reading against the words printed, for the reading benchmarks. */

/** Words of the truth found in order in the reading (their longest common subsequence). */
export function wordsRight(truth: readonly string[], read: readonly string[]): number {
  let previous = new Int32Array(read.length + 1);
  for (const t of truth) {
    const row = new Int32Array(read.length + 1);
    for (let j = 0; j < read.length; j++) row[j + 1] = t === read[j] ? previous[j] + 1 : Math.max(previous[j + 1], row[j]);
    previous = row;
  }
  return previous[read.length];
}

/** The words read that were not printed, as many times as they are extra. */
export function misread(truth: readonly string[], read: readonly string[]): string[] {
  const left = new Map<string, number>();
  for (const t of truth) left.set(t, (left.get(t) ?? 0) + 1);
  return read.filter((w) => {
    const n = left.get(w) ?? 0;
    left.set(w, n - 1);
    return n <= 0;
  });
}
