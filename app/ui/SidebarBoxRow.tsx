/** One box in the assistant's list: activity, name, page, preview, style and delete. */
import { memo, type MouseEvent } from 'react';
import { CircleCheck, Trash } from 'lucide-react';
import type { BoxStyle, RedactionBox } from '../model/redactionBox';
import { customFill, nextCycledStyle } from '../workspace/boxStyleCycle';
import { StyleSwatch } from '../workspace/StyleSwatch';



export interface SidebarRowCallbacks {
  readonly onSelectBox: (id: string) => void;
  readonly onHoverBox: (id: string | null) => void;
  readonly onToggleActive: (id: string) => void;
  readonly onRemoveBox: (id: string) => void;
  readonly onUpdateStyle: (id: string, style: BoxStyle) => void;
  readonly onJumpToPage: (page: number) => void;
}

interface SidebarBoxRowProps {
  readonly box: RedactionBox;
  readonly isSelected: boolean;
  readonly isHovered: boolean;
  readonly callbacks: SidebarRowCallbacks;
}

// The row's own controls act on the box without selecting it or turning the page.
const only = (action: () => void) => (e: MouseEvent) => {
  e.stopPropagation();
  action();
};

function SidebarBoxRowView({ box, isSelected, isHovered, callbacks }: SidebarBoxRowProps) {
  // A dismissed row is dimmed by lighter text that still reads at 4.5:1, and by faded controls; a
  // whole-row opacity would take its text below that.
  const dismissed = !box.active;
  const fade = dismissed ? 'opacity-40' : '';
  const choose = () => {
    callbacks.onSelectBox(box.id);
    callbacks.onJumpToPage(box.page);
  };
  return (
    <li
      data-box-row={box.id}
      className={`relative flex cursor-pointer items-center gap-2 py-2 pr-2 pl-3 ${
        isSelected ? 'bg-blue-50 dark:bg-blue-500/10' : isHovered ? 'bg-zinc-50 dark:bg-white/5' : ''
      }`}
      data-dismissed={dismissed || undefined}
      onClick={choose}
      onMouseEnter={() => callbacks.onHoverBox(box.id)}
      onMouseLeave={() => callbacks.onHoverBox(null)}
    >
      {isSelected && <span aria-hidden className="absolute inset-y-0 left-0 w-[3px] bg-blue-500" />}
      <button
        type="button"
        title={box.active ? 'Active (Click to disable)' : 'Disabled (Click to enable)'}
        aria-label={box.active ? 'Active (Click to disable)' : 'Disabled (Click to enable)'}
        aria-pressed={box.active}
        className={`shrink-0 rounded-full ${box.active ? 'text-emerald-600' : 'text-zinc-500 dark:text-zinc-500'}`}
        onClick={only(() => callbacks.onToggleActive(box.id))}
      >
        <CircleCheck aria-hidden size={17} />
      </button>
      {/* The row's own button: its click reaches the row, which selects the box and turns to its page.
          Its name is its text, with the page and state spelt out for screen readers. */}
      <button
        type="button"
        data-row-choose
        aria-current={isSelected || undefined}
        className="min-w-0 flex-1 rounded text-left outline-none focus-visible:ring-2 focus-visible:ring-blue-500"
      >
        <span className="flex items-center gap-1.5">
          <span
            className={`truncate text-xs font-semibold ${dismissed ? 'text-zinc-500 dark:text-zinc-400' : 'text-zinc-800 dark:text-zinc-100'}`}
          >
            {box.label}
          </span>
          <span className="sr-only">, page {box.page},</span>
          <span
            aria-hidden
            className="shrink-0 rounded bg-zinc-100 px-1 font-mono text-[9px] font-bold text-zinc-600 dark:bg-white/10 dark:text-zinc-300"
          >
            P{box.page}
          </span>
          {box.uncertain && (
            <span
              data-uncertain
              title="Read from the image with a doubtful character: check this value"
              className="shrink-0 rounded bg-amber-100 px-1 text-[9px] font-bold text-amber-800 dark:bg-amber-500/15 dark:text-amber-300"
            >
              Check
            </span>
          )}
        </span>
        <span
          className={`block max-w-[140px] truncate font-mono text-[10px] ${dismissed ? 'text-zinc-500' : 'text-zinc-600'} dark:text-zinc-400`}
        >
          {box.valuePreview}
          <span className="sr-only">, {dismissed ? 'dismissed' : 'active'}</span>
        </span>
      </button>
      <button
        type="button"
        title={`Current style: ${box.style} (Click to toggle)`}
        aria-label={`Current style: ${box.style} (Click to toggle)`}
        className={`${fade} flex h-7 w-7 shrink-0 items-center justify-center rounded-lg border border-zinc-200 text-zinc-600 hover:bg-zinc-100 dark:border-white/10 dark:text-zinc-300 dark:hover:bg-white/10`}
        onClick={only(() => callbacks.onUpdateStyle(box.id, nextCycledStyle(box.style)))}
      >
        <StyleSwatch style={box.style} color={customFill(box)} size={12} />
      </button>
      <button
        type="button"
        title="Delete this redaction box"
        aria-label="Delete this redaction box"
        className={`${fade} flex h-7 w-7 shrink-0 items-center justify-center rounded-lg text-zinc-500 hover:bg-rose-50 hover:text-rose-600 dark:hover:bg-rose-500/10 dark:hover:text-rose-400`}
        onClick={only(() => callbacks.onRemoveBox(box.id))}
      >
        <Trash aria-hidden size={14} />
      </button>
    </li>
  );
}

export const SidebarBoxRow = memo(SidebarBoxRowView);
