import { describe, expect, it } from 'vitest';
import type { ReadTextItem } from '../detect/ocr';
import { newReadLines, untilIdle, untilQuiet } from './readPages';
import { createStore } from './store';
import { createInitialState } from './studioState';

/** A read line of words at the given left edges, each 10 % wide, 2 % high, at the given top. */
function line(top: number, ...lefts: number[]): ReadTextItem {
  const words = lefts.map((x, k) => ({ start: k * 2, end: k * 2 + 1, x, y: top, w: 10, h: 2 }));
  return { str: lefts.map(() => 'w').join(' '), leftPct: lefts[0], topPct: top, widthPct: 10 * lefts.length, heightPct: 2, words, confidences: [] };
}

const typed = (left: number, top: number, width: number) => ({ str: 'typed', leftPct: left, topPct: top, widthPct: width, heightPct: 2 });

describe('newReadLines', () => {
  it.each([
    ['a page without text keeps every read line', [], [line(10, 0, 20), line(20, 0)], 2],
    ['a line the text layer already holds is dropped', [typed(0, 10, 40)], [line(10, 0, 20)], 0],
    // The thin text layer has the label but not the value beside it: the line is kept whole, label included.
    ['a line with a word the text layer misses is kept', [typed(0, 10, 12)], [line(10, 0, 20)], 1],
    ['blank typed runs cover nothing', [{ ...typed(0, 10, 40), str: '  ' }], [line(10, 0, 20)], 1],
  ] as const)('%s', (_, own, read, kept) => {
    expect(newReadLines(read, own)).toHaveLength(kept);
  });
});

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
