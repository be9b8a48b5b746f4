import { describe, expect, it } from 'vitest';
import { pauseForUser } from './photoRegions';
import { createStore } from './store';
import { createInitialState } from '../model/studioState';

describe('pauseForUser', () => {
  it('holds the work while a burn runs and lets it go when the burn ends', async () => {
    const store = createStore({ ...createInitialState('light'), isProcessing: true });
    let resumed = false;
    const pause = pauseForUser(store, new AbortController().signal)().then(() => (resumed = true));
    // Several task turns pass: the burn still runs, so the work still waits.
    for (let i = 0; i < 5; i += 1) await new Promise((resolve) => setTimeout(resolve, 0));
    expect(resumed).toBe(false);
    store.setState((s) => ({ ...s, isProcessing: false }));
    await pause;
    expect(resumed).toBe(true);
  });

  it('rejects once the work is cancelled, even while a burn runs', async () => {
    const store = createStore({ ...createInitialState('light'), isProcessing: true });
    const controller = new AbortController();
    const pause = pauseForUser(store, controller.signal)();
    controller.abort();
    await expect(pause).rejects.toMatchObject({ name: 'AbortError' });
  });
});
