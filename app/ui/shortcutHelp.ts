/** The shortcuts help's rows: what to press and what it does, in the order the help lists them. */

export interface ShortcutHelpRow {
  readonly keys: string;
  readonly action: string;
}

export const SHORTCUT_HELP: readonly ShortcutHelpRow[] = [
  { keys: 'N or F3', action: 'Next finding (selects it and shows its page)' },
  { keys: 'Shift+N or Shift+F3', action: 'Previous finding' },
  { keys: 'Right Arrow / Left Arrow', action: 'Next page / previous page' },
  { keys: 'Ctrl+= / Ctrl+\u2212 or Ctrl+wheel', action: 'Zoom in / zoom out' },
  { keys: 'Ctrl+0', action: 'Fit Page (72 %), as the header does' },
  { keys: 'Ctrl+Z', action: 'Undo' },
  { keys: 'Ctrl+Shift+Z or Ctrl+Y', action: 'Redo' },
  { keys: 'Delete or Backspace', action: 'Remove the selected box' },
  { keys: 'Escape', action: 'Deselect' },
  { keys: '1 / 2 / 3 / 4', action: 'Black / white / colour / blur style' },
  { keys: 'D', action: 'Draw tool' },
  { keys: 'V or S', action: 'Select tool' },
  { keys: 'Space', action: 'Pan tool' },
  { keys: '?', action: 'This list' },
];
