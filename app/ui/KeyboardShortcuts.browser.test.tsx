import { afterEach, describe, expect, it } from 'vitest';
import { act } from 'react';
import { KeyboardShortcuts } from './KeyboardShortcuts';
import { mountView, recordCallbacks, unmountAll, type Call } from './viewTestKit';

afterEach(unmountAll);

const CALLBACKS = ['onUndo', 'onRedo', 'onRemoveSelectedBox', 'onDeselect', 'onSetStyle', 'onSetTool', 'onNextPage', 'onPrevPage'] as const;

async function setup(selectedBoxId: string | null) {
  const calls: Call[] = [];
  const view = await mountView(
    <>
      <KeyboardShortcuts selectedBoxId={selectedBoxId} {...recordCallbacks(calls, CALLBACKS)} />
      <input id="text" type="search" />
      <input id="check" type="checkbox" />
      <input id="color" type="color" />
      <textarea id="area" />
      <button id="button" type="button">b</button>
      <dialog id="dialog" open>
        <button id="in-dialog" type="button">c</button>
      </dialog>
    </>,
  );
  const press = async (key: string, target: Element | null = null, mods: KeyboardEventInit = {}) => {
    let event!: KeyboardEvent;
    await act(async () => {
      if (target instanceof HTMLElement) target.focus();
      else (document.activeElement as HTMLElement | null)?.blur();
      event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...mods });
      (target ?? document.body).dispatchEvent(event);
    });
    return event.defaultPrevented;
  };
  return { calls, view, press, el: (id: string) => view.container.querySelector(`#${id}`) };
}

describe('KeyboardShortcuts', () => {
  it('ignores every key while the focus is in a field, a control or a dialog', async () => {
    const s = await setup('box-1');
    // A dialog's keys are its own too: behind a modal the workspace must not change.
    for (const id of ['text', 'check', 'color', 'area', 'in-dialog']) {
      for (const key of ['d', '1', 'Backspace', 'Escape']) expect(await s.press(key, s.el(id))).toBe(false);
      expect(await s.press('z', s.el(id), { ctrlKey: true })).toBe(false);
    }
    expect(s.calls).toEqual([]);
  });

  it('runs the table from the window and suppresses only what it must', async () => {
    const s = await setup('box-1');
    expect(await s.press('d')).toBe(false);
    expect(await s.press('Z', null, { metaKey: true, shiftKey: true })).toBe(true);
    expect(await s.press('Backspace')).toBe(true);
    expect(await s.press('ArrowRight')).toBe(false);
    expect(s.calls).toEqual([['onSetTool', 'draw'], ['onRedo'], ['onRemoveSelectedBox', 'box-1'], ['onNextPage']]);
  });

  it('reads the newest selection at each press', async () => {
    const s = await setup(null);
    expect(await s.press('Delete')).toBe(false);
    await s.view.rerender(<KeyboardShortcuts selectedBoxId="b2" {...recordCallbacks(s.calls, CALLBACKS)} />);
    expect(await s.press('Delete')).toBe(true);
    expect(s.calls).toEqual([['onRemoveSelectedBox', 'b2']]);
  });

  it('leaves Space to a focused button and chooses the pan tool elsewhere', async () => {
    const s = await setup(null);
    await s.press(' ', s.el('button'));
    expect(s.calls).toEqual([]);
    await s.press(' ');
    expect(s.calls).toEqual([['onSetTool', 'pan']]);
  });
});
