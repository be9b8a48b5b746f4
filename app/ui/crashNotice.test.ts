import { describe, expect, it } from 'vitest';
import { createStore } from '../intake/store';
import { createInitialState, type DocumentInfo } from '../model/studioState';
import { CRASH_NOTICE, crashNoticeOnStart, keepWorkingMark, WORKING_KEY } from './crashNotice';
import type { PreferenceStorage } from './preferences';

function memoryStorage(initial: Record<string, string> = {}): PreferenceStorage & { items: Map<string, string> } {
  const items = new Map(Object.entries(initial));
  return {
    items,
    getItem: (key) => items.get(key) ?? null,
    setItem: (key, value) => void items.set(key, value),
    removeItem: (key) => void items.delete(key),
  };
}

const refusing: PreferenceStorage = {
  getItem: () => {
    throw new Error('denied');
  },
  setItem: () => {
    throw new Error('denied');
  },
  removeItem: () => {
    throw new Error('denied');
  },
};

describe('crashNoticeOnStart', () => {
  it.each([
    ['a crash while a file was open', '?crashed=1', { [WORKING_KEY]: '1' }, CRASH_NOTICE],
    ['a crash on the empty landing screen', '?crashed=1', {}, null],
    ['a plain start after a file was left open', '', { [WORKING_KEY]: '1' }, null],
    ['another value of the parameter', '?crashed=yes', { [WORKING_KEY]: '1' }, null],
  ])('%s', (_name, query, stored, expected) => {
    expect(crashNoticeOnStart(query, memoryStorage(stored))).toBe(expected);
  });

  it('shows nothing when storage is missing or refused', () => {
    expect(crashNoticeOnStart('?crashed=1', null)).toBeNull();
    expect(crashNoticeOnStart('?crashed=1', refusing)).toBeNull();
  });
});

describe('keepWorkingMark', () => {
  const doc = { type: 'pdf', name: 'a.pdf' } as DocumentInfo;

  it('marks from the start of a load until no file is open or loading', () => {
    const store = createStore(createInitialState('light'));
    const storage = memoryStorage({ [WORKING_KEY]: '1' });
    const stop = keepWorkingMark(store, storage);
    // A mark left by the window before its reload is cleared on the empty landing screen.
    expect(storage.items.has(WORKING_KEY)).toBe(false);
    store.setState((s) => ({ ...s, isProcessing: true }));
    expect(storage.items.get(WORKING_KEY)).toBe('1');
    store.setState((s) => ({ ...s, isProcessing: false, doc }));
    expect(storage.items.get(WORKING_KEY)).toBe('1');
    store.setState((s) => ({ ...s, doc: null }));
    expect(storage.items.has(WORKING_KEY)).toBe(false);
    stop();
    store.setState((s) => ({ ...s, isProcessing: true }));
    expect(storage.items.has(WORKING_KEY)).toBe(false);
  });

  it('keeps the studio working when storage refuses', () => {
    const store = createStore(createInitialState('light'));
    keepWorkingMark(store, refusing);
    expect(() => store.setState((s) => ({ ...s, isProcessing: true }))).not.toThrow();
  });
});
