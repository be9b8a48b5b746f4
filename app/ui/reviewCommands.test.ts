import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createStore } from '../intake/store';
import { createInitialState, type DocumentInfo, type StudioState } from '../model/studioState';
import type { RedactionBox } from '../model/redactionBox';
import { setCurrentPage } from '../intake/studioOperations';
import { VIEWED_AFTER_MS, createReviewCommands, keepViewedMarks, steppedFindingText } from './reviewCommands';

const doc = { type: 'pdf', name: 'a.pdf', totalPages: 5 } as DocumentInfo;
const opened = (): StudioState => ({ ...createInitialState(), doc });

describe('keepViewedMarks', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('marks a page once it has stayed on screen, not the pages flicked past', () => {
    const store = createStore(opened());
    const stop = keepViewedMarks(store);
    vi.advanceTimersByTime(VIEWED_AFTER_MS);
    expect(store.getState().viewedPages).toEqual([1]);
    // Held arrow key: each page shown for a moment only.
    for (const page of [2, 3, 4]) {
      store.setState((s) => setCurrentPage(s, page));
      vi.advanceTimersByTime(VIEWED_AFTER_MS / 4);
    }
    store.setState((s) => setCurrentPage(s, 5));
    vi.advanceTimersByTime(VIEWED_AFTER_MS);
    expect(store.getState().viewedPages).toEqual([1, 5]);
    // Other changes on the same page neither restart nor cancel the wait.
    store.setState((s) => setCurrentPage(s, 3));
    vi.advanceTimersByTime(VIEWED_AFTER_MS / 2);
    store.setState((s) => ({ ...s, zoom: 2 }));
    vi.advanceTimersByTime(VIEWED_AFTER_MS / 2);
    expect(store.getState().viewedPages).toEqual([1, 3, 5]);
    stop();
  });

  it('marks nothing without a document, nor after it closed or the marks were stopped', () => {
    const store = createStore(createInitialState());
    const stop = keepViewedMarks(store);
    vi.advanceTimersByTime(VIEWED_AFTER_MS * 2);
    expect(store.getState().viewedPages).toEqual([]);
    store.setState(() => opened());
    store.setState((s) => ({ ...s, doc: null }));
    vi.advanceTimersByTime(VIEWED_AFTER_MS * 2);
    expect(store.getState().viewedPages).toEqual([]);
    store.setState(() => opened());
    stop();
    vi.advanceTimersByTime(VIEWED_AFTER_MS * 2);
    expect(store.getState().viewedPages).toEqual([]);
  });
});

describe('review commands', () => {
  const box = (id: string, page: number, active = true): RedactionBox => ({
    id, refCode: 'X', category: 'financial', type: 'credit_card', label: 'Credit Card Number', valuePreview: 'V',
    bbox: { x: 10, y: 10, w: 5, h: 5 }, active, page, style: 'blackout',
  });

  it('names the stepped finding with its place in the review', () => {
    const state = { ...opened(), boxes: [box('a', 1), box('b', 4, false)], selectedBoxId: 'b' };
    expect(steppedFindingText(state)).toBe('Credit Card Number (dismissed), page 4: finding 2 of 2');
    expect(steppedFindingText({ ...state, selectedBoxId: null })).toBe('');
  });

  it('goes from the summary to a page, within the document, selecting the named finding and closing the dialog', () => {
    const store = createStore({ ...opened(), boxes: [box('b', 4, false)], selectedBoxId: null });
    const closed: boolean[] = [];
    const commands = createReviewCommands(store, () => closed.push(true));
    commands.showFromSummary(4, 'b');
    expect([store.getState().currentPage, store.getState().selectedBoxId, closed.length]).toEqual([4, 'b', 1]);
    commands.showFromSummary(99);
    expect([store.getState().currentPage, store.getState().selectedBoxId]).toEqual([5, null]);
  });
});
