/**
 * The toolbar's "More" menu below 1024 px, where "Apply to All" and "Apply to new findings" have no
 * room of their own: a labelled button that opens a menu driven by pointer or keys.
 */
import { useEffect, useId, useRef, useState, type KeyboardEvent } from 'react';
import { Check, Ellipsis } from 'lucide-react';

export interface OverflowItem {
  readonly id: string;
  readonly label: string;
  readonly title: string;
  /** Set for an item that is a switch: its state, shown by a tick. */
  readonly checked?: boolean;
  readonly onSelect: () => void;
}

export function ToolbarOverflowMenu({ items, className = '' }: { readonly items: readonly OverflowItem[]; readonly className?: string }) {
  const [open, setOpen] = useState(false);
  const menuId = useId();
  const buttonRef = useRef<HTMLButtonElement>(null);
  const menuRef = useRef<HTMLDivElement>(null);
  const itemEls = () => [...(menuRef.current?.querySelectorAll<HTMLElement>('[role^="menuitem"]') ?? [])];

  useEffect(() => {
    if (!open) return;
    itemEls()[0]?.focus();
    const controller = new AbortController();
    // A press anywhere else closes the menu; the press itself goes on to what it was meant for.
    window.addEventListener(
      'pointerdown',
      (event) => {
        const target = event.target as Node | null;
        if (!menuRef.current?.contains(target) && !buttonRef.current?.contains(target)) setOpen(false);
      },
      { signal: controller.signal, capture: true },
    );
    return () => controller.abort();
  }, [open]);

  const close = (refocus: boolean) => {
    setOpen(false);
    if (refocus) buttonRef.current?.focus();
  };

  const onMenuKey = (event: KeyboardEvent<HTMLDivElement>) => {
    const list = itemEls();
    const at = list.indexOf(document.activeElement as HTMLElement);
    const step = (n: number) => list[(at + n + list.length) % list.length]?.focus();
    if (event.key === 'ArrowDown') step(1);
    else if (event.key === 'ArrowUp') step(-1);
    else if (event.key === 'Home') list[0]?.focus();
    else if (event.key === 'End') list[list.length - 1]?.focus();
    else if (event.key === 'Escape') close(true);
    else if (event.key === 'Tab') close(false);
    else return;
    // The menu's keys are its own: the window's shortcuts must not act on them as well.
    if (event.key !== 'Tab') event.preventDefault();
    event.stopPropagation();
  };

  return (
    <div className={`relative shrink-0 ${className}`}>
      <button
        ref={buttonRef}
        id="toolbar-more"
        type="button"
        title="More commands"
        aria-haspopup="menu"
        aria-expanded={open}
        aria-controls={open ? menuId : undefined}
        className="flex h-8 items-center gap-1 rounded-lg border border-zinc-200 px-2 text-xs font-semibold whitespace-nowrap text-zinc-700 hover:bg-zinc-100 dark:border-white/10 dark:text-zinc-200 dark:hover:bg-white/10"
        onClick={() => setOpen((o) => !o)}
      >
        <Ellipsis aria-hidden size={15} />
        More
      </button>
      {open && (
        <div
          ref={menuRef}
          id={menuId}
          role="menu"
          aria-label="More commands"
          className="absolute top-full right-0 z-50 mt-1.5 min-w-56 rounded-xl border border-zinc-200 bg-white p-1 shadow-xl dark:border-white/10 dark:bg-[#161922]"
          onKeyDown={onMenuKey}
        >
          {items.map((item) => (
            <button
              key={item.id}
              id={item.id}
              type="button"
              role={item.checked === undefined ? 'menuitem' : 'menuitemcheckbox'}
              aria-checked={item.checked}
              title={item.title}
              tabIndex={-1}
              className="flex w-full items-center gap-2 rounded-lg px-2.5 py-2 text-left text-xs font-semibold text-zinc-800 outline-none hover:bg-zinc-100 focus-visible:bg-zinc-100 dark:text-zinc-100 dark:hover:bg-white/10 dark:focus-visible:bg-white/10"
              onClick={() => {
                item.onSelect();
                close(true);
              }}
            >
              <span aria-hidden className="flex w-4 justify-center">
                {item.checked && <Check size={14} />}
              </span>
              {item.label}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
