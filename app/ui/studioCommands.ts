/** Maps every view callback to a studio operation; the controller hands these to its views. */
import type { StudioStore } from '../intake/store';
import type { StudioState, Tool } from '../model/studioState';
import type { BurnOptions, BurnResult } from '../model/burnTypes';
import type { BBox, BoxCategory, BoxStyle } from '../model/redactionBox';
import {
  addCustomBox,
  applyStyleToAll,
  approveAllInCategory,
  clearAllBoxes,
  dismissAllInCategory,
  pushHistorySnapshot,
  redo,
  removeBox,
  setActiveStyle,
  setCustomColor,
  setHoveredBoxId,
  setSelectedBoxId,
  toggleBoxActive,
  undo,
  updateBoxBBox,
  updateBoxStyle,
} from '../workspace/boxOperations';
import { setActiveTool, setCurrentPage, setTheme, setZoom, toggleStyleForFindings } from '../intake/studioOperations';
import { readFirmName, writeFirmName, type PreferenceStorage } from './preferences';
import { FIT_ZOOM } from './headerZoom';
import { announce } from './announcer';
import { burnOutcomeText } from './studioAnnouncements';
import { KEYBOARD_ZONE } from '../workspace/boxKeys';
import { hasUnexportedEdits, hasUnexportedWork, markExported } from '../intake/unsavedWork';
import { stillReadingText, whenReadingEnds } from '../intake/readingOperations';
import type { DiscardChoice, ReadingGatedAction, StillReadingChoice } from './StudioPrompts';
import type { FindOptions } from './findSummary';
import { createReviewCommands } from './reviewCommands';

/** Below this window width the sidebar is a drawer. */
export const NARROW_WIDTH = 768;

/** The studio's long operations and plain setters, injected so the mapping is testable on its own. */
export interface StudioServices<Match> {
  readonly loadFile: (store: StudioStore, file: File) => Promise<void>;
  readonly burn: (store: StudioStore, options?: BurnOptions) => Promise<BurnResult | null>;
  readonly searchText: (store: StudioStore, phrase: string, options?: FindOptions) => readonly Match[] | Promise<readonly Match[]>;
  readonly addSearchBoxes: (store: StudioStore, matches: readonly Match[], phrase: string) => number;
  readonly resetStudio: (state: StudioState) => StudioState;
  readonly toggleStripExifGps: (state: StudioState) => StudioState;
  readonly storage: PreferenceStorage | null;
  readonly windowWidth: () => number;
  /** Reads the open photo's text and boxes what it finds; absent where no text reader is offered. */
  readonly readPhotoText?: (store: StudioStore) => Promise<number>;
  /**
   * Asks whether to throw away the unexported work on the named document (when leaving it, the
   * answer may be to export first); absent, nothing is asked.
   */
  readonly confirmDiscard?: (name: string, leaving: boolean) => Promise<DiscardChoice>;
  /** Asks what to do about a burn or export while pages are still being read; absent, the command goes on. */
  readonly confirmStillReading?: (text: string, action: ReadingGatedAction) => Promise<StillReadingChoice>;
}

/** The controller's two view flags. */
export interface ControllerFlags {
  readonly setExportDialogOpen: (open: boolean) => void;
  readonly setMobileSidebarOpen: (update: (open: boolean) => boolean) => void;
  /** The command that starts once the reading ends, or none. */
  readonly setWaitingFor?: (action: ReadingGatedAction | null) => void;
}

function clampPage(state: StudioState, page: number): StudioState {
  const last = Math.max(1, state.doc?.totalPages ?? 1);
  return setCurrentPage(state, Math.min(last, Math.max(1, page)));
}

export function createStudioCommands<Match>(store: StudioStore, services: StudioServices<Match>, flags: ControllerFlags) {
  const update = (change: (state: StudioState) => StudioState) => store.setState(change);
  const closeDrawerWhenNarrow = () => {
    if (services.windowWidth() < NARROW_WIDTH) flags.setMobileSidebarOpen(() => false);
  };
  const burnOptions = (): BurnOptions => {
    const firmName = readFirmName(services.storage);
    return firmName ? { firmName } : {};
  };
  // The running burn's cancel; one burn runs at a time.
  let runningBurn: AbortController | null = null;
  const startBurn = async (): Promise<BurnResult | null> => {
    const controller = new AbortController();
    runningBurn = controller;
    try {
      const result = await services.burn(store, { ...burnOptions(), signal: controller.signal });
      // Progress and failures have their own status lines; the finished burn is told here.
      if (result) announce(burnOutcomeText(result));
      return result;
    } finally {
      if (runningBurn === controller) runningBurn = null;
    }
  };
  /**
   * True when nothing unexported would be lost, or the user chose to discard it. Leaving the
   * document also loses a burnt output never saved; asked to export first, the export dialog opens
   * and the document stays.
   */
  const mayDiscard = async (leaving: boolean): Promise<boolean> => {
    const state = store.getState();
    const atRisk = leaving ? hasUnexportedWork(state) : hasUnexportedEdits(state);
    if (!state.doc || !atRisk || !services.confirmDiscard) return true;
    const choice = await services.confirmDiscard(state.doc.name, leaving);
    if (choice === 'export') void commands.openExport();
    return choice === 'discard';
  };

  // One wait at a time: asking again while a command already waits would start it twice.
  let waiting = false;
  /**
   * True when the command may go on: nothing is being read, the user chose to go on knowingly, or
   * the reading has ended while the command waited for it.
   */
  const readyAfterReading = (action: ReadingGatedAction): true | Promise<boolean> => {
    const text = stillReadingText(store.getState());
    const ask = services.confirmStillReading;
    // Answered at once when nothing is read, so the command starts in the same turn as the click.
    if (!text || !ask) return true;
    return waiting ? Promise.resolve(false) : askAndWait(ask, text, action);
  };
  const askAndWait = async (
    ask: NonNullable<StudioServices<Match>['confirmStillReading']>,
    text: string,
    action: ReadingGatedAction,
  ): Promise<boolean> => {
    const choice = await ask(text, action);
    if (choice !== 'wait') return choice === 'proceed';
    waiting = true;
    flags.setWaitingFor?.(action);
    announce(`${action === 'burn' ? 'Burn' : 'Export'} starts when every page has been read.`);
    try {
      return await whenReadingEnds(store);
    } finally {
      waiting = false;
      flags.setWaitingFor?.(null);
    }
  };

  const commands = {
    // Header.
    toggleTheme: () => update((s) => setTheme(s, s.theme === 'light' ? 'dark' : 'light')),
    setZoom: (zoom: number) => update((s) => setZoom(s, zoom)),
    fitPage: () => commands.setZoom(FIT_ZOOM),
    reset: async () => {
      if (await mayDiscard(true)) update(services.resetStudio);
    },
    // Gives the name as burns will read it back, so the header never shows a signature that a
    // refusing storage did not keep.
    saveFirmName: (name: string) => {
      writeFirmName(services.storage, name);
      return readFirmName(services.storage);
    },

    // Landing screen.
    // Also the way in for files dropped or chosen while a document is open.
    loadFile: async (file: File) => {
      if (store.getState().isProcessing) return;
      if (!(await mayDiscard(true))) return;
      // The landing screen shows the load's progress and, if it fails, why.
      if (store.getState().doc) update(services.resetStudio);
      await services.loadFile(store, file);
    },

    // Toolbar, action bar and keys.
    undo: () => update(undo),
    redo: () => update(redo),
    setTool: (tool: Tool) => update((s) => setActiveTool(s, tool)),
    // With a box selected the style is that box's alone, one undo step that also takes the toolbar
    // back; without one it is the style of boxes still to come.
    setStyle: (style: BoxStyle, color?: string) =>
      update((s) => {
        if (s.selectedBoxId) return updateBoxStyle(s, s.selectedBoxId, style, color);
        const next = setActiveStyle(s, style);
        return color ? setCustomColor(next, color) : next;
      }),
    toggleStyleForFindings: () => update(toggleStyleForFindings),
    applyStyleToAll: (style: BoxStyle, color?: string) => update((s) => applyStyleToAll(s, style, color)),
    clearCanvas: async () => {
      if (await mayDiscard(false)) update(clearAllBoxes);
    },
    burn: () => {
      const ready = readyAfterReading('burn');
      if (ready === true) void startBurn();
      else void ready.then((go) => (go ? startBurn() : null));
    },
    cancelBurn: () => runningBurn?.abort(),
    dismissBurnFailure: () => update((s) => (s.burnFailure === null ? s : { ...s, burnFailure: null })),
    openExport: async () => {
      const ready = readyAfterReading('export');
      if (ready !== true && !(await ready)) return;
      if (!store.getState().isBurned && !(await startBurn())) return;
      // A failed or cancelled burn opens nothing: the flag would otherwise linger and pop the
      // dialog up at some later burn the user did not mean to export.
      flags.setExportDialogOpen(true);
    },
    /** A delivered output holds the boxes it was burnt from. */
    exported: () => update(markExported),
    toggleSidebar: () => flags.setMobileSidebarOpen((open) => !open),
    closeSidebar: () => flags.setMobileSidebarOpen(() => false),
    closeExport: () => flags.setExportDialogOpen(false),
    toggleStripExifGps: () => update(services.toggleStripExifGps),
    readTextInPhoto: () => {
      void services.readPhotoText?.(store);
    },

    // Sidebar.
    selectBoxFromList: (id: string) => {
      update((s) => setSelectedBoxId(s, id));
      closeDrawerWhenNarrow();
    },
    hoverBox: (id: string | null) => update((s) => setHoveredBoxId(s, id)),
    toggleActive: (id: string) => update((s) => toggleBoxActive(s, id)),
    removeBox: (id: string) => update((s) => removeBox(s, id)),
    approveAll: (category: BoxCategory) => update((s) => approveAllInCategory(s, category)),
    dismissAll: (category: BoxCategory) => update((s) => dismissAllInCategory(s, category)),
    updateStyle: (id: string, style: BoxStyle, color?: string) => update((s) => updateBoxStyle(s, id, style, color)),
    jumpToPageFromList: (page: number) => {
      update((s) => clampPage(s, page));
      closeDrawerWhenNarrow();
    },

    // Find and redact.
    search: (phrase: string, options?: FindOptions) => services.searchText(store, phrase, options),
    redactAll: (matches: readonly Match[], phrase: string) => services.addSearchBoxes(store, matches, phrase),
    jumpToPage: (page: number) => update((s) => clampPage(s, page)),

    // Page canvas.
    transformStart: () => update(pushHistorySnapshot),
    selectBox: (id: string | null) => update((s) => setSelectedBoxId(s, id)),
    updateBBox: (id: string, bbox: BBox) => update((s) => updateBoxBBox(s, id, bbox)),
    addCustomBox: (page: number, bbox: BBox) => update((s) => addCustomBox(s, page, bbox)),
    // Draw Zone from the keyboard: a zone at the page centre, one undo step, then moved and sized by keys.
    addKeyboardZone: (): string | null => {
      update((s) => addCustomBox(s, s.currentPage, KEYBOARD_ZONE));
      return store.getState().selectedBoxId;
    },

    // Keys and the page navigator.
    deselect: () => update((s) => setSelectedBoxId(s, null)),
    setStyleFromKey: (style: BoxStyle) =>
      update((s) => (s.selectedBoxId ? updateBoxStyle(s, s.selectedBoxId, style) : setActiveStyle(s, style))),
    nextPage: () => update((s) => clampPage(s, s.currentPage + 1)),
    prevPage: () => update((s) => clampPage(s, s.currentPage - 1)),

    // Review: finding steps, zoom keys and the export summary's links.
    ...createReviewCommands(store, () => flags.setExportDialogOpen(false)),
  };
  return commands;
}

export type StudioCommands<Match = unknown> = ReturnType<typeof createStudioCommands<Match>>;
