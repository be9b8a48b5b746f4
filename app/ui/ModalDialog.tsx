/**
 * A native modal dialog: opened with showModal(), so focus stays inside and the page behind is
 * inert; Escape and Cancel call onCancel; focus goes back to what had it before.
 */
import { useEffect, useLayoutEffect, useRef, type ReactNode } from 'react';
import type { Theme } from '../model/studioState';

export interface ModalDialogProps {
  readonly id: string;
  readonly labelledBy: string;
  readonly theme: Theme;
  readonly onCancel: () => void;
  readonly children: ReactNode;
}

export function ModalDialog({ id, labelledBy, theme, onCancel, children }: ModalDialogProps) {
  const ref = useRef<HTMLDialogElement>(null);
  const latestCancel = useRef(onCancel);
  latestCancel.current = onCancel;

  useLayoutEffect(() => {
    const dialog = ref.current;
    if (!dialog) return;
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    if (!dialog.open) dialog.showModal();
    return () => {
      if (dialog.open) dialog.close();
      // The opener may have gone with the screen it was on; then there is nothing to return to.
      if (opener?.isConnected) opener.focus();
    };
  }, []);

  useEffect(() => {
    const dialog = ref.current;
    if (!dialog) return;
    // Escape fires "cancel"; the dialog stays under React's control, which closes it by unmounting.
    const onCancelEvent = (event: Event) => {
      event.preventDefault();
      latestCancel.current();
    };
    dialog.addEventListener('cancel', onCancelEvent);
    return () => dialog.removeEventListener('cancel', onCancelEvent);
  }, []);

  const dark = theme === 'dark';
  return (
    <dialog
      ref={ref}
      id={id}
      aria-labelledby={labelledBy}
      className={`m-auto w-[min(92vw,420px)] rounded-2xl border p-5 shadow-2xl backdrop:bg-black/60 ${
        dark ? 'border-white/15 bg-[#121520] text-white' : 'border-zinc-200 bg-white text-zinc-900'
      }`}
    >
      {children}
    </dialog>
  );
}
