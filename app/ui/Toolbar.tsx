/** The command bar under the header: tools, history, styles with the palette, apply, clear, burn, export. */
import type { ReactNode } from 'react';
import { CloudFog, Download, Droplets, Grid3x3, Hand, MousePointer2, Redo2, SquareDashed, Trash, Undo2 } from 'lucide-react';
import type { BoxStyle } from '../model/redactionBox';
import { SOFTEN_LABEL } from '../workspace/softenRule';
import type { Theme, Tool } from '../model/studioState';
import { PresetPalette } from './PresetPalette';
import { BurnButton } from './BurnButton';
import { ToolbarOverflowMenu, type OverflowItem } from './ToolbarOverflowMenu';

export interface ToolbarProps {
  readonly activeTool: Tool;
  readonly activeStyle: BoxStyle;
  readonly customColor: string;
  readonly activeCount: number;
  readonly totalBoxesCount: number;
  readonly isBurned: boolean;
  readonly theme: Theme;
  readonly hasSelectedBox: boolean;
  readonly selectedBoxStyle?: BoxStyle;
  readonly selectedBoxColor?: string;
  /** The selected box is a zone the user drew, the only kind that may be softened. */
  readonly selectedBoxMaySoften?: boolean;
  readonly canUndo: boolean;
  readonly canRedo: boolean;
  readonly onUndo: () => void;
  readonly onRedo: () => void;
  readonly onSetTool: (tool: Tool) => void;
  /** Draw Zone pressed from the keyboard: a zone is added at the page centre instead of waiting for a drag. */
  readonly onAddKeyboardZone?: () => void;
  readonly onSetStyle: (style: BoxStyle, color?: string) => void;
  readonly onApplyStyleToAll: (style: BoxStyle, color: string) => void;
  /** New findings take the toolbar's style too; unset, they take the default style. */
  readonly styleForFindings?: boolean;
  readonly onToggleStyleForFindings?: () => void;
  readonly onClearCanvas: () => void;
  readonly onBurnRedactions: () => void;
  readonly onOpenExportModal: () => void;
}

const TOOLS: readonly { tool: Tool; label: string; icon: ReactNode; tooltip: string }[] = [
  {
    tool: 'select',
    label: 'Select',
    icon: <MousePointer2 aria-hidden size={15} />,
    tooltip: 'Select & Move (V): Click to select, move, or resize any box using 8 handles',
  },
  {
    tool: 'draw',
    label: 'Draw Zone',
    icon: <SquareDashed aria-hidden size={15} />,
    tooltip: 'Draw Custom Zone (D): Drag anywhere on the document to redact a new area',
  },
  {
    tool: 'pan',
    label: 'Pan',
    icon: <Hand aria-hidden size={15} />,
    tooltip: 'Pan Workspace (Space): Click and drag to scroll around zoomed documents',
  },
];

type PlainStyle = Exclude<BoxStyle, 'custom' | 'soften'>;
const PLAIN_STYLES: readonly { style: PlainStyle; label: string; tooltip: string }[] = [
  { style: 'blackout', label: 'Blackout', tooltip: 'Blackout: Solid opaque black legal censor box' },
  {
    style: 'whiteout',
    label: 'Whiteout',
    tooltip: 'Whiteout: Paper-matching pure white erasure (makes text disappear cleanly)',
  },
  {
    style: 'blur',
    label: 'Blur',
    tooltip:
      'Blur: a soft look drawn from a stand-in in the colours around the box, never from what is under it: hides text and faces as well as black does',
  },
  {
    style: 'mosaic',
    label: 'Mosaic',
    tooltip:
      'Mosaic: a pixelated look drawn from a stand-in in the colours around the box, never from what is under it: hides text and faces as well as black does',
  },
];

const SOFTEN_TOOLTIP =
  'Soften (not for text or faces): blurs what is really under the box, so some of it can be recovered. For a photo\'s background; only for a zone you drew and selected';

/** The highlighted look of each style's button. */
const STYLE_ACTIVE: Record<BoxStyle, string> = {
  blackout: 'bg-black text-white ring-1 ring-black dark:ring-white/30',
  whiteout: 'bg-white text-zinc-900 ring-1 ring-zinc-300 dark:ring-white/60',
  custom: 'bg-indigo-600 text-white ring-1 ring-indigo-600',
  blur: 'bg-zinc-700 text-white ring-1 ring-zinc-700 dark:bg-white/20 dark:ring-white/25',
  mosaic: 'bg-cyan-600 text-white ring-1 ring-cyan-600',
  soften: 'bg-amber-600 text-white ring-1 ring-amber-600',
};

const groupClass =
  'flex shrink-0 items-center gap-0.5 rounded-xl border border-zinc-200 bg-zinc-50 p-0.5 dark:border-white/10 dark:bg-white/5';
const idleButton = 'text-zinc-600 hover:bg-zinc-200/70 hover:text-zinc-900 dark:text-zinc-300 dark:hover:bg-white/10 dark:hover:text-white';
const buttonBase = 'flex h-8 shrink-0 items-center gap-1.5 rounded-lg px-2 text-xs font-semibold whitespace-nowrap transition-colors';

function StyleGlyph({ style }: { style: PlainStyle }) {
  if (style === 'blur') return <Droplets aria-hidden size={14} />;
  if (style === 'mosaic') return <Grid3x3 aria-hidden size={14} />;
  const fill = style === 'blackout' ? '#000000' : '#ffffff';
  return <span aria-hidden className="h-3 w-3 shrink-0 rounded-[3px] border border-zinc-400" style={{ backgroundColor: fill }} />;
}

export function Toolbar(props: ToolbarProps) {
  const { activeTool, activeStyle, customColor, theme, hasSelectedBox, selectedBoxStyle, selectedBoxColor } = props;
  // While a box is selected the buttons show its own style and colour, where it has them.
  const shownStyle = (hasSelectedBox && selectedBoxStyle) || activeStyle;
  const shownColor = (hasSelectedBox && selectedBoxColor) || customColor;
  const historyButton = (enabled: boolean) =>
    `${buttonBase} w-8 justify-center px-0 ${enabled ? idleButton : 'cursor-not-allowed opacity-30 text-zinc-500'}`;

  return (
    <div
      id="toolbar"
      role="toolbar"
      aria-label="Redaction tools"
      className={`${theme === 'dark' ? 'dark' : ''} flex h-[52px] shrink-0 items-center border-b border-zinc-200 bg-white px-3 text-zinc-900 dark:border-white/10 dark:bg-[#0f1117] dark:text-white`}
      style={{ paddingLeft: 'max(env(safe-area-inset-left), 12px)', paddingRight: 'max(env(safe-area-inset-right), 12px)' }}
    >
      {/* Only the editing controls scroll sideways, so Burn and Export stay in reach at every width. */}
      <div className="flex min-w-0 flex-1 items-center gap-2 overflow-x-auto [mask-image:linear-gradient(to_right,black_calc(100%-24px),transparent)] [scrollbar-width:none] [&::-webkit-scrollbar]:hidden">
        <div className={groupClass}>
          {TOOLS.map(({ tool, label, icon, tooltip }) => (
            <button
              key={tool}
              type="button"
              title={tooltip}
              aria-label={label}
              aria-pressed={activeTool === tool}
              className={`${buttonBase} ${activeTool === tool ? 'bg-blue-600 text-white shadow-sm' : idleButton}`}
              onClick={(event) => {
                // A click from Enter or Space has no pointer position (detail 0): no drag can follow it.
                if (tool === 'draw' && event.detail === 0 && props.onAddKeyboardZone) props.onAddKeyboardZone();
                else props.onSetTool(tool);
              }}
            >
              {icon}
              <span className="hidden lg:inline">{label}</span>
            </button>
          ))}
        </div>

        <div className="hidden shrink-0 items-center gap-0.5 md:flex">
          <button
            type="button"
            title="Undo (⌘Z / Ctrl+Z)"
            aria-label="Undo"
            disabled={!props.canUndo}
            className={historyButton(props.canUndo)}
            onClick={() => props.onUndo()}
          >
            <Undo2 aria-hidden size={16} />
          </button>
          <button
            type="button"
            title="Redo (⇧⌘Z / Ctrl+Y)"
            aria-label="Redo"
            disabled={!props.canRedo}
            className={historyButton(props.canRedo)}
            onClick={() => props.onRedo()}
          >
            <Redo2 aria-hidden size={16} />
          </button>
        </div>

        <div className={groupClass}>
          {PLAIN_STYLES.slice(0, 2).map((s) => (
            <StyleButton key={s.style} {...s} isShown={shownStyle === s.style} onSetStyle={props.onSetStyle} />
          ))}
          <PresetPalette
            shownColor={shownColor}
            isActive={shownStyle === 'custom'}
            theme={theme}
            buttonClassName={`${buttonBase} ${shownStyle === 'custom' ? STYLE_ACTIVE.custom : idleButton}`}
            onSetStyle={props.onSetStyle}
          />
          {PLAIN_STYLES.slice(2).map((s) => (
            <StyleButton key={s.style} {...s} isShown={shownStyle === s.style} onSetStyle={props.onSetStyle} />
          ))}
          <SoftenButton
            isShown={shownStyle === 'soften'}
            isAllowed={hasSelectedBox && !!props.selectedBoxMaySoften}
            onSetStyle={props.onSetStyle}
          />
        </div>

        <button
          type="button"
          title="Apply current style across all active boxes on the document"
          className={`${buttonBase} hidden border border-zinc-200 lg:flex dark:border-white/10 ${idleButton}`}
          onClick={() => props.onApplyStyleToAll(shownStyle, shownColor)}
        >
          Apply to All
        </button>
        {props.onToggleStyleForFindings && (
          <label
            title="Give findings detected from now on the toolbar's style instead of the default black fill"
            className={`${buttonBase} hidden cursor-pointer lg:flex ${idleButton}`}
          >
            <input
              id="toolbar-style-findings"
              type="checkbox"
              className="accent-blue-600"
              checked={props.styleForFindings ?? false}
              onChange={() => props.onToggleStyleForFindings?.()}
            />
            Apply to new findings
          </label>
        )}

        {props.totalBoxesCount > 0 && (
          <button
            type="button"
            title="Clear All: Remove all redaction boxes from the canvas"
            aria-label="Clear"
            className={`${buttonBase} text-rose-600 hover:bg-rose-50 dark:text-rose-400 dark:hover:bg-rose-500/10`}
            onClick={() => props.onClearCanvas()}
          >
            <Trash aria-hidden size={15} />
            <span className="hidden lg:inline">Clear</span>
          </button>
        )}
      </div>

      {/* Below 1024 px the commands that have no room of their own stay reachable, by name, in a menu. */}
      <ToolbarOverflowMenu className="ml-2 lg:hidden" items={overflowItems(props, shownStyle, shownColor)} />
      <div className="ml-auto hidden shrink-0 items-center gap-2 pl-2 md:flex">
        <BurnButton
          activeCount={props.activeCount}
          isBurned={props.isBurned}
          tooltip="Burn Redactions: Permanently destroy text vectors and image pixels into the document"
          onBurnRedactions={props.onBurnRedactions}
        />
        <button
          type="button"
          title="Export / Download: Save sanitized document and audit certificate"
          className="flex h-9 shrink-0 items-center gap-1.5 rounded-xl bg-blue-600 px-3.5 text-sm font-bold text-white shadow-md shadow-blue-600/30 transition hover:bg-blue-700 active:scale-95"
          onClick={() => props.onOpenExportModal()}
        >
          <Download aria-hidden size={16} />
          Export
        </button>
      </div>
    </div>
  );
}

/** What the "More" menu holds: the wide toolbar's commands that narrower ones leave out. */
function overflowItems(props: ToolbarProps, shownStyle: BoxStyle, shownColor: string): OverflowItem[] {
  const items: OverflowItem[] = [
    {
      id: 'more-apply-to-all',
      label: 'Apply to All',
      title: 'Apply current style across all active boxes on the document',
      onSelect: () => props.onApplyStyleToAll(shownStyle, shownColor),
    },
  ];
  const toggle = props.onToggleStyleForFindings;
  if (toggle) {
    items.push({
      id: 'more-style-findings',
      label: 'Apply to new findings',
      title: "Give findings detected from now on the toolbar's style instead of the default black fill",
      checked: props.styleForFindings ?? false,
      onSelect: toggle,
    });
  }
  return items;
}

interface StyleButtonProps {
  readonly style: PlainStyle;
  readonly label: string;
  readonly tooltip: string;
  readonly isShown: boolean;
  readonly onSetStyle: (style: BoxStyle, color?: string) => void;
}

function StyleButton({ style, label, tooltip, isShown, onSetStyle }: StyleButtonProps) {
  return (
    <button
      type="button"
      title={tooltip}
      aria-label={label}
      aria-pressed={isShown}
      className={`${buttonBase} ${isShown ? STYLE_ACTIVE[style] : idleButton}`}
      onClick={() => onSetStyle(style)}
    >
      <StyleGlyph style={style} />
      <span className="hidden lg:inline">{label}</span>
    </button>
  );
}

interface SoftenButtonProps {
  readonly isShown: boolean;
  /** Only a selected zone the user drew may be softened; the studio's own style never is. */
  readonly isAllowed: boolean;
  readonly onSetStyle: (style: BoxStyle, color?: string) => void;
}

function SoftenButton({ isShown, isAllowed, onSetStyle }: SoftenButtonProps) {
  const look = isShown ? STYLE_ACTIVE.soften : isAllowed ? idleButton : 'cursor-not-allowed text-zinc-400 opacity-50';
  return (
    <button
      type="button"
      title={SOFTEN_TOOLTIP}
      aria-label={SOFTEN_LABEL}
      aria-pressed={isShown}
      disabled={!isAllowed}
      className={`${buttonBase} ${look}`}
      onClick={() => onSetStyle('soften')}
    >
      <CloudFog aria-hidden size={14} />
      <span className="hidden lg:inline">Soften</span>
    </button>
  );
}
