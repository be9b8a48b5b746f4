/**
 * Runs `task(0)` … `task(count - 1)` with at most `limit` under way at once and gives the results
 * in index order. After a failure no further task starts; the ones under way are let finish
 * quietly, and the first failure is thrown once they have.
 */
export async function mapWithLimit<T>(count: number, limit: number, task: (index: number) => Promise<T>): Promise<T[]> {
  const results = new Array<T>(count);
  let next = 0;
  let failure: { readonly error: unknown } | null = null;
  const lane = async () => {
    while (failure === null && next < count) {
      const index = next++;
      try {
        results[index] = await task(index);
      } catch (error) {
        failure ??= { error };
      }
    }
  };
  await Promise.all(Array.from({ length: Math.max(1, Math.min(limit, count)) }, lane));
  if (failure) throw (failure as { readonly error: unknown }).error;
  return results;
}
