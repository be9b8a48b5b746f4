/** The toolbar's Color button and the preset palette it opens below itself. */
import { useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { Check, ChevronDown } from 'lucide-react';
import type { BoxStyle } from '../workspace/redactionBox';
import type { Theme } from '../intake/studioState';
import { PALETTE_WIDTH, PRESET_COLORS, chooserValue, paletteOrigin } from './palettePlacement';

export interface PresetPaletteProps {
  /** The colour the toolbar shows: the selected box's, else the studio's custom colour. */
  readonly shownColor: string;
  /** The shown style is "custom": the Color button is highlighted. */
  readonly isActive: boolean;
  readonly theme: Theme;
  readonly buttonClassName: string;
  readonly onSetStyle: (style: BoxStyle, color?: string) => void;
}

/** Delay before a press outside the panel and the button closes it, so the opening press cannot. */
const OUTSIDE_WATCH_DELAY_MS = 50;

export function PresetPalette({ shownColor, isActive, theme, buttonClassName, onSetStyle }: PresetPaletteProps) {
  const [origin, setOrigin] = useState<{ top: number; left: number } | null>(null);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const panelRef = useRef<HTMLDivElement>(null);
  const isOpen = origin !== null;

  useEffect(() => {
    if (!isOpen) return;
    const controller = new AbortController();
    const timer = window.setTimeout(() => {
      document.addEventListener(
        'pointerdown',
        (event) => {
          const target = event.target as Node | null;
          if (panelRef.current?.contains(target) || buttonRef.current?.contains(target)) return;
          setOrigin(null);
        },
        { signal: controller.signal, capture: true },
      );
    }, OUTSIDE_WATCH_DELAY_MS);
    // Escape closes only the palette: it is taken before the window-wide keys would deselect the box.
    window.addEventListener(
      'keydown',
      (event) => {
        if (event.key !== 'Escape') return;
        event.stopPropagation();
        setOrigin(null);
        buttonRef.current?.focus();
      },
      { signal: controller.signal, capture: true },
    );
    return () => {
      window.clearTimeout(timer);
      controller.abort();
    };
  }, [isOpen]);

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
          <div className={dark ? 'dark' : ''}>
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
              role="dialog"
              aria-label="Preset Palettes"
              className="fixed z-[100] rounded-2xl border border-zinc-200 bg-white p-2 text-zinc-900 shadow-2xl dark:border-white/10 dark:bg-[#151821] dark:text-zinc-100"
              style={{ top: origin.top, left: origin.left, width: PALETTE_WIDTH }}
            >
              <div className="px-2 pt-1 pb-1.5 text-[10px] font-bold tracking-wide text-zinc-500 dark:text-zinc-400">
                Preset Palettes
              </div>
              {PRESET_COLORS.map((preset) => (
                <button
                  key={preset.color}
                  type="button"
                  className="flex w-full items-center gap-2 rounded-lg px-2 py-1.5 text-left text-xs font-medium hover:bg-zinc-100 dark:hover:bg-white/10"
                  onClick={() => {
                    onSetStyle('custom', preset.color);
                    setOrigin(null);
                  }}
                >
                  <span aria-hidden className="h-4 w-4 shrink-0 rounded border border-black/10 dark:border-white/20" style={{ backgroundColor: preset.color }} />
                  <span className="flex-1 truncate">{preset.label}</span>
                  {preset.color === shownColor && <Check aria-label="Current colour" size={14} className="text-blue-500" />}
                </button>
              ))}
              <div className="mt-1 flex items-center gap-2 border-t border-zinc-200 px-2 pt-2 pb-1 dark:border-white/10">
                <span className="text-[11px] font-semibold text-zinc-500 dark:text-zinc-400">Picker:</span>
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
          </div>,
          document.body,
        )}
    </>
  );
}
