import { afterEach, describe, expect, it } from 'vitest';
import { createInitialState, type DocumentInfo, type StudioState } from '../model/studioState';
import type { RedactionBox } from '../model/redactionBox';
import { ExportReview } from './ExportReview';
import { click, mountView, unmountAll, type Call } from './viewTestKit';

afterEach(unmountAll);

const box = (id: string, page: number, active: boolean): RedactionBox => ({
  id, refCode: 'X', category: 'contact', type: 'email', label: 'Direct Email', valuePreview: 'V',
  bbox: { x: 10, y: 10, w: 5, h: 5 }, active, page, style: 'blackout',
});

function longReview(): StudioState {
  const doc = { type: 'pdf', name: 'long.pdf', totalPages: 30 } as DocumentInfo;
  const dismissed = Array.from({ length: 12 }, (_, i) => box(`d${i + 1}`, i + 2, false));
  return { ...createInitialState(), doc, viewedPages: [1], boxes: [box('kept', 1, true), ...dismissed] };
}

describe('ExportReview', () => {
  it('gives the first pages and findings as buttons and counts the rest; a button shows what it names', async () => {
    const calls: Call[] = [];
    const view = await mountView(<ExportReview state={longReview()} onShow={(...args) => calls.push(['show', ...args])} />);
    const unviewed = view.container.querySelector('#export-review-unviewed')!;
    expect(unviewed.querySelectorAll('button')).toHaveLength(10);
    expect(unviewed.textContent).toMatch(/Page 11and 19 more$/);
    const dismissed = view.container.querySelector('#export-review-dismissed')!;
    expect(dismissed.querySelectorAll('button')).toHaveLength(10);
    expect(dismissed.textContent).toMatch(/and 2 more$/);
    expect(view.container.querySelector('#export-review-boxes')?.textContent).toBe('Boxes:Contact Info 1');

    await click(dismissed.querySelector('[data-show-box="d3"]'));
    await click(unviewed.querySelector('[data-show-page="5"]'));
    expect(calls).toEqual([['show', 4, 'd3'], ['show', 5]]);
    expect(view.container.querySelector('#export-review-complete')).toBeNull();
  });

  it('says so when the review left nothing open', async () => {
    const state = { ...longReview(), viewedPages: Array.from({ length: 30 }, (_, i) => i + 1), boxes: [box('kept', 1, true)] };
    const view = await mountView(<ExportReview state={state} onShow={() => undefined} />);
    expect(view.container.querySelector('#export-review-complete')?.textContent).toBe('Every page viewed; no finding dismissed.');
    expect(view.container.querySelectorAll('button')).toHaveLength(0);
  });
});
