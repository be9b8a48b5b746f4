/**
 * What the studio does with its window: the title names the open document, closing with
 * unexported edits asks first, the window menu's Open, Undo and Redo reach the studio, and a file
 * dropped on the workspace opens (after asking, when edits would be lost).
 */
import { useEffect, useRef } from 'react';
import type { StudioStore } from '../intake/store';
import type { DocumentInfo } from '../model/studioState';
import { hasUnexportedWork } from '../intake/unsavedWork';
import { isEntryTarget } from './keyShortcuts';

export const APP_TITLE = 'Murkel Studio';
/** The window's own title, shown while no document is open, as the shell first names the window. */
export const FULL_TITLE = `${APP_TITLE} \u2014 100% On-Device Document & Photo Sanitizer`;
export const MENU_COMMAND_EVENT = 'murkel:menu-command';

/** The window title for the open document, or the full title when none is open. */
export function windowTitle(doc: Pick<DocumentInfo, 'name'> | null): string {
  return doc ? `${doc.name} — ${APP_TITLE}` : FULL_TITLE;
}

export type MenuCommand = 'open' | 'undo' | 'redo';

export function menuCommandOf(event: Event): MenuCommand | null {
  const command = (event as CustomEvent<{ command?: unknown } | null>).detail?.command;
  return command === 'open' || command === 'undo' || command === 'redo' ? command : null;
}

export interface WindowIntegration {
  readonly store: StudioStore;
  readonly doc: DocumentInfo | null;
  readonly openChooser: () => void;
  readonly undo: () => void;
  readonly redo: () => void;
  readonly openFile: (file: File) => void;
  /** Files dropped on the desktop window while the workspace shows. */
  readonly subscribeToWindowDrops?: (onFile: (file: File) => void) => () => void;
}

export function useWindowIntegration(props: WindowIntegration): void {
  const latest = useRef(props);
  latest.current = props;
  const docOpen = props.doc !== null;

  useEffect(() => {
    document.title = windowTitle(props.doc);
  }, [props.doc]);

  useEffect(() => {
    const controller = new AbortController();
    const { signal } = controller;
    window.addEventListener(
      'beforeunload',
      (event) => {
        if (!hasUnexportedWork(latest.current.store.getState())) return;
        event.preventDefault();
        // Older engines ask only when a return value is set.
        event.returnValue = '';
      },
      { signal },
    );
    window.addEventListener(
      MENU_COMMAND_EVENT,
      (event) => {
        const command = menuCommandOf(event);
        if (command === 'open') latest.current.openChooser();
        // A text field keeps its own undo: the studio's history is not touched while typing.
        else if (command && !isEntryTarget(document.activeElement)) latest.current[command]();
      },
      { signal },
    );
    return () => controller.abort();
  }, []);

  useEffect(() => {
    if (!docOpen) return;
    const controller = new AbortController();
    window.addEventListener(
      'drop',
      (event) => {
        const file = event.dataTransfer?.files?.[0];
        if (file) latest.current.openFile(file);
      },
      { signal: controller.signal },
    );
    const unsubscribe = latest.current.subscribeToWindowDrops?.((file) => latest.current.openFile(file));
    return () => {
      controller.abort();
      unsubscribe?.();
    };
  }, [docOpen]);
}
