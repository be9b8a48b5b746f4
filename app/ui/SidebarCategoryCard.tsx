/** One category of the assistant's list: header with counts and bulk actions, then its rows. */
import { useMemo, useState, type ReactNode } from 'react';
import { ChevronDown, ChevronRight, CreditCard, FingerprintPattern, IdCard, Phone, SquareDashed, User } from 'lucide-react';
import type { BoxCategory, RedactionBox } from '../model/redactionBox';
import { SidebarBoxRow, type SidebarRowCallbacks } from './SidebarBoxRow';
import { SidebarRowGroup } from './SidebarRowGroup';
import { sidebarEntries } from './sidebarGroups';

export const CATEGORY_TABLE: readonly { key: BoxCategory; heading: string; icon: ReactNode }[] = [
  { key: 'financial', heading: 'Financial Data', icon: <CreditCard aria-hidden size={15} className="text-amber-500" /> },
  { key: 'identity', heading: 'Identity & SSN', icon: <FingerprintPattern aria-hidden size={15} className="text-rose-500" /> },
  { key: 'contact', heading: 'Contact Info', icon: <Phone aria-hidden size={15} className="text-blue-500" /> },
  { key: 'personal', heading: 'Names & Addresses', icon: <IdCard aria-hidden size={15} className="text-teal-600 dark:text-teal-400" /> },
  { key: 'faces', heading: 'Faces & Photos', icon: <User aria-hidden size={15} className="text-purple-500" /> },
  { key: 'custom', heading: 'Custom Zones', icon: <SquareDashed aria-hidden size={15} className="text-indigo-500" /> },
];

interface SidebarCategoryCardProps {
  readonly categoryKey: BoxCategory;
  readonly heading: string;
  readonly icon: ReactNode;
  readonly boxes: readonly RedactionBox[];
  readonly isCollapsed: boolean;
  readonly selectedBoxId: string | null;
  readonly hoveredBoxId: string | null;
  readonly callbacks: SidebarRowCallbacks;
  readonly onToggleCollapsed: (key: BoxCategory) => void;
  readonly onApproveAll: (key: BoxCategory) => void;
  readonly onDismissAll: (key: BoxCategory) => void;
}

export function SidebarCategoryCard(props: SidebarCategoryCardProps) {
  const { categoryKey, boxes, isCollapsed } = props;
  const activeCount = boxes.filter((b) => b.active).length;
  const toggle = () => props.onToggleCollapsed(categoryKey);
  const entries = useMemo(() => sidebarEntries(boxes), [boxes]);
  // Groups start closed; one holding the selected box opens, so a box chosen on the canvas shows its row.
  const [openGroups, setOpenGroups] = useState<ReadonlySet<string>>(new Set());
  const toggleGroup = (key: string) =>
    setOpenGroups((set) => {
      const next = new Set(set);
      if (!next.delete(key)) next.add(key);
      return next;
    });
  return (
    <section
      data-category={categoryKey}
      className="overflow-hidden rounded-2xl border border-zinc-200 bg-white shadow-sm dark:border-white/10 dark:bg-white/[0.03]"
    >
      <div className="flex cursor-pointer items-center gap-1 py-2.5 pr-2 pl-3 select-none" onClick={toggle}>
        {props.icon}
        <span className="ml-1 min-w-0 flex-1 truncate text-xs font-bold text-zinc-800 dark:text-zinc-100">{props.heading}</span>
        <span className="shrink-0 rounded-full bg-zinc-100 px-1.5 py-0.5 font-mono text-[10px] font-bold text-zinc-600 dark:bg-white/10 dark:text-zinc-300">
          {activeCount}/{boxes.length}
        </span>
        <button
          type="button"
          title="Approve all in category"
          className="shrink-0 rounded-md px-1 py-0.5 text-[10px] font-bold text-emerald-700 hover:bg-emerald-50 dark:text-emerald-400 dark:hover:bg-emerald-500/10"
          onClick={(e) => {
            e.stopPropagation();
            props.onApproveAll(categoryKey);
          }}
        >
          All ✓
        </button>
        <button
          type="button"
          title="Dismiss all in category"
          className="shrink-0 rounded-md px-1 py-0.5 text-[10px] font-bold text-zinc-500 hover:bg-zinc-100 dark:text-zinc-400 dark:hover:bg-white/10"
          onClick={(e) => {
            e.stopPropagation();
            props.onDismissAll(categoryKey);
          }}
        >
          Dismiss
        </button>
        <button
          type="button"
          title={isCollapsed ? 'Expand category' : 'Collapse category'}
          aria-label={isCollapsed ? 'Expand category' : 'Collapse category'}
          aria-expanded={!isCollapsed}
          className="shrink-0 rounded-md p-0.5 text-zinc-400 hover:bg-zinc-100 dark:hover:bg-white/10"
          onClick={(e) => {
            e.stopPropagation();
            toggle();
          }}
        >
          {isCollapsed ? <ChevronRight aria-hidden size={15} /> : <ChevronDown aria-hidden size={15} />}
        </button>
      </div>
      {!isCollapsed && (
        <ul aria-label={props.heading} className="divide-y divide-zinc-100 border-t border-zinc-100 dark:divide-white/5 dark:border-white/5">
          {entries.map((entry) =>
            entry.kind === 'box' ? (
              <SidebarBoxRow
                key={entry.box.id}
                box={entry.box}
                isSelected={entry.box.id === props.selectedBoxId}
                isHovered={entry.box.id === props.hoveredBoxId}
                callbacks={props.callbacks}
              />
            ) : (
              <SidebarRowGroup
                key={entry.key}
                label={entry.label}
                page={entry.page}
                boxes={entry.boxes}
                isOpen={openGroups.has(entry.key) || entry.boxes.some((b) => b.id === props.selectedBoxId)}
                selectedBoxId={props.selectedBoxId}
                hoveredBoxId={props.hoveredBoxId}
                callbacks={props.callbacks}
                onToggleOpen={() => toggleGroup(entry.key)}
              />
            ),
          )}
        </ul>
      )}
    </section>
  );
}
