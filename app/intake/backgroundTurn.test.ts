import { describe, expect, it } from 'vitest';
import { untilIdle, untilQuiet } from './backgroundTurn';
import { createStore } from './store';
import { createInitialState } from '../model/studioState';

describe('untilIdle', () => {
  const settledYet = async (promise: Promise<void>) => {
    let settled = false;
    void promise.then(() => (settled = true));
    await Promise.resolve();
    await Promise.resolve();
    return settled;
  };

  it('holds background reading while a burn runs and lets it go when the burn ends', async () => {
    const store = createStore({ ...createInitialState('light'), isProcessing: true });
    const waiting = untilIdle(store, new AbortController().signal);
    store.setState((s) => ({ ...s, progressText: 'Purging glyph vectors on page 1 of 2...' }));
    expect(await settledYet(waiting)).toBe(false);
    store.setState((s) => ({ ...s, isProcessing: false }));
    expect(await settledYet(waiting)).toBe(true);
  });

  it('goes at once when nothing runs, and a cancel ends the wait', async () => {
    expect(await settledYet(untilIdle(createStore(createInitialState('light')), new AbortController().signal))).toBe(true);
    const controller = new AbortController();
    const waiting = untilIdle(createStore({ ...createInitialState('light'), isProcessing: true }), controller.signal);
    controller.abort();
    expect(await settledYet(waiting)).toBe(true);
  });
});

describe('untilQuiet', () => {
  const wait = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

  it('lets the first moments after an open pass, then still gives way to a burn begun meanwhile', async () => {
    const store = createStore(createInitialState('light'));
    let settled = false;
    void untilQuiet(store, new AbortController().signal, 40).then(() => (settled = true));
    await wait(10);
    expect(settled).toBe(false);
    store.setState((s) => ({ ...s, isProcessing: true }));
    await wait(60);
    expect(settled).toBe(false);
    store.setState((s) => ({ ...s, isProcessing: false }));
    await wait(0);
    expect(settled).toBe(true);
  });

  it('ends at once when the work is cancelled', async () => {
    const controller = new AbortController();
    let settled = false;
    void untilQuiet(createStore(createInitialState('light')), controller.signal, 60_000).then(() => (settled = true));
    controller.abort();
    await wait(0);
    expect(settled).toBe(true);
  });
});
