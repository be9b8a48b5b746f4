/** Connects the window menu's studio commands to the studio: one listener for as long as the window is open. */
import { useEffect, useRef } from 'react';
import type { StudioStore } from '../intake/store';
import { MENU_COMMAND_EVENT } from './useWindowIntegration';
import { runStudioMenuCommand, studioMenuCommandOf, type StudioMenuTargets } from './studioMenu';

export interface StudioMenuCommands {
  readonly setZoom: (zoom: number) => void;
  readonly fitPage: () => void;
  readonly burn: () => void;
  readonly openExport: () => Promise<void> | void;
  readonly toggleTheme: () => void;
  readonly nextFinding: () => void;
  readonly prevFinding: () => void;
}

export function useStudioMenu(store: StudioStore, commands: StudioMenuCommands): void {
  const latest = useRef(commands);
  latest.current = commands;

  useEffect(() => {
    const targets: StudioMenuTargets = {
      setZoom: (z) => latest.current.setZoom(z),
      fitPage: () => latest.current.fitPage(),
      burn: () => latest.current.burn(),
      openExport: () => void latest.current.openExport(),
      toggleTheme: () => latest.current.toggleTheme(),
      // The same steps as the N and F3 keys: they announce the finding and bring it into sight.
      stepFinding: (direction) => (direction === 'next' ? latest.current.nextFinding() : latest.current.prevFinding()),
      focusFind: () => {
        const input = document.getElementById('find-redact-input');
        if (!(input instanceof HTMLInputElement)) return false;
        input.focus();
        input.select();
        return true;
      },
      openVerify: () => {
        const opener = document.getElementById('verify-open');
        opener?.click();
        return opener !== null;
      },
    };
    const onCommand = (event: Event) => {
      const command = studioMenuCommandOf(event);
      if (!command) return;
      // An open dialog holds the window: the menu acts behind it on nothing.
      if (document.querySelector('dialog[open]')) return;
      runStudioMenuCommand(command, store.getState(), targets);
    };
    window.addEventListener(MENU_COMMAND_EVENT, onCommand);
    return () => window.removeEventListener(MENU_COMMAND_EVENT, onCommand);
  }, [store]);
}
