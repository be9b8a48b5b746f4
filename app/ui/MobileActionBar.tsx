/** The bottom command bar of narrow windows: history, the assistant drawer, clear, burn and export. */
import { Redo2, Share2, Sparkles, Trash, Undo2 } from 'lucide-react';
import type { Theme } from '../model/studioState';
import { BurnButton } from './BurnButton';

export interface MobileActionBarProps {
  readonly activeCount: number;
  readonly totalBoxesCount: number;
  readonly isBurned: boolean;
  readonly theme: Theme;
  readonly canUndo: boolean;
  readonly canRedo: boolean;
  readonly isMobileSidebarOpen: boolean;
  readonly onUndo: () => void;
  readonly onRedo: () => void;
  readonly onBurnRedactions: () => void;
  readonly onOpenExportModal: () => void;
  readonly onToggleMobileSidebar: () => void;
  readonly onClearCanvas: () => void;
}

const iconButton = 'flex h-9 w-9 shrink-0 items-center justify-center rounded-xl transition-colors';
const enabledIcon = 'text-zinc-600 hover:bg-zinc-100 dark:text-zinc-300 dark:hover:bg-white/10';

/** Hidden from 768 px up, where the toolbar carries these commands. */
export function MobileActionBar(props: MobileActionBarProps) {
  const { canUndo, canRedo } = props;
  return (
    <nav
      id="mobile-action-bar"
      aria-label="Document actions"
      className={`${props.theme === 'dark' ? 'dark' : ''} shrink-0 border-t border-zinc-200 bg-white/95 text-zinc-900 backdrop-blur-md md:hidden dark:border-white/10 dark:bg-[#0f1117]/95 dark:text-white`}
      style={{
        paddingBottom: 'max(env(safe-area-inset-bottom), 8px)',
        paddingLeft: 'max(env(safe-area-inset-left), 8px)',
        paddingRight: 'max(env(safe-area-inset-right), 8px)',
      }}
    >
      <div className="flex h-[52px] items-center gap-1.5">
        <button
          type="button"
          title="Undo"
          aria-label="Undo"
          disabled={!canUndo}
          className={`${iconButton} ${canUndo ? enabledIcon : 'cursor-not-allowed text-zinc-500 opacity-25'}`}
          onClick={() => props.onUndo()}
        >
          <Undo2 aria-hidden size={18} />
        </button>
        <button
          type="button"
          title="Redo"
          aria-label="Redo"
          disabled={!canRedo}
          className={`${iconButton} ${canRedo ? enabledIcon : 'cursor-not-allowed text-zinc-500 opacity-25'}`}
          onClick={() => props.onRedo()}
        >
          <Redo2 aria-hidden size={18} />
        </button>
        <button
          type="button"
          title="Redaction Assistant"
          aria-pressed={props.isMobileSidebarOpen}
          className={`flex h-9 shrink-0 items-center gap-1.5 rounded-xl px-3 text-xs font-bold whitespace-nowrap transition-colors ${
            props.isMobileSidebarOpen
              ? 'bg-blue-600 text-white shadow-md shadow-blue-600/30'
              : 'bg-blue-50 text-blue-700 hover:bg-blue-100 dark:bg-blue-500/15 dark:text-blue-300 dark:hover:bg-blue-500/25'
          }`}
          onClick={() => props.onToggleMobileSidebar()}
        >
          <Sparkles aria-hidden size={15} />
          AI ({props.activeCount})
        </button>
        <div className="ml-auto flex items-center gap-1.5">
          {props.totalBoxesCount > 0 && (
            <button
              type="button"
              title="Clear all zones"
              aria-label="Clear all zones"
              className={`${iconButton} text-rose-600 hover:bg-rose-50 dark:text-rose-400 dark:hover:bg-rose-500/10`}
              onClick={() => props.onClearCanvas()}
            >
              <Trash aria-hidden size={17} />
            </button>
          )}
          <BurnButton
            compact
            activeCount={props.activeCount}
            isBurned={props.isBurned}
            tooltip="Burn Redactions: Permanently destroy sensitive text vectors and image pixels"
            onBurnRedactions={props.onBurnRedactions}
          />
          <button
            type="button"
            title="Export & Share Sanitized File"
            className="flex h-9 shrink-0 items-center gap-1.5 rounded-xl bg-blue-600 px-3 text-xs font-bold text-white shadow-md shadow-blue-600/30 transition hover:bg-blue-700 active:scale-95"
            onClick={() => props.onOpenExportModal()}
          >
            <Share2 aria-hidden size={14} />
            Export
          </button>
        </div>
      </div>
    </nav>
  );
}
