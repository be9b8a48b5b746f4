import { describe, expect, it } from 'vitest';
import type { GreyImage, ReadPage, TextReader } from '../detect/ocr';
import { createReaderPool } from '../detect/readerPool';
import { yieldingToBurns } from './readingRun';
import { createStore } from './store';
import { createInitialState } from '../model/studioState';

const image: GreyImage = { width: 1, height: 1, pixels: new Uint8Array(1) };
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('yieldingToBurns', () => {
  it('starts no read while a burn runs, and each waiting read goes on once it ends', async () => {
    const store = createStore({ ...createInitialState('light'), isProcessing: true });
    const asked: number[] = [];
    const inner: TextReader = {
      read: async (img): Promise<ReadPage> => {
        asked.push(img.width);
        return { width: img.width, height: img.height, lines: [] };
      },
    };
    const reader = yieldingToBurns(inner, store, new AbortController().signal);
    const reads = [reader.read(image), reader.read({ ...image, width: 2 })];
    await settle();
    expect(asked).toEqual([]);
    store.setState((s) => ({ ...s, isProcessing: false }));
    await Promise.all(reads);
    expect(asked).toEqual([1, 2]);
  });

  it('takes as many reads at once as the pool it wraps, and a cancelled wait rejects', async () => {
    const pool = createReaderPool(3, () => ({ read: () => new Promise<ReadPage>(() => {}), end: () => {} }));
    const store = createStore({ ...createInitialState('light'), isProcessing: true });
    const controller = new AbortController();
    const reader = yieldingToBurns(pool, store, controller.signal);
    expect(reader.size).toBe(3);
    const read = reader.read(image, { signal: controller.signal });
    controller.abort();
    await expect(read).rejects.toMatchObject({ name: 'AbortError' });
  });
});
