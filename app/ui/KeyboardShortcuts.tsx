/** One window-wide key handler for the workspace; it renders nothing. */
import { useEffect, useRef } from 'react';
import { isEntryTarget, isInDialog, isSpaceActivated, runShortcut, type ShortcutCommands } from './keyShortcuts';

export type KeyboardShortcutsProps = ShortcutCommands;

export function KeyboardShortcuts(props: KeyboardShortcutsProps) {
  // The handler is installed once and reads the newest selection and callbacks at each press.
  const latest = useRef(props);
  useEffect(() => {
    latest.current = props;
  });

  useEffect(() => {
    const controller = new AbortController();
    window.addEventListener(
      'keydown',
      (event) => {
        const focus = document.activeElement;
        if (isEntryTarget(event.target) || isEntryTarget(focus)) return;
        if (isInDialog(event.target) || isInDialog(focus)) return;
        if (event.key === ' ' && (isSpaceActivated(event.target) || isSpaceActivated(focus))) return;
        if (runShortcut(event, latest.current)) event.preventDefault();
      },
      { signal: controller.signal },
    );
    return () => controller.abort();
  }, []);

  return null;
}
