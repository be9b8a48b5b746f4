import { describe, expect, it, vi } from 'vitest';
import { createStore } from '../intake/store';
import { createInitialState, type DocumentInfo, type StudioState } from '../model/studioState';
import type { BurnOptions, BurnResult } from '../model/burnTypes';
import type { RedactionBox } from '../model/redactionBox';
import { createStudioCommands, type StudioServices } from './studioCommands';
import { findingStyle } from '../intake/studioOperations';
import type { ReadingGatedAction, StillReadingChoice } from './StudioPrompts';
import { FIRM_NAME_KEY, type PreferenceStorage } from './preferences';

const doc = (totalPages: number): DocumentInfo => ({
  type: 'pdf',
  file: new File(['x'], 'a.pdf'),
  name: 'a.pdf',
  sizeBytes: 1,
  totalPages,
  originalSha256: '0'.repeat(64),
});

const box = (id: string, over: Partial<RedactionBox> = {}): RedactionBox => ({
  id,
  refCode: 'X-01',
  category: 'financial',
  type: 'credit_card',
  label: 'Card',
  valuePreview: '4111',
  bbox: { x: 1, y: 1, w: 10, h: 2 },
  active: true,
  page: 1,
  style: 'blackout',
  ...over,
});

function memoryStorage(initial: Record<string, string> = {}): PreferenceStorage {
  const data = new Map(Object.entries(initial));
  return { getItem: (k) => data.get(k) ?? null, setItem: (k, v) => void data.set(k, v), removeItem: (k) => void data.delete(k) };
}

function setup(
  state: Partial<StudioState> = {},
  options: {
    width?: number;
    storage?: PreferenceStorage;
    burnOk?: boolean;
    confirmDiscard?: StudioServices<number>['confirmDiscard'];
    confirmStillReading?: StudioServices<number>['confirmStillReading'];
  } = {},
) {
  const store = createStore({ ...createInitialState('light'), ...state });
  const calls: string[] = [];
  const burn = vi.fn(async (s: typeof store, burnOptions?: BurnOptions) => {
    const { signal: _signal, ...recorded } = burnOptions ?? {};
    calls.push(`burn ${JSON.stringify(recorded)}`);
    if (options.burnOk === false) return null;
    s.setState((st) => ({ ...st, isBurned: true, sanitizedResult: {} as BurnResult }));
    return {} as BurnResult;
  });
  const services: StudioServices<number> = {
    loadFile: vi.fn(async () => {
      calls.push('load');
    }),
    burn,
    searchText: () => [],
    addSearchBoxes: () => 0,
    resetStudio: (s) => ({ ...s, doc: null, boxes: [] }),
    toggleStripExifGps: (s) => ({ ...s, stripExifGps: !s.stripExifGps, isBurned: false }),
    storage: options.storage ?? memoryStorage(),
    windowWidth: () => options.width ?? 1280,
    confirmDiscard: options.confirmDiscard,
    confirmStillReading: options.confirmStillReading,
  };
  let exportOpen = false;
  let drawerOpen = true;
  const flags = {
    setExportDialogOpen: (open: boolean) => {
      calls.push(`export ${open}`);
      exportOpen = open;
    },
    setMobileSidebarOpen: (f: (open: boolean) => boolean) => (drawerOpen = f(drawerOpen)),
  };
  const commands = createStudioCommands(store, services, flags);
  return { store, commands, calls, burn, flags: () => ({ exportOpen, drawerOpen }) };
}

describe('studio commands', () => {
  it('pages within the document with the navigator and ignores a one-page document', () => {
    const { store, commands } = setup({ doc: doc(3) });
    commands.prevPage();
    expect(store.getState().currentPage).toBe(1);
    commands.nextPage();
    commands.nextPage();
    commands.nextPage();
    expect(store.getState().currentPage).toBe(3);
    commands.prevPage();
    expect(store.getState().currentPage).toBe(2);
    const single = setup({ doc: doc(1) });
    single.commands.nextPage();
    expect(single.store.getState().currentPage).toBe(1);
  });

  it('toggles the theme and sets the fit zoom exactly', () => {
    const { store, commands } = setup();
    commands.toggleTheme();
    expect(store.getState().theme).toBe('dark');
    commands.toggleTheme();
    expect(store.getState().theme).toBe('light');
    commands.fitPage();
    expect(store.getState().zoom).toBe(0.72);
  });

  it('restyles only the selected box, in one undo step that takes the toolbar back; with none selected, sets the style to come', () => {
    const { store, commands } = setup({ doc: doc(1), boxes: [box('a'), box('b')], selectedBoxId: 'b' });
    commands.setStyle('mosaic');
    const s = store.getState();
    // The style stays the box's: later boxes and findings, in this file or the next, do not take it.
    expect([s.activeStyle, s.customColor]).toEqual(['blackout', '#475569']);
    expect(s.boxes.map((b) => b.style)).toEqual(['blackout', 'mosaic']);
    commands.undo();
    // The toolbar shows the selected box's style, so undoing the box's style takes the toolbar back.
    expect(store.getState().boxes[1].style).toBe('blackout');
    expect(store.getState().activeStyle).toBe('blackout');

    commands.deselect();
    commands.setStyle('custom', '#ff0000');
    expect([store.getState().activeStyle, store.getState().customColor]).toEqual(['custom', '#ff0000']);
    expect(findingStyle(store.getState())).toBe('blackout');
    commands.toggleStyleForFindings();
    expect(findingStyle(store.getState())).toBe('custom');
  });

  it('a style key restyles the selected box without a colour, and only sets the style when nothing is selected', () => {
    const { store, commands } = setup({ doc: doc(1), boxes: [box('a')], customColor: '#123456' });
    commands.setStyleFromKey('whiteout');
    expect(store.getState().boxes[0].style).toBe('blackout');
    expect(store.getState().activeStyle).toBe('whiteout');
    commands.selectBox('a');
    commands.setStyleFromKey('blur');
    expect(store.getState().boxes[0].style).toBe('blur');
    expect(store.getState().customColor).toBe('#123456');
  });

  it.each([
    [700, false],
    [800, true],
  ])('choosing a box or page in the sidebar at %s px leaves the drawer open: %s', (width, open) => {
    const { commands, flags, store } = setup({ doc: doc(2), boxes: [box('a', { page: 2 })] }, { width });
    commands.selectBoxFromList('a');
    expect(flags().drawerOpen).toBe(open);
    commands.toggleSidebar();
    commands.toggleSidebar();
    commands.jumpToPageFromList(2);
    expect(store.getState().currentPage).toBe(2);
    expect(flags().drawerOpen).toBe(open);
  });

  it('export burns first when not burned, with the stored firm name, then opens the dialog', async () => {
    const storage = memoryStorage({ [FIRM_NAME_KEY]: 'Orrelby LLP' });
    const { commands, calls } = setup({ doc: doc(1) }, { storage });
    await commands.openExport();
    expect(calls).toEqual(['burn {"firmName":"Orrelby LLP"}', 'export true']);
    await commands.openExport();
    expect(calls).toEqual(['burn {"firmName":"Orrelby LLP"}', 'export true', 'export true']);
  });

  it('export opens nothing when the burn fails, so no dialog pops up at a later burn; a burn without a firm name passes none', async () => {
    const { commands, calls, flags } = setup({ doc: doc(1) }, { burnOk: false });
    await commands.openExport();
    expect(calls).toEqual(['burn {}']);
    expect(flags().exportOpen).toBe(false);
  });

  it('Cancel aborts the running burn through its signal', async () => {
    const { commands, burn } = setup({ doc: doc(1) });
    commands.burn();
    const signal = burn.mock.calls[0][1]!.signal!;
    expect(signal.aborted).toBe(false);
    commands.cancelBurn();
    expect(signal.aborted).toBe(true);
  });

  describe('leaving a burnt output that was never exported', () => {
    const output = {} as BurnResult;
    const kept = [box('a')];
    const burnt = { doc: doc(1), boxes: kept, savedBoxes: kept, isBurned: true, sanitizedResult: output };

    it('New File asks, and Export first opens the export and keeps the document', async () => {
      const confirmDiscard = vi.fn(async () => 'export' as const);
      const { commands, store, calls } = setup(burnt, { confirmDiscard });
      await commands.reset();
      expect(confirmDiscard).toHaveBeenCalledWith('a.pdf', true);
      expect(store.getState().doc).not.toBeNull();
      await vi.waitFor(() => expect(calls).toEqual(['export true']));
    });

    it('asks nothing once the output went out, nor when only clearing the boxes', async () => {
      const confirmDiscard = vi.fn(async () => 'cancel' as const);
      const cleared = setup(burnt, { confirmDiscard });
      await cleared.commands.clearCanvas();
      expect(cleared.store.getState().boxes).toEqual([]);
      const { commands, store } = setup(burnt, { confirmDiscard });
      commands.exported();
      await commands.reset();
      expect(confirmDiscard).not.toHaveBeenCalled();
      expect(store.getState().doc).toBeNull();
    });
  });

  describe('asking before unexported boxes are thrown away', () => {
    const edited = { doc: doc(1), boxes: [box('a'), box('b')], savedBoxes: [box('a')] };
    type Commands = ReturnType<typeof setup>['commands'];
    const actions = [
      ['New File', (c: Commands) => c.reset(), (s: StudioState) => s.doc === null],
      ['Clear', (c: Commands) => c.clearCanvas(), (s: StudioState) => s.boxes.length === 0],
      ['a new file', (c: Commands) => c.loadFile(new File(['x'], 'b.pdf')), (_s: StudioState, calls: string[]) => calls.includes('load')],
    ] as const;

    it.each(actions)('%s asks with the name, and Cancel keeps everything', async (_name, act) => {
      const confirmDiscard = vi.fn(async () => 'cancel' as const);
      const { commands, store, calls } = setup(edited, { confirmDiscard });
      const before = store.getState();
      await act(commands);
      expect(confirmDiscard).toHaveBeenCalledWith('a.pdf', _name !== 'Clear');
      expect(store.getState()).toBe(before);
      expect(calls).toEqual([]);
    });

    it.each(actions)('%s goes ahead after Discard', async (_name, act, done) => {
      const { commands, store, calls } = setup(edited, { confirmDiscard: async () => 'discard' });
      await act(commands);
      expect(done(store.getState(), calls)).toBe(true);
    });

    it.each(actions)('%s asks nothing when the boxes were exported or never edited', async (_name, act, done) => {
      const confirmDiscard = vi.fn(async () => 'cancel' as const);
      const saved = [box('a')];
      const { commands, store, calls } = setup({ doc: doc(1), boxes: saved, savedBoxes: saved }, { confirmDiscard });
      await act(commands);
      expect(confirmDiscard).not.toHaveBeenCalled();
      expect(done(store.getState(), calls)).toBe(true);
    });
  });

  it('reads the firm name at every burn and stores it trimmed', () => {
    const storage = memoryStorage();
    const { commands, calls } = setup({ doc: doc(1) }, { storage });
    commands.burn();
    expect(commands.saveFirmName('  Orrelby LLP ')).toBe('Orrelby LLP');
    commands.burn();
    expect(commands.saveFirmName('')).toBe('');
    commands.burn();
    expect(calls).toEqual(['burn {}', 'burn {"firmName":"Orrelby LLP"}', 'burn {}']);
  });

  it('a firm name the storage refuses is reported as not set', () => {
    const refusing: PreferenceStorage = {
      getItem: () => null,
      setItem: () => {
        throw new Error('quota');
      },
      removeItem: () => {},
    };
    const { commands, calls } = setup({ doc: doc(1) }, { storage: refusing });
    expect(commands.saveFirmName('Orrelby LLP')).toBe('');
    commands.burn();
    expect(calls).toEqual(['burn {}']);
  });

  it('gesture start takes one snapshot; moves take none', () => {
    const { store, commands } = setup({ doc: doc(1), boxes: [box('a')] });
    commands.transformStart();
    commands.updateBBox('a', { x: 2, y: 1, w: 10, h: 2 });
    commands.updateBBox('a', { x: 3, y: 1, w: 10, h: 2, rotation: 15 });
    expect(store.getState().undoStack).toHaveLength(1);
    commands.undo();
    expect(store.getState().boxes[0].bbox).toEqual({ x: 1, y: 1, w: 10, h: 2 });
    commands.redo();
    expect(store.getState().boxes[0].bbox.rotation).toBe(15);
  });

  describe('while pages are still being read', () => {
    const reading = { doc: doc(12), pagesToCheck: [3, 4, 12], pagesToRead: [3, 12] };
    const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

    it.each<[ReadingGatedAction, StillReadingChoice, string[]]>([
      ['burn', 'cancel', []],
      ['burn', 'proceed', ['burn {}']],
      ['export', 'cancel', []],
      ['export', 'proceed', ['burn {}', 'export true']],
    ])('%s answered %s', async (action, choice, expected) => {
      const asked: string[] = [];
      const confirmStillReading = vi.fn(async (text: string, gated: ReadingGatedAction) => {
        asked.push(`${gated}: ${text}`);
        return choice;
      });
      const { commands, calls } = setup(reading, { confirmStillReading });
      if (action === 'burn') commands.burn();
      else await commands.openExport();
      await settle();
      expect(asked).toEqual([`${action}: Reading page 3 of 12 \u2014 the result would miss what is still being read`]);
      expect(calls).toEqual(expected);
    });

    it('a wait starts the export once the last page is read, and a second press meanwhile starts nothing', async () => {
      const confirmStillReading = vi.fn(async () => 'wait' as const);
      const { store, commands, calls } = setup(reading, { confirmStillReading });
      const exporting = commands.openExport();
      await settle();
      commands.burn();
      store.setState((s) => ({ ...s, pagesToCheck: [12] }));
      await settle();
      expect(calls).toEqual([]);
      expect(confirmStillReading).toHaveBeenCalledTimes(1);
      store.setState((s) => ({ ...s, pagesToCheck: [], pagesToRead: [] }));
      await exporting;
      expect(calls).toEqual(['burn {}', 'export true']);
    });

    it('a wait ends without exporting when the document is closed first', async () => {
      const { store, commands, calls } = setup(reading, { confirmStillReading: async () => 'wait' });
      const exporting = commands.openExport();
      await settle();
      store.setState((s) => ({ ...s, doc: null }));
      await exporting;
      expect(calls).toEqual([]);
    });

    it('asks nothing once every page is checked', () => {
      const confirmStillReading = vi.fn(async () => 'cancel' as const);
      const { commands, calls } = setup({ doc: doc(12) }, { confirmStillReading });
      commands.burn();
      expect(confirmStillReading).not.toHaveBeenCalled();
      expect(calls).toEqual(['burn {}']);
    });
  });
});
