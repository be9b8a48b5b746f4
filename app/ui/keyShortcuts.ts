/** The keyboard table: one list of key tests and the commands they run, first match wins. */
import type { BoxStyle } from '../model/redactionBox';
import type { Tool } from '../model/studioState';

export interface KeyPress {
  readonly key: string;
  readonly ctrlKey: boolean;
  readonly metaKey: boolean;
  readonly shiftKey: boolean;
  readonly altKey?: boolean;
}

export interface ShortcutCommands {
  readonly selectedBoxId: string | null;
  readonly onUndo: () => void;
  readonly onRedo: () => void;
  readonly onRemoveSelectedBox: (id: string) => void;
  readonly onDeselect: () => void;
  readonly onSetStyle: (style: BoxStyle) => void;
  readonly onSetTool: (tool: Tool) => void;
  /** Review: select the next or previous finding and show its page. */
  readonly onNextFinding?: () => void;
  readonly onPrevFinding?: () => void;
  /** Zoom of the page canvas; Ctrl+0 fits the page. */
  readonly onZoomIn?: () => void;
  readonly onZoomOut?: () => void;
  readonly onZoomFit?: () => void;
  readonly onShowShortcuts?: () => void;
  /** Given only while the document has more than one page. */
  readonly onNextPage?: () => void;
  readonly onPrevPage?: () => void;
  /** Moves the selected box by an arrow key, wherever it was selected: in the list or on the page. */
  readonly onMoveSelectedBox?: (id: string, press: KeyPress) => void;
}

/** What a matched row did: whether the key's default action must be suppressed. */
type Outcome = 'suppress' | 'pass';

interface ShortcutRow {
  readonly test: (press: KeyPress, commands: ShortcutCommands) => boolean;
  readonly run: (commands: ShortcutCommands, press: KeyPress) => Outcome;
}

const withCommand = (press: KeyPress) => press.ctrlKey || press.metaKey;
const isKey = (...keys: string[]) => (press: KeyPress) => keys.includes(press.key);
const run = (action: (c: ShortcutCommands, p: KeyPress) => void) => (c: ShortcutCommands, p: KeyPress): Outcome => {
  action(c, p);
  return 'pass';
};
const suppress = (action: (c: ShortcutCommands, p: KeyPress) => void) => (c: ShortcutCommands, p: KeyPress): Outcome => {
  action(c, p);
  return 'suppress';
};

export const SHORTCUT_TABLE: readonly ShortcutRow[] = [
  {
    test: (p) => withCommand(p) && p.key.toLowerCase() === 'z',
    run: (c, p) => {
      if (p.shiftKey) c.onRedo();
      else c.onUndo();
      return 'suppress';
    },
  },
  {
    test: (p) => withCommand(p) && p.key.toLowerCase() === 'y',
    run: (c) => {
      c.onRedo();
      return 'suppress';
    },
  },
  // The browser's own page zoom would scale the whole studio; these zoom the page on the canvas.
  { test: (p) => withCommand(p) && ['=', '+'].includes(p.key), run: suppress((c) => c.onZoomIn?.()) },
  { test: (p) => withCommand(p) && ['-', '_', '\u2212'].includes(p.key), run: suppress((c) => c.onZoomOut?.()) },
  { test: (p) => withCommand(p) && p.key === '0', run: suppress((c) => c.onZoomFit?.()) },
  // F3 is the browser's find-again; here it finds the next finding.
  { test: isKey('F3'), run: suppress((c, p) => (p.shiftKey ? c.onPrevFinding?.() : c.onNextFinding?.())) },
  // Not with Command or Control: those combinations open windows and belong to the window's menus.
  { test: (p) => !withCommand(p) && isKey('n', 'N')(p), run: run((c, p) => (p.shiftKey ? c.onPrevFinding?.() : c.onNextFinding?.())) },
  { test: isKey('?'), run: run((c) => c.onShowShortcuts?.()) },
  {
    test: isKey('Delete', 'Backspace'),
    run: (c) => {
      if (c.selectedBoxId === null) return 'pass';
      c.onRemoveSelectedBox(c.selectedBoxId);
      return 'suppress';
    },
  },
  { test: isKey('Escape'), run: run((c) => c.onDeselect()) },
  { test: isKey('1'), run: run((c) => c.onSetStyle('blackout')) },
  { test: isKey('2'), run: run((c) => c.onSetStyle('whiteout')) },
  { test: isKey('3'), run: run((c) => c.onSetStyle('custom')) },
  { test: isKey('4'), run: run((c) => c.onSetStyle('blur')) },
  { test: isKey('d', 'D'), run: run((c) => c.onSetTool('draw')) },
  { test: isKey('v', 'V', 's', 'S'), run: run((c) => c.onSetTool('select')) },
  // Space names the pan tool in the toolbar's tooltip; a focused button keeps Space for itself (see caller).
  { test: isKey(' '), run: run((c) => c.onSetTool('pan')) },
  {
    // The arrows belong to a selected box; they turn pages only while none is selected.
    test: (p, c) =>
      isKey('ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown')(p) && c.selectedBoxId !== null && c.onMoveSelectedBox !== undefined,
    run: (c, p) => {
      c.onMoveSelectedBox?.(c.selectedBoxId!, p);
      return 'suppress';
    },
  },
  { test: isKey('ArrowRight'), run: run((c) => c.onNextPage?.()) },
  { test: isKey('ArrowLeft'), run: run((c) => c.onPrevPage?.()) },
];

/** Runs the first matching row; returns true when the key's default action must be suppressed. */
export function runShortcut(press: KeyPress, commands: ShortcutCommands): boolean {
  const row = SHORTCUT_TABLE.find((r) => r.test(press, commands));
  return row ? row.run(commands, press) === 'suppress' : false;
}

/** Keys typed into fields and controls belong to them, never to the shortcuts. */
export function isEntryTarget(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  if (target instanceof HTMLElement && target.isContentEditable) return true;
  return target.matches('input, textarea, select');
}

/** Space activates a focused button or link, so it is not taken as the pan key there. */
export function isSpaceActivated(target: EventTarget | null): boolean {
  return target instanceof Element && target.matches('button, a[href], summary, [role="button"]');
}

/** Keys pressed inside an open dialog belong to it: the window behind it is inert. */
export function isInDialog(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest('dialog[open]') !== null;
}

