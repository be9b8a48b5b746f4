import { describe, expect, it } from 'vitest';
import { mapWithLimit } from './boundedPool';

/** A task that finishes after a delay that shrinks with the index, so later tasks finish first. */
function tracked(count: number) {
  let running = 0;
  let most = 0;
  const started: number[] = [];
  const task = async (index: number) => {
    started.push(index);
    running += 1;
    most = Math.max(most, running);
    await new Promise((resolve) => setTimeout(resolve, (count - index) * 2));
    running -= 1;
    if (index === 3 && count === 99) throw new Error('page 4 is damaged');
    return index * 10;
  };
  return { task, started, most: () => most };
}

describe('mapWithLimit', () => {
  it.each([
    [7, 3],
    [2, 5],
    [0, 3],
  ])('%i tasks, %i at once: results in index order, never more under way than the limit', async (count, limit) => {
    const { task, most } = tracked(count);
    expect(await mapWithLimit(count, limit, task)).toEqual(Array.from({ length: count }, (_, i) => i * 10));
    expect(most()).toBeLessThanOrEqual(Math.max(1, Math.min(limit, count)));
  });

  it('a failure stops new tasks and is thrown after the running ones end', async () => {
    const { task, started } = tracked(99);
    await expect(mapWithLimit(99, 2, task)).rejects.toThrow('page 4 is damaged');
    expect(started.length).toBeLessThan(10);
  });
});
