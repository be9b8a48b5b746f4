/** Shows a native <dialog> as a modal while it is mounted, and gives focus back to its opener after. */
import { useLayoutEffect, type RefObject } from 'react';

/**
 * `showModal` keeps Tab inside the dialog and makes the rest of the window inert, in Chromium and
 * WebKitGTK alike. `initialFocus` picks the control that takes focus first; without it the browser
 * focuses the dialog's first control.
 */
export function useModalDialog(
  ref: RefObject<HTMLDialogElement | null>,
  isOpen: boolean,
  initialFocus?: () => HTMLElement | null | undefined,
): void {
  useLayoutEffect(() => {
    const dialog = ref.current;
    if (!isOpen || !dialog) return;
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    if (!dialog.open) dialog.showModal();
    initialFocus?.()?.focus();
    return () => {
      if (dialog.open) dialog.close();
      // The opener may be gone (Sanitize Another leaves the workspace); then focus stays with the page.
      if (opener?.isConnected) opener.focus();
    };
    // Opening is what matters; a new initialFocus closure on each render must not reopen the dialog.
  }, [isOpen]);
}
