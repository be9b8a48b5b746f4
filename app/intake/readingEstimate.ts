/** How long the reading of scanned pages still takes, from the pages read so far. */

/** "about 40 s left", "about 3 min left"; empty until one page has been read. */
export function timeLeftText(pageTimesMs: readonly number[], pagesLeft: number): string {
  if (pageTimesMs.length === 0 || pagesLeft <= 0) return '';
  const mean = pageTimesMs.reduce((a, b) => a + b, 0) / pageTimesMs.length;
  const seconds = (mean * pagesLeft) / 1000;
  if (seconds < 10) return 'a few seconds left';
  if (seconds < 90) return `about ${Math.round(seconds / 5) * 5} s left`;
  return `about ${Math.round(seconds / 60)} min left`;
}

/** The reading's status line with the time left, where it can be told. */
export function withTimeLeft(progress: string, pageTimesMs: readonly number[], pagesLeft: number): string {
  const left = timeLeftText(pageTimesMs, pagesLeft);
  return left ? `${progress} ${left}` : progress;
}
