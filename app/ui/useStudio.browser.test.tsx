import { act } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { createStore } from '../intake/store';
import { createInitialState } from '../model/studioState';
import type { RedactionBox } from '../model/redactionBox';
import { cleanup, render } from './renderForTest';
import { WithProgress, useStudioView } from './useStudio';

afterEach(cleanup);

describe('the studio view and its live progress', () => {
  it('keeps the view as it was through progress alone, while the progress line follows every step', () => {
    const store = createStore(createInitialState('light'));
    let viewRenders = 0;
    function View() {
      const state = useStudioView(store);
      viewRenders += 1;
      return (
        <div>
          <span id="boxes">{state.boxes.length}</span>
          <WithProgress store={store}>{(p) => <span id="progress">{`${p.progressText}|${p.burnProgress?.page ?? '-'}`}</span>}</WithProgress>
        </div>
      );
    }
    const { container } = render(<View />);
    const text = (id: string) => container.querySelector(`#${id}`)?.textContent;
    const before = viewRenders;
    for (let page = 1; page <= 3; page++) {
      act(() => store.setState((s) => ({ ...s, progressText: `page ${page}`, burnProgress: { page, count: 3 } })));
      expect(text('progress')).toBe(`page ${page}|${page}`);
    }
    expect(viewRenders).toBe(before);

    // Any other change redraws the view, and the view then carries the live progress too.
    const box = { id: 'b1' } as RedactionBox;
    act(() => store.setState((s) => ({ ...s, boxes: [box] })));
    expect(viewRenders).toBe(before + 1);
    expect(text('boxes')).toBe('1');
    act(() => store.setState((s) => ({ ...s, progressText: '', burnProgress: null, isProcessing: true })));
    expect(viewRenders).toBe(before + 2);
    expect(text('progress')).toBe('|-');
  });
});
