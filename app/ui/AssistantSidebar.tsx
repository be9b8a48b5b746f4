/** The "Redaction Assistant" panel: every box by category, docked from 768 px and a drawer below. */
import { useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { Loader2, MapPin, MapPinOff, ScanText, Shield, Sparkles, TriangleAlert, X } from 'lucide-react';
import type { BoxCategory, BoxStyle, RedactionBox } from '../model/redactionBox';
import type { Theme } from '../model/studioState';
import { CATEGORY_TABLE, SidebarCategoryCard } from './SidebarCategoryCard';
import type { SidebarRowCallbacks } from './SidebarBoxRow';
import { WIDE_LAYOUT_PX, useMinWidth } from './useMinWidth';
import { SkipToPage } from './SkipToPage';

export interface AssistantSidebarProps {
  readonly boxes: readonly RedactionBox[];
  readonly selectedBoxId: string | null;
  readonly hoveredBoxId: string | null;
  readonly theme: Theme;
  readonly isOpenOnMobile?: boolean;
  readonly isImageDoc?: boolean;
  readonly stripExifGps?: boolean;
  readonly topSlot?: ReactNode;
  /** The "Hidden in this file" card, shown above the top slot. */
  readonly hiddenDataSlot?: ReactNode;
  /** Pages are still being read: findings may yet appear, so the empty state must not reassure. */
  readonly isReading?: boolean;
  /** Sentences about pages nothing was checked on; they replace the empty state's reassurance. */
  readonly unreadNotice?: readonly string[];
  /** What the reading says of parts it could not read or text layers it did not trust. */
  readonly readingNotes?: readonly string[];
  /** Given for a photo that was left unread: the reading notes offer to read it. */
  readonly onReadTextInPhoto?: () => void;
  readonly onSelectBox: (id: string) => void;
  readonly onHoverBox: (id: string | null) => void;
  readonly onToggleActive: (id: string) => void;
  readonly onRemoveBox: (id: string) => void;
  readonly onApproveAll: (category: BoxCategory) => void;
  readonly onDismissAll: (category: BoxCategory) => void;
  readonly onUpdateStyle: (id: string, style: BoxStyle) => void;
  readonly onJumpToPage: (page: number) => void;
  readonly onToggleStripExifGps: () => void;
  readonly onCloseMobile: () => void;
}

export function AssistantSidebar(props: AssistantSidebarProps) {
  const isWide = useMinWidth(WIDE_LAYOUT_PX);
  // Shared by the docked panel and the drawer, and kept while the document stays open.
  const [collapsed, setCollapsed] = useState<ReadonlySet<BoxCategory>>(new Set());
  const toggleCollapsed = (key: BoxCategory) =>
    setCollapsed((set) => {
      const next = new Set(set);
      if (!next.delete(key)) next.add(key);
      return next;
    });

  // Rows get one stable callbacks object, so a hover or selection re-renders only the rows it touches.
  const latest = useRef(props);
  useLayoutEffect(() => {
    latest.current = props;
  });
  const rowCallbacks = useMemo<SidebarRowCallbacks>(
    () => ({
      onSelectBox: (id) => latest.current.onSelectBox(id),
      onHoverBox: (id) => latest.current.onHoverBox(id),
      onToggleActive: (id) => latest.current.onToggleActive(id),
      onRemoveBox: (id) => latest.current.onRemoveBox(id),
      onUpdateStyle: (id, style) => latest.current.onUpdateStyle(id, style),
      onJumpToPage: (page) => latest.current.onJumpToPage(page),
    }),
    [],
  );

  const drawerOpen = !isWide && !!props.isOpenOnMobile;
  useEffect(() => {
    if (!drawerOpen) return;
    // The drawer covers the window like a dialog, so Escape closes it.
    const closeOnEscape = (event: KeyboardEvent) => {
      if (event.key === 'Escape') latest.current.onCloseMobile();
    };
    window.addEventListener('keydown', closeOnEscape);
    return () => window.removeEventListener('keydown', closeOnEscape);
  }, [drawerOpen]);

  const dark = props.theme === 'dark' ? 'dark' : '';
  const panel = (isDrawer: boolean) => (
    <SidebarPanel {...props} isDrawer={isDrawer} collapsed={collapsed} onToggleCollapsed={toggleCollapsed} rowCallbacks={rowCallbacks} />
  );

  if (isWide) {
    return (
      <aside id="assistant-sidebar" aria-label="Redaction Assistant" className={`${dark} flex h-full w-80 shrink-0`}>
        {panel(false)}
      </aside>
    );
  }
  if (!props.isOpenOnMobile) return null;
  return (
    <div className={`${dark} fixed inset-0 z-50 flex`}>
      <div data-drawer-backdrop className="absolute inset-0 bg-black/50 backdrop-blur-sm" onClick={() => props.onCloseMobile()} />
      <aside
        id="assistant-sidebar"
        aria-label="Redaction Assistant"
        className="relative flex h-full w-80 max-w-[85vw] shadow-2xl"
      >
        {panel(true)}
      </aside>
    </div>
  );
}

interface SidebarPanelProps extends AssistantSidebarProps {
  readonly isDrawer: boolean;
  readonly collapsed: ReadonlySet<BoxCategory>;
  readonly onToggleCollapsed: (key: BoxCategory) => void;
  readonly rowCallbacks: SidebarRowCallbacks;
}

function SidebarPanel(props: SidebarPanelProps) {
  const { boxes, isDrawer } = props;
  const activeCount = boxes.filter((b) => b.active).length;
  const byCategory = useMemo(() => {
    const groups = new Map<BoxCategory, RedactionBox[]>();
    for (const box of boxes) {
      const list = groups.get(box.category);
      if (list) list.push(box);
      else groups.set(box.category, [box]);
    }
    return groups;
  }, [boxes]);

  return (
    <div
      className="relative flex h-full w-full flex-col border-r border-zinc-200 bg-white text-zinc-900 dark:border-white/10 dark:bg-[#0d0f15] dark:text-white"
      style={{ paddingTop: isDrawer ? 'env(safe-area-inset-top)' : undefined, paddingBottom: 'env(safe-area-inset-bottom)' }}
    >
      {/* First in the panel, so one Tab from the toolbar reaches it before the long list. */}
      {!isDrawer && <SkipToPage selectedBoxId={props.selectedBoxId} />}
      <div className="flex shrink-0 items-start gap-2 border-b border-zinc-200 px-4 py-3 dark:border-white/10">
        <div className="min-w-0 flex-1">
          <h2 className="flex items-center gap-1.5 text-sm font-extrabold tracking-tight">
            <Sparkles aria-hidden size={16} className="text-blue-500" />
            Redaction Assistant
          </h2>
          <p className="mt-0.5 text-[11px] text-zinc-500 dark:text-zinc-400">
            {activeCount} of {boxes.length} suggestions active
          </p>
        </div>
        <span className="mt-0.5 shrink-0 rounded-full bg-blue-50 px-2 py-0.5 text-[10px] font-bold whitespace-nowrap text-blue-700 dark:bg-blue-500/15 dark:text-blue-300">
          {boxes.length} found
        </span>
        {isDrawer && (
          <button
            type="button"
            title="Close Assistant"
            aria-label="Close Assistant"
            className="-mr-1 shrink-0 rounded-lg p-1 text-zinc-500 hover:bg-zinc-100 dark:text-zinc-400 dark:hover:bg-white/10"
            onClick={() => props.onCloseMobile()}
          >
            <X aria-hidden size={18} />
          </button>
        )}
      </div>

      <div className="min-h-0 flex-1 space-y-3 overflow-y-auto p-3">
        {props.isImageDoc && <ExifGpsCard stripExifGps={props.stripExifGps ?? true} onToggle={props.onToggleStripExifGps} />}
        {props.hiddenDataSlot}
        {props.topSlot}
        {props.unreadNotice && props.unreadNotice.length > 0 && (
          <div
            id="unread-pages"
            role="status"
            className="flex gap-2 rounded-2xl border border-amber-300 bg-amber-50 p-3 text-xs text-amber-900 dark:border-amber-500/40 dark:bg-amber-500/10 dark:text-amber-200"
          >
            <TriangleAlert aria-hidden size={16} className="mt-0.5 shrink-0" />
            <div className="space-y-1">
              {props.unreadNotice.map((line) => (
                <p key={line}>{line}</p>
              ))}
            </div>
          </div>
        )}
        {props.readingNotes && props.readingNotes.length > 0 && (
          <div
            id="reading-notes"
            role="status"
            className="flex gap-2 rounded-2xl border border-zinc-200 bg-white p-3 text-xs text-zinc-700 dark:border-zinc-700 dark:bg-zinc-900 dark:text-zinc-300"
          >
            <ScanText aria-hidden size={16} className="mt-0.5 shrink-0" />
            <div className="space-y-1">
              {props.readingNotes.map((line) => (
                <p key={line}>{line}</p>
              ))}
              {props.onReadTextInPhoto && (
                <button
                  type="button"
                  id="sidebar-read-photo-text"
                  onClick={props.onReadTextInPhoto}
                  className="mt-1 rounded-lg border border-zinc-300 px-2.5 py-1 font-semibold text-zinc-800 transition hover:bg-zinc-100 dark:border-zinc-600 dark:text-zinc-100 dark:hover:bg-white/10"
                >
                  Read text in photo
                </button>
              )}
            </div>
          </div>
        )}
        {boxes.length === 0 && props.isReading ? (
          <div id="sidebar-reading" role="status" className="flex flex-col items-center px-4 py-10 text-center">
            <Loader2 aria-hidden size={28} className="mb-3 animate-spin text-zinc-400 motion-reduce:animate-none" />
            <p className="text-sm font-semibold text-zinc-700 dark:text-zinc-200">Still reading this document</p>
            <p className="mt-1.5 text-xs text-zinc-500 dark:text-zinc-400">Findings appear here as each page is read.</p>
          </div>
        ) : boxes.length === 0 && (props.unreadNotice?.length ?? 0) > 0 ? null : boxes.length === 0 ? (
          <div className="flex flex-col items-center px-4 py-10 text-center">
            <Shield aria-hidden size={36} className="mb-3 text-zinc-300 dark:text-zinc-600" />
            <p className="text-sm font-semibold text-zinc-700 dark:text-zinc-200">No sensitive entities on this document</p>
            <p className="mt-1.5 text-xs text-zinc-500 dark:text-zinc-400">
              Use <strong className="font-bold text-blue-600 dark:text-blue-400">Draw Zone</strong> (press D) to create custom
              redactions anywhere.
            </p>
          </div>
        ) : (
          CATEGORY_TABLE.map(({ key, heading, icon }) => {
            const list = byCategory.get(key);
            if (!list) return null;
            return (
              <SidebarCategoryCard
                key={key}
                categoryKey={key}
                heading={heading}
                icon={icon}
                boxes={list}
                isCollapsed={props.collapsed.has(key)}
                selectedBoxId={props.selectedBoxId}
                hoveredBoxId={props.hoveredBoxId}
                callbacks={props.rowCallbacks}
                onToggleCollapsed={props.onToggleCollapsed}
                onApproveAll={props.onApproveAll}
                onDismissAll={props.onDismissAll}
              />
            );
          })
        )}
      </div>

      <div className="flex shrink-0 items-center justify-between border-t border-zinc-200 px-4 py-2 font-mono text-[10px] text-blue-600 dark:border-white/10 dark:text-cyan-400">
        <span>Keyboard: Delete / Esc</span>
        <span>100% Local</span>
      </div>
    </div>
  );
}

function ExifGpsCard({ stripExifGps, onToggle }: { readonly stripExifGps: boolean; readonly onToggle: () => void }) {
  return (
    <div
      id="exif-gps-card"
      className="rounded-2xl border border-zinc-200 bg-zinc-50 p-3 dark:border-white/10 dark:bg-white/[0.03]"
    >
      <div className="flex items-center gap-2">
        {stripExifGps ? (
          <MapPinOff aria-hidden size={16} className="text-purple-500" />
        ) : (
          <MapPin aria-hidden size={16} className="text-amber-500" />
        )}
        <span className="flex-1 text-xs font-bold">EXIF GPS</span>
        <label className="flex cursor-pointer items-center gap-1.5 text-[11px] font-semibold">
          <input type="checkbox" checked={stripExifGps} onChange={() => onToggle()} className="h-3.5 w-3.5 accent-blue-600" />
          {stripExifGps ? 'Purge' : 'Keep'}
        </label>
      </div>
      <p className="mt-1.5 text-[11px] leading-snug text-zinc-500 dark:text-zinc-400">
        {stripExifGps
          ? 'Location coordinates and camera info are permanently purged'
          : 'Original camera model, timestamps & GPS are preserved in export'}
      </p>
    </div>
  );
}
