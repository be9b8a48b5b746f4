/** Findings of one kind on one page under one row with their count; opened, each is a row of its own. */
import { ChevronDown, ChevronRight } from 'lucide-react';
import type { RedactionBox } from '../model/redactionBox';
import { SidebarBoxRow, type SidebarRowCallbacks } from './SidebarBoxRow';

interface SidebarRowGroupProps {
  readonly label: string;
  readonly page: number;
  readonly boxes: readonly RedactionBox[];
  readonly isOpen: boolean;
  readonly selectedBoxId: string | null;
  readonly hoveredBoxId: string | null;
  readonly callbacks: SidebarRowCallbacks;
  readonly onToggleOpen: () => void;
}

export function SidebarRowGroup(props: SidebarRowGroupProps) {
  const { boxes, isOpen } = props;
  const active = boxes.filter((b) => b.active).length;
  const listId = `group-${props.page}-${boxes[0]?.id ?? ''}`;
  return (
    <li data-row-group={props.label} data-page={props.page}>
      <button
        type="button"
        aria-expanded={isOpen}
        aria-controls={listId}
        className="flex w-full items-center gap-1.5 py-2 pr-2 pl-3 text-left outline-none hover:bg-zinc-50 focus-visible:ring-2 focus-visible:ring-inset focus-visible:ring-blue-500 dark:hover:bg-white/5"
        onClick={() => {
          props.onToggleOpen();
          props.callbacks.onJumpToPage(props.page);
        }}
      >
        {isOpen ? <ChevronDown aria-hidden size={14} className="shrink-0 text-zinc-500" /> : <ChevronRight aria-hidden size={14} className="shrink-0 text-zinc-500" />}
        <span className="truncate text-xs font-semibold text-zinc-800 dark:text-zinc-100">{props.label}</span>
        <span data-group-count className="shrink-0 rounded-full bg-blue-50 px-1.5 font-mono text-[10px] font-bold text-blue-700 dark:bg-blue-500/15 dark:text-blue-300">
          {'\u00d7'}
          {boxes.length}
        </span>
        <span className="sr-only">
          , page {props.page}, {active} of {boxes.length} active
        </span>
        <span aria-hidden className="shrink-0 rounded bg-zinc-100 px-1 font-mono text-[9px] font-bold text-zinc-600 dark:bg-white/10 dark:text-zinc-300">
          P{props.page}
        </span>
        {active < boxes.length && (
          <span aria-hidden className="ml-auto shrink-0 font-mono text-[10px] text-zinc-500 dark:text-zinc-400">
            {active}/{boxes.length}
          </span>
        )}
      </button>
      {/* A closed group keeps its rows in the page, out of sight and out of the Tab order. */}
      <ul id={listId} hidden={!isOpen} aria-label={`${props.label}, page ${props.page}`} className="divide-y divide-zinc-100 border-t border-zinc-100 pl-3 dark:divide-white/5 dark:border-white/5">
        {boxes.map((box) => (
          <SidebarBoxRow
            key={box.id}
            box={box}
            isSelected={box.id === props.selectedBoxId}
            isHovered={box.id === props.hoveredBoxId}
            callbacks={props.callbacks}
          />
        ))}
      </ul>
    </li>
  );
}
