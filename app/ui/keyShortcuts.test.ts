import { describe, expect, it, vi } from 'vitest';
import { runShortcut, type KeyPress, type ShortcutCommands } from './keyShortcuts';

function commands(selectedBoxId: string | null = null, pages = true) {
  const log: unknown[][] = [];
  const rec =
    (name: string) =>
    (...args: unknown[]) =>
      log.push([name, ...args]);
  const c: ShortcutCommands = {
    selectedBoxId,
    onUndo: rec('undo'),
    onRedo: rec('redo'),
    onRemoveSelectedBox: rec('remove'),
    onDeselect: rec('deselect'),
    onSetStyle: rec('style'),
    onSetTool: rec('tool'),
    ...(pages ? { onNextPage: rec('next'), onPrevPage: rec('prev') } : {}),
  };
  return { c, log };
}

const press = (key: string, mods: Partial<KeyPress> = {}): KeyPress => ({
  key,
  ctrlKey: false,
  metaKey: false,
  shiftKey: false,
  ...mods,
});

describe('runShortcut', () => {
  it.each<[string, KeyPress, unknown[] | null, boolean]>([
    ['Ctrl+Z undoes', press('z', { ctrlKey: true }), ['undo'], true],
    ['Cmd+Z undoes', press('z', { metaKey: true }), ['undo'], true],
    ['Ctrl+Shift+Z redoes', press('Z', { ctrlKey: true, shiftKey: true }), ['redo'], true],
    ['Cmd+Shift+Z redoes', press('Z', { metaKey: true, shiftKey: true }), ['redo'], true],
    ['Ctrl+Y redoes', press('y', { ctrlKey: true }), ['redo'], true],
    ['Ctrl+Shift+Y redoes', press('Y', { ctrlKey: true, shiftKey: true }), ['redo'], true],
    ['plain z does nothing', press('z'), null, false],
    ['Escape deselects', press('Escape'), ['deselect'], false],
    ['1 blackout', press('1'), ['style', 'blackout'], false],
    ['2 whiteout', press('2'), ['style', 'whiteout'], false],
    ['3 custom', press('3'), ['style', 'custom'], false],
    ['4 blur', press('4'), ['style', 'blur'], false],
    ['5 is not mosaic', press('5'), null, false],
    ['d draws', press('d'), ['tool', 'draw'], false],
    ['D draws', press('D', { shiftKey: true }), ['tool', 'draw'], false],
    ['Cmd+D still draws', press('d', { metaKey: true }), ['tool', 'draw'], false],
    ['Ctrl+S still selects', press('s', { ctrlKey: true }), ['tool', 'select'], false],
    ['V selects', press('V'), ['tool', 'select'], false],
    ['Space pans', press(' '), ['tool', 'pan'], false],
    ['ArrowRight turns forward', press('ArrowRight'), ['next'], false],
    ['ArrowLeft turns back', press('ArrowLeft'), ['prev'], false],
  ])('%s', (_name, key, expected, suppressed) => {
    const { c, log } = commands();
    expect(runShortcut(key, c)).toBe(suppressed);
    expect(log).toEqual(expected ? [expected] : []);
  });

  it('removes the selected box on Delete and Backspace, and passes them through without one', () => {
    for (const key of ['Delete', 'Backspace']) {
      const withBox = commands('box-1');
      expect(runShortcut(press(key), withBox.c)).toBe(true);
      expect(withBox.log).toEqual([['remove', 'box-1']]);
      const without = commands(null);
      expect(runShortcut(press(key), without.c)).toBe(false);
      expect(without.log).toEqual([]);
    }
  });

  it('gives the arrows to a selected box wherever it was selected, and turns pages only without one', () => {
    for (const key of ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown']) {
      const { c, log } = commands('box-1');
      const moved: unknown[] = [];
      const withMove = { ...c, onMoveSelectedBox: (id: string, p: KeyPress) => moved.push([id, p.key, p.shiftKey]) };
      // Suppressed, so that the list or the page does not scroll under the moving box.
      expect(runShortcut(press(key, { shiftKey: true }), withMove)).toBe(true);
      expect(moved).toEqual([['box-1', key, true]]);
      expect(log).toEqual([]);
    }
    const none = commands(null);
    expect(runShortcut(press('ArrowRight'), { ...none.c, onMoveSelectedBox: () => none.log.push(['moved']) })).toBe(false);
    expect(none.log).toEqual([['next']]);
  });

  it('turns no page while the document has a single page', () => {
    const { c, log } = commands(null, false);
    expect(runShortcut(press('ArrowRight'), c)).toBe(false);
    expect(runShortcut(press('ArrowLeft'), c)).toBe(false);
    expect(log).toEqual([]);
  });

  it('leaves modifier combinations it does not know alone', () => {
    const { c, log } = commands();
    const spy = vi.fn();
    expect(runShortcut(press('c', { ctrlKey: true }), { ...c, onUndo: spy })).toBe(false);
    expect(log).toEqual([]);
  });
});

describe('review and zoom keys', () => {
  function reviewCommands() {
    const { c, log } = commands();
    const rec = (name: string) => () => log.push([name]);
    const all: ShortcutCommands = {
      ...c,
      onNextFinding: rec('next finding'),
      onPrevFinding: rec('previous finding'),
      onZoomIn: rec('zoom in'),
      onZoomOut: rec('zoom out'),
      onZoomFit: rec('fit'),
      onShowShortcuts: rec('help'),
    };
    return { c: all, log };
  }

  it.each<[string, KeyPress, string | null, boolean]>([
    ['N finds the next finding', press('n'), 'next finding', false],
    ['Shift+N the previous one', press('N', { shiftKey: true }), 'previous finding', false],
    ['Caps Lock N is still next', press('N'), 'next finding', false],
    ['Ctrl+N is left to the window', press('n', { ctrlKey: true }), null, false],
    ['F3 finds the next, instead of the browser', press('F3'), 'next finding', true],
    ['Shift+F3 the previous', press('F3', { shiftKey: true }), 'previous finding', true],
    ['Ctrl+= zooms in', press('=', { ctrlKey: true }), 'zoom in', true],
    ['Ctrl+Shift+= (+) zooms in', press('+', { ctrlKey: true, shiftKey: true }), 'zoom in', true],
    ['Cmd+- zooms out', press('-', { metaKey: true }), 'zoom out', true],
    ['Ctrl+0 fits the page', press('0', { ctrlKey: true }), 'fit', true],
    ['plain = is no zoom', press('='), null, false],
    ['plain 0 is no zoom', press('0'), null, false],
    ['? lists the shortcuts', press('?', { shiftKey: true }), 'help', false],
  ])('%s', (_name, key, expected, suppressed) => {
    const { c, log } = reviewCommands();
    expect(runShortcut(key, c)).toBe(suppressed);
    expect(log).toEqual(expected ? [[expected]] : []);
  });
});
