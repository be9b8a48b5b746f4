/** Otsu's threshold: the grey level that best splits a histogram's pixels into two classes. */
export function otsuLevel(histogram: ArrayLike<number>): number {
  let total = 0;
  let sum = 0;
  for (let v = 0; v < 256; v += 1) {
    total += histogram[v];
    sum += v * histogram[v];
  }
  let best = -1;
  let level = 128;
  let count = 0;
  let partial = 0;
  for (let v = 0; v < 255; v += 1) {
    count += histogram[v];
    partial += v * histogram[v];
    if (count === 0 || count === total) continue;
    const m0 = partial / count;
    const m1 = (sum - partial) / (total - count);
    const between = count * (total - count) * (m0 - m1) * (m0 - m1);
    if (between > best) {
      best = between;
      level = v;
    }
  }
  return level;
}
