/** The toolbar's Color button and the preset palette it opens below itself. */
import { useId, useRef, useState, type KeyboardEvent } from 'react';
import { createPortal } from 'react-dom';
import { Check, ChevronDown } from 'lucide-react';
import type { BoxStyle } from '../model/redactionBox';
import type { Theme } from '../model/studioState';
import { PALETTE_WIDTH, PRESET_COLORS, chooserValue, paletteOrigin } from './palettePlacement';
import { useModalDialog } from './useModalDialog';

export interface PresetPaletteProps {
  /** The colour the toolbar shows: the selected box's, else the studio's custom colour. */
  readonly shownColor: string;
  /** The shown style is "custom": the Color button is highlighted. */
  readonly isActive: boolean;
  readonly theme: Theme;
  readonly buttonClassName: string;
  readonly onSetStyle: (style: BoxStyle, color?: string) => void;
}

export function PresetPalette({ shownColor, isActive, theme, buttonClassName, onSetStyle }: PresetPaletteProps) {
  const [origin, setOrigin] = useState<{ top: number; left: number } | null>(null);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const dialogRef = useRef<HTMLDialogElement>(null);
  const panelRef = useRef<HTMLDivElement>(null);
  const captionId = useId();
  const isOpen = origin !== null;
  const checkedIndex = PRESET_COLORS.findIndex((p) => p.color === shownColor);
  // The checked preset takes focus, else the first: arrows then move through the group.
  const tabStop = Math.max(0, checkedIndex);
  useModalDialog(dialogRef, isOpen, () => panelRef.current?.querySelectorAll<HTMLElement>('[role="radio"]')[tabStop]);

  const onRadioKey = (index: number, event: KeyboardEvent<HTMLButtonElement>) => {
    const step = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 }[event.key];
    const target =
      event.key === 'Home' ? 0 : event.key === 'End' ? PRESET_COLORS.length - 1 : step === undefined ? null : index + step;
    if (target === null) return;
    event.preventDefault();
    const next = (target + PRESET_COLORS.length) % PRESET_COLORS.length;
    // As in any radio group, moving chooses; the palette stays open until Enter, Space or a click.
    onSetStyle('custom', PRESET_COLORS[next].color);
    panelRef.current?.querySelectorAll<HTMLElement>('[role="radio"]')[next]?.focus();
  };

  const onColorClick = () => {
    // The style takes effect at once, on the selected box too, before the palette opens.
    onSetStyle('custom', shownColor);
    const button = buttonRef.current;
    if (isOpen || !button) {
      setOrigin(null);
      return;
    }
    setOrigin(paletteOrigin(button.getBoundingClientRect(), window.innerWidth));
  };

  const dark = theme === 'dark';
  return (
    <>
      <button
        ref={buttonRef}
        type="button"
        title="Color: Choose a custom corporate or brand color"
        aria-label="Color"
        aria-haspopup="dialog"
        aria-expanded={isOpen}
        aria-pressed={isActive}
        className={buttonClassName}
        onClick={onColorClick}
      >
        <span aria-hidden className="h-3 w-3 shrink-0 rounded-[3px] border border-white/40" style={{ backgroundColor: shownColor }} />
        <span className="hidden lg:inline">Color</span>
        <ChevronDown aria-hidden size={12} className="opacity-70" />
      </button>
      {isOpen &&
        createPortal(
          <dialog
            ref={dialogRef}
            aria-labelledby={captionId}
            className={`fixed inset-0 m-0 h-full max-h-none w-full max-w-none overflow-visible border-0 bg-transparent p-0 backdrop:bg-transparent ${dark ? 'dark' : ''}`}
            onCancel={(event) => {
              // Escape closes only the palette; the selected box stays selected.
              event.preventDefault();
              setOrigin(null);
            }}
          >
            {/* The rest of the window is inert while the palette is open: a press anywhere outside lands here. */}
            <div
              data-palette-catcher
              className="fixed inset-0 z-[90] bg-black/5"
              onPointerDown={(e) => {
                e.stopPropagation();
                e.preventDefault();
                setOrigin(null);
              }}
            />
            <div
              ref={panelRef}
              id="preset-palette"
              className="fixed z-[100] rounded-2xl border border-zinc-200 bg-white p-2 text-zinc-900 shadow-2xl dark:border-white/10 dark:bg-[#151821] dark:text-zinc-100"
              style={{ top: origin.top, left: origin.left, width: PALETTE_WIDTH }}
            >
              <div id={captionId} className="px-2 pt-1 pb-1.5 text-[10px] font-bold tracking-wide text-zinc-600 dark:text-zinc-400">
                Preset Palettes
              </div>
              <div role="radiogroup" aria-labelledby={captionId}>
                {PRESET_COLORS.map((preset, index) => (
                  <button
                    key={preset.color}
                    type="button"
                    role="radio"
                    aria-checked={preset.color === shownColor}
                    tabIndex={index === tabStop ? 0 : -1}
                    className="flex w-full items-center gap-2 rounded-lg px-2 py-1.5 text-left text-xs font-medium outline-none hover:bg-zinc-100 focus-visible:ring-2 focus-visible:ring-blue-500 dark:hover:bg-white/10"
                    onKeyDown={(e) => onRadioKey(index, e)}
                    onClick={() => {
                      onSetStyle('custom', preset.color);
                      setOrigin(null);
                    }}
                  >
                    <span aria-hidden className="h-4 w-4 shrink-0 rounded border border-black/10 dark:border-white/20" style={{ backgroundColor: preset.color }} />
                    <span className="flex-1 truncate">{preset.label}</span>
                    {preset.color === shownColor && <Check aria-label="Current colour" size={14} className="text-blue-600 dark:text-blue-400" />}
                  </button>
                ))}
              </div>
              <div className="mt-1 flex items-center gap-2 border-t border-zinc-200 px-2 pt-2 pb-1 dark:border-white/10">
                <span className="text-[11px] font-semibold text-zinc-600 dark:text-zinc-400">Picker:</span>
                <input
                  type="color"
                  aria-label="Pick a colour"
                  value={chooserValue(shownColor)}
                  onChange={(e) => onSetStyle('custom', e.target.value)}
                  className="h-7 w-8 shrink-0 cursor-pointer rounded border border-zinc-200 bg-transparent p-0 dark:border-white/10"
                />
                <input
                  type="text"
                  aria-label="Colour code"
                  value={shownColor}
                  spellCheck={false}
                  autoCapitalize="off"
                  autoCorrect="off"
                  onChange={(e) => onSetStyle('custom', e.target.value)}
                  className="min-w-0 flex-1 rounded-md border border-zinc-200 bg-zinc-50 px-1.5 py-1 font-mono text-[11px] outline-none focus:border-blue-500 dark:border-white/10 dark:bg-black/30"
                />
              </div>
            </div>
          </dialog>,
          document.body,
        )}
    </>
  );
}
