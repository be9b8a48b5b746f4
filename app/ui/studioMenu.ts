/**
 * The window menu's studio commands, as the shell names them in its "murkel:menu-command" events,
 * and what each does. Open, Undo and Redo are the window integration's own.
 */
import type { StudioState } from '../model/studioState';
import { zoomIn, zoomOut } from './headerZoom';

export const STUDIO_MENU_COMMANDS = [
  'export',
  'burn',
  'find',
  'zoomIn',
  'zoomOut',
  'zoomReset',
  'nextFinding',
  'previousFinding',
  'theme',
  'verify',
] as const;

export type StudioMenuCommand = (typeof STUDIO_MENU_COMMANDS)[number];

export function studioMenuCommandOf(event: Event): StudioMenuCommand | null {
  const command = (event as CustomEvent<{ command?: unknown } | null>).detail?.command;
  return (STUDIO_MENU_COMMANDS as readonly unknown[]).includes(command) ? (command as StudioMenuCommand) : null;
}

/** What the commands act through: the studio's own commands and the page's controls. */
export interface StudioMenuTargets {
  readonly setZoom: (zoom: number) => void;
  readonly fitPage: () => void;
  readonly burn: () => void;
  readonly openExport: () => void;
  readonly toggleTheme: () => void;
  /** Selects the next or previous finding, shows its page and says which it is (or that there is none). */
  readonly stepFinding: (direction: 'next' | 'previous') => void;
  readonly focusFind: () => boolean;
  readonly openVerify: () => boolean;
}

/** Runs one command on the current state; false when it has nothing to act on (no document). */
export function runStudioMenuCommand(command: StudioMenuCommand, state: StudioState, targets: StudioMenuTargets): boolean {
  const hasDoc = state.doc !== null;
  switch (command) {
    case 'theme':
      targets.toggleTheme();
      return true;
    case 'verify':
      return targets.openVerify();
    case 'find':
      return hasDoc && targets.focusFind();
    case 'export':
      if (hasDoc) targets.openExport();
      return hasDoc;
    case 'burn':
      if (hasDoc) targets.burn();
      return hasDoc;
    case 'zoomIn':
    case 'zoomOut':
      if (hasDoc) targets.setZoom(command === 'zoomIn' ? zoomIn(state.zoom) : zoomOut(state.zoom));
      return hasDoc;
    case 'zoomReset':
      if (hasDoc) targets.fitPage();
      return hasDoc;
    case 'nextFinding':
    case 'previousFinding':
      if (hasDoc) targets.stepFinding(command === 'nextFinding' ? 'next' : 'previous');
      return hasDoc;
  }
}
