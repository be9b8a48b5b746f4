/** The strip across the top of the window: mark, document, zoom, theme, signature and "New File". */
import { Expand, Lock, Moon, RotateCcw, Sun, ZoomIn, ZoomOut } from 'lucide-react';
import type { DocumentInfo, Theme } from '../model/studioState';
import { FirmNameSetting } from './FirmNameSetting';
import { formatSizeMb, zoomIn, zoomOut, zoomPercent } from './headerZoom';

export interface HeaderBarProps {
  readonly document: DocumentInfo | null;
  readonly zoom: number;
  readonly theme: Theme;
  readonly firmName: string;
  readonly onToggleTheme: () => void;
  readonly onZoomChange: (zoom: number) => void;
  readonly onFitPage: () => void;
  readonly onReset: () => void;
  readonly onSaveFirmName: (name: string) => void;
}

export function HeaderBar(props: HeaderBarProps) {
  const { document: doc, zoom, theme, onZoomChange, onFitPage } = props;
  const dark = theme === 'dark';
  const iconButton = `flex h-8 w-8 items-center justify-center rounded-lg transition-colors ${
    dark ? 'text-zinc-300 hover:bg-white/10' : 'text-zinc-600 hover:bg-zinc-100'
  }`;

  return (
    <header
      id="header-bar"
      className={`relative z-30 flex shrink-0 items-center justify-between border-b backdrop-blur-md ${
        dark ? 'dark border-white/10 bg-[#0f1117]/95 text-white' : 'border-zinc-200 bg-white/95 text-zinc-900'
      }`}
      style={{
        height: 'calc(56px + env(safe-area-inset-top))',
        paddingTop: 'env(safe-area-inset-top)',
        paddingLeft: 'max(env(safe-area-inset-left), 12px)',
        paddingRight: 'max(env(safe-area-inset-right), 12px)',
      }}
    >
      <div className="flex min-w-0 shrink items-center gap-2.5">
        <img src="/favicon.png" alt="Murkel Studio" width={32} height={32} className="h-8 w-8 rounded-lg" />
        <span className="whitespace-nowrap text-base font-extrabold tracking-tight">
          Murkel <span className={dark ? 'text-blue-500' : 'text-blue-600'}>Studio</span>
        </span>
        {doc && (
          <div className="hidden min-w-0 items-center gap-2 overflow-hidden whitespace-nowrap md:flex">
            <span className={`h-6 w-px shrink-0 ${dark ? 'bg-white/15' : 'bg-zinc-200'}`} />
            <span id="doc-name" title={doc.name} className="min-w-0 max-w-[140px] truncate text-sm font-semibold lg:max-w-[200px]">
              {doc.name}
            </span>
            <span id="doc-size" className="whitespace-nowrap font-mono text-xs text-zinc-500 dark:text-zinc-400">
              ({formatSizeMb(doc.sizeBytes)} MB)
            </span>
          </div>
        )}
      </div>

      {doc && (
        <div
          id="zoom-controls"
          className={`mx-2 hidden shrink-0 items-center gap-1 whitespace-nowrap rounded-xl border px-1.5 py-1 md:flex ${
            dark ? 'border-white/10 bg-white/5' : 'border-zinc-200 bg-zinc-50'
          }`}
        >
          <button type="button" title="Zoom Out" aria-label="Zoom Out" className={iconButton} onClick={() => onZoomChange(zoomOut(zoom))}>
            <ZoomOut size={16} />
          </button>
          <button
            type="button"
            id="zoom-percent"
            title="Click to Fit Full Page on Screen"
            onClick={onFitPage}
            className={`min-w-[52px] rounded-lg px-1 py-1 font-mono text-xs font-bold tabular-nums ${dark ? 'hover:bg-white/10' : 'hover:bg-zinc-100'}`}
          >
            {zoomPercent(zoom)}%
          </button>
          <button type="button" title="Zoom In" aria-label="Zoom In" className={iconButton} onClick={() => onZoomChange(zoomIn(zoom))}>
            <ZoomIn size={16} />
          </button>
          <span className={`mx-1 h-5 w-px ${dark ? 'bg-white/15' : 'bg-zinc-200'}`} />
          <button
            type="button"
            title="Fit Full Page to Screen"
            onClick={onFitPage}
            className={`flex items-center gap-1.5 rounded-lg px-2 py-1 text-xs font-semibold ${dark ? 'hover:bg-white/10' : 'hover:bg-zinc-100'}`}
          >
            <Expand size={14} /> Fit Page
          </button>
        </div>
      )}

      <div className="flex shrink-0 items-center gap-1.5 whitespace-nowrap lg:gap-2">
        <FirmNameSetting firmName={props.firmName} theme={theme} onSaveFirmName={props.onSaveFirmName} />
        <button
          type="button"
          id="theme-toggle"
          title={dark ? 'Switch to Light Mode' : 'Switch to Dark Mode'}
          aria-label={dark ? 'Switch to Light Mode' : 'Switch to Dark Mode'}
          onClick={props.onToggleTheme}
          className={`flex h-9 w-9 items-center justify-center rounded-full transition-colors ${
            dark ? 'text-amber-400 hover:bg-white/10' : 'text-zinc-600 hover:bg-zinc-100'
          }`}
        >
          {dark ? <Sun size={18} /> : <Moon size={18} />}
        </button>
        <div
          id="device-pill"
          className="hidden items-center gap-1.5 rounded-full border border-emerald-500/30 bg-emerald-500/10 px-2.5 py-1 text-xs font-semibold text-emerald-700 sm:flex dark:text-emerald-400"
        >
          {/* A few pulses when the window opens, then still: an endless pulse keeps the machine busy while idle. */}
          <span data-device-dot className="h-1.5 w-1.5 animate-pulse rounded-full bg-emerald-500 [animation-iteration-count:3] motion-reduce:animate-none" />
          <Lock size={12} />
          <span className="hidden md:inline">Files stay on device</span>
        </div>
        {doc && (
          <button
            type="button"
            id="new-file"
            title="Open another file"
            onClick={props.onReset}
            className={`flex h-9 items-center gap-1.5 rounded-xl px-2.5 text-sm font-semibold transition-colors ${
              dark ? 'bg-white/10 hover:bg-white/15' : 'bg-zinc-100 hover:bg-zinc-200'
            }`}
          >
            <RotateCcw size={16} />
            <span className="hidden sm:inline">New File</span>
          </button>
        )}
      </div>
    </header>
  );
}

